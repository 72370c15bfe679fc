// ToolResult: how one run of an outside tool ended and whether its output counts, with the one
// rule for an earlier run's output, shared by every job that runs a tool.
#pragma once

#include "app/toolcommand.h"
#include "app/tooloutcome.h"
#include "app/toolrunner.h"

#include <QMetaType>
#include <QObject>
#include <QString>

namespace seqdock
{

/// The end of one tool run.
struct ToolResult {
    ToolOutcome outcome = ToolOutcome::NotStarted;
    int exitCode = -1;           // of this run when it ran to its end; -1 after a crash
    bool crashed = false;        // it ended by a signal nobody here sent it
    bool programMissing = false; // NotStarted because the program is not there (or not on PATH)
    QString message;             // why it did not start or how it was ended, for a user; or empty
    QString errorOutput;         // what it wrote on its error output (its last lines), trimmed
    QString output;              // absolute path of the file it was to write; empty for none
    bool outputPresent = false;  // the output is there: a non-empty file, or what the job checks
    bool pageReadyEarly = false; // pageReady was emitted for the output before the tool ended

    /// The tool was started and ran to its end as this call's own run (it was not ended by a
    /// newer one): what it left belongs to this run and may be shown.
    bool ranToEnd() const { return outcome == ToolOutcome::Finished; }
    /// The one rule for "the output counts": it ran to its end, exited with 0 and left its
    /// output.
    bool counts() const { return ranToEnd() && exitCode == 0 && outputPresent; }
};

/// True when path names a file that holds at least one byte.
bool outputFilePresent(const QString &path);

/// Clearing what an earlier run left where a tool is to write.
struct StaleOutput {
    bool cleared = true;
    QString error; // why it could not be cleared, for a message
};

/// The one rule for stale output: an earlier output at path is removed before the tool runs,
/// so it can never pass for this run's. An output that is read-only, or that cannot be
/// removed (a folder in its place, a folder that refuses), is not cleared; the caller must
/// then not run the tool. Nothing there is cleared already.
[[nodiscard]] StaleOutput clearStaleOutput(const QString &path);

/// A use case that runs an outside tool: the one place its run is turned into a ToolResult.
/// The run itself waits as ToolRunner::runAndWait does (windows stay responsive).
class ToolJob : public QObject
{
    Q_OBJECT
public:
    explicit ToolJob(ToolRunner &runner, QObject *parent = nullptr);

Q_SIGNALS:
    /// The tool is about to start.
    void toolStarting(const QString &printableLine);
    /// The tool's run ended (in any way); result says how.
    void toolEnded(const ToolResult &result);
    /// A search tool said its page (the output, absolute path) is complete while the rest of
    /// its run goes on; emitted at most once a run, only for a run that holds the runner's
    /// slot and an output that is present, and only by runs that ask for it.
    void pageReady(const QString &output);

protected:
    /// Runs command and fills a result; output is the absolute path of the file it writes
    /// (empty for none), checked with outputFilePresent once the run ended.
    [[nodiscard]] ToolResult runTool(const ToolCommand &command, const QString &output);
    /// runTool for a search tool that announces its complete page (kPageCompleteLine):
    /// pageReady is emitted then, and the result's pageReadyEarly says so.
    [[nodiscard]] ToolResult runSearchTool(const ToolCommand &command, const QString &output);
    ToolRunner &runner() { return m_runner; }

private:
    ToolResult run(const ToolCommand &command, const QString &output, bool announcesPage);

    ToolRunner &m_runner;
};

} // namespace seqdock

Q_DECLARE_METATYPE(seqdock::ToolResult)
