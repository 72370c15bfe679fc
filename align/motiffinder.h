// findMotif: a motif searched for in the rows' residues with their gaps left out, plain or as a
// regular expression, after or before a place in the alignment.
#pragma once

#include "align/alignment.h"

#include <QString>
#include <atomic>

namespace seqdock
{

struct MotifHit {
    qsizetype row = -1;        // -1: not found
    qsizetype firstColumn = 0; // the columns of the hit's first and last residue
    qsizetype lastColumn = 0;
    QString error; // a regular expression that is not valid
    bool found() const { return row >= 0; }
};

/// The next hit of pattern (case does not count) in the ungapped residues of the rows: forward,
/// the first that starts after column fromColumn of row fromRow, then in the rows below and
/// from the top again; backward, the last that starts before it, then in the rows above and
/// from the bottom again. fromRow -1 starts at the top (forward) or the bottom (backward).
/// A set cancel stops the search between rows with nothing found.
MotifHit findMotif(const Alignment &alignment, const QString &pattern, bool regularExpression,
                   qsizetype fromRow, qsizetype fromColumn, bool forward,
                   const std::atomic_bool *cancel = nullptr);

} // namespace seqdock
