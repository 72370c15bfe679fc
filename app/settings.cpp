#include "app/settings.h"

#include <QSettings>

Settings::Settings(const AppPaths &paths) : m_filePath(paths.DataPath + fileName()) {}

QString Settings::fileName()
{
    return QStringLiteral("seqdock.ini");
}

QString Settings::text(const QString &key, const QString &defaultValue) const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant value = settings.value(key, defaultValue);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                    : value.toString();
}

QString Settings::defaultPfamSiteAddress()
{
    // Pfam's own site closed in 2023; its families now live at InterPro.
    return QStringLiteral("https://www.ebi.ac.uk/interpro/entry/pfam/");
}

QUrl Settings::pfamSiteAddress() const
{
    const QUrl url(text(QStringLiteral("PfamSiteAddress"), {}).trimmed(), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")
        && !url.host().isEmpty())
        return url;
    return QUrl(defaultPfamSiteAddress());
}

QString Settings::batchCores() const
{
    return text(QStringLiteral("Batch/Cores"), QStringLiteral("auto"));
}
