// The position readout of the sequence view and the check of a typed range, kept apart from
// the windows so both are plain functions of numbers and texts.
#pragma once

#include <QString>
#include <optional>

namespace seqdock
{

/// The readout for a caret or selection in a text of length textLength: with nothing selected
/// the 1-based position of the character after the caret, kept within the text ("17"; "0" for
/// an empty text); with a selection its first and last position and its length ("5--10(6)").
/// selStart is 0-based, as the number of characters before the caret or the selection.
QString positionReadout(qint64 selStart, qint64 selLength, qint64 textLength);

/// A range of 1-based positions, both ends included.
struct ResidueRange {
    qint64 from = 0;
    qint64 to = 0;
};

/// Reads a typed range: each box as a whole decimal number, an empty box as 0. The range is
/// accepted when from >= 1, to >= from and to <= textLength. A box that is not a whole decimal
/// number (signs, points, blanks, letters) or too large to read gives no value, as does a
/// range that fails a check.
std::optional<ResidueRange> checkRange(const QString &fromText, const QString &toText,
                                       qint64 textLength);

} // namespace seqdock
