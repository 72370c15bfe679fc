// Tree building and editing figures, side by side in one run: the tree job against FastTree
// and IQ-TREE run alone on the same alignment; neighbour joining on a large alignment against
// quicktree on the same distances; the undo history's memory after many edits on a large
// alignment and the longest edit; the tree pane drawing a tree of many leaves.
//
//   treebench [all|tools|nj|undo|draw|window] [rows]
#include "../tests/tree/evolvedalignment.h"
#include "align/alignmenteditor.h"
#include "app/opener.h"
#include "tree/neighbourjoining.h"
#include "tree/newick.h"
#include "tree/treejob.h"
#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentwindow.h"
#include "ui/align/treepane.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>

using namespace seqdock;

namespace
{
// Converts the nanosecond count, so steps well under a millisecond keep their fraction: 2,500,000
// ns gives 0.0025. Reading does not stop the timer, so a caller may go on with the same one.
double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

// The tool alone on a FASTA of the alignment, as a user would start it.
double aloneSeconds(const Alignment &a, const QString &program, QStringList arguments)
{
    // Input, output and working directory all lie in this folder, which goes with its contents on
    // return, so no run finds files left by an earlier one.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("in.fa")));
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    // Rows are written as s0, s1 and so on, each sequence on a single line. The alignment's own
    // names are not used.
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        f.write(">s" + QByteArray::number(r) + '\n' + a.rowView(r).toByteArray() + '\n');
    f.close();
    // The list came by value, so putting the real path in place of %in leaves the caller's list
    // reusable for the next run.
    arguments.replaceInStrings(QStringLiteral("%in"), f.fileName());
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.setStandardOutputFile(dir.filePath(QStringLiteral("out.nwk")));
    p.setStandardErrorFile(QProcess::nullDevice());
    // The clock starts once the FASTA is on disk, so the figure covers the process from start to
    // exit but not the writing of its input.
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    // -1 waits without limit; the default of 30 seconds would cut a long tree search short.
    p.waitForFinished(-1);
    return p.exitCode() == 0 ? seconds(t) : -1;
}

// Times the same work through TreeJob, from the call to start() until its finished signal, turning
// the asynchronous job into a blocking call with a local event loop. A negative result means no
// measurement: the job was refused or its result was not ok.
double jobSeconds(std::shared_ptr<const Alignment> a, const TreeRequest &request)
{
    // Declared before the job, so the folder is removed only after the job has been destroyed.
    QTemporaryDir scratch;
    TreeJob job(scratch.path());
    QEventLoop loop;
    bool ok = false;
    // The loop is also the context object, so the handler runs in this thread and the connection
    // ends with the loop. That keeps the captured locals valid for as long as the handler can be
    // called.
    QObject::connect(&job, &TreeJob::finished, &loop, [&](const TreeResult &r) {
        ok = r.ok();
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    // A non-empty return is taken as a refusal. The loop must not be entered then, as it is only
    // left through the finished signal.
    if (!job.start(std::move(a), request).isEmpty())
        return -1;
    loop.exec();
    return ok ? seconds(t) : -1;
}

void tools()
{
    // One comparison: the size and kind of alignment to generate, the request given to the job,
    // and the command line for the tool alone. The request and the arguments must describe the
    // same work, or the ratio means nothing.
    struct Case {
        const char *what;
        int rows, columns;
        bool nucleotide;
        TreeRequest request;
        QString program;
        QStringList arguments;
    };
    // The seed and the single thread are fixed so that repeated runs do the same search and their
    // times can be compared.
    const QStringList iq{QStringLiteral("-s"),  QStringLiteral("%in"),   QStringLiteral("-m"),
                         QStringLiteral("MFP"), QStringLiteral("-seed"), QStringLiteral("1"),
                         QStringLiteral("-nt"), QStringLiteral("1")};
    TreeRequest fast, iqtree, boot;
    fast.method = TreeMethod::FastTree;
    iqtree.method = boot.method = TreeMethod::IqTree;
    // Matches the -B 1000 added to the command line of the last case; change the two together.
    boot.bootstrap = 1000;
    const QVector<Case> cases{
        {"FastTree, 500 proteins x 400",
         500,
         400,
         false,
         fast,
         QStringLiteral("fasttree"),
         {QStringLiteral("%in")}},
        {"FastTree, 1,000 nucleotides x 1,000",
         1000,
         1000,
         true,
         fast,
         QStringLiteral("fasttree"),
         {QStringLiteral("-nt"), QStringLiteral("-gtr"), QStringLiteral("%in")}},
        {"IQ-TREE, 40 nucleotides x 1,000", 40, 1000, true, iqtree, QStringLiteral("iqtree2"), iq},
        {"IQ-TREE -B 1000, 40 nucleotides x 1,000", 40, 1000, true, boot, QStringLiteral("iqtree2"),
         iq + QStringList{QStringLiteral("-B"), QStringLiteral("1000")}},
    };
    std::printf("%-42s %10s %10s %8s %10s\n", "tree building (medians of 3)", "alone s", "job s",
                "ratio", "limit s");
    for (const Case &c : cases) {
        const auto a =
            std::make_shared<const Alignment>(evolvedAlignment(c.rows, c.columns, 7, c.nucleotide));
        // Medians of three runs, the two taking turns, so both see the same machine.
        QVector<double> alones, jobs;
        for (int run = 0; run < 3; ++run) {
            alones.append(aloneSeconds(*a, c.program, c.arguments));
            jobs.append(jobSeconds(a, c.request));
        }
        std::sort(alones.begin(), alones.end());
        std::sort(jobs.begin(), jobs.end());
        // After sorting three values, index 1 is the median. Both the index and the sorts depend
        // on the run count of three.
        const double alone = alones[1], job = jobs[1];
        // The ratio is job over alone, so above 1 the job is slower. The limit allows a tenth more
        // plus 0.3 s for fixed costs: 10 s alone gives 11.30 s. It is only printed for the reader;
        // nothing here tests against it.
        std::printf("%-42s %10.2f %10.2f %8.3f %10.2f\n", c.what, alone, job, job / alone,
                    1.1 * alone + 0.3);
        std::fflush(stdout);
    }
}

// Times the distance matrix, the joining and quicktree one after another on a single timer,
// restarted before each stage. The percent identity matrix feeds both the joining and quicktree,
// so the two work from the same distances.
void joining(int rows)
{
    const Alignment a = evolvedAlignment(rows, 500, 3);
    QElapsedTimer t;
    t.start();
    const DistanceMatrix m = DistanceMatrix::compute(a, DistanceKind::PercentIdentity);
    const double distances = seconds(t);
    t.restart();
    const PhyloTree tree = neighbourJoining(m);
    const double nj = seconds(t);
    t.restart();
    // This matrix is built only for its time; the joining and the exported file both use the
    // percent identity one.
    const DistanceMatrix b = DistanceMatrix::compute(a, DistanceKind::Blosum62);
    const double blosum = seconds(t);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("d.phy")));
    if (!f.open(QIODevice::WriteOnly))
        return;
    // Written and closed before the timer restarts, so quicktree is charged for reading the matrix
    // but not for its export.
    f.write(m.toPhylip());
    f.close();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    t.restart();
    p.start(QStringLiteral("quicktree"),
            {QStringLiteral("-in"), QStringLiteral("m"), QStringLiteral("-out"),
             QStringLiteral("t"), f.fileName()});
    p.waitForFinished(-1);
    const double quick = seconds(t);
    std::printf("neighbour joining, %d rows x 500 columns:\n", rows);
    std::printf("  distances (percent identity)   %8.2f s\n", distances);
    std::printf("  distances (BLOSUM62)           %8.2f s\n", blosum);
    std::printf("  joining (in Seqdock)           %8.2f s  (%d leaves)\n", nj,
                int(tree.leaves().size()));
    std::printf("  quicktree -in m on the same    %8.2f s  (reads a %.0f MB matrix)\n", quick,
                QFileInfo(f.fileName()).size() / 1e6);
    // Above 1 the built-in joining is faster. The quicktree time includes process start and
    // parsing the file, while the joining starts from a matrix already in memory.
    std::printf("  quicktree / joining            %8.2f\n", quick / nj);
    std::fflush(stdout);
}

// Builds the big alignment by repeating a family of 2,000 generated rows 50 times, which is much
// less work than evolving 100,000. Row 2,000 has the same cells as row 0, but the names stay
// unique.
Alignment largeAlignment()
{
    // 100,000 rows x 1,000 columns, a family with gaps.
    const Alignment base = evolvedAlignment(2000, 1000, 5);
    QVector<QByteArray> names, rows;
    for (int r = 0; r < 100000; ++r) {
        names.append("seq" + QByteArray::number(r));
        rows.append(base.rowView(r % 2000).toByteArray());
    }
    return Alignment::fromRows(std::move(names), rows);
}

// Runs a fixed mix of 1,000 edits through the editor, timing each one, then reports the history's
// size and steps all the way back and forward again. Times are gathered in whole microseconds and
// divided by 1,000 for printing as milliseconds.
void undo()
{
    auto a = std::make_shared<Alignment>(largeAlignment());
    AlignmentEditor editor(a);
    // A fixed seed gives the same sequence of edits on each run, so figures can be compared
    // between builds.
    QRandomGenerator rng(1);
    qint64 longest = 0;
    QVector<qint64> times;
    qint64 worst[10] = {}, worstColumns = 0;
    QElapsedTimer t;
    for (int i = 0; i < 1000; ++i) {
        // The bounds are read anew each time because rows and columns get deleted on the way. The
        // margin of 20 rows holds the longest selection, and the 40 columns hold the widest block,
        // 30, even at the last start position.
        const qsizetype r = rng.bounded(int(a->rowCount() - 20));
        const qsizetype c = 1 + rng.bounded(int(a->columnCount() - 40));
        QVector<qsizetype> sel;
        for (int k = 0; k < 1 + rng.bounded(20); ++k)
            sel.append(r + k);
        // Started after the selection is built, so only the edit itself is timed.
        t.start();
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            (void)editor.insertGaps(sel, c, 1);
            break;
        case 3:
        case 4:
            (void)editor.deleteGaps(sel, c, 1);
            break;
        case 5:
            (void)editor.moveBlock({sel, c, 10}, rng.bounded(2) ? 1 : -1);
            break;
        case 6:
            (void)editor.removeGapsIn({sel, c, 30});
            break;
        case 7:
            (void)editor.renameRow(r, "renamed" + QByteArray::number(i));
            break;
        case 8:
            (void)editor.replaceBlock({sel, c, 20},
                                      QVector<QByteArray>(sel.size(), QByteArray(20, 'A')));
            break;
        default:
            // Of the 100 passes that land here, the 10 where i ends in 09 delete a column and the
            // other 90 a row.
            if (i % 100 == 9)
                (void)editor.deleteColumns({c});
            else
                (void)editor.deleteRows({r});
        }
        times.append(t.nsecsElapsed() / 1000);
        longest = std::max(longest, times.last());
        // Repeats the test that chose between columns and rows above, so the two must change
        // together. Without it a slow column deletion would be reported as a row deletion.
        qint64 &kind = i % 100 == 9 ? worstColumns : worst[i % 10];
        kind = std::max(kind, times.last());
    }
    std::sort(times.begin(), times.end());
    std::printf("undo history, 1,000 edits on 100,000 x 1,000 (%lld cells):\n",
                qlonglong(a->rowCount() * a->columnCount()));
    std::printf("  history holds                  %8.2f MB\n", editor.historyBytes() / 1048576.0);
    // Index 500 is the middle of the 1,000 sorted times, so it has to follow the number of edits
    // in the loop.
    std::printf("  edit time median / longest     %8.3f / %.3f ms\n", times[500] / 1000.0,
                longest / 1000.0);
    std::printf("  longest by kind (ms): gaps in %.1f, gaps out %.1f, block %.1f, close up %.1f,\n"
                "    rename %.3f, realigned block %.1f, rows out %.1f, columns out %.1f\n",
                std::max({worst[0], worst[1], worst[2]}) / 1000.0,
                std::max(worst[3], worst[4]) / 1000.0, worst[5] / 1000.0, worst[6] / 1000.0,
                worst[7] / 1000.0, worst[8] / 1000.0, worst[9] / 1000.0, worstColumns / 1000.0);
    // Undo and Redo are edits too: the longest single step of each.
    QElapsedTimer all;
    all.start();
    qint64 longestUndo = 0, longestRedo = 0;
    // Runs until the history is empty rather than for a set count. The total covers undo alone, as
    // it is printed before redo begins.
    while (editor.canUndo()) {
        t.start();
        editor.undo();
        longestUndo = std::max(longestUndo, t.nsecsElapsed() / 1000);
    }
    std::printf("  undo all 1,000                 %8.2f s\n", seconds(all));
    while (editor.canRedo()) {
        t.start();
        editor.redo();
        longestRedo = std::max(longestRedo, t.nsecsElapsed() / 1000);
    }
    std::printf("  longest undo / redo step       %8.3f / %.3f ms\n", longestUndo / 1000.0,
                longestRedo / 1000.0);
    // Measured after redo has run to the end, so the alignment is back in its edited state. Held
    // memory is set against one byte per cell.
    std::printf("  cells block                    %8.2f MB for %.2f MB of cells\n",
                a->heldBytes() / 1048576.0, a->rowCount() * a->columnCount() / 1048576.0);
    std::fflush(stdout);
}

// Answers each prompt at once, so no dialog can hold up a timed run: questions get yes, while text
// and path requests come back empty.
class NoPrompts : public Prompter
{
public:
    void message(QWidget *, const QString &, Icon) override {}
    bool question(QWidget *, const QString &, Icon) override { return true; }
    std::optional<QString> input(QWidget *, const QString &, const QString &,
                                 const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString selectFolder(QWidget *) override { return {}; }
};

// Reports success without opening anything, so a run starts no outside program.
class NoOpener : public Opener
{
public:
    bool open(const QUrl &) override { return true; }
};

// Times the tree pane within a real window: showing a tree, painting it at 50 scroll positions,
// and undoing the row order. The tree is joined from the same alignment the window shows, so its
// leaves are that alignment's rows.
void draw(int leaves)
{
    QTemporaryDir dir;
    // The folder, prompter and opener are declared before the context that is given them, so they
    // outlive it and the window.
    NoPrompts prompter;
    NoOpener opener;
    AppContext context(AppPaths::forAppDir(dir.path()), prompter, opener);
    auto a = std::make_shared<Alignment>(evolvedAlignment(leaves, 100, 9));
    const PhyloTree tree =
        neighbourJoining(DistanceMatrix::compute(*a, DistanceKind::PercentIdentity));
    ui::AlignmentWindow w(context);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1200, 900);
    w.setAlignment(a, QStringLiteral("bench"));
    w.show();
    QElapsedTimer t;
    t.start();
    (void)w.showTree(tree);
    const double shown = seconds(t);
    qint64 longest = 0;
    ui::TreePane *pane = w.treePane();
    for (int i = 0; i < 50; ++i) {
        // Spreads the places evenly over the rows: with 10,000 leaves they are 200 apart, from 0
        // to 9,800. The scroll comes before the timer starts, so only the grab is timed. The cast
        // comes first to keep the product in the wider type.
        w.grid()->centreOn(qsizetype(i) * leaves / 50, 0);
        t.start();
        (void)pane->grab(); // the pane painted whole into a picture
        // Kept in nanoseconds here, unlike the edit timings, hence the division by 1e6 when
        // printed.
        longest = std::max(longest, t.nsecsElapsed());
    }
    t.start();
    w.undo(); // the rows back in their order: the pane lays the tree out again
    const double undone = seconds(t);
    std::printf("tree pane, %d leaves:\n", leaves);
    std::printf("  show tree (rows ordered)       %8.1f ms\n", shown * 1000);
    std::printf("  longest pane paint (50 places) %8.1f ms\n", longest / 1e6);
    std::printf("  undo the ordering              %8.1f ms\n", undone * 1000);
    std::fflush(stdout);
}
void windowEdits()
{
    // The edits as the window makes them from a selection (the profile worker stopped, the
    // grid, names, overview and profile catching up), a key every 33 ms as a held key
    // repeats with a pause now and then, the window's thread timed through each one.
    QTemporaryDir dir;
    NoPrompts prompter;
    NoOpener opener;
    AppContext context(AppPaths::forAppDir(dir.path()), prompter, opener);
    auto a = std::make_shared<Alignment>(largeAlignment());
    ui::AlignmentWindow w(context);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1200, 900);
    w.setAlignment(a, QStringLiteral("bench"));
    w.show();
    // Waits by running an event loop instead of sleeping, so repaints, timers and results from
    // workers are handled between edits as they would be between key presses.
    auto idle = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Lets the work set off by first showing the window settle, so that it does not count against
    // the first edit.
    idle(500);
    QRandomGenerator rng(3);
    QVector<qint64> times;
    qint64 worst[5] = {};
    QElapsedTimer t;
    for (int i = 0; i < 200; ++i) {
        const qsizetype r = rng.bounded(int(a->rowCount() - 10));
        const qsizetype c = 1 + rng.bounded(int(a->columnCount() - 40));
        // Selects up to eight rows; the margins taken off above keep the block inside the
        // alignment. The selection is made before the clock starts.
        w.selection().setBlock(r, c, r + rng.bounded(8), c + 10);
        t.start();
        // Each five passes make two gap insertions, a gap deletion, an undo and a block move. In
        // one round out of four the move gives way to deleting the selected rows, 10 times in 200,
        // and both share the last slot of worst.
        switch (i % 5) {
        case 0:
        case 1:
            w.insertGap();
            break;
        case 2:
            w.deleteGap();
            break;
        case 3:
            w.undo();
            break;
        default:
            if (i % 20 == 4)
                w.deleteSelectedRows();
            else
                w.moveBlock(1);
        }
        // Only the call itself is timed. Work it leaves for the event loop runs in the idle below
        // and is not counted.
        times.append(t.nsecsElapsed() / 1000);
        worst[i % 5] = std::max(worst[i % 5], times.last());
        // Now and then a pause, long enough for the profile to start again, so the next key
        // must stop it.
        idle(i % 20 == 19 ? 400 : 33);
    }
    std::sort(times.begin(), times.end());
    std::printf("window edits, 200 on 100,000 x 1,000, a key every 33 ms, a pause every 20:\n");
    std::printf("  edit median / longest          %8.3f / %.3f ms\n",
                times[times.size() / 2] / 1000.0, times.last() / 1000.0);
    std::printf("  longest (ms): gap in %.1f, gap out %.1f, undo %.1f, block or rows %.1f\n",
                std::max(worst[0], worst[1]) / 1000.0, worst[2] / 1000.0, worst[3] / 1000.0,
                worst[4] / 1000.0);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, since that is when the platform plugin is
    // chosen. It overrides the user's setting, so the bench runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    // Sets the size for the joining and drawing parts only; undo and window use a fixed 100,000
    // rows, and tools has sizes of its own.
    const int rows = argc > 2 ? std::atoi(argv[2]) : 10000;
    // Parts run in this order, each building its own data, so any one can be run alone. A word
    // that matches none of them runs nothing.
    if (what == QLatin1String("all") || what == QLatin1String("tools"))
        tools();
    if (what == QLatin1String("all") || what == QLatin1String("nj"))
        joining(rows);
    if (what == QLatin1String("all") || what == QLatin1String("undo"))
        undo();
    if (what == QLatin1String("all") || what == QLatin1String("draw"))
        draw(rows);
    if (what == QLatin1String("all") || what == QLatin1String("window"))
        windowEdits();
    return 0;
}
