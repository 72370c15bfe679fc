/*
 * Supplies the fixed relative paths of two local pages.
 */
#include "web/weblinks.h"

namespace seqdock
{

QString smsStartPage()
{
    return QStringLiteral("bin/sms2/index.html");
}

QString helpPage()
{
    return QStringLiteral("help/help.html");
}

} // namespace seqdock
