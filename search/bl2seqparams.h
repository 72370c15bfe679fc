// The parameter set of the two-sequence comparison and its twelve-line parameter files.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace seqdock
{

/// The programs of the two-sequence dialog, in list order: the BLAST programs it offers.
QStringList bl2seqPrograms();
/// The matrices of the two-sequence dialog, in list order.
QStringList bl2seqMatrices();

/// The twelve values of one comparison. Choices are indexes into the fixed lists (-1: none);
/// flags are check states (0 unchecked, 1 checked, 2 grayed); texts go to the tool as typed.
/// The member initialisers are the values the dialog holds before any set is loaded.
struct Bl2seqParams {
    int program = -1;                        // cmbP
    int matrix = -1;                         // cmbM
    QString gapOpen = QStringLiteral("0");   // txtG
    QString dbSize = QStringLiteral("0");    // txtd
    QString gapExtend = QStringLiteral("0"); // txtEG
    QString xDropoff = QStringLiteral("0");  // txtX
    QString mismatch = QStringLiteral("-3"); // txtq
    QString match = QStringLiteral("1");     // txtr
    QString wordSize = QStringLiteral("0");  // txtW
    QString eValue = QStringLiteral("10.0"); // txte
    int filter = 0;                          // chkF
    int gapped = 1;                          // chkG

    bool operator==(const Bl2seqParams &) const = default;
};

/// The lines of a parameter file while it is read: line n in slot n - 1; missing lines empty.
using ParaSlots = std::array<QString, 12>;

/// The number of a slot: blanks at its start skipped, then as much as forms a decimal number
/// (sign, digits, fraction, exponent), rounded to the nearest integer with a half going to the
/// even neighbour; 0 when the slot does not start with a number. Huge values saturate.
qint64 paraSlotNumber(const QString &slot);

/// The twelve lines of params, each ended by CR LF, in the fixed order of the file: program,
/// matrix, gap open, db size, gap extension, X-dropoff, mismatch, match, word size, E-value,
/// filter, gapped. A line break inside a text would shift every later line, so it becomes a
/// blank.
QByteArray formatParaFile(const Bl2seqParams &params);

/// Splits file bytes into the twelve slots; lines end at CR LF, LF or CR, and lines after the
/// twelfth are dropped.
ParaSlots splitParaSlots(const QByteArray &bytes);

enum class ParaApply {
    Applied, // every slot reached its value
    Refused, // a value was refused (choice outside its list, check state not 0, 1 or 2);
             // the values before it were applied, it and the ones after it were not
};

/// Applies the slots to params in the file's order, stopping at the first refused value.
ParaApply applyParaSlots(const ParaSlots &slots, Bl2seqParams &params);

enum class ParaRead {
    Applied,    // the file was read and all its values applied
    Refused,    // read; applied up to a refused value (see applyParaSlots)
    Unreadable, // the file could not be opened or read; params are unchanged
};

/// Reads the parameter file at path (at most its first twelve lines) and applies it to
/// params. error receives the reason when the file is unreadable.
[[nodiscard]] ParaRead readParaFile(const QString &path, Bl2seqParams &params,
                                    QString *error = nullptr);

/// Creates or replaces the file at path with formatParaFile(params); the old content stays when
/// the write fails. Returns false with the reason in error.
[[nodiscard]] bool writeParaFile(const QString &path, const Bl2seqParams &params,
                                 QString *error = nullptr);

} // namespace seqdock
