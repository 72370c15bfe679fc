// A one-node Slurm cluster for tests: munged, slurmctld and slurmd started on this machine from
// a slurm.conf and munge key in a temporary folder, on free loopback ports, without systemd,
// cgroups or accounting. Every file the daemons write stays in that folder.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace seqdock
{

class SlurmTestCluster
{
public:
    SlurmTestCluster();
    /// Stops the cluster (see stop()).
    ~SlurmTestCluster();
    SlurmTestCluster(const SlurmTestCluster &) = delete;
    SlurmTestCluster &operator=(const SlurmTestCluster &) = delete;

    /// The Slurm and munge programs the cluster needs that are not installed, by name;
    /// empty when everything is there.
    [[nodiscard]] static QStringList missingPrograms();

    /// Writes the configuration, starts the three daemons and waits until sinfo shows the node
    /// idle; sets SLURM_CONF for this process (and so for its children) while it runs.
    /// cpus: the node's CPU count (0: this machine's). Returns an empty text on success, else
    /// what went wrong with the end of the daemons' logs; the cluster is then stopped again.
    [[nodiscard]] QString start(int cpus = 0);

    /// Cancels every job, waits for the node to finish them, ends the daemons and removes the
    /// folder's contents. Safe to call twice. SLURM_CONF gets back its earlier value.
    void stop();

    bool isRunning() const { return m_running; }
    /// The folder holding slurm.conf, the key, sockets, state, spool and logs.
    QString folder() const { return m_dir ? m_dir->path() : QString(); }
    QString confPath() const;
    QString partition() const { return QStringLiteral("seqdock"); }
    /// The controller's (slurmctld's) process id while the cluster runs, else 0.
    qint64 controllerPid() const { return m_running && m_slurmctld ? m_slurmctld->processId() : 0; }
    int cpus() const { return m_cpus; }
    /// Every process (other than this one) whose environment sets SLURM_CONF to confPath:
    /// the daemons, batch steps and the tasks they started.
    [[nodiscard]] static QList<qint64> processesUsing(const QString &confPath);
    /// The last lines of the daemons' logs, for a failure message.
    QString logTail() const;

private:
    [[nodiscard]] QString startOnce(int cpus);
    [[nodiscard]] bool waitForIdleNode(int timeoutMs) const;
    void endDaemons();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_munged;
    std::unique_ptr<QProcess> m_slurmctld;
    std::unique_ptr<QProcess> m_slurmd;
    bool m_running = false;
    int m_cpus = 0;
    bool m_hadConf = false;
    QByteArray m_oldConf;
};

} // namespace seqdock
