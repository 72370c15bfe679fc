/*
 * Copies the cluster keys of the program's settings into one plain value.
 */
#include "batch/clustersettings.h"

namespace seqdock
{

ClusterSettings ClusterSettings::read(const Settings &settings)
{
    // All seven fields are overwritten below; a new field left out here would keep its header
    // default whatever the settings say.
    ClusterSettings cluster;
    cluster.partition = settings.clusterPartition();
    cluster.account = settings.clusterAccount();
    cluster.maxTasks = settings.clusterMaxTasks();
    cluster.cpusPerTask = settings.clusterCpusPerTask();
    cluster.chunkLetters = settings.clusterChunkLetters();
    cluster.timeLimit = settings.clusterTimeLimit();
    cluster.workFolder = settings.clusterWorkFolder();
    return cluster;
}

} // namespace seqdock
