// Settings: every key of data/seqdock.ini with its default, in one place.
#pragma once

#include "app/apppaths.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace seqdock
{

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

    /// Keys Cluster/Partition, Cluster/Account, Cluster/TimeLimit (Slurm's time format) and
    /// Cluster/WorkFolder (a folder this computer and the cluster's nodes both see): trimmed
    /// texts, empty by default (the cluster's default partition, account and time limit; the
    /// batch's destination folder).
    QString clusterPartition() const;
    QString clusterAccount() const;
    QString clusterTimeLimit() const;
    QString clusterWorkFolder() const;
    /// Key Cluster/MaxTasks: array tasks running at once, 16 by default; at least 1.
    int clusterMaxTasks() const;
    /// Key Cluster/CpusPerTask: CPUs each task asks for, 1 by default; at least 1.
    int clusterCpusPerTask() const;
    /// Key Cluster/ChunkLetters: the query letters (the query files' bytes) one array task
    /// searches; at least 1. The default is about a minute of one CPU's blastp over the
    /// benchmark's 50,000 generated proteins (about 3,000 query letters a second).
    int clusterChunkLetters() const;
    /// Cluster/ChunkLetters' default.
    static constexpr int DefaultChunkLetters = 180000;

    /// Key Batch/RunOn: "cluster" when the batch dialog last ran on the Slurm cluster, else
    /// "local" (the default: this computer).
    bool batchRunsOnCluster() const;
    /// Remembers the batch dialog's choice; false when the file cannot be written.
    [[nodiscard]] bool setBatchRunsOnCluster(bool onCluster) const;
    /// Key Batch/Cores: how many cores a batch search may use at once, "auto" (every core) or
    /// a number; read by batchCores.
    QString batchCores() const;
    /// Key Batch/ChunksPerCore: into how many chunks per core a batch's queries are cut (one
    /// search each); 1 by default, and for anything that is not a positive number.
    int batchChunksPerCore() const;
    /// Key Batch/KeepResults: whether each query of a batch gets its JSON result beside its
    /// report (which costs a second search of every chunk) and the batch its results window;
    /// true by default. "false", "no", "off" or "0" turn it off.
    bool batchKeepResults() const;

    /// Key Results/ShowPage: whether a finished search opens its report page in the browser
    /// besides the results window; true by default. "false", "no", "off" or "0" turn it off.
    bool resultsShowPage() const;
    /// Key Results/OpenTabs: how many results the results window keeps open as tabs; the
    /// oldest beyond it closes (it stays in the history). 20 by default; at least 1.
    int resultsOpenTabs() const;
    /// Key Results/Geometry: the results window's size and place as it was last closed
    /// (QWidget::saveGeometry); empty before the first.
    QByteArray resultsGeometry() const;
    /// Remembers the results window's size and place; false when the file cannot be written.
    [[nodiscard]] bool setResultsGeometry(const QByteArray &geometry) const;

private:
    /// A whole number of at least 1, or defaultValue when the text is none.
    int count(const QString &key, int defaultValue) const;
    /// The key's text; an INI value with commas, which reads back as a list, is joined again.
    QString text(const QString &key, const QString &defaultValue) const;

    QString m_filePath;
};

} // namespace seqdock
