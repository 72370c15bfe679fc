#include "web/weblinks.h"

#include <QSettings>
#include <QVariant>

QString defaultPfamSiteAddress()
{
    // Pfam's own site closed in 2023; its families now live at InterPro.
    return QStringLiteral("https://www.ebi.ac.uk/interpro/entry/pfam/");
}

QString settingsFileName()
{
    return QStringLiteral("seqdock.ini");
}

QUrl PfamSiteAddress(const AppPaths &paths)
{
    const QSettings settings(paths.DataPath + settingsFileName(), QSettings::IniFormat);
    // An INI value with commas reads back as a list; an address may hold commas.
    const QVariant value = settings.value(QStringLiteral("PfamSiteAddress"));
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                                  : value.toString();
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
        !url.host().isEmpty())
        return url;
    return QUrl(defaultPfamSiteAddress());
}

QString smsStartPage()
{
    return QStringLiteral("bin/sms2/index.html");
}

QString helpPage()
{
    return QStringLiteral("help/help.html");
}
