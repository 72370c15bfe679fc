// The reader and writer of each alignment format, behind readAlignment and writeAlignment.
#pragma once

#include "align/alignmentformat.h"

#include <QHash>

namespace seqdock
{

AlignmentRead readAlignedFasta(QByteArrayView text, const ReadControl &control);
AlignmentText writeAlignedFasta(const Alignment &alignment);

AlignmentRead readClustal(QByteArrayView text, const ReadControl &control);
AlignmentText writeClustal(const Alignment &alignment);

AlignmentRead readStockholm(QByteArrayView text, const ReadControl &control);
AlignmentText writeStockholm(const Alignment &alignment);

AlignmentRead readPhylip(QByteArrayView text, const ReadControl &control);
AlignmentText writePhylip(const Alignment &alignment, bool strict);

AlignmentRead readNexus(QByteArrayView text, const ReadControl &control);
AlignmentText writeNexus(const Alignment &alignment);

AlignmentRead readMsf(QByteArrayView text, const ReadControl &control);
AlignmentText writeMsf(const Alignment &alignment);

/// Rows gathered by name or by order, checked and turned into an alignment: every row must
/// have the length of the first. lines holds the line each row started on, for the message.
AlignmentRead alignmentFromRows(QVector<QByteArray> names, const QVector<QByteArray> &rows,
                                const QVector<qsizetype> &lines);

/// Rows gathered by name in the order their names first come, for the formats whose blocks
/// name every row again (Stockholm, interleaved NEXUS).
struct NamedRows {
    QVector<QByteArray> names;
    QVector<QByteArray> rows;
    QVector<qsizetype> starts; // the line each row's name first came on
    QHash<QByteArray, qsizetype> index;

    /// The row named name; a new one (first seen on line) is added.
    QByteArray &row(const QByteArray &name, qsizetype line);
};

/// Appends the cells of text to row, leaving out spaces and tabs; false (with the offending
/// character in *bad) for a character no alignment cell can be.
bool appendCells(QByteArray &row, QByteArrayView text, char *bad);

/// The message for a character that cannot be a cell.
QString badCharacter(char c);

} // namespace seqdock
