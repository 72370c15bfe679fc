// Batch search benchmark. Three modes over one prepared application folder:
//   batchbench setup DIR [SEQUENCES QUERIES [LENGTH]]  random protein database (formatdb)
//                                             and queries
//   batchbench dialog DIR                     the queries through "BatchBlast" and
//   BatchSearchDialog,
//                                             offscreen, while a 10 ms timer and the note's
//                                             repaints are counted
//   batchbench direct DIR                     the same searches, one blastp after another
//   batchbench blastall DIR                   the same searches, one bin/blastall after another
//                                             (no window): splits the dialog's cost between
//                                             the tool and the dialog
//   batchbench job DIR CHUNKS_PER_CORE [results|off [ROUND_LETTERS [CHUNK_LETTERS]]]
//                                             the batch job alone; its chunks in rounds of
//                                             ROUND_LETTERS, sized by CHUNK_LETTERS (0: not)
//   batchbench all-in-one|parallel DIR        one blastp on every core; one blastp a query
// Each run mode prints one line of key=value figures for bench/batch_bench.sh.
#include "app/apppaths.h"
#include "app/opener.h"
#include "app/toolrunner.h"
#include "batch/batchjob.h"
#include "tests/support/signalwaits.h"
#include "ui/common/prompter.h"
#include "ui/common/unattended.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"
#include "ui/search/batchsearchdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace seqdock;

namespace
{

// Used as the FASTA file's name under data/db, as the -d and -db argument, and as the entry looked
// up in the search bar's list; these must agree.
const QString kDatabase = QStringLiteral("bench");

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the watched label still paints as usual.
        return false;
    }
};

// Returns 1 so that a caller can print the reason and leave with "return fail(...)".
int fail(const QString &why)
{
    std::fprintf(stderr, "batchbench: %s\n", qPrintable(why));
    return 1;
}

// Creates the parent folders and replaces an existing file. True when the file opened and write()
// accepted the full length.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Residues drawn with the amino-acid frequencies of natural proteins, so that BLAST's
// statistics and filters see ordinary sequences.
QByteArray randomProtein(QRandomGenerator &rng, int length)
{
    static const char letters[] = "ARNDCQEGHILKMFPSTWYV";
    // Runs parallel to letters: weights[k] is the share of letters[k], so the two must keep the
    // same length and order.
    static const int weights[] = {83, 55, 41, 55, 14, 39, 68, 71, 23, 59,
                                  97, 58, 24, 39, 47, 66, 53, 11, 29, 69};
    // Summed once, on the first call; the weights add up to 1001, so they need not make a round
    // number.
    static const int total = [] {
        int sum = 0;
        for (int w : weights)
            sum += w;
        return sum;
    }();
    QByteArray seq(length, 'A');
    for (int i = 0; i < length; ++i) {
        int pick = int(rng.bounded(total));
        int k = 0;
        // Walks through the weights until pick falls inside one. A pick of 100 passes A (83),
        // leaving 17, which is below 55 and gives R. As pick starts below total, k cannot run past
        // the last letter.
        while (pick >= weights[k])
            pick -= weights[k++];
        seq[i] = letters[k];
    }
    return seq;
}

// Builds the folder the other modes run in: data/db with the formatted database, a link to the
// program's bin, and queries.fa. That file is written last and so marks a finished set-up: an
// interrupted one is done again, while a finished one is kept even when other sizes are asked for.
// New sizes need a new folder.
int setup(const QString &dir, int sequences, int queries, int queryLength)
{
    if (QFileInfo::exists(dir + QStringLiteral("/queries.fa")))
        return 0; // prepared already
    QDir().mkpath(dir + QStringLiteral("/data/db"));
    // A link cannot be made over an existing name, so one left by an interrupted set-up goes
    // first.
    QFile::remove(dir + QStringLiteral("/bin"));
    if (!QFile::link(QStringLiteral(SEQDOCK_APP_DIR "/bin"), dir + QStringLiteral("/bin")))
        return fail(QStringLiteral("cannot link bin/ into %1").arg(dir));

    // The fixed seed gives the same database and queries for the same sizes, so figures from
    // different folders can be compared.
    QRandomGenerator rng(20261231);
    QList<QByteArray> db;
    QByteArray fasta;
    for (int i = 0; i < sequences; ++i) {
        // Lengths from 80 to 599 residues.
        db.append(randomProtein(rng, 80 + int(rng.bounded(520))));
        fasta += ">bench" + QByteArray::number(i + 1) + " random protein\n" + db.last() + '\n';
    }
    if (!writeFile(dir + QStringLiteral("/data/db/") + kDatabase, fasta))
        return fail(QStringLiteral("cannot write the database's FASTA file"));
    QProcess format;
    // Run from the folder so that the relative path data/db/bench resolves; the search modes name
    // the database in the same way.
    format.setWorkingDirectory(dir);
    format.start(dir + QStringLiteral("/bin/formatdb"),
                 {QStringLiteral("-i"), QStringLiteral("data/db/") + kDatabase,
                  QStringLiteral("-p"), QStringLiteral("T"), QStringLiteral("-o"),
                  QStringLiteral("T")});
    if (!format.waitForFinished(-1) || format.exitCode() != 0)
        return fail(QStringLiteral("formatdb failed: ") +
                    QString::fromLocal8Bit(format.readAllStandardError()));

    // Each query is a stretch of a database sequence with one residue in ten changed, so every
    // search finds its source and writes a full report.
    QByteArray queryFasta;
    for (int q = 0; q < queries; ++q) {
        // Spreads the sources evenly over the database: with 20000 sequences and 200 queries,
        // query 0 takes sequence 0, query 1 sequence 100 and query 199 sequence 19900. The product
        // is formed in 64 bits so that large sizes do not overflow.
        const QByteArray &source = db.at(int((qint64(q) * sequences) / queries));
        const int length = std::min<int>(int(source.size()), queryLength);
        // A source of 300 residues and a length of 150 allow starts 0 to 150. A source no longer
        // than queryLength is taken whole, as the start can then be 0 alone.
        QByteArray query = source.mid(int(rng.bounded(int(source.size()) - length + 1)), length);
        for (char &residue : query)
            if (rng.bounded(10) == 0)
                residue = randomProtein(rng, 1).at(0);
        // Numbers are padded to three digits (q001). The name later becomes the report's file
        // name, so it has to be unique and fit for one.
        queryFasta += ">q" + QByteArray::number(q + 1).rightJustified(3, '0') + '\n' + query + '\n';
    }
    if (!writeFile(dir + QStringLiteral("/queries.fa"), queryFasta))
        return fail(QStringLiteral("cannot write queries.fa"));
    return 0;
}

// Empties the folder by deleting and recreating it, so that reports of an earlier run are not
// counted in this one. Whatever the path held is lost.
QString freshFolder(const QString &path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// Counts .htm files that have content; an empty file left by a search does not pass for a report.
int reportsIn(const QString &folder)
{
    int n = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.htm")}, QDir::Files))
        if (info.size() > 0)
            ++n;
    return n;
}

int resultsIn(const QString &folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

// Declared ahead because runDialog() needs them before their definitions.
double childCpuSeconds();
int cores();

// The silent prompter, noting when "Finished!" is said: the moment the reports are done.
class TimingPrompter : public SilentPrompter
{
public:
    // Null while no run is being timed. runDialog() points it at a local clock and must clear it
    // before that clock goes out of scope.
    const QElapsedTimer *clock = nullptr;
    qint64 finishedNs = -1;
    void message(QWidget *parent, const QString &text, Icon icon) override
    {
        // Notes the first such message and ignores later ones; the message then goes on to
        // SilentPrompter as usual.
        if (clock && finishedNs < 0 && text.startsWith(QStringLiteral("Finished!")))
            finishedNs = clock->nsecsElapsed();
        SilentPrompter::message(parent, text, icon);
    }
};

// The batch as a user runs it, with [Batch] KeepResults set to KEEP: reports_ms until
// "Finished!", batch_ms until the dialog's run has ended (the results too).
int runDialog(const QString &dir, bool keep)
{
    {
        // The inner scope matters: destroying the QSettings writes the file, so the value is on
        // disk before the main window starts up.
        QSettings ini(dir + QStringLiteral("/data/seqdock.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Batch/KeepResults"),
                     keep ? QStringLiteral("true") : QStringLiteral("false"));
    }
    const AppPaths paths = AppPaths::forAppDir(dir);
    TimingPrompter prompter;
    NoOpener opener;
    MainWindow w(paths, prompter, opener);
    if (w.startUp({}) != MainWindow::StartupResult::Ok)
        return fail(QStringLiteral("start-up refused"));
    w.show();
    if (openAndWait(w, dir + QStringLiteral("/queries.fa")) != FastaReader::Status::Ok)
        return fail(QStringLiteral("cannot read queries.fa"));
    const int queries = w.listModel()->rowCount();
    // The batch works on the selected entries, so all queries are selected.
    w.list()->selectAll();

    auto *database = w.findChild<QComboBox *>(QStringLiteral("cmbBlast_d"));
    // -1 covers both a missing box and a database the box does not list.
    const int index = database ? database->findText(kDatabase) : -1;
    if (index < 0)
        return fail(QStringLiteral("the search bar does not list the database"));
    database->setCurrentIndex(index);
    w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"))->setText(QStringLiteral("10.0"));

    const QString out = freshFolder(dir + QStringLiteral("/out dialog"));
    const double cpu0 = childCpuSeconds();
    qint64 batchNs = 0;
    int ticks = 0;
    qint64 longestGapNs = 0;
    int notes = 0;
    int notePaints = 0;
    char gapPhases[128] = "";
    // Queued before the dialog is opened below. trigger() is expected to stay in the dialog's own
    // event loop, where this timer fires and works the dialog; the code after trigger() then reads
    // the figures filled in here. If another window or none is active, nothing is run and the
    // missing "Finished!" makes the mode fail.
    QTimer::singleShot(0, &w, [&] {
        auto *dlg = qobject_cast<BatchSearchDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        dlg->findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);
        PaintCounter painted;
        dlg->findChild<QLabel *>(QStringLiteral("lblNote"))->installEventFilter(&painted);
        // Where the long gaps fall: the dialog's own work for a query runs without a break
        // from its note to its tool's start; the rest of the time is the wait.
        QElapsedTimer clock;
        qint64 noteAt = 0;
        qint64 longestStartNs = 0;
        QObject::connect(dlg, &BatchSearchDialog::noteChanged, dlg, [&] {
            ++notes;
            noteAt = clock.nsecsElapsed();
        });
        // Measured from the latest note to each tool start, keeping the longest. It is formatted
        // into gapPhases further down because the variable lives just as long as this handler.
        QObject::connect(&w.runner(), &ToolRunner::toolStarted, dlg, [&] {
            longestStartNs = std::max(longestStartNs, clock.nsecsElapsed() - noteAt);
        });

        qint64 lastTick = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        // A blocked window thread delays the tick, so the longest distance between two ticks shows
        // the longest time the window could not respond.
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestGapNs = std::max(longestGapNs, now - lastTick);
            lastTick = now;
            ++ticks;
        });
        // The clock starts before the ticker and the click, as the handlers connected above read
        // it.
        clock.start();
        prompter.clock = &clock;
        ticker.start(10);
        dlg->findChild<QPushButton *>(QStringLiteral("cmdBatchBlast"))->click();
        waitForBatch(*dlg);
        ticker.stop();
        batchNs = clock.nsecsElapsed();
        prompter.clock = nullptr;
        // The stretch from the last tick to the end of the batch has no tick to close it, so it is
        // counted here.
        longestGapNs = std::max(longestGapNs, batchNs - lastTick);
        notePaints = painted.paints;
        std::snprintf(gapPhases, sizeof gapPhases, "longest_start_ms=%.1f", longestStartNs / 1e6);
        // Closes the dialog, which lets trigger() return and the figures be printed.
        dlg->reject();
    });
    w.findChild<QAction *>(QStringLiteral("mnuBatchBlast"))->trigger();

    // Success means "Finished!" was the one and only message; any other message, before or after
    // it, makes the run fail and is printed as the reason.
    const bool finished = prompter.messages == QStringList{QStringLiteral("Finished!")};
    const double cpu = childCpuSeconds() - cpu0;
    // busy_cores is the children's processor time over the elapsed time: 40 s of processor time in
    // a 10 s batch is 4.00. expected_ticks is one per 10 ms, so a batch of 1234 ms expects 123;
    // fewer counted ticks mean the window thread was held up.
    std::printf("mode=dialog keep=%d queries=%d reports=%d results=%d finished=%d cores=%d "
                "reports_ms=%.1f batch_ms=%.1f cpu_s=%.2f busy_cores=%.2f ticks=%d "
                "expected_ticks=%lld longest_gap_ms=%.1f notes=%d note_paints=%d %s\n",
                int(keep), queries, reportsIn(out), resultsIn(out), int(finished), cores(),
                prompter.finishedNs / 1e6, batchNs / 1e6, cpu, cpu / (batchNs / 1e9), ticks,
                batchNs / 10'000'000LL, longestGapNs / 1e6, notes, notePaints, gapPhases);
    return finished ? 0 : fail(prompter.messages.join(u' '));
}

// The searches one after another without a window: straight on BLAST+ with the translation
// bin/blastall makes of the batch's line, or through bin/blastall with that line.
int runOneByOne(const QString &dir, bool legacy)
{
    // Looked up for both variants, so the blastall mode also stops here when BLAST+ is not
    // installed.
    const QString blastp = QStandardPaths::findExecutable(QStringLiteral("blastp"));
    if (blastp.isEmpty())
        return fail(QStringLiteral("blastp not found (package ncbi-blast+)"));
    // Names the output and temp folders as well as the printed mode, which keeps the two variants'
    // files apart.
    const QString mode = legacy ? QStringLiteral("blastall") : QStringLiteral("direct");
    QFile file(dir + QStringLiteral("/queries.fa"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read queries.fa"));
    QList<QPair<QByteArray, QByteArray>> queries; // name, residues
    // Sequence lines are joined under the header above them; lines before the first header are
    // dropped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith('>'))
            queries.append({line.mid(1), {}});
        else if (!queries.isEmpty())
            queries.last().second += line;
    }
    const QString out = freshFolder(dir + QStringLiteral("/out ") + mode);
    const QString temp = freshFolder(dir + u'/' + mode + QStringLiteral(" temp"));
    const QString threads = QString::number(std::max(1, QThread::idealThreadCount()));

    QElapsedTimer clock;
    clock.start();
    int failures = 0;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        const QString query = temp + u'/' + QString::number(i + 1) + QStringLiteral(".ts");
        if (!writeFile(query, '>' + queries[i].first + "\r\n" + queries[i].second + "\r\n"))
            return fail(QStringLiteral("cannot write ") + query);
        const QString report =
            out + u'/' + QString::fromLatin1(queries[i].first) + QStringLiteral(".htm");
        QProcess search;
        search.setWorkingDirectory(dir);
        search.setStandardOutputFile(QProcess::nullDevice());
        // Both lines ask for the same search, or the comparison would mean nothing: -F F pairs
        // with -seg no, -T T with -html, -M with -matrix and -e with -evalue. A change to one
        // belongs in the other, and in the modes below.
        if (legacy)
            search.start(dir + QStringLiteral("/bin/blastall"),
                         {QStringLiteral("-p"), QStringLiteral("blastp"), QStringLiteral("-i"),
                          query, QStringLiteral("-o"), report, QStringLiteral("-d"),
                          QStringLiteral("data/db/") + kDatabase, QStringLiteral("-M"),
                          QStringLiteral("BLOSUM62"), QStringLiteral("-e"), QStringLiteral("10.0"),
                          QStringLiteral("-F"), QStringLiteral("F"), QStringLiteral("-T"),
                          QStringLiteral("T")});
        else
            search.start(blastp,
                         {QStringLiteral("-query"), query, QStringLiteral("-db"),
                          QStringLiteral("data/db/") + kDatabase, QStringLiteral("-out"), report,
                          QStringLiteral("-evalue"), QStringLiteral("10.0"),
                          QStringLiteral("-matrix"), QStringLiteral("BLOSUM62"),
                          QStringLiteral("-seg"), QStringLiteral("no"), QStringLiteral("-html"),
                          QStringLiteral("-num_threads"), threads});
        // Waits without a time limit, so the next search starts after this one has ended. A search
        // that cannot start or exits with an error is counted, and the run goes on.
        if (!search.waitForFinished(-1) || search.exitCode() != 0)
            ++failures;
    }
    const qint64 ns = clock.nsecsElapsed();
    std::printf("mode=%s queries=%lld reports=%d failures=%d batch_ms=%.1f\n", qPrintable(mode),
                qlonglong(queries.size()), reportsIn(out), failures, ns / 1e6);
    return failures == 0 ? 0 : 1;
}

// CPU seconds of the children waited for so far (their own children included).
double childCpuSeconds()
{
    // Processes still running are not included, so callers take one reading before and one after
    // the work and subtract. User and system time are added, with microseconds turned into
    // seconds.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// At least 1, so that it can serve as a thread count and as the limit on running processes even
// when the system gives no usable number.
int cores()
{
    return std::max(1, QThread::idealThreadCount());
}

// The queries of queries.fa, one query file each in DIR/job temp, as the batch's selected
// entries are: ">name" CR LF residues CR LF.
QStringList writeQueryFiles(const QString &dir, const QString &folder, QStringList *names)
{
    // Returns the paths and appends the names in the same order, so that index i means the same
    // query in both lists. An unreadable queries.fa or a failed write gives an empty list.
    QFile file(dir + QStringLiteral("/queries.fa"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QByteArray, QByteArray>> queries;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith('>'))
            queries.append({line.mid(1), {}});
        else if (!queries.isEmpty())
            queries.last().second += line;
    }
    const QString temp = freshFolder(folder);
    QStringList paths;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        const QString query = temp + u'/' + QString::number(i + 1) + QStringLiteral(".ts");
        if (!writeFile(query, '>' + queries[i].first + "\r\n" + queries[i].second + "\r\n"))
            return {};
        paths << query;
        *names << QString::fromLatin1(queries[i].first);
    }
    return paths;
}

// The line shared by the modes without a window. extra is appended as it stands, so it has to
// begin with a blank. ns must be above 0, as it divides the processor time.
void printFigures(const char *mode, int queries, int reports, qint64 ns, double cpu,
                  const QString &extra = QString())
{
    std::printf(
        "mode=%s queries=%d reports=%d cores=%d batch_ms=%.1f cpu_s=%.2f busy_cores=%.2f%s\n", mode,
        queries, reports, cores(), ns / 1e6, cpu, cpu / (ns / 1e9), qPrintable(extra));
}

// The batch job without a window, with CHUNKS_PER_CORE chunks per core, keeping each
// query's JSON result when KEEP, its chunks searched in rounds of ROUND_LETTERS (0: one round a
// chunk; below 0: the job's default) and sized by CHUNK_LETTERS when above 0.
int runJob(const QString &dir, int chunksPerCore, bool keep, qint64 roundLetters,
           qint64 chunkLetters)
{
    QStringList names;
    const QStringList files = writeQueryFiles(dir, dir + QStringLiteral("/job temp"), &names);
    // Also the way out when queries.fa holds no query at all.
    if (files.isEmpty())
        return fail(QStringLiteral("cannot write the query files"));
    const QString out = freshFolder(dir + QStringLiteral("/out job"));
    QList<seqdock::BatchQuery> queries;
    // Pairs each query file with the report it should produce, named after the query.
    for (qsizetype i = 0; i < files.size(); ++i)
        queries.append({files.at(i), out + u'/' + names.at(i) + QStringLiteral(".htm")});
    const BatchSettings settings{QStringLiteral("blastp"), kDatabase, QStringLiteral("BLOSUM62"),
                                 QStringLiteral("10.0"), false};
    seqdock::BatchJob job(dir, settings, queries, cores(), dir);
    job.setChunksPerCore(chunksPerCore);
    job.setKeepResults(keep);
    // Without ROUND_LETTERS the job's own rounds.
    if (roundLetters >= 0)
        job.setRoundLetters(roundLetters);
    job.setChunkLetters(chunkLetters);
    int updates = 0;
    qint64 longestUpdateGapNs = 0;
    qint64 lastUpdate = 0;
    QElapsedTimer clock;
    // The first gap runs from the start of the clock to the first update, since lastUpdate begins
    // at 0.
    QObject::connect(&job, &seqdock::BatchJob::progressChanged, &job, [&] {
        ++updates;
        longestUpdateGapNs = std::max(longestUpdateGapNs, clock.nsecsElapsed() - lastUpdate);
        lastUpdate = clock.nsecsElapsed();
    });
    QEventLoop loop;
    QObject::connect(&job, &seqdock::BatchJob::finished, &loop, &QEventLoop::quit);
    qint64 reportsNs = -1;
    // Reports may be complete before the job ends, for instance while JSON results are still being
    // made, so this moment is kept apart from the total time.
    QObject::connect(&job, &seqdock::BatchJob::reportsFinished, &job,
                     [&] { reportsNs = clock.nsecsElapsed(); });
    const double cpu0 = childCpuSeconds();
    clock.start();
    job.start();
    // A job that is already over when start() returns has sent its finished signal, and a quit
    // before exec() has no effect; entering the loop then would wait forever.
    if (job.isRunning())
        loop.exec();
    const qint64 ns = clock.nsecsElapsed();
    // Each arg() fills the lowest-numbered place left, so the values follow the numbers %1 to %11
    // and not their order in the text: chunksPerCore goes to %1 although keep=%7 is printed first.
    // A new field needs the next number and a call at the end.
    printFigures("job", int(queries.size()), reportsIn(out), ns, childCpuSeconds() - cpu0,
                 QStringLiteral(" keep=%7 results=%8 reports_ms=%9 chunks_per_core=%1 "
                                "chunks=%2 peak_running=%3 failed=%4 progress_updates=%5 "
                                "longest_update_gap_ms=%6 round_letters=%10 chunk_letters=%11")
                     .arg(chunksPerCore)
                     .arg(job.chunkCount())
                     .arg(job.peakRunning())
                     .arg(job.missing())
                     .arg(updates)
                     .arg(longestUpdateGapNs / 1e6, 0, 'f', 1)
                     .arg(int(keep))
                     .arg(resultsIn(out))
                     .arg(reportsNs / 1e6, 0, 'f', 1)
                     .arg(roundLetters < 0 ? BatchJob::DefaultRoundLetters : roundLetters)
                     .arg(chunkLetters));
    return job.missing() == 0 ? 0 : 1;
}

// (a) one blastp over all queries with every core as its threads.
int runAllInOne(const QString &dir)
{
    const QString blastp = QStandardPaths::findExecutable(QStringLiteral("blastp"));
    if (blastp.isEmpty())
        return fail(QStringLiteral("blastp not found (package ncbi-blast+)"));
    // The report's path below is relative and resolves against the search's working folder, so
    // this folder has to exist before blastp starts.
    freshFolder(dir + QStringLiteral("/out all-in-one"));
    QProcess search;
    search.setWorkingDirectory(dir);
    const double cpu0 = childCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    search.start(blastp,
                 {QStringLiteral("-query"), QStringLiteral("queries.fa"), QStringLiteral("-db"),
                  QStringLiteral("data/db/") + kDatabase, QStringLiteral("-out"),
                  QStringLiteral("out all-in-one/all.htm"), QStringLiteral("-evalue"),
                  QStringLiteral("10.0"), QStringLiteral("-matrix"), QStringLiteral("BLOSUM62"),
                  QStringLiteral("-seg"), QStringLiteral("no"), QStringLiteral("-html"),
                  QStringLiteral("-num_threads"), QString::number(cores())});
    const bool ok = search.waitForFinished(-1) && search.exitCode() == 0;
    const qint64 ns = clock.nsecsElapsed();
    // The queries are not counted in this mode, hence the 0; reports is 1 for the single file that
    // holds them all.
    printFigures("all-in-one", 0, ok ? 1 : 0, ns, childCpuSeconds() - cpu0);
    return ok ? 0 : 1;
}

// (b) one single-threaded blastp per query, as many at once as there are cores.
int runParallel(const QString &dir)
{
    const QString blastp = QStandardPaths::findExecutable(QStringLiteral("blastp"));
    if (blastp.isEmpty())
        return fail(QStringLiteral("blastp not found (package ncbi-blast+)"));
    QStringList names;
    const QStringList files = writeQueryFiles(dir, dir + QStringLiteral("/parallel temp"), &names);
    const QString out = freshFolder(dir + QStringLiteral("/out parallel"));
    int next = 0;
    int running = 0;
    int failures = 0;
    QEventLoop loop;
    // Fills the free places up to cores(). Kept in a named std::function so that the handler
    // inside can call it again. It refers to locals throughout, which stay alive because this
    // function waits in the event loop until the last search has ended.
    std::function<void()> startMore = [&] {
        while (running < cores() && next < files.size()) {
            auto *search = new QProcess(&loop);
            search->setWorkingDirectory(dir);
            search->setStandardOutputFile(QProcess::nullDevice());
            const int i = next++;
            ++running;
            // search is captured by value, as the loop's own variable is gone by the time the
            // process ends.
            QObject::connect(search, &QProcess::finished, &loop, [&, search](int code) {
                failures += code != 0;
                --running;
                // The process is still sending its signal here, so it may not be deleted directly.
                search->deleteLater();
                // Refilled before the test for 0. With one core, running drops to 0 after each
                // search, and testing first would quit while queries remain. With 4 cores and 10
                // queries, four start at once, each end starts another until all ten have begun,
                // and the tenth end quits the loop.
                startMore();
                if (running == 0)
                    loop.quit();
            });
            // One thread each, so the number of busy threads is set by the number of processes,
            // which stays within cores().
            search->start(blastp,
                          {QStringLiteral("-query"), files.at(i), QStringLiteral("-db"),
                           QStringLiteral("data/db/") + kDatabase, QStringLiteral("-out"),
                           out + u'/' + names.at(i) + QStringLiteral(".htm"),
                           QStringLiteral("-evalue"), QStringLiteral("10.0"),
                           QStringLiteral("-matrix"), QStringLiteral("BLOSUM62"),
                           QStringLiteral("-seg"), QStringLiteral("no"), QStringLiteral("-html"),
                           QStringLiteral("-num_threads"), QStringLiteral("1")});
        }
    };
    const double cpu0 = childCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    startMore();
    // Without queries nothing was started and nothing would ever quit the loop.
    if (running > 0)
        loop.exec();
    const qint64 ns = clock.nsecsElapsed();
    printFigures("parallel", int(files.size()), reportsIn(out), ns, childCpuSeconds() - cpu0);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is created, which picks the platform then; no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return fail(QStringLiteral("usage: batchbench setup DIR [SEQUENCES QUERIES LENGTH] | "
                                   "direct|blastall|all-in-one|parallel DIR | "
                                   "dialog DIR [off] | job DIR CHUNKS_PER_CORE [results|off "
                                   "[ROUND_LETTERS [CHUNK_LETTERS]]]"));
    // Made absolute because the tools run with this folder as their working folder, where a
    // relative path would resolve a second time.
    const QString dir = QDir(args.at(2)).absolutePath();
    // Missing sizes default to 20000 sequences, 200 queries and query lengths of up to 150
    // residues.
    if (args.at(1) == QStringLiteral("setup"))
        return setup(dir, args.value(3, QStringLiteral("20000")).toInt(),
                     args.value(4, QStringLiteral("200")).toInt(),
                     args.value(5, QStringLiteral("150")).toInt());
    // Defaults to 3 chunks per core. JSON results are kept when the next word is exactly
    // "results". Missing round letters become -1, which leaves the job's own rounds, and missing
    // chunk letters become 0, which means no sizing by letters.
    if (args.at(1) == QStringLiteral("job"))
        return runJob(dir, args.value(3, QStringLiteral("3")).toInt(),
                      args.value(4) == QStringLiteral("results"),
                      args.value(5, QStringLiteral("-1")).toLongLong(), args.value(6).toLongLong());
    if (args.at(1) == QStringLiteral("all-in-one"))
        return runAllInOne(dir);
    if (args.at(1) == QStringLiteral("parallel"))
        return runParallel(dir);
    // Results are kept unless the word "off" follows, the reverse of the job mode's default.
    if (args.at(1) == QStringLiteral("dialog"))
        return runDialog(dir, args.value(3) != QStringLiteral("off"));
    if (args.at(1) == QStringLiteral("direct"))
        return runOneByOne(dir, false);
    if (args.at(1) == QStringLiteral("blastall"))
        return runOneByOne(dir, true);
    return fail(QStringLiteral("unknown mode ") + args.at(1));
}
