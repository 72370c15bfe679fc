// The writer of each alignment format and the reader of aligned FASTA, behind readAlignment
// and writeAlignment; the other formats are read by formats/ (readAlignmentRows).
#pragma once

#include "align/alignmentformat.h"

namespace seqdock
{

AlignmentRead readAlignedFasta(QByteArrayView text, const ReadControl &control);
AlignmentText writeAlignedFasta(const Alignment &alignment);

AlignmentText writeClustal(const Alignment &alignment);
AlignmentText writeStockholm(const Alignment &alignment);
AlignmentText writePhylip(const Alignment &alignment, bool strict);
AlignmentText writeNexus(const Alignment &alignment);
AlignmentText writeMsf(const Alignment &alignment);

/// Rows gathered by name or by order, checked and turned into an alignment: there must be
/// rows, each of the length of the first. lines holds the line each row started on, for the
/// message.
AlignmentRead alignmentFromRows(QVector<QByteArray> names, const QVector<QByteArray> &rows,
                                const QVector<qsizetype> &lines);

} // namespace seqdock
