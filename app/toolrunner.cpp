// The tool runner: one slot, a start from an argument list, and a wait in a local event loop.
#include "app/toolrunner.h"

#include "app/processgroup.h"
#include "tools/resultfiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

namespace seqdock
{

namespace
{

// Ends a tool together with whatever it started (a shell script's children): each tool runs
// in a process group of its own.
void endTool(QProcess *process)
{
    signalProcessGroup(process->processId(), true);
    process->kill();
    process->waitForFinished(5000);
}

} // namespace

ToolRunner::ToolRunner(const QString &appDir, QObject *parent) : QObject(parent), m_appDir(appDir)
{
}

ToolRunner::~ToolRunner()
{
    if (isRunning())
        endTool(m_slot);
}

bool ToolRunner::isRunning() const
{
    return m_slot && m_slot->state() != QProcess::NotRunning;
}

QString ToolRunner::resolve(const QString &program) const
{
    return QFileInfo(program).isAbsolute() ? program : m_appDir + u'/' + program;
}

ToolRunner::Outcome ToolRunner::runAndWait(const ToolCommand &command)
{
    return runAndWait(command, OutputLine());
}

ToolRunner::Outcome ToolRunner::runAndWait(const ToolCommand &command, const OutputLine &onLine)
{
    const QString program = resolve(command.program);
    // A program that cannot run leaves the running tool alone: nothing is gained by ending it.
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return Outcome::NotStarted;

    // One slot: a new tool ends the one before it, and that one's caller learns it was ended.
    if (isRunning()) {
        ++m_generation;
        endTool(m_slot);
    }
    QDir::setCurrent(m_appDir);

    auto *process = new QProcess(this);
    process->setWorkingDirectory(m_appDir);
    process->setProgram(program);
    process->setArguments(command.arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(seqdock::tools::kKeepResultsVariable), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    if (onLine)
        process->setReadChannel(QProcess::StandardOutput);
    else
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    prepareProcessGroup(*process, false);
    process->start();
    if (!process->waitForStarted(-1) || process->processId() == 0) {
        process->deleteLater();
        return Outcome::NotStarted;
    }
    if (m_slot)
        m_slot->deleteLater();
    m_slot = process;
    const quint64 mine = ++m_generation;
    QMetaObject::Connection lines;
    if (onLine) {
        lines = connect(
            process, &QProcess::readyReadStandardOutput, this, [this, process, mine, onLine] {
                while (process->canReadLine()) {
                    const QByteArray line = process->readLine();
                    // A superseded tool's last words belong to nobody.
                    if (mine != m_generation)
                        continue;
                    onLine(QString::fromLocal8Bit(line).chopped(line.endsWith('\n') ? 1 : 0));
                }
            });
    }
    Q_EMIT toolStarted(command.printable());

    // Wait for whatever the slot holds: a tool started meanwhile replaces it. The loop sleeps
    // in the event dispatcher until the tool ends or some window event arrives.
    while (isRunning()) {
        QEventLoop loop;
        QProcess *waited = m_slot;
        connect(waited, &QProcess::finished, &loop, &QEventLoop::quit);
        connect(waited, &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(waited, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        // -1: the program is quitting; stop waiting and leave the tool to the destructor.
        if (waited->state() != QProcess::NotRunning && loop.exec() == -1) {
            disconnect(lines);
            return Outcome::Superseded;
        }
    }
    disconnect(lines);
    if (m_slot) {
        m_lastExitCode = m_slot->exitStatus() == QProcess::NormalExit ? m_slot->exitCode() : -1;
        m_lastError = QString::fromLocal8Bit(m_slot->readAllStandardError()).trimmed();
    }
    Q_EMIT toolFinished();
    return mine == m_generation ? Outcome::Finished : Outcome::Superseded;
}

} // namespace seqdock
