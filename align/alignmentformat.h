// The alignment formats Seqdock reads and writes, found by content when read and chosen by
// type or by the file name's suffix when written, with one shape for a read that failed.
#pragma once

#include "align/alignment.h"
#include "formats/alignmentrows.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace seqdock
{

enum class AlignmentFormat { Fasta, Clustal, Stockholm, Phylip, PhylipStrict, Nexus, Msf };

/// How a read ended: an alignment, or the line of the fault and a message, or a cancel.
struct AlignmentRead {
    std::shared_ptr<Alignment> alignment; // null unless the read succeeded
    AlignmentFormat format = AlignmentFormat::Fasta;
    bool cancelled = false;
    qsizetype line = 0;      // the line of the fault, from 1
    QString error;           // "Line 12: ..." for a fault
    bool nucleotide = false; // DNA or RNA: set by AlignmentLoader, which looks on its worker
    bool ok() const { return alignment != nullptr; }

    static AlignmentRead failure(qsizetype line, const QString &what);
    static AlignmentRead cancel();
};

/// A text ready to be written, and the names the format could not hold as they were.
struct AlignmentText {
    QByteArray text;
    QStringList changedNames; // each "old name" -> "new name", for the message
};

/// The format whose text this is, from its first lines; no value for an unknown text.
std::optional<AlignmentFormat> detectAlignmentFormat(QByteArrayView text);

/// Reads text in the format found by its content. A text in no known format, a damaged one
/// (rows of different lengths, a stray line, a count that does not match) or one without rows
/// fails with the number of the line at fault; nothing is returned half.
[[nodiscard]] AlignmentRead readAlignment(QByteArrayView text, const ReadControl &control = {});
/// readAlignment over the bytes of a file (mapped, not copied); a file that cannot be opened
/// fails with line 0 and the reason.
[[nodiscard]] AlignmentRead readAlignmentFile(const QString &path, const ReadControl &control = {});

/// The text of alignment in format; names the format cannot hold are changed (spaces, length,
/// repeats) and listed.
[[nodiscard]] AlignmentText writeAlignment(const Alignment &alignment, AlignmentFormat format);

/// The format a file name's suffix names (".aln", ".sto", ".phy" ...); no value for others.
std::optional<AlignmentFormat> formatForFileName(const QString &fileName);
/// The file dialog filter of every written format, in the order of alignmentFormats().
QString alignmentFileFilter();
/// The filter entry of one format ("Clustal (*.aln)").
QString filterEntry(AlignmentFormat format);
/// Every format, in the order the save dialog lists them.
QVector<AlignmentFormat> alignmentFormats();
/// The suffix a saved file of format gets when the typed name has none.
QString defaultSuffix(AlignmentFormat format);

} // namespace seqdock
