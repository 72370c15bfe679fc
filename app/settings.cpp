/*
 * Reads and writes the INI file through a QSettings opened for each call, so the object holds only
 * the path and caches no value. Most getters go through text(), which flattens lists, and several
 * whole numbers also through count(), which handles bad or small values; the window geometry
 * bypasses both because it is raw bytes. The setters sync before they report success.
 */
#include "app/settings.h"

#include <QSettings>

namespace seqdock
{

// No separator is added here, so dataPath has to end with one.
Settings::Settings(const AppPaths &paths) : m_filePath(paths.dataPath + fileName()) {}

QString Settings::fileName()
{
    return QStringLiteral("seqdock.ini");
}

QString Settings::text(const QString &key, const QString &defaultValue) const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant value = settings.value(key, defaultValue);
    // An unquoted a,b in the file arrives as a list of two and is returned as "a,b"; toString() on
    // such a list would give an empty string.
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
    // A missing key gives an empty URL, which is not valid and so falls through to the default, as
    // does a bare host name without a scheme.
    const QUrl url(text(QStringLiteral("PfamSiteAddress"), {}).trimmed(), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
        !url.host().isEmpty())
        return url;
    return QUrl(defaultPfamSiteAddress());
}

int Settings::count(const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = text(key, {}).trimmed().toInt(&ok);
    // "0" and "-5" parse and are raised to 1; empty text or "many" does not parse and gives
    // defaultValue.
    return ok ? qMax(1, value) : defaultValue;
}

QString Settings::clusterPartition() const
{
    return text(QStringLiteral("Cluster/Partition"), {}).trimmed();
}

QString Settings::clusterAccount() const
{
    return text(QStringLiteral("Cluster/Account"), {}).trimmed();
}

QString Settings::clusterTimeLimit() const
{
    return text(QStringLiteral("Cluster/TimeLimit"), {}).trimmed();
}

QString Settings::clusterWorkFolder() const
{
    return text(QStringLiteral("Cluster/WorkFolder"), {}).trimmed();
}

int Settings::clusterMaxTasks() const
{
    return count(QStringLiteral("Cluster/MaxTasks"), 16);
}

int Settings::clusterCpusPerTask() const
{
    return count(QStringLiteral("Cluster/CpusPerTask"), 1);
}

int Settings::clusterChunkLetters() const
{
    return count(QStringLiteral("Cluster/ChunkLetters"), DefaultChunkLetters);
}

bool Settings::batchRunsOnCluster() const
{
    // The match is case-sensitive after trimming; other text or a missing key means local.
    return text(QStringLiteral("Batch/RunOn"), {}).trimmed() == QStringLiteral("cluster");
}

bool Settings::setBatchRunsOnCluster(bool onCluster) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Batch/RunOn"),
                      onCluster ? QStringLiteral("cluster") : QStringLiteral("local"));
    // Without this the write could wait until settings is destroyed, after status() has been read.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString Settings::batchCores() const
{
    return text(QStringLiteral("Batch/Cores"), QStringLiteral("auto"));
}

int Settings::batchChunksPerCore() const
{
    bool ok = false;
    const int chunks = text(QStringLiteral("Batch/ChunksPerCore"), {}).trimmed().toInt(&ok);
    return ok && chunks > 0 ? chunks : 1;
}

bool Settings::batchKeepResults() const
{
    const QString value = text(QStringLiteral("Batch/KeepResults"), {}).trimmed().toLower();
    // " No " becomes "no" and turns it off; a missing key or an unknown word leaves it on.
    return !(value == u"false" || value == u"no" || value == u"off" || value == u"0");
}

bool Settings::resultsShowPage() const
{
    const QString value = text(QStringLiteral("Results/ShowPage"), {}).trimmed().toLower();
    return !(value == u"false" || value == u"no" || value == u"off" || value == u"0");
}

int Settings::resultsOpenTabs() const
{
    return count(QStringLiteral("Results/OpenTabs"), 20);
}

QByteArray Settings::resultsGeometry() const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    return settings.value(QStringLiteral("Results/Geometry")).toByteArray();
}

bool Settings::setResultsGeometry(const QByteArray &geometry) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Results/Geometry"), geometry);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace seqdock
