// The results window at scale: a BLAST+ JSON result of 5,000 hits and 20,000 HSPs opened in
// the window, sorted, and 1,000 hits fetched into the list against blastdbcmd alone.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/resultsbench [RUNS]
// The end of a batch: QT_QPA_PLATFORM=offscreen build/bench/resultsbench batch [QUERIES...]
#include "search/batchresult.h"
#include "search/resulthistory.h"
#include "ui/common/appcontext.h"
#include "ui/common/unattended.h"
#include "ui/search/resultformats.h"
#include "ui/search/resultswindow.h"
#include "workspace/workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace seqdock;

namespace
{

// Says on stderr what a message box would have shown.
class PrintingPrompter : public SilentPrompter
{
public:
    void message(QWidget *, const QString &text, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

// Takes one draw per residue from the caller's generator, so a fixed seed gives the same sequences
// in each run. The bound of 20 must match the number of letters in the alphabet.
QString residues(QRandomGenerator &random, int length)
{
    static const char alphabet[] = "ACDEFGHIKLMNPQRSTVWY";
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s += QLatin1Char(alphabet[random.bounded(20)]);
    return s;
}

// A result as blast_formatter writes it: hits named E0..E<n-1>, each with hsps HSPs of 150.
QByteArray syntheticJson(int hits, int hspsPerHit, const QString &database)
{
    // The fixed seed makes the result depend on the arguments alone, so timings from different
    // runs are of the same data.
    QRandomGenerator random(7);
    QJsonArray hitList;
    for (int h = 0; h < hits; ++h) {
        QJsonArray hsps;
        for (int k = 0; k < hspsPerHit; ++k) {
            const QString q = residues(random, 150);
            const double bits = 30 + random.bounded(400.0);
            // Bits lie from 30 up to 430, and the E-value falls as they rise: 40 bits give a score
            // of 100 and an E-value of 1e-10. Hits are not ordered by score, which leaves the
            // sorts real work. The query range moves 40 on per HSP: the fourth covers 121 to 270,
            // and a fifth would end at 310, beyond the query length of 300.
            hsps.append(QJsonObject{{QStringLiteral("num"), k + 1},
                                    {QStringLiteral("bit_score"), bits},
                                    {QStringLiteral("score"), int(bits * 2.5)},
                                    {QStringLiteral("evalue"), std::pow(10.0, -bits / 4)},
                                    {QStringLiteral("identity"), 90},
                                    {QStringLiteral("positive"), 110},
                                    {QStringLiteral("query_from"), 1 + k * 40},
                                    {QStringLiteral("query_to"), 150 + k * 40},
                                    {QStringLiteral("hit_from"), 1},
                                    {QStringLiteral("hit_to"), 150},
                                    {QStringLiteral("align_len"), 150},
                                    {QStringLiteral("gaps"), 0},
                                    {QStringLiteral("qseq"), q},
                                    {QStringLiteral("hseq"), q},
                                    {QStringLiteral("midline"), q}});
        }
        // Counted from 0, unlike "num", and it must match the names makeDatabase() writes, or the
        // fetch would ask for entries the database does not have.
        const QString id = QStringLiteral("E%1").arg(h);
        hitList.append(
            QJsonObject{{QStringLiteral("num"), h + 1},
                        {QStringLiteral("description"),
                         QJsonArray{QJsonObject{{QStringLiteral("id"), id},
                                                {QStringLiteral("accession"), id},
                                                {QStringLiteral("title"),
                                                 QStringLiteral("synthetic protein %1").arg(h)}}}},
                        {QStringLiteral("len"), 300},
                        {QStringLiteral("hsps"), hsps}});
    }
    const QJsonObject search{{QStringLiteral("query_id"), QStringLiteral("Query_1")},
                             {QStringLiteral("query_title"), QStringLiteral("bench query")},
                             {QStringLiteral("query_len"), 300},
                             {QStringLiteral("hits"), hitList}};
    const QJsonObject report{
        {QStringLiteral("program"), QStringLiteral("blastp")},
        {QStringLiteral("search_target"), QJsonObject{{QStringLiteral("db"), database}}},
        {QStringLiteral("results"), QJsonObject{{QStringLiteral("search"), search}}}};
    // The hits end up at BlastOutput2[0].report.results.search.hits, the nesting of BLAST+ JSON
    // output.
    return QJsonDocument(QJsonObject{{QStringLiteral("BlastOutput2"),
                                      QJsonArray{QJsonObject{{QStringLiteral("report"), report}}}}})
        .toJson(QJsonDocument::Compact);
}

// Sorts its own copy. Five runs give the third smallest; an even count gives the upper of the two
// middle values, and an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The end of a batch of each size in @p sizes: every query a sample-sized result (45 hits)
// with a finished page. "inline" does the reading, the history copy and the window on the
// interface thread in one go, as before they moved to a worker; "showBatch" is the window's
// own way. Each gives the longest time the interface thread goes without handling a 1 ms
// timer, from the batch handed over until its window is shown.
int batchEnd(AppContext &context, Workspace &workspace, const QString &appDir,
             const QList<int> &sizes)
{
    // Built once and written for each query, so the batches differ in the number of files and not
    // in their content.
    const QByteArray json = syntheticJson(45, 1, QStringLiteral("data/db/bench"));
    const QByteArray page = "<html><body><pre>\nBLAST+ command: blastp -db bench\n"
                            "BLAST+ version: 2.12.0+\n";
    for (int n : sizes) {
        // A folder for each size keeps the reports of one batch apart from those of the next.
        const QString folder = appDir + QStringLiteral("/batch%1/").arg(n);
        QDir().mkpath(folder);
        QStringList reports;
        for (int i = 0; i < n; ++i) {
            // The page and its JSON share a base name, q0.htm beside q0.json; the list handed over
            // holds just the pages.
            reports << folder + QStringLiteral("q%1.htm").arg(i);
            QFile p(reports.last());
            p.open(QIODevice::WriteOnly);
            p.write(page);
            QFile j(folder + QStringLiteral("q%1.json").arg(i));
            j.open(QIODevice::WriteOnly);
            j.write(json);
        }
        for (const bool inline_ : {true, false}) {
            QElapsedTimer clock;
            qint64 last = 0;
            qint64 longest = 0;
            QTimer ticker;
            ticker.setTimerType(Qt::PreciseTimer);
            // The gap between two ticks is the time in which the interface thread handled no
            // timer: ticks at 5 ms and 47 ms make a stall of 42 ms. The clock and both values are
            // captured by reference, so they must outlive the ticker; they are declared before it
            // for that reason too.
            QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
                longest = qMax(longest, clock.nsecsElapsed() - last);
                last = clock.nsecsElapsed();
            });
            // Parent of the results window in both ways. The loop below finds the window through
            // it, and its end at the close of the pass deletes the window before the next one is
            // timed.
            QWidget owner;
            bool shown = false;
            // The 20 ms let the ticker settle into its rhythm before the batch is handed over;
            // they are taken off the total when it is printed.
            QTimer::singleShot(20, &owner, [&] {
                if (inline_) {
                    // All of this branch runs inside one timer callback, so no tick can come until
                    // the window is shown, and the whole of it counts as one stall.
                    search::BatchResults batch =
                        search::summarizeBatch(search::existingReports(reports));
                    search::HistoryEntry entry;
                    entry.time = QDateTime::currentDateTimeUtc();
                    entry.query = QStringLiteral("inline");
                    QString error;
                    // The history has to be written before the batch is moved into the window,
                    // since nothing may rely on its content after the move.
                    if (!search::ResultHistory(context.paths().dataPath)
                             .recordBatch(entry, batch, &error))
                        std::fprintf(stderr, "%s\n", qPrintable(error));
                    (new ui::ResultsWindow(context, workspace, ui::shownBatch(std::move(batch)),
                                           &owner))
                        ->show();
                } else {
                    ui::ResultsWindow::showBatch(context, workspace, reports, &owner);
                }
            });
            clock.start();
            ticker.start(1);
            // Looks for a visible window instead of waiting for a call to return, so the same end
            // point holds for the inline way and for showBatch(), whose window may come later.
            // Handling events here is also what lets the ticker and the callback run.
            while (!shown) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                const auto windows = owner.findChildren<ui::ResultsWindow *>();
                shown = !windows.isEmpty() && windows.first()->isVisible();
            }
            // Taken before the extra 20 ms below, which serve the stall measurement and are no
            // part of the time to the window.
            const double total = clock.nsecsElapsed() / 1e6;
            // The stall that ends with the window is seen at the next tick.
            for (const qint64 end = clock.nsecsElapsed() + 20'000'000; clock.nsecsElapsed() < end;)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            ticker.stop();
            // Work still in the global pool would otherwise run on into the next measurement and
            // slow it.
            QThreadPool::globalInstance()->waitForDone();
            std::printf("batch end, %d queries, %s: longest stall %.1f ms, window after %.0f ms\n",
                        n, inline_ ? "inline   " : "showBatch", longest / 1e6, total - 20);
        }
    }
    return 0;
}

} // namespace

// The database of 5,000 entries the synthetic hits name.
void makeDatabase(const QString &appDir)
{
    // A seed of its own, so the entries do not change with the synthetic results. Each has 300
    // residues, the length that syntheticJson() gives its hits.
    QRandomGenerator random(11);
    QFile fasta(appDir + QStringLiteral("/data/db/bench"));
    fasta.open(QIODevice::WriteOnly);
    for (int h = 0; h < 5000; ++h)
        fasta.write(QStringLiteral(">E%1 synthetic protein %1\n%2\n")
                        .arg(h)
                        .arg(residues(random, 300))
                        .toUtf8());
    // Closing flushes the buffer; makeblastdb is a separate process and would otherwise read a
    // file cut short.
    fasta.close();
    // The database takes the path of the FASTA file as its base name, so its files lie beside it
    // as data/db/bench.*, the name the results carry. With -parse_seqids the entries can be looked
    // up by identifier, which fetching E0, E1 and so on depends on.
    QProcess::execute(QStringLiteral("makeblastdb"),
                      {QStringLiteral("-in"), fasta.fileName(), QStringLiteral("-dbtype"),
                       QStringLiteral("prot"), QStringLiteral("-parse_seqids"),
                       QStringLiteral("-out"), fasta.fileName()});
}

// The median time the window takes after the page for a result of the sample's size.
double smallResultOpenMs(AppContext &context, Workspace &workspace, const QString &page,
                         const QString &small, int runs)
{
    // The time covers reading the result, building the window and handling the events this leaves
    // pending. The window is deleted after the clock is read, so closing it is not counted and the
    // next run starts without it.
    QList<double> smallOpen;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        auto *window = seqdock::ui::ResultsWindow::open(
            context, workspace, search::SearchResult::blastHits(page, small), nullptr);
        QApplication::processEvents();
        smallOpen << t.nsecsElapsed() / 1e6;
        delete window;
    }
    return median(smallOpen);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number gives one run, as atoi() returns 0 for it. That includes "batch",
    // where the value goes unused.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    // A throwaway application folder with the subfolders used below, so the run leaves the real
    // data and history alone. The QTemporaryDir is declared before the context and the workspace
    // and so is removed after they are gone.
    const QString appDir = dir.filePath(QStringLiteral("app"));
    QDir().mkpath(appDir + QStringLiteral("/temp"));
    QDir().mkpath(appDir + QStringLiteral("/data/db"));
    QDir().mkpath(appDir + QStringLiteral("/bin"));
    // The temporary folder gets a link to the real fastacmd, since the context takes its paths
    // from that folder.
    QFile::link(QStringLiteral(SEQDOCK_APP_DIR "/bin/fastacmd"),
                appDir + QStringLiteral("/bin/fastacmd"));
    PrintingPrompter prompter;
    NoOpener opener;
    AppContext context(AppPaths::forAppDir(appDir), prompter, opener);
    Workspace workspace;
    // Returns before the database is built: the end of a batch reads reports and JSON files and
    // fetches no sequences. A size below 1 is raised to 1, and without sizes the batches have 200
    // and 2,000 queries.
    if (argc > 1 && QByteArray(argv[1]) == "batch") {
        QList<int> sizes;
        for (int i = 2; i < argc; ++i)
            sizes << qMax(1, atoi(argv[i]));
        return batchEnd(context, workspace, appDir,
                        sizes.isEmpty() ? QList<int>{200, 2000} : sizes);
    }

    makeDatabase(appDir);
    const QString json = appDir + QStringLiteral("/temp/big.json");
    {
        // The inner block ends the QFile's life, and so flushes and closes it, before a window
        // reads the file.
        QFile out(json);
        out.open(QIODevice::WriteOnly);
        const QByteArray bytes = syntheticJson(5000, 4, QStringLiteral("data/db/bench"));
        out.write(bytes);
        std::printf("result: 5000 hits, 20000 HSPs, %.1f MB of JSON\n", bytes.size() / 1e6);
    }
    const QString page = appDir + QStringLiteral("/temp/big.htm");
    // Leaves an empty page: opening for writing creates the file, and the temporary QFile closes
    // it at the end of the statement. The hits come from the JSON.
    QFile(page).open(QIODevice::WriteOnly);

    // The sample database's size of result (45 globins): the window's time after the page.
    const QString small = appDir + QStringLiteral("/temp/small.json");
    {
        QFile out(small);
        out.open(QIODevice::WriteOnly);
        out.write(syntheticJson(45, 1, QStringLiteral("data/db/bench")));
    }
    const double smallOpen = smallResultOpenMs(context, workspace, page, small, runs);
    std::printf(
        "window after the page, sample-sized result (45 hits): median %.1f ms (limit 150)\n",
        smallOpen);

    QList<double> open, sortE, sortId, fetch, direct;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        auto *window = seqdock::ui::ResultsWindow::open(
            context, workspace, search::SearchResult::blastHits(page, json), nullptr);
        // Pending events are handled within the timed span, so the layout and painting already
        // queued count as part of opening. The two sorts below are timed the same way.
        QApplication::processEvents();
        open << t.nsecsElapsed() / 1e6;
        auto *table = window->findChild<QTableView *>(QStringLiteral("grdHits"));
        t.restart();
        table->sortByColumn(5, Qt::DescendingOrder);
        QApplication::processEvents();
        sortE << t.nsecsElapsed() / 1e6;
        t.restart();
        table->sortByColumn(1, Qt::AscendingOrder);
        QApplication::processEvents();
        sortId << t.nsecsElapsed() / 1e6;

        // 1,000 hits into the list, against blastdbcmd alone on the same identifiers.
        table->sortByColumn(0, Qt::AscendingOrder);
        // Rows 0 to 999 in the order just sorted by column 0; the Rows flag widens the one-column
        // range to whole rows. The direct run below asks for E0 to E999, so both sides fetch the
        // same number of entries.
        table->selectionModel()->select(
            QItemSelection(table->model()->index(0, 0), table->model()->index(999, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Restarted after the sort and the selection, so the fetch time begins just before the
        // click.
        t.restart();
        // The workspace is shared by all runs and keeps its sequences, so the end is counted from
        // here: if the first run added 1,000, the second waits for 2,000. A fetch that falls short
        // gives up after 60 s, and that time goes into the median.
        const qsizetype listed = workspace.store().count();
        window->findChild<QPushButton *>(QStringLiteral("cmdAddToList"))->click();
        // The fetch runs beside the window: done when its records are in the list.
        while (workspace.store().count() < listed + 1000 && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        fetch << t.nsecsElapsed() / 1e6;
        QFile ids(appDir + QStringLiteral("/temp/direct.ids"));
        ids.open(QIODevice::WriteOnly);
        for (int h = 0; h < 1000; ++h)
            ids.write(QStringLiteral("E%1\n").arg(h).toUtf8());
        // The list of identifiers is written and flushed before the clock restarts, so the direct
        // time holds just the blastdbcmd process from its start to its exit.
        ids.close();
        t.restart();
        QProcess::execute(QStringLiteral("blastdbcmd"),
                          {QStringLiteral("-db"), appDir + QStringLiteral("/data/db/bench"),
                           QStringLiteral("-entry_batch"), ids.fileName(), QStringLiteral("-out"),
                           appDir + QStringLiteral("/temp/direct.fa")});
        direct << t.nsecsElapsed() / 1e6;
        // The next run must build its window anew; a window left open would also take part in its
        // event handling.
        delete window;
    }
    std::printf("open in the window (read JSON, build, show): median %.0f ms (limit 300)\n",
                median(open));
    std::printf("sort by E-value: median %.1f ms, by ID: median %.1f ms (limit 50)\n",
                median(sortE), median(sortId));
    // The divisor is held at 1 ms or more, which rules out a division by zero. Medians of 300 ms
    // and 200 ms give a ratio of 1.50.
    std::printf(
        "fetch 1,000 hits into the list: median %.0f ms; blastdbcmd -entry_batch alone: %.0f ms; "
        "ratio %.2f (limit 2)\n",
        median(fetch), median(direct), median(fetch) / qMax(1.0, median(direct)));
    // A check on the fetches: five runs that each added their 1,000 records leave 5,000, and a
    // lower number means that some fetch ran into the time limit.
    std::printf("sequences in the list after the runs: %lld\n",
                static_cast<long long>(workspace.store().count()));
    return 0;
}
