/*
 * Splits a path at its last "/" and last "."; a missing one counts as -1, so "a.d/b" (dot 1, slash
 * 3) has no extension and the title "b".
 */
#include "app/filepaths.h"

namespace seqdock
{

QString fileExtension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (slash < dot)
        return path.mid(dot + 1).trimmed();
    return {};
}

QString fileTitle(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (slash < dot)
        return path.mid(slash + 1, dot - slash - 1);
    return path.mid(slash + 1).trimmed();
}

} // namespace seqdock
