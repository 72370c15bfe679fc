// The web and local pages the main window opens besides the search reports.
#pragma once

#include <QString>

namespace seqdock
{

/// The local sequence tool suite's start page, relative to the application folder.
QString smsStartPage();

/// The help page, relative to the application folder.
QString helpPage();

} // namespace seqdock
