// Batch search benchmark. Three modes over one prepared application folder:
//   batchbench setup DIR [SEQUENCES QUERIES]  random protein database (formatdb) and queries
//   batchbench dialog DIR                     the queries through "BatchBlast" and frmBatch,
//                                             offscreen, while a 10 ms timer and the note's
//                                             repaints are counted
//   batchbench direct DIR                     the same searches, one blastp after another
//   batchbench blastall DIR                   the same searches, one bin/blastall after another
//                                             (no window): splits the dialog's cost between
//                                             the tool and the dialog
// Each run mode prints one line of key=value figures for bench/batch_bench.sh.
#include "app/apppaths.h"
#include "app/opener.h"
#include "app/toolrunner.h"
#include "ui/frmbatch.h"
#include "ui/frmmain.h"
#include "ui/prompter.h"
#include "ui/unattended.h"
#include "ui/seqlistmodel.h"
#include "ui/seqlistview.h"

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
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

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
        return false;
    }
};

int fail(const QString &why)
{
    std::fprintf(stderr, "batchbench: %s\n", qPrintable(why));
    return 1;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

// Residues drawn with the amino-acid frequencies of natural proteins, so that BLAST's
// statistics and filters see ordinary sequences.
QByteArray randomProtein(QRandomGenerator &rng, int length)
{
    static const char letters[] = "ARNDCQEGHILKMFPSTWYV";
    static const int weights[] = {83, 55, 41, 55, 14, 39, 68, 71, 23, 59,
                                  97, 58, 24, 39, 47, 66, 53, 11, 29, 69};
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
        while (pick >= weights[k])
            pick -= weights[k++];
        seq[i] = letters[k];
    }
    return seq;
}

int setup(const QString &dir, int sequences, int queries)
{
    if (QFileInfo::exists(dir + QStringLiteral("/queries.fa")))
        return 0; // prepared already
    QDir().mkpath(dir + QStringLiteral("/data/db"));
    QFile::remove(dir + QStringLiteral("/bin"));
    if (!QFile::link(QStringLiteral(SEQDOCK_APP_DIR "/bin"), dir + QStringLiteral("/bin")))
        return fail(QStringLiteral("cannot link bin/ into %1").arg(dir));

    QRandomGenerator rng(20261231);
    QList<QByteArray> db;
    QByteArray fasta;
    for (int i = 0; i < sequences; ++i) {
        db.append(randomProtein(rng, 80 + int(rng.bounded(520))));
        fasta += ">bench" + QByteArray::number(i + 1) + " random protein\n" + db.last() + '\n';
    }
    if (!writeFile(dir + QStringLiteral("/data/db/") + kDatabase, fasta))
        return fail(QStringLiteral("cannot write the database's FASTA file"));
    QProcess format;
    format.setWorkingDirectory(dir);
    format.start(dir + QStringLiteral("/bin/formatdb"),
                 {QStringLiteral("-i"), QStringLiteral("data/db/") + kDatabase,
                  QStringLiteral("-p"), QStringLiteral("T"), QStringLiteral("-o"),
                  QStringLiteral("T")});
    if (!format.waitForFinished(-1) || format.exitCode() != 0)
        return fail(QStringLiteral("formatdb failed: ")
                    + QString::fromLocal8Bit(format.readAllStandardError()));

    // Each query is a stretch of a database sequence with one residue in ten changed, so every
    // search finds its source and writes a full report.
    QByteArray queryFasta;
    for (int q = 0; q < queries; ++q) {
        const QByteArray &source = db.at(int((qint64(q) * sequences) / queries));
        const int length = std::min<int>(int(source.size()), 150);
        QByteArray query = source.mid(int(rng.bounded(int(source.size()) - length + 1)), length);
        for (char &residue : query)
            if (rng.bounded(10) == 0)
                residue = randomProtein(rng, 1).at(0);
        queryFasta += ">q" + QByteArray::number(q + 1).rightJustified(3, '0') + '\n' + query
                      + '\n';
    }
    if (!writeFile(dir + QStringLiteral("/queries.fa"), queryFasta))
        return fail(QStringLiteral("cannot write queries.fa"));
    return 0;
}

QString freshFolder(const QString &path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

int reportsIn(const QString &folder)
{
    int n = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.htm")}, QDir::Files))
        if (info.size() > 0)
            ++n;
    return n;
}

int runDialog(const QString &dir)
{
    const AppPaths paths = AppPaths::forAppDir(dir);
    SilentPrompter prompter;
    NoOpener opener;
    frmMain w(paths, prompter, opener);
    if (w.startUp({}) != frmMain::StartupResult::Ok)
        return fail(QStringLiteral("start-up refused"));
    w.show();
    if (w.OpenSeqFile(dir + QStringLiteral("/queries.fa")) != FastaReader::Status::Ok)
        return fail(QStringLiteral("cannot read queries.fa"));
    const int queries = w.listModel()->rowCount();
    w.list()->selectAll();

    auto *database = w.findChild<QComboBox *>(QStringLiteral("cmbBlast_d"));
    const int index = database ? database->findText(kDatabase) : -1;
    if (index < 0)
        return fail(QStringLiteral("the search bar does not list the database"));
    database->setCurrentIndex(index);
    w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"))->setText(QStringLiteral("10.0"));

    const QString out = freshFolder(dir + QStringLiteral("/out dialog"));
    qint64 batchNs = 0;
    int ticks = 0;
    qint64 longestGapNs = 0;
    int notes = 0;
    int notePaints = 0;
    char gapPhases[128] = "";
    QTimer::singleShot(0, &w, [&] {
        auto *dlg = qobject_cast<frmBatch *>(QApplication::activeModalWidget());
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
        QObject::connect(dlg, &frmBatch::noteChanged, dlg, [&] {
            ++notes;
            noteAt = clock.nsecsElapsed();
        });
        QObject::connect(&w.runner(), &ToolRunner::toolStarted, dlg, [&] {
            longestStartNs = std::max(longestStartNs, clock.nsecsElapsed() - noteAt);
        });

        qint64 lastTick = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestGapNs = std::max(longestGapNs, now - lastTick);
            lastTick = now;
            ++ticks;
        });
        clock.start();
        ticker.start(10);
        dlg->findChild<QPushButton *>(QStringLiteral("cmdBatchBlast"))->click();
        ticker.stop();
        batchNs = clock.nsecsElapsed();
        longestGapNs = std::max(longestGapNs, batchNs - lastTick);
        notePaints = painted.paints;
        std::snprintf(gapPhases, sizeof gapPhases, "longest_start_ms=%.1f",
                      longestStartNs / 1e6);
        dlg->reject();
    });
    w.findChild<QAction *>(QStringLiteral("mnuBatchBlast"))->trigger();

    const bool finished = prompter.messages == QStringList{QStringLiteral("Finished!")};
    std::printf("mode=dialog queries=%d reports=%d finished=%d batch_ms=%.1f ticks=%d "
                "expected_ticks=%lld longest_gap_ms=%.1f notes=%d note_paints=%d %s\n",
                queries, reportsIn(out), int(finished), batchNs / 1e6, ticks,
                batchNs / 10'000'000LL, longestGapNs / 1e6, notes, notePaints, gapPhases);
    return finished ? 0 : fail(prompter.messages.join(u' '));
}

// The searches one after another without a window: straight on BLAST+ with the translation
// bin/blastall makes of the batch's line, or through bin/blastall with that line.
int runOneByOne(const QString &dir, bool legacy)
{
    const QString blastp = QStandardPaths::findExecutable(QStringLiteral("blastp"));
    if (blastp.isEmpty())
        return fail(QStringLiteral("blastp not found (package ncbi-blast+)"));
    const QString mode = legacy ? QStringLiteral("blastall") : QStringLiteral("direct");
    QFile file(dir + QStringLiteral("/queries.fa"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read queries.fa"));
    QList<QPair<QByteArray, QByteArray>> queries; // name, residues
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
        const QString report
            = out + u'/' + QString::fromLatin1(queries[i].first) + QStringLiteral(".htm");
        QProcess search;
        search.setWorkingDirectory(dir);
        search.setStandardOutputFile(QProcess::nullDevice());
        if (legacy)
            search.start(dir + QStringLiteral("/bin/blastall"),
                         {QStringLiteral("-p"), QStringLiteral("blastp"), QStringLiteral("-i"),
                          query, QStringLiteral("-o"), report, QStringLiteral("-d"),
                          QStringLiteral("data/db/") + kDatabase, QStringLiteral("-M"),
                          QStringLiteral("BLOSUM62"), QStringLiteral("-e"), QStringLiteral("10.0"),
                          QStringLiteral("-F"), QStringLiteral("F"), QStringLiteral("-T"),
                          QStringLiteral("T")});
        else
            search.start(blastp, {QStringLiteral("-query"), query, QStringLiteral("-db"),
                                  QStringLiteral("data/db/") + kDatabase, QStringLiteral("-out"),
                                  report, QStringLiteral("-evalue"), QStringLiteral("10.0"),
                                  QStringLiteral("-matrix"), QStringLiteral("BLOSUM62"),
                                  QStringLiteral("-seg"), QStringLiteral("no"),
                                  QStringLiteral("-html"), QStringLiteral("-num_threads"),
                                  threads});
        if (!search.waitForFinished(-1) || search.exitCode() != 0)
            ++failures;
    }
    const qint64 ns = clock.nsecsElapsed();
    std::printf("mode=%s queries=%lld reports=%d failures=%d batch_ms=%.1f\n", qPrintable(mode),
                qlonglong(queries.size()), reportsIn(out), failures, ns / 1e6);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return fail(QStringLiteral("usage: batchbench setup|dialog|direct|blastall DIR [SEQUENCES QUERIES]"));
    const QString dir = QDir(args.at(2)).absolutePath();
    if (args.at(1) == QStringLiteral("setup"))
        return setup(dir, args.value(3, QStringLiteral("20000")).toInt(),
                     args.value(4, QStringLiteral("200")).toInt());
    if (args.at(1) == QStringLiteral("dialog"))
        return runDialog(dir);
    if (args.at(1) == QStringLiteral("direct"))
        return runOneByOne(dir, false);
    if (args.at(1) == QStringLiteral("blastall"))
        return runOneByOne(dir, true);
    return fail(QStringLiteral("unknown mode ") + args.at(1));
}
