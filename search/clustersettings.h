// Where and how a batch runs on a Slurm cluster: the [Cluster] section of data/seqdock.ini.
#pragma once

#include <QString>

namespace seqdock {

struct ClusterSettings
{
    QString partition;  // empty: the cluster's default partition
    QString account;    // empty: the user's default account
    int maxTasks = 16;  // tasks of the array running at once (sbatch --array throttle)
    int cpusPerTask = 1;
    QString timeLimit;  // Slurm's time format ("30", "1:00:00"); empty: the partition's
    QString workFolder; // shared by this computer and the nodes; empty: the destination

    /// The [Cluster] section of the INI file at iniPath; a missing or unusable value takes its
    /// default (a count below 1 is 1).
    [[nodiscard]] static ClusterSettings read(const QString &iniPath);

    bool operator==(const ClusterSettings &) const = default;
};

/// Where the batch runs: this computer or the Slurm cluster.
enum class BatchTarget { ThisComputer, SlurmCluster };

/// Batch/RunOn of the INI file at iniPath ("cluster" or "local"): the last choice of the
/// batch dialog; this computer when missing or unknown.
[[nodiscard]] BatchTarget readBatchTarget(const QString &iniPath);
/// Remembers target as Batch/RunOn in the INI file at iniPath; false when it cannot be
/// written.
[[nodiscard]] bool writeBatchTarget(const QString &iniPath, BatchTarget target);

} // namespace seqdock
