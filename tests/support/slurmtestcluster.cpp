/*
 * Brings up munged, slurmctld and slurmd as child processes and takes them down again, with a
 * temporary folder holding their configuration, key, socket and logs. start() makes up to three
 * attempts through startOnce(), which writes the configuration, launches munged, waits for its
 * socket, then launches the Slurm daemons and polls sinfo until the node is idle. SLURM_CONF ties
 * the parts together: the client commands find the cluster by it, and leftover processes are
 * recognised by it in /proc. failNode() and restartNode() work on a started cluster and depend on
 * m_slurmd being null in between. stop() can follow any state, including a start that failed
 * halfway.
 */
#include "slurmtestcluster.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace seqdock
{

namespace
{

// Used in three ways: set for this process, set in the daemons' environment, and searched for in
// /proc to find what belongs to a cluster.
const char *const confVariable = "SLURM_CONF";

// The full path of a program, or an empty text when neither PATH nor the sbin folders have it;
// missingPrograms() relies on the empty text.
QString programPath(const QString &name)
{
    // The daemons live in sbin, which a test's PATH may lack.
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

// Two distinct free loopback ports; both sockets stay bound until both are known.
QList<quint16> freePorts(int count)
{
    // Gives fewer than count ports when a socket call fails, so the caller has to check the size.
    // The ports are free again on return, and another process may take one before the daemon binds
    // it.
    QList<int> sockets;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            break;
        sockets.append(fd);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose; getsockname() then tells which port it was.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            break;
        ports.append(ntohs(address.sin_port));
    }
    // A socket is listed before it is bound, so this also closes the one whose bind failed.
    for (int fd : sockets)
        ::close(fd);
    return ports;
}

// The daemons end with the test program, even when it is killed before stop() runs.
void endWithParent(QProcess &process)
{
    // Runs in the child between fork and exec, so it must be set before start(). Linux sends the
    // signal when the thread that started the child ends, so a cluster has to be started from a
    // thread that outlives it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// The daemons run as whoever runs the tests (root in CI).
QString userName()
{
    // The effective user, under whom the daemons run; root stands in when the user id has no
    // passwd entry.
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("root");
}

// The host name up to its first dot: "node7.example.org" gives "node7". The configuration's
// NodeName and slurmd's -N both come from here, and they must agree.
QString shortHostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.section(u'.', 0, 0);
}

// Runs a command to its end and returns its output and error text together. It inherits this
// process's environment, so Slurm's commands reach the test cluster through the SLURM_CONF that
// startOnce() sets. exitCode becomes -1 when the command did not start, timed out or crashed.
QByteArray runQuietly(const QString &program, const QStringList &arguments, int timeoutMs,
                      int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(programPath(program), arguments);
    if (!process.waitForFinished(timeoutMs)) {
        // Killed and waited for, so that no running process is left when QProcess is destroyed.
        process.kill();
        process.waitForFinished(1000);
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAll();
}

// The file's name and its last lines, empty when it cannot be opened. The text after a final
// newline counts as a line: for a log ending in a newline, 8 gives seven lines of text and an
// empty one.
QString tail(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> all = file.readAll().split('\n');
    QStringList kept;
    for (qsizetype i = qMax<qsizetype>(0, all.size() - lines); i < all.size(); ++i)
        kept.append(QString::fromLocal8Bit(all[i]));
    return QFileInfo(path).fileName() + QStringLiteral(":\n") + kept.join(u'\n');
}

// Every process whose environment names this configuration: batch steps and the tasks they
// started outlive slurmd, which does not wait for them.
QList<qint64> processesUsingConf(const QString &confPath)
{
    // Compared with whole entries, so a cluster in another folder does not match.
    const QByteArray marker = QByteArray(confVariable) + '=' + confPath.toLocal8Bit();
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        // Names such as "self" are no numbers and are skipped; this process is left out because it
        // carries SLURM_CONF too and the callers kill what they get.
        if (!isPid || pid == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        // The process has ended meanwhile or belongs to another user.
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        // The kernel separates the entries with NUL bytes.
        const QList<QByteArray> variables = environ.readAll().split('\0');
        if (variables.contains(marker))
            found.append(pid);
    }
    return found;
}

// The parent process of pid (its fourth field in /proc/<pid>/stat, after the name in
// parentheses, which may hold blanks), 0 when it is gone.
qint64 parentPid(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The last parenthesis, since the name may hold some itself. From "812 (a b) S 40 ..." the
    // text two characters further on is "S 40 ...", so fields[0] is the state and fields[1] the
    // parent, 40.
    const qsizetype close = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

} // namespace

SlurmTestCluster::SlurmTestCluster() = default;

SlurmTestCluster::~SlurmTestCluster()
{
    stop();
}

// Looks through programPath() as the launches do, so a program found here is the one started
// later.
QStringList SlurmTestCluster::missingPrograms()
{
    QStringList missing;
    for (const char *name : {"munged", "mungekey", "slurmctld", "slurmd", "sbatch", "squeue",
                             "scancel", "scontrol", "sinfo"})
        if (programPath(QString::fromLatin1(name)).isEmpty())
            missing.append(QString::fromLatin1(name));
    return missing;
}

QList<qint64> SlurmTestCluster::processesUsing(const QString &confPath)
{
    return processesUsingConf(confPath);
}

// Empty while there is no folder, that is before start() and after stop().
QString SlurmTestCluster::confPath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("slurm.conf")) : QString();
}

QString SlurmTestCluster::start(int cpus, int nodeTimeoutS)
{
    // Must come before SLURM_CONF is saved below: with a cluster still running, the value saved
    // would be that cluster's own path, and the caller's value would be lost.
    stop();
    const QStringList missing = missingPrograms();
    if (!missing.isEmpty())
        return QStringLiteral("not installed: ") + missing.join(QStringLiteral(", "));
    // Kept apart from the value, because qgetenv() gives an empty text both for a variable that is
    // unset and for one that is set but empty.
    m_hadConf = qEnvironmentVariableIsSet(confVariable);
    m_oldConf = qgetenv(confVariable);
    // A port taken between choosing and binding fails the start: choose again.
    QString error;
    // stop() removes the folder and its logs after a failed attempt, so startOnce() has to put the
    // log lines into the error text itself. The error returned is that of the last attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        error = startOnce(cpus > 0 ? cpus : QThread::idealThreadCount(), nodeTimeoutS);
        if (error.isEmpty())
            return {};
        stop();
    }
    return error;
}

// The arg() calls must stay in the order of the marker numbers, since a call fills the lowest
// numbers left. %9 continues the AuthInfo line and %10 holds whole lines, so both may be empty.
QString SlurmTestCluster::confText(const QString &dir, const QString &socket,
                                   const QList<quint16> &ports, int cpus, int nodeTimeoutS) const
{
    // A node that fails is set down after nodeTimeoutS of silence: a ping to a slurmd that is
    // gone takes MessageTimeout to fail. Its requeued jobs wait out the credentials' lifetime
    // (cred_expire, 120 s by default) before they start again.
    const QString requeueWait =
        nodeTimeoutS > 0 ? QStringLiteral(",cred_expire=%1").arg(2 * nodeTimeoutS) : QString();
    // With nodeTimeoutS 5 both timeouts are 5 and cred_expire is 10; with 0 none of the three is
    // written and Slurm's defaults hold.
    const QString nodeTimeouts =
        nodeTimeoutS > 0 ? QStringLiteral("SlurmdTimeout=%1\nMessageTimeout=%1\n").arg(nodeTimeoutS)
                         : QString();
    // failNode() and restartNode() depend on settings here: JobRequeue=1 lets the jobs of a failed
    // node be queued again, and ReturnToService=2 lets the node come back without an
    // administrator. config_overrides makes slurmd accept a CPUs value that differs from the
    // machine's.
    return QStringLiteral("ClusterName=seqdocktest\n"
                          "SlurmctldHost=%1(127.0.0.1)\n"
                          "SlurmctldPort=%2\n"
                          "SlurmdPort=%3\n"
                          "SlurmUser=%8\n"
                          "SlurmdUser=%8\n"
                          "AuthType=auth/munge\n"
                          "CredType=cred/munge\n"
                          "AuthInfo=socket=%4%9\n"
                          "StateSaveLocation=%5/state\n"
                          "SlurmdSpoolDir=%5/spool\n"
                          "SlurmctldPidFile=%5/slurmctld.pid\n"
                          "SlurmdPidFile=%5/slurmd.pid\n"
                          "SlurmctldLogFile=%5/slurmctld.log\n"
                          "SlurmdLogFile=%5/slurmd.log\n"
                          "ProctrackType=proctrack/linuxproc\n"
                          "TaskPlugin=task/none\n"
                          "SelectType=select/cons_tres\n"
                          "SelectTypeParameters=CR_CPU\n"
                          "SlurmdParameters=config_overrides\n"
                          "AccountingStorageType=accounting_storage/none\n"
                          "JobAcctGatherType=jobacct_gather/none\n"
                          "JobCompType=jobcomp/none\n"
                          "MpiDefault=none\n"
                          "SwitchType=switch/none\n"
                          "ReturnToService=2\n"
                          "JobRequeue=1\n"
                          "%10"
                          "KillWait=1\n"
                          "MinJobAge=600\n"
                          "SchedulerParameters=sched_interval=1,bf_interval=1\n"
                          "SlurmctldDebug=info\n"
                          "SlurmdDebug=info\n"
                          "NodeName=%1 NodeAddr=127.0.0.1 CPUs=%6 State=UNKNOWN\n"
                          "PartitionName=%7 Nodes=%1 Default=YES MaxTime=INFINITE State=UP\n")
        .arg(shortHostName())
        .arg(ports[0])
        .arg(ports[1])
        .arg(socket, dir)
        .arg(cpus)
        .arg(partition())
        .arg(userName())
        .arg(requeueWait, nodeTimeouts);
}

// One attempt, returning an empty text or the reason it failed. It returns from the middle without
// tidying up: the folder and the daemons started so far stay until start() calls stop().
QString SlurmTestCluster::startOnce(int cpus, int nodeTimeoutS)
{
    m_cpus = cpus;
    // Short: unix socket paths are limited to about 100 bytes.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/slurm-XXXXXX"));
    if (!m_dir->isValid())
        return QStringLiteral("cannot create a temporary folder");
    const QString dir = m_dir->path();
    // munged refuses a socket folder others can write to or cannot enter.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                   QFileDevice::ExeOther);
    QDir(dir).mkpath(QStringLiteral("state"));
    QDir(dir).mkpath(QStringLiteral("spool"));

    const QString key = dir + QStringLiteral("/munge.key");
    int code = 0;
    const QByteArray keyOutput =
        runQuietly(QStringLiteral("mungekey"),
                   {QStringLiteral("--create"), QStringLiteral("--keyfile=") + key,
                    QStringLiteral("--bits=1024")},
                   10000, &code);
    if (code != 0)
        return QStringLiteral("mungekey failed: ") + QString::fromLocal8Bit(keyOutput);

    // The first port goes to slurmctld, the second to slurmd, the order confText() expects.
    const QList<quint16> ports = freePorts(2);
    if (ports.size() != 2)
        return QStringLiteral("no free loopback port");
    const QString socket = dir + QStringLiteral("/munge.socket");
    const QString conf = confText(dir, socket, ports, cpus, nodeTimeoutS);
    QFile confFile(confPath());
    if (!confFile.open(QIODevice::WriteOnly) || confFile.write(conf.toLocal8Bit()) < 0 ||
        !confFile.flush())
        return QStringLiteral("cannot write ") + confPath();
    confFile.close();

    // Kept as a member so that the slurmd started by restartNode() gets the same environment.
    // munged gets it as well, which is why failNode() has to leave munged out by its process id.
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QString::fromLatin1(confVariable), confPath());

    // Kept in the foreground, so the QProcess stands for the daemon itself and not for a launcher
    // that ends at once.
    if (!launch(m_munged, QStringLiteral("munged"),
                {QStringLiteral("--foreground"), QStringLiteral("--force"),
                 QStringLiteral("--socket=") + socket, QStringLiteral("--key-file=") + key,
                 QStringLiteral("--pid-file=") + dir + QStringLiteral("/munged.pid"),
                 QStringLiteral("--log-file=") + dir + QStringLiteral("/munged.log"),
                 QStringLiteral("--seed-file=") + dir + QStringLiteral("/munged.seed")},
                QStringLiteral("munged.out")))
        return QStringLiteral("munged did not start");
    // A started munged is not yet a ready one. The Slurm daemons authenticate through this socket,
    // so they are launched once it exists.
    const QDeadlineTimer socketDeadline(10000);
    while (!QFileInfo::exists(socket)) {
        if (socketDeadline.hasExpired() || m_munged->state() != QProcess::Running)
            return QStringLiteral("munged made no socket\n") + logTail();
        QThread::msleep(20);
    }

    // Set before the launches that can still fail: stop() gives SLURM_CONF its earlier value when
    // this is true, and the next line changes that variable.
    m_running = true;
    qputenv(confVariable, confPath().toLocal8Bit());
    if (!launch(m_slurmctld, QStringLiteral("slurmctld"),
                {QStringLiteral("-D"), QStringLiteral("-i"), QStringLiteral("-f"), confPath()},
                QStringLiteral("slurmctld.out")) ||
        !launchSlurmd())
        return QStringLiteral("a Slurm daemon did not start\n") + logTail();
    if (!waitForIdleNode(30000))
        return QStringLiteral("the node did not become idle\n") + logTail();
    return {};
}

// Replaces whatever process held before. True means that the program was started, not that it is
// ready to answer; the callers wait for that in their own ways.
bool SlurmTestCluster::launch(std::unique_ptr<QProcess> &process, const QString &program,
                              const QStringList &arguments, const QString &outName)
{
    const QString dir = m_dir->path();
    process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setWorkingDirectory(dir);
    process->setStandardInputFile(QProcess::nullDevice());
    // Both channels go to one file, opened for appending so that a second slurmd after
    // restartNode() keeps the output of the first.
    process->setStandardOutputFile(dir + u'/' + outName, QIODevice::Append);
    process->setStandardErrorFile(dir + u'/' + outName, QIODevice::Append);
    endWithParent(*process);
    process->start(programPath(program), arguments);
    return process->waitForStarted(5000);
}

bool SlurmTestCluster::launchSlurmd()
{
    return launch(m_slurmd, QStringLiteral("slurmd"),
                  {QStringLiteral("-D"), QStringLiteral("-N"), shortHostName(),
                   QStringLiteral("-f"), confPath()},
                  QStringLiteral("slurmd.out"));
}

// Polls until sinfo answers with one of the states. The word is compared whole, so "idle*" does
// not count as "idle". A failing sinfo means trying again, since the controller may not be
// answering yet.
bool SlurmTestCluster::waitForNodeState(const QStringList &states, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!m_slurmctld || m_slurmctld->state() != QProcess::Running)
            return false;
        int code = 0;
        const QString state =
            QString::fromLocal8Bit(runQuietly(QStringLiteral("sinfo"),
                                              {QStringLiteral("-h"), QStringLiteral("-N"),
                                               QStringLiteral("-o"), QStringLiteral("%T")},
                                              5000, &code))
                .trimmed();
        if (code == 0 && states.contains(state))
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool SlurmTestCluster::waitForIdleNode(int timeoutMs) const
{
    return m_slurmd && m_slurmd->state() == QProcess::Running &&
           waitForNodeState({QStringLiteral("idle")}, timeoutMs);
}

// Kills slurmd first and leaves m_slurmd null, which restartNode() takes as the sign that the node
// is down. False when the cluster is not running or the node has already failed.
bool SlurmTestCluster::failNode(int timeoutMs)
{
    if (!m_running || !m_slurmd)
        return false;
    m_slurmd->kill();
    m_slurmd->waitForFinished(5000);
    m_slurmd.reset();
    // The steps outlive slurmd; so would their tasks. The controller, its script helper,
    // munged and the commands this process runs (the batch's squeue) are no part of the node.
    const auto controller = qint64(m_slurmctld ? m_slurmctld->processId() : 0);
    const auto munged = qint64(m_munged ? m_munged->processId() : 0);
    const QString conf = confPath();
    // Repeated, because killed processes take a moment to vanish and new ones may have started
    // since the list was read. The pauses add up to one second at most.
    for (int round = 0; round < 20; ++round) {
        QList<qint64> node;
        // Goes by the environment and not by descent from slurmd: a task gets another parent as
        // soon as its own is killed.
        for (qint64 pid : processesUsingConf(conf)) {
            const qint64 parent = parentPid(pid);
            if (pid != controller && pid != munged && parent != controller &&
                parent != qint64(::getpid()))
                node.append(pid);
        }
        if (node.isEmpty())
            break;
        for (qint64 pid : node)
            ::kill(pid_t(pid), SIGKILL);
        QThread::msleep(50);
    }
    // "down*": down and not responding.
    return waitForNodeState({QStringLiteral("down*"), QStringLiteral("down")}, timeoutMs);
}

bool SlurmTestCluster::restartNode(int timeoutMs)
{
    // m_slurmd is null after failNode(), so a node still in service is refused and no second
    // slurmd is started beside it.
    if (!m_running || m_slurmd)
        return false;
    // Back in service its requeued jobs may start at once: idle or busy, but answering.
    return launchSlurmd() && waitForNodeState({QStringLiteral("idle"), QStringLiteral("mixed"),
                                               QStringLiteral("allocated")},
                                              timeoutMs);
}

// Has to be read before stop(), which removes the folder. A daemon that was not reached has no
// file yet and is left out.
QString SlurmTestCluster::logTail() const
{
    if (!m_dir)
        return {};
    QStringList parts;
    for (const char *name : {"munged.out", "munged.log", "slurmctld.out", "slurmctld.log",
                             "slurmd.out", "slurmd.log"}) {
        const QString path = m_dir->filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(path))
            parts.append(tail(path, 8));
    }
    return parts.join(u'\n');
}

void SlurmTestCluster::stop()
{
    // Without a running controller nobody would answer scancel and squeue.
    if (m_running && m_slurmctld && m_slurmctld->state() == QProcess::Running) {
        // Jobs first, so slurmd ends their steps itself.
        (void)runQuietly(QStringLiteral("scancel"),
                         {QStringLiteral("--quiet"), QStringLiteral("--partition=") + partition()},
                         5000);
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            int code = 0;
            const QByteArray jobs = runQuietly(
                QStringLiteral("squeue"),
                {QStringLiteral("-h"), QStringLiteral("-o"), QStringLiteral("%A")}, 5000, &code);
            // An empty list means that the jobs are gone; a failing squeue ends the wait too, as
            // asking again would only use up the ten seconds.
            if (code != 0 || jobs.trimmed().isEmpty())
                break;
            QThread::msleep(100);
        }
    }
    // Before m_dir is reset, since leftover processes are looked for by the configuration's path.
    endDaemons();
    // start() calls stop() before it has saved the earlier value. Without this check that call
    // would unset a SLURM_CONF the caller had set.
    if (m_running) {
        if (m_hadConf)
            qputenv(confVariable, m_oldConf);
        else
            qunsetenv(confVariable);
    }
    m_running = false;
    // Destroying the QTemporaryDir removes the folder with its contents.
    m_dir.reset();
}

void SlurmTestCluster::endDaemons()
{
    // munged goes last, because the other two authenticate through it.
    for (std::unique_ptr<QProcess> *process : {&m_slurmd, &m_slurmctld, &m_munged}) {
        if (!*process)
            continue;
        // Asked to end first, with five seconds to do so, then killed.
        if ((*process)->state() != QProcess::NotRunning) {
            (*process)->terminate();
            if (!(*process)->waitForFinished(5000)) {
                (*process)->kill();
                (*process)->waitForFinished(2000);
            }
        }
        process->reset();
    }
    if (!m_dir)
        return;
    const QString conf = confPath();
    // What the daemons left running is found by its environment. Unlike failNode() this spares no
    // process but this one, since the whole cluster is to go.
    for (int round = 0; round < 20; ++round) {
        const QList<qint64> left = processesUsingConf(conf);
        if (left.isEmpty())
            break;
        for (qint64 pid : left)
            ::kill(pid_t(pid), SIGKILL);
        QThread::msleep(50);
    }
}

} // namespace seqdock
