/*
 * Hands the address to the desktop through Qt and returns Qt's answer.
 */
#include "ui/common/desktopopener.h"

#include <QDesktopServices>

namespace seqdock
{

bool DesktopOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace seqdock
