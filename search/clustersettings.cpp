/*
 * Reads the batch and cluster settings from an INI file and stores where batches run. Both readers
 * get their values through text, which trims them, and count adds number parsing on top. Each call
 * opens the file through its own QSettings, so the functions share no state but the file.
 */
#include "search/clustersettings.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace seqdock {

namespace {
// An INI value with commas reads back as a list.
QString text(const QSettings &ini, const char *key)
{
    // QSettings splits an unquoted value such as "a,b" into a list, for which toString() would
    // return an empty string.
    const QVariant value = ini.value(QString::fromLatin1(key));
    return (value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                      : value.toString())
        .trimmed();
}

int count(const QSettings &ini, const char *key, int fallback)
{
    bool ok = false;
    const int value = text(ini, key).toInt(&ok);
    // "0" gives 1, while an empty or non-numeric value gives the fallback.
    return ok ? qMax(1, value) : fallback;
}
} // namespace

ClusterSettings ClusterSettings::read(const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Cluster"));
    ClusterSettings settings;
    settings.partition = text(ini, "Partition");
    settings.account = text(ini, "Account");
    // The member's own initialiser is the fallback, so defaults are kept in the struct alone.
    settings.maxTasks = count(ini, "MaxTasks", settings.maxTasks);
    settings.cpusPerTask = count(ini, "CpusPerTask", settings.cpusPerTask);
    settings.timeLimit = text(ini, "TimeLimit");
    settings.workFolder = text(ini, "WorkFolder");
    return settings;
}

BatchTarget readBatchTarget(const QString &iniPath)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    return text(ini, "Batch/RunOn") == QStringLiteral("cluster") ? BatchTarget::SlurmCluster
                                                                 : BatchTarget::ThisComputer;
}

bool writeBatchTarget(const QString &iniPath, BatchTarget target)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Batch/RunOn"), target == BatchTarget::SlurmCluster
                                                    ? QStringLiteral("cluster")
                                                    : QStringLiteral("local"));
    // Forces the write now; without it status() could not yet report a failed one.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace seqdock
