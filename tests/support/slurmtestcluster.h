// A one-node Slurm cluster for tests: munged, slurmctld and slurmd started on this machine from
// a slurm.conf and munge key in a temporary folder, on free loopback ports, without systemd,
// cgroups or accounting. Every file the daemons write stays in that folder. Its node can fail
// (slurmd and the jobs' steps killed) and come back, for tests of requeueing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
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
    /// nodeTimeoutS: seconds the controller waits for a silent slurmd before it sets the node
    /// down and requeues its jobs (SlurmdTimeout and MessageTimeout; a requeued job waits
    /// twice that before it starts again); 0 for Slurm's defaults (minutes).
    [[nodiscard]] QString start(int cpus = 0, int nodeTimeoutS = 0);

    /// The node fails as a machine that dies does: slurmd, the jobs' slurmstepd and everything
    /// they started are killed at once (SIGKILL), without a word to the controller. Returns
    /// once the controller has set the node down (its jobs requeued or ended), false when it
    /// did not within @p timeoutMs.
    [[nodiscard]] bool failNode(int timeoutMs);
    /// Starts slurmd again after failNode(); returns once the controller sees the node back
    /// in service (ReturnToService=2), false when it did not within @p timeoutMs.
    [[nodiscard]] bool restartNode(int timeoutMs);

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
    [[nodiscard]] QString startOnce(int cpus, int nodeTimeoutS);
    /// slurm.conf for the cluster in dir, munge listening on socket, on ports (controller,
    /// slurmd).
    QString confText(const QString &dir, const QString &socket, const QList<quint16> &ports,
                     int cpus, int nodeTimeoutS) const;
    [[nodiscard]] bool launch(std::unique_ptr<QProcess> &process, const QString &program,
                              const QStringList &arguments, const QString &outName);
    [[nodiscard]] bool launchSlurmd();
    /// Waits until sinfo shows the node in one of @p states (sinfo's %T words).
    [[nodiscard]] bool waitForNodeState(const QStringList &states, int timeoutMs) const;
    [[nodiscard]] bool waitForIdleNode(int timeoutMs) const;
    void endDaemons();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_munged;
    std::unique_ptr<QProcess> m_slurmctld;
    std::unique_ptr<QProcess> m_slurmd;
    QProcessEnvironment m_environment;
    bool m_running = false;
    int m_cpus = 0;
    bool m_hadConf = false;
    QByteArray m_oldConf;
};

} // namespace seqdock
