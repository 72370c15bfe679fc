/*
 * Filters a drop's addresses down to local paths; a null mime or one without addresses gives an
 * empty list.
 */
#include "ui/common/filedrops.h"

#include <QMimeData>
#include <QUrl>

namespace seqdock
{

QStringList droppedFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace seqdock
