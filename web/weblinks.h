// The web and local pages the main window opens besides the search reports.
#pragma once

#include "app/apppaths.h"

#include <QString>
#include <QUrl>

/// The Pfam home page used when the settings file does not name one.
QString defaultPfamSiteAddress();

/// Name of the user-editable settings file in data/.
QString settingsFileName();

/// The Pfam site's home page: the key PfamSiteAddress of data/seqdock.ini (an INI file a user
/// may edit). A missing file, a missing key or a value that is not an absolute http or https
/// address gives defaultPfamSiteAddress().
QUrl PfamSiteAddress(const AppPaths &paths);

/// The local sequence tool suite's start page, relative to the application folder.
QString smsStartPage();

/// The help page, relative to the application folder.
QString helpPage();
