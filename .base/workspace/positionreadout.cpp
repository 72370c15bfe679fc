/*
 * Turns 0-based caret and selection offsets into 1-based text, and parses two typed boxes back
 * into a 1-based inclusive range.
 */
#include "workspace/positionreadout.h"

#include <limits>

namespace seqdock
{

QString positionReadout(qint64 selStart, qint64 selLength, qint64 textLength)
{
    if (selLength <= 0) {
        // In a text of 20, selStart 16 gives 17, while a caret at the end (20) gives 20, not 21.
        const qint64 p = selStart + 1 < textLength ? selStart + 1 : textLength;
        return QString::number(p);
    }
    return QString::number(selStart + 1) + QStringLiteral("--") +
           QString::number(selStart + selLength) + u'(' + QString::number(selLength) + u')';
}

namespace
{
// A box of digits only; empty reads as 0.
std::optional<qint64> readWhole(const QString &text)
{
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Checked before multiplying, because signed overflow is undefined.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
} // namespace

std::optional<ResidueRange> checkRange(const QString &fromText, const QString &toText,
                                       qint64 textLength)
{
    const std::optional<qint64> from = readWhole(fromText);
    const std::optional<qint64> to = readWhole(toText);
    if (!from || !to)
        return std::nullopt;
    // An empty box read as 0 fails here, and a textLength of 0 accepts no range.
    if (*from < 1 || *to < *from || *to > textLength)
        return std::nullopt;
    return ResidueRange{*from, *to};
}

} // namespace seqdock
