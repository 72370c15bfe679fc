// The tools run on the launcher in a scratch folder of their own, which goes when the build
// ends; neighbour joining runs on the thread pool with a cancel flag it checks between joins.
#include "tree/treejob.h"

#include "app/launcher.h"
#include "tree/neighbourjoining.h"
#include "tree/newick.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace seqdock
{

// Builds a tree from an alignment, either in this process or with an outside program, and reports
// it through one finished signal. start() checks the request with refusal(), then goes to
// startJoining() or startTool(); a text returned from it means that nothing runs and no signal
// follows. Joining ends in the watcher's handler below, a tool in onToolFinished(), and both hand
// their result to finish(). One run at a time is allowed, since the names, clock and scratch
// folder are shared members.
TreeJob::TreeJob(const QString &scratchFolder, QObject *parent)
    : QObject(parent), m_folder(scratchFolder)
{
    connect(&m_watcher, &QFutureWatcher<PhyloTree>::finished, this, [this] {
        TreeResult r;
        r.cancelled = m_cancel && m_cancel->load();
        const PhyloTree tree = m_watcher.result();
        if (!r.cancelled)
            r.tree = tree;
        finish(std::move(r));
    });
}

TreeJob::~TreeJob()
{
    // The worker's progress callbacks hold a bare pointer to this object, so it must not go before
    // the worker has stopped. Setting the flag first keeps the wait short.
    if (m_cancel)
        m_cancel->store(true);
    m_watcher.waitForFinished();
    delete m_launcher; // ends the tool with its children
}

// Returns an empty text when the request can run. A bootstrap count matters for IQ-TREE alone and
// 0 means none; with one, four rows are needed, because three leaves can be joined in just one
// unrooted way.
QString TreeJob::refusal(const Alignment &alignment, const TreeRequest &request)
{
    const bool bootstrap = request.method == TreeMethod::IqTree && request.bootstrap > 0;
    if (alignment.rowCount() < (bootstrap ? 4 : 3))
        return bootstrap ? tr("A bootstrap needs at least four rows.")
                         : tr("A tree needs at least three rows.");
    // Joining needs no outside program, so it returns before the check for an installed one.
    if (request.method == TreeMethod::NeighbourJoining) {
        if (alignment.rowCount() > kNeighbourJoiningMostRows)
            return tr("Neighbour joining in Seqdock takes at most %L1 rows; this alignment has "
                      "%L2. Use FastTree.")
                .arg(kNeighbourJoiningMostRows)
                .arg(alignment.rowCount());
        return {};
    }
    if (bootstrap && request.bootstrap < kUltrafastBootstrapFewest)
        return tr("IQ-TREE's ultrafast bootstrap takes at least %L1 replicates.")
            .arg(kUltrafastBootstrapFewest);
    // Nothing is launched here; the request serves to look the program up.
    LaunchRequest probe;
    probe.program = treeProgram(request.method);
    if (probe.resolvedProgram().isEmpty())
        return tr("%1 is not installed. Install the Debian package %2.")
            .arg(treeMethodLabel(request.method), treePackage(request.method));
    return {};
}

QString TreeJob::start(std::shared_ptr<const Alignment> alignment, const TreeRequest &request)
{
    Q_ASSERT(!m_running && alignment);
    const QString refused = refusal(*alignment, request);
    if (!refused.isEmpty())
        return refused;
    // The tools see the rows as s0, s1 and so on; these names are put back by row number in
    // onToolFinished().
    m_names.clear();
    for (const QByteArray &n : alignment->names())
        m_names.append(QString::fromUtf8(n));
    m_lastError.clear();
    m_printable.clear();
    m_cancelled = false;
    m_method = request.method;
    m_clock.start();
    if (request.method == TreeMethod::NeighbourJoining) {
        startJoining(std::move(alignment), request);
        return {};
    }
    return startTool(*alignment, request);
}

QString TreeJob::startTool(const Alignment &alignment, const TreeRequest &request)
{
    // A failure to make the folder shows in the isValid() check that follows.
    QDir().mkpath(m_folder);
    m_scratch = std::make_unique<QTemporaryDir>(m_folder + QStringLiteral("/treeXXXXXX"));
    if (!m_scratch->isValid())
        return tr("Cannot make a scratch folder in %1.").arg(QDir::toNativeSeparators(m_folder));
    // Short names the tools never change or cut; every gap written as "-".
    QByteArray fasta;
    // Ten bytes a row cover ">s", two line feeds and a row number of up to six digits.
    fasta.reserve(alignment.rowCount() * (alignment.columnCount() + 10));
    for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
        fasta += ">s" + QByteArray::number(r) + '\n';
        // Gaps are replaced from here on, past the header line.
        const qsizetype at = fasta.size();
        fasta += alignment.rowView(r);
        for (qsizetype i = at; i < fasta.size(); ++i)
            if (Alignment::isGap(fasta[i]))
                fasta[i] = '-';
        fasta += '\n';
    }
    QFile input(m_scratch->filePath(QStringLiteral("in.fa")));
    // The flush brings out errors such as a full disk, which buffered writing could hide until the
    // tool reads a short file. The scratch folder is dropped by hand because finish() does not run
    // on this path.
    if (!input.open(QIODevice::WriteOnly) || input.write(fasta) != fasta.size() || !input.flush()) {
        const QString why = input.errorString();
        m_scratch.reset();
        return tr("Cannot write the alignment for %1: %2")
            .arg(treeMethodLabel(request.method), why);
    }
    input.close();
    TreeRequest run = request;
    run.threads = iqTreeThreads(alignment.columnCount(), request.threads);
    const TreeCommand command = treeCommand(run, QStringLiteral("in.fa"), alignment.isNucleotide());
    LaunchRequest launch;
    launch.program = command.program;
    launch.arguments = command.arguments;
    // The command names "in.fa" without a folder, so the tool has to start inside the scratch
    // folder.
    launch.workingFolder = m_scratch->path();
    m_treeFile = m_scratch->filePath(command.treeFile);
    // A tree printed to standard output goes to the same path a tool would write itself, so
    // onToolFinished() reads one file in either case.
    if (command.treeOnStdout)
        launch.stdoutFile = m_treeFile;
    m_printable = launch.printable();
    m_launcher = new Launcher(launch, this);
    connect(m_launcher, &Launcher::outputLine, this, &TreeJob::onLine);
    connect(m_launcher, &Launcher::errorLine, this, &TreeJob::onLine);
    connect(m_launcher, &Launcher::finished, this, &TreeJob::onToolFinished);
    // Set before start(): if the tool ended at once, finish() would clear the flag and a later
    // assignment would leave the job looking busy.
    m_running = true;
    m_launcher->start();
    return {};
}

void TreeJob::startJoining(std::shared_ptr<const Alignment> alignment, const TreeRequest &request)
{
    // A new flag for each run, since the last one may still be set from a cancel.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_running = true;
    auto cancel = m_cancel;
    const DistanceKind kind = request.distance;
    // Progress comes from worker threads; it reaches the window through the event loop.
    auto report = [this](const QString &stage) {
        return [this, stage](int percent) {
            QMetaObject::invokeMethod(
                this,
                [this, stage, percent] {
                    Q_EMIT progressLine(QStringLiteral("%1: %2%").arg(stage).arg(percent));
                },
                Qt::QueuedConnection);
        };
    };
    const auto distances = report(tr("Distances")), joins = report(tr("Joining"));
    // The worker holds its own shares of the alignment and the flag, so both last until it
    // returns. After a cancel it may return an empty tree, which the finished handler leaves out
    // of the result.
    m_watcher.setFuture(QtConcurrent::run([alignment, kind, cancel, distances, joins] {
        DistanceMatrix m = DistanceMatrix::compute(*alignment, kind, cancel.get(), distances);
        if (cancel->load())
            return PhyloTree();
        return neighbourJoining(std::move(m), cancel.get(), joins);
    }));
}

// Only asks for the end: m_running stays true until the worker or tool has stopped and finish()
// has run.
void TreeJob::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    if (m_cancel)
        m_cancel->store(true);
    if (m_launcher)
        m_launcher->cancel();
}

void TreeJob::onLine(const QString &line)
{
    const QString text = line.trimmed();
    if (text.isEmpty())
        return;
    // IQ-TREE says what went wrong on "ERROR: ..." lines, then ends with an empty one.
    if (text.startsWith(QStringLiteral("ERROR")) && text.section(u':', 1).trimmed().size() > 0)
        m_lastError = text;
    Q_EMIT progressLine(text);
}

void TreeJob::onToolFinished(const ToolResult &result)
{
    // Deleted later because the launcher is still emitting the signal that led here.
    m_launcher->deleteLater();
    TreeResult r;
    const QString label = treeMethodLabel(m_method);
    // Checked first, as a tool stopped halfway would otherwise be reported as failed.
    if (result.outcome == ToolOutcome::Cancelled || m_cancelled) {
        r.cancelled = true;
        finish(std::move(r));
        return;
    }
    if (!result.ranToEnd() || result.exitCode != 0) {
        // The reason is the last "ERROR" line if there was one, then the last line of the error
        // output, then the launcher's message, then the exit code.
        QString why = m_lastError;
        if (why.isEmpty()) {
            const QStringList lines = result.errorOutput.split(u'\n', Qt::SkipEmptyParts);
            why = !lines.isEmpty() ? lines.last().trimmed()
                  : !result.message.isEmpty()
                      ? result.message
                      : tr("it ended with exit code %1").arg(result.exitCode);
        }
        r.error = tr("%1 failed: %2").arg(label, why);
        finish(std::move(r));
        return;
    }
    QFile file(m_treeFile);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = tr("%1 left no tree.").arg(label);
        finish(std::move(r));
        return;
    }
    const NewickRead read = readNewick(QString::fromUtf8(file.readAll()));
    if (!read.ok()) {
        r.error = tr("%1's tree cannot be read: %2").arg(label, read.error);
        finish(std::move(r));
        return;
    }
    PhyloTree tree = *read.tree;
    // Turns "s2" back into m_names[2], the third row. A leaf without the "s", without a number or
    // outside the alignment's rows refuses the whole tree, so names are not put on the wrong
    // leaves.
    for (int leaf : tree.leaves()) {
        QString &name = tree.node(leaf).name;
        bool number = false;
        const int row = name.mid(1).toInt(&number);
        if (!name.startsWith(u's') || !number || row < 0 || row >= m_names.size()) {
            r.error = tr("%1's tree names a row the alignment does not have: %2").arg(label, name);
            finish(std::move(r));
            return;
        }
        name = m_names[row];
    }
    r.tree = std::move(tree);
    finish(std::move(r));
}

// The scratch folder goes here, so the tree must already be in memory. m_running is cleared before
// the signal, which lets a slot start the next run straight away.
void TreeJob::finish(TreeResult result)
{
    m_running = false;
    m_scratch.reset();
    result.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    Q_EMIT finished(result);
}

} // namespace seqdock
