// The launcher: resolving the program, starting it in a group of its own, its output as
// lines, and ending it (with what it started) on cancel, time-out or destruction.
#include "app/launcher.h"

#include "app/processgroup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <utility>

namespace seqdock
{

LaunchRequest LaunchRequest::fromCommand(const ToolCommand &command, const QString &folder)
{
    LaunchRequest launch;
    launch.program = command.program;
    launch.arguments = command.arguments;
    launch.programFolder = folder;
    launch.workingFolder = folder;
    return launch;
}

QString LaunchRequest::printable() const
{
    return ToolCommand{program, arguments}.printable();
}

QString LaunchRequest::resolvedProgram() const
{
    if (program.isEmpty())
        return {};
    QString path;
    if (QDir::isAbsolutePath(program)) {
        path = program;
    } else if (program.contains(u'/')) {
        QString base = programFolder.isEmpty() ? workingFolder : programFolder;
        if (base.isEmpty())
            base = QDir::currentPath();
        path = QDir(base).absoluteFilePath(program);
    } else {
        const QString searchPath = environment.contains(QStringLiteral("PATH"))
                                       ? environment.value(QStringLiteral("PATH"))
                                       : qEnvironmentVariable("PATH");
        // An empty list would make findExecutable fall back to this process's own PATH.
        const QStringList dirs = searchPath.split(QDir::listSeparator(), Qt::SkipEmptyParts);
        path = dirs.isEmpty() ? QString() : QStandardPaths::findExecutable(program, dirs);
    }
    return !path.isEmpty() && QFileInfo(path).isFile() ? QDir::cleanPath(path) : QString();
}

Launcher::Launcher(LaunchRequest launch, QObject *parent)
    : QObject(parent), m_launch(std::move(launch))
{
    m_timeout.setSingleShot(true);
    m_grace.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &Launcher::onTimeout);
    connect(&m_grace, &QTimer::timeout, this, &Launcher::forceEnd);
}

Launcher::~Launcher()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->disconnect(this);
    signalProcessGroup(m_pid, false);
    m_process->terminate();
    m_process->waitForFinished(kGraceMs);
    // Also what ignored the polite request after its leader had gone.
    signalProcessGroup(m_pid, true);
    m_process->kill();
    m_process->waitForFinished(1000);
}

qint64 Launcher::processId() const
{
    return m_state == State::Running && m_process ? m_process->processId() : 0;
}

void Launcher::start()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    const QString program = m_launch.resolvedProgram();
    if (program.isEmpty()) {
        const bool onPath = !m_launch.program.contains(u'/');
        notStarted(onPath ? QStringLiteral("%1 was not found on the PATH.").arg(m_launch.program)
                          : QStringLiteral("%1 was not found.").arg(m_launch.program),
                   true);
        return;
    }
    if (!QFileInfo(program).isExecutable()) {
        notStarted(QStringLiteral("%1 is not executable.").arg(program), false);
        return;
    }
    if (!m_launch.stdinFile.isEmpty() && !QFileInfo(m_launch.stdinFile).isReadable()) {
        notStarted(QStringLiteral("%1 cannot be read.").arg(m_launch.stdinFile), false);
        return;
    }

    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(program);
    process->setArguments(m_launch.arguments);
    if (!m_launch.workingFolder.isEmpty())
        process->setWorkingDirectory(m_launch.workingFolder);
    if (!m_launch.environment.isEmpty() || !m_launch.unsetEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = m_launch.environment.cbegin(); it != m_launch.environment.cend(); ++it)
            environment.insert(it.key(), it.value());
        for (const QString &name : std::as_const(m_launch.unsetEnvironment))
            environment.remove(name);
        process->setProcessEnvironment(environment);
    }
    process->setStandardInputFile(m_launch.stdinFile.isEmpty() ? QProcess::nullDevice()
                                                               : m_launch.stdinFile);
    if (!m_launch.stdoutFile.isEmpty())
        process->setStandardOutputFile(m_launch.stdoutFile, QIODevice::Truncate);
    prepareProcessGroup(*process, m_launch.idle);

    connect(process, &QProcess::started, this, &Launcher::started);
    connect(process, &QProcess::readyReadStandardOutput, this, [this] { drain(false); });
    connect(process, &QProcess::readyReadStandardError, this, [this] { drain(false); });
    connect(process, &QProcess::finished, this, &Launcher::onProcessFinished);
    connect(process, &QProcess::errorOccurred, this, &Launcher::onProcessError);
    process->start();
    m_pid = process->processId();
    adoptProcessGroup(m_pid);
    if (m_launch.timeoutMs > 0 && !m_pendingFinish) {
        m_timeoutAt = QDeadlineTimer(m_launch.timeoutMs);
        m_timeout.start(m_launch.timeoutMs);
    }
}

void Launcher::notStarted(const QString &message, bool missing)
{
    m_result = ToolResult();
    m_result.outcome = ToolOutcome::NotStarted;
    m_result.message = message;
    m_result.programMissing = missing;
    m_pendingFinish = true;
    // Never from inside start(): the caller may still be setting up around it.
    QMetaObject::invokeMethod(this, &Launcher::deliverPending, Qt::QueuedConnection);
}

void Launcher::deliverPending()
{
    if (!m_pendingFinish)
        return;
    m_pendingFinish = false;
    finish();
}

void Launcher::cancel()
{
    if (m_state == State::Running && !m_pendingFinish)
        end(ToolOutcome::Cancelled);
}

void Launcher::end(ToolOutcome why)
{
    if (m_ending != ToolOutcome::Finished || !m_process)
        return;
    m_ending = why;
    m_timeout.stop();
    signalProcessGroup(m_pid, false);
    m_process->terminate();
    m_graceAt = QDeadlineTimer(kGraceMs);
    m_grace.start(kGraceMs);
}

void Launcher::forceEnd()
{
    m_grace.stop();
    signalProcessGroup(m_pid, true);
    if (m_process)
        m_process->kill();
}

void Launcher::onTimeout()
{
    end(ToolOutcome::TimedOut);
}

void Launcher::onProcessError(QProcess::ProcessError error)
{
    // A crash is reported by finished; only a failed start comes without it.
    if (error != QProcess::FailedToStart || m_state != State::Running || m_pendingFinish)
        return;
    m_timeout.stop();
    notStarted(QStringLiteral("%1 could not be started: %2")
                   .arg(m_launch.program, m_process ? m_process->errorString() : QString()),
               false);
}

void Launcher::onProcessFinished()
{
    if (m_state != State::Running || m_pendingFinish || !m_process)
        return;
    m_timeout.stop();
    m_grace.stop();
    // Its leader has gone; whatever of its group survived the request goes now.
    if (m_ending != ToolOutcome::Finished)
        signalProcessGroup(m_pid, true);
    drain(true);
    if (m_state != State::Running)
        return;
    m_result = ToolResult();
    m_result.outcome = m_ending;
    const bool normal = m_process->exitStatus() == QProcess::NormalExit;
    m_result.exitCode = normal ? m_process->exitCode() : -1;
    m_result.crashed = !normal && m_ending == ToolOutcome::Finished;
    if (m_result.crashed)
        m_result.message = QStringLiteral("%1 crashed.").arg(m_launch.program);
    else if (m_ending == ToolOutcome::TimedOut)
        m_result.message = QStringLiteral("%1 did not end within %2 s and was ended.")
                               .arg(m_launch.program)
                               .arg(m_launch.timeoutMs / 1000.0);
    m_result.errorOutput = m_errorTail.join(u'\n').trimmed();
    finish();
}

void Launcher::drain(bool atEnd)
{
    if (!m_process)
        return;
    m_stdout += m_process->readAllStandardOutput();
    m_stderr += m_process->readAllStandardError();
    const QPointer<Launcher> self(this);
    if (!emitLines(m_stdout, false, atEnd) || !self)
        return;
    emitLines(m_stderr, true, atEnd);
}

namespace
{
// Splits at "\n", "\r\n" and a lone "\r", keeping the unended rest last (as split does); a
// lone "\r" that ends an empty line gives none. afterCr carries over between reads: a "\r" was
// the last byte read, so a "\n" first in the next read ends nothing more.
QList<QByteArray> splitAtReturns(const QByteArray &bytes, bool &afterCr)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\n') {
            if (!(i == 0 && afterCr))
                lines.append(bytes.mid(from, i - from));
            from = i + 1;
        } else if (c == '\r') {
            const bool crlf = i + 1 < bytes.size() && bytes.at(i + 1) == '\n';
            if (crlf || i > from)
                lines.append(bytes.mid(from, i - from));
            from = crlf ? i + 2 : i + 1;
            if (crlf)
                ++i;
        }
    }
    afterCr = bytes.endsWith('\r');
    lines.append(bytes.mid(from));
    return lines;
}
} // namespace

bool Launcher::emitLines(QByteArray &pending, bool error, bool atEnd)
{
    // Taken out before any signal: a listener may come back in (cancel, a blocking wait).
    QList<QByteArray> lines =
        m_launch.carriageReturnEndsLine
            ? splitAtReturns(pending, error ? m_stderrAfterCr : m_stdoutAfterCr)
            : pending.split('\n');
    pending = lines.takeLast();
    if (atEnd && !pending.isEmpty())
        lines.append(std::exchange(pending, {}));
    const QPointer<Launcher> self(this);
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromLocal8Bit(line);
        if (error) {
            m_errorTail.append(text);
            if (m_errorTail.size() > kErrorLinesKept)
                m_errorTail.removeFirst();
        }
        if (m_ending != ToolOutcome::Finished)
            continue;
        if (error)
            Q_EMIT errorLine(text);
        else
            Q_EMIT outputLine(text);
        if (!self)
            return false;
    }
    return true;
}

void Launcher::finish()
{
    m_state = State::Done;
    Q_EMIT finished(m_result);
}

bool Launcher::waitForFinished(int msecs)
{
    if (m_state != State::Running)
        return m_state == State::Done;
    if (m_pendingFinish) {
        deliverPending();
        return true;
    }
    const QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    const QPointer<Launcher> self(this);
    while (self && m_state == State::Running && m_process) {
        // The timers cannot fire while this blocks: wake for them instead.
        QDeadlineTimer step = deadline;
        if (m_ending == ToolOutcome::Finished && m_timeout.isActive() && m_timeoutAt < step)
            step = m_timeoutAt;
        if (m_ending != ToolOutcome::Finished && m_grace.isActive() && m_graceAt < step)
            step = m_graceAt;
        m_process->waitForFinished(step.isForever() ? -1 : int(step.remainingTime()));
        if (!self || m_state != State::Running)
            break;
        if (m_pendingFinish) {
            deliverPending();
            break;
        }
        if (m_ending == ToolOutcome::Finished && m_timeout.isActive() && m_timeoutAt.hasExpired())
            onTimeout();
        else if (m_ending != ToolOutcome::Finished && m_grace.isActive() && m_graceAt.hasExpired())
            forceEnd();
        else if (m_process->state() == QProcess::NotRunning)
            onProcessFinished();
        else if (deadline.hasExpired())
            break;
    }
    return self && m_state == State::Done;
}

} // namespace seqdock
