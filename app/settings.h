// Settings: every key of data/seqdock.ini with its default, in one place.
#pragma once

#include "app/apppaths.h"

#include <QString>
#include <QUrl>
#include <QVariant>

/// The user-editable settings file of the application folder (an INI file a user may edit
/// with any text editor). Every key is read here, when it is asked for, so an edit made while
/// the program runs counts from the next use. A missing file or key gives the key's default.
class Settings
{
public:
    explicit Settings(const AppPaths &paths);

    /// Name of the settings file in data/.
    static QString fileName();
    /// Full path of the settings file.
    QString filePath() const { return m_filePath; }

    /// Key PfamSiteAddress: the Pfam site's home page, opened by Pfam Online. A value that is
    /// not an absolute http or https address gives the default.
    QUrl pfamSiteAddress() const;
    static QString defaultPfamSiteAddress();

    /// Key Batch/Cores: how many cores a batch search may use at once, "auto" (every core) or
    /// a number; read by batchCores.
    QString batchCores() const;

private:
    /// The key's text; an INI value with commas, which reads back as a list, is joined again.
    QString text(const QString &key, const QString &defaultValue) const;

    QString m_filePath;
};
