// The text-box face of the sequence view for screen readers.
#pragma once

#include <QtGlobal>

#include <limits>

namespace seqdock
{

/// An offset as the accessibility interfaces take it: clamped to 0 ... INT_MAX.
inline int accessibleOffset(qint64 offset)
{
    return int(qMax(qint64(0), qMin(offset, qint64(std::numeric_limits<int>::max()))));
}

/// Makes every SequenceView answer screen readers as an editable text box (its text by
/// ranges, its caret and its selection). Call before the first view is shown; later calls do
/// nothing.
void installSequenceViewAccessibility();

} // namespace seqdock
