/*
 * Hands a URL to the desktop's own handler through Qt.
 */
#include "ui/common/desktopopener.h"

#include <QDesktopServices>

bool DesktopOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
