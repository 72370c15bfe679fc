// Path helpers shared by the batch search and the database manager: the extension and the
// title of a path's last component.
#pragma once

#include <QString>

namespace seqdock
{

/// The extension of the path's last component: the text after the last "." with blanks
/// trimmed, when that dot stands after the last "/"; otherwise empty (no dot, a dot only in a
/// folder name, or a name ending in a dot). Only the last dot counts: "a.b.fa" gives "fa".
QString fileExtension(const QString &path);

/// The path's last component without its extension: the text strictly between the last "/"
/// and the last "." (blanks kept) when that dot stands after the last "/"; otherwise the text
/// after the last "/" (the whole path when there is none) with blanks trimmed.
QString fileTitle(const QString &path);

} // namespace seqdock
