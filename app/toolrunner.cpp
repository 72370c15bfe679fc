#include "app/toolrunner.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

ToolRunner::ToolRunner(const QString &appDir, QObject *parent) : QObject(parent), m_appDir(appDir)
{
}

ToolRunner::~ToolRunner()
{
    if (m_slot && m_slot->state() != QProcess::NotRunning) {
        m_slot->kill();
        m_slot->waitForFinished(2000);
    }
}

bool ToolRunner::isRunning() const
{
    return m_slot && m_slot->state() != QProcess::NotRunning;
}

ToolRunner::Outcome ToolRunner::RunAndWait(const ToolCommand &command)
{
    // One slot: a new tool ends the one before it.
    if (isRunning()) {
        m_slot->kill();
        m_slot->waitForFinished(5000);
    }
    QDir::setCurrent(m_appDir);

    const QString program = QFileInfo(command.program).isAbsolute()
                                ? command.program
                                : m_appDir + u'/' + command.program;
    auto *process = new QProcess(this);
    process->setWorkingDirectory(m_appDir);
    process->setProgram(program);
    process->setArguments(command.arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(-1)) {
        process->deleteLater();
        return Outcome::NotStarted;
    }
    if (m_slot)
        m_slot->deleteLater();
    m_slot = process;
    const quint64 mine = ++m_generation;
    Q_EMIT toolStarted(command.printable());

    // Wait for whatever the slot holds: a tool started meanwhile replaces it.
    while (isRunning()) {
        QEventLoop loop;
        QProcess *waited = m_slot;
        connect(waited, &QProcess::finished, &loop, &QEventLoop::quit);
        connect(waited, &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(waited, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        // -1: the program is quitting; stop waiting and leave the tool to the destructor.
        if (waited->state() != QProcess::NotRunning && loop.exec() == -1)
            return Outcome::Superseded;
    }
    if (m_slot) {
        m_lastExitCode = m_slot->exitStatus() == QProcess::NormalExit ? m_slot->exitCode() : -1;
        m_lastError = QString::fromLocal8Bit(m_slot->readAllStandardError()).trimmed();
    }
    Q_EMIT toolFinished();
    return mine == m_generation ? Outcome::Finished : Outcome::Superseded;
}
