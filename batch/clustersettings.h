// Where and how a batch runs on a Slurm cluster: the [Cluster] section of data/seqdock.ini.
#pragma once

#include "app/settings.h"

#include <QString>

namespace seqdock
{

struct ClusterSettings {
    QString partition; // empty: the cluster's default partition
    QString account;   // empty: the user's default account
    int maxTasks = 16; // tasks of the array running at once (sbatch --array throttle)
    int cpusPerTask = 1;
    int chunkLetters = Settings::DefaultChunkLetters; // query letters a task searches
    QString timeLimit;  // Slurm's time format ("30", "1:00:00"); empty: the partition's
    QString workFolder; // shared by this computer and the nodes; empty: the destination

    /// The [Cluster] keys of settings.
    [[nodiscard]] static ClusterSettings read(const Settings &settings);

    bool operator==(const ClusterSettings &) const = default;
};

} // namespace seqdock
