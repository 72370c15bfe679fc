// AlignmentRows: the one reader of each alignment format (Clustal, Stockholm, PHYLIP, NEXUS,
// MSF) over a whole text. It gives the rows as the file holds them, gaps and all, with their
// names, lines and descriptions, or the line of the first damage; the list hands the rows on
// without their gaps and the alignment window builds its alignment from them.
#pragma once

#include "formats/seqformat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <atomic>
#include <functional>

namespace seqdock
{

/// What a reader is told while it reads: where to look for a cancel and whom to tell how far
/// it got (percent of the text).
struct ReadControl {
    const std::atomic_bool *cancel = nullptr;
    std::function<void(int percent)> progress;
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

/// The rows of one alignment, or why there are none.
struct AlignmentRows {
    QVector<QByteArray> names;
    QVector<QByteArray> cells;        // every row as long as the first; gaps written "-"
    QVector<qsizetype> lines;         // the line (from 1) each row's name first came on
    QVector<QByteArray> descriptions; // beside names: Stockholm's "#=GS name DE", else empty
    bool strictNames = false;         // PHYLIP read with names of 10 characters
    bool cancelled = false;
    qsizetype faultLine = 0; // the line of the damage, from 1
    QString fault;           // what is wrong, without the line ("the block has 1 rows ...")

    bool ok() const { return fault.isEmpty() && !cancelled; }
    /// Adds a row named name, first seen on line, with no cells yet.
    void addRow(QByteArray name, qsizetype line);

    static AlignmentRows failure(qsizetype line, const QString &what);
    static AlignmentRows cancel();
};

/// Reads the first alignment of text in format (Clustal, Stockholm, PHYLIP, NEXUS or MSF).
/// Damage (a stray line, rows of different lengths, a count that does not match, a character
/// no cell can be, a Stockholm alignment without its "//") fails with its line and nothing
/// else; a text without rows reads as no rows. Stockholm stops at the first "//".
[[nodiscard]] AlignmentRows readAlignmentRows(SeqFormat format, QByteArrayView text,
                                              const ReadControl &control = {});

/// The message for a character that cannot be an alignment's cell.
QString badCharacter(char c);

} // namespace seqdock
