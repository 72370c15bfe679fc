// The tool runner: one slot for the searches, each run a launcher, and the blocking wait that
// only tests and command-line programs use.
#include "app/toolrunner.h"

#include "app/launcher.h"
#include "tools/resultfiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <utility>

namespace seqdock
{

ToolRunner::ToolRunner(const QString &appDir, QObject *parent) : QObject(parent), m_appDir(appDir)
{
}

// The launchers are children: each ends its program, and what that started, as it goes.
ToolRunner::~ToolRunner() = default;

bool ToolRunner::isRunning() const
{
    return m_slot && m_slot->isRunning();
}

void ToolRunner::start(const ToolCommand &command, QObject *context, Ended ended, OutputLine onLine)
{
    Q_ASSERT(context);
    LaunchRequest launch = LaunchRequest::fromCommand(command, m_appDir);
    launch.environment.insert(QLatin1String(seqdock::tools::kKeepResultsVariable),
                              QStringLiteral("1"));
    if (!onLine)
        launch.stdoutFile = QProcess::nullDevice();
    const Call call{++m_nextId, context, std::move(ended)};

    // A program that cannot run leaves the running tool alone: nothing is gained by ending it.
    const QString program = launch.resolvedProgram();
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        ToolResult result;
        result.programMissing = program.isEmpty();
        result.message = program.isEmpty()
                             ? QStringLiteral("%1 was not found.").arg(command.program)
                             : QStringLiteral("%1 is not executable.").arg(program);
        QMetaObject::invokeMethod(
            this, [this, call, result] { tell(call, result); }, Qt::QueuedConnection);
        return;
    }

    // One slot: a new tool ends the one before it; that one's caller hears once the slot is
    // empty again. Nothing of it reaches anybody any more, and it goes once it has ended.
    if (m_slot && m_slot->isRunning()) {
        Launcher *old = m_slot;
        old->disconnect();
        connect(old, &Launcher::finished, old, &QObject::deleteLater);
        old->cancel();
        m_superseded.append(std::exchange(m_current, {}));
    }
    QDir::setCurrent(m_appDir);

    auto *launcher = new Launcher(launch, this);
    const quint64 id = call.id;
    if (onLine) {
        connect(launcher, &Launcher::outputLine, context, [this, id, onLine](const QString &line) {
            if (m_current.id == id)
                onLine(line);
        });
    }
    connect(launcher, &Launcher::finished, this, [this, id, launcher](const ToolResult &result) {
        launcher->deleteLater();
        slotEnded(id, result);
    });
    m_slot = launcher;
    m_current = call;
    launcher->start();
    Q_EMIT toolStarted(command.printable());
}

void ToolRunner::slotEnded(quint64 id, const ToolResult &result)
{
    if (id != m_current.id)
        return;
    if (result.outcome != ToolOutcome::NotStarted) {
        m_lastExitCode = result.exitCode;
        m_lastError = result.errorOutput;
    }
    const Call current = std::exchange(m_current, {});
    const QList<Call> waiting = std::exchange(m_superseded, {});
    m_slot = nullptr;
    tell(current, result);
    if (result.outcome != ToolOutcome::NotStarted)
        Q_EMIT toolFinished();
    // The latest first, as nested waits unwind.
    ToolResult superseded;
    superseded.outcome = ToolOutcome::Superseded;
    for (auto it = waiting.crbegin(); it != waiting.crend(); ++it) {
        tell(*it, superseded);
        Q_EMIT toolFinished();
    }
}

void ToolRunner::tell(const Call &call, const ToolResult &result)
{
    if (call.context && call.ended)
        call.ended(result);
}

ToolRunner::Outcome ToolRunner::runAndWait(const ToolCommand &command)
{
    return runAndWait(command, OutputLine());
}

ToolRunner::Outcome ToolRunner::runAndWait(const ToolCommand &command, const OutputLine &onLine)
{
    // Shared with the callback, which may come after this wait has given up.
    struct Wait {
        std::optional<Outcome> outcome;
        QEventLoop *loop = nullptr;
    };
    const auto wait = std::make_shared<Wait>();
    QEventLoop loop;
    wait->loop = &loop;
    start(
        command, this,
        [wait](const ToolResult &result) {
            wait->outcome = result.outcome;
            if (wait->loop)
                wait->loop->quit();
        },
        onLine);
    if (!wait->outcome)
        loop.exec();
    wait->loop = nullptr;
    // Without an end told, the program is quitting: its output must not be used.
    return wait->outcome.value_or(Outcome::Superseded);
}

} // namespace seqdock
