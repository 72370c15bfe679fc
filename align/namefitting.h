// fitNames: the row names as a format can hold them (no spaces, a longest length, no repeats),
// with a line for each name that had to change.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

namespace seqdock
{

/// What a format allows in a row name.
struct NameRules {
    bool spaces = true;   // false: every space becomes "_" (control characters always do)
    int maxLength = 0;    // 0: any length; else names are cut to it
    bool repeats = true;  // false: a repeated name gets "_2", "_3" ... (within maxLength)
    QByteArray forbidden; // characters that become "_"
    QByteArray leading;   // characters a name may not start with: the first becomes "_"

    static NameRules of(bool spaces, int maxLength, bool repeats)
    {
        NameRules r;
        r.spaces = spaces;
        r.maxLength = maxLength;
        r.repeats = repeats;
        return r;
    }
};

struct FittedNames {
    QVector<QByteArray> names;
    QStringList changes; // "old" -> "new", one a changed name
};

/// The names under rules; an empty name becomes "seq" and its row number (from 1).
FittedNames fitNames(const QVector<QByteArray> &names, const NameRules &rules);

} // namespace seqdock
