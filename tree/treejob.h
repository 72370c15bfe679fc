// TreeJob: builds a tree from an alignment: FastTree or IQ-TREE on a scratch FASTA under safe
// short names (mapped back to the rows' names), or neighbour joining on a worker thread;
// progress lines, Cancel, and one result at the end.
#pragma once

#include "align/alignment.h"
#include "tree/phylotree.h"
#include "tree/treemethod.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <optional>

namespace seqdock
{

class Launcher;
struct ToolResult;

/// How a tree build ended.
struct TreeResult {
    std::optional<PhyloTree> tree; // empty unless it worked
    bool cancelled = false;
    QString error;        // why it failed: for a tool, its last error line
    qint64 elapsedMs = 0; // from the start to the tree read back
    bool ok() const { return tree.has_value(); }
};

class TreeJob : public QObject
{
    Q_OBJECT
public:
    /// scratchFolder: where the scratch files go (the program's temp/ folder).
    explicit TreeJob(const QString &scratchFolder, QObject *parent = nullptr);
    /// Ends a tool that still runs, with its children, or stops the worker.
    ~TreeJob() override;

    /// Why request cannot be built from alignment, empty when it can: fewer than three rows
    /// (four for a bootstrap), too many rows for neighbour joining, a bootstrap below
    /// IQ-TREE's least, or the tool not installed (the message names the Debian package).
    static QString refusal(const Alignment &alignment, const TreeRequest &request);

    /// Starts building; returns the refusal (and runs nothing) when there is one, else empty.
    /// alignment is not needed after the call returns for the tools; neighbour joining keeps
    /// its own share of it. Must not be called while a build runs.
    [[nodiscard]] QString start(std::shared_ptr<const Alignment> alignment,
                                const TreeRequest &request);
    /// Ends the build; finished then reports a cancel.
    void cancel();
    bool isRunning() const { return m_running; }
    /// The tool's command line, for display; empty for neighbour joining.
    QString printableLine() const { return m_printable; }

Q_SIGNALS:
    /// The latest progress line (a tool's output, or "Joining: 40%").
    void progressLine(const QString &line);
    /// The build ended (worked, failed or cancelled).
    void finished(const seqdock::TreeResult &result);

private:
    QString startTool(const Alignment &alignment, const TreeRequest &request);
    void startJoining(std::shared_ptr<const Alignment> alignment, const TreeRequest &request);
    void onToolFinished(const ToolResult &result);
    void onLine(const QString &line);
    void finish(TreeResult result);

    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_treeFile;
    QStringList m_names; // the rows' names; scratch name sN is m_names[N]
    QPointer<Launcher> m_launcher;
    QFutureWatcher<PhyloTree> m_watcher;
    std::shared_ptr<std::atomic_bool> m_cancel;
    TreeMethod m_method = TreeMethod::FastTree;
    QString m_printable;
    QString m_lastError;
    QElapsedTimer m_clock;
    bool m_running = false;
    bool m_cancelled = false;
};

} // namespace seqdock

Q_DECLARE_METATYPE(seqdock::TreeResult)
