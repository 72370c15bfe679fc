// A real batch: the dialog runs bin/blastall over BLAST+ against a small globin database, for
// selected sequences and for a folder of files, and leaves one real report per query.
#include "../hardening/searchfixture.h"
#include "batch/batchjob.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "search/blastresult.h"
#include "search/queryfile.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "tools/chunkrun.h"
#include "tools/resultfiles.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"
#include "ui/search/batchsearchdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace seqdock;

namespace
{

const BatchSettings settings{QStringLiteral("blastp"), QStringLiteral("globins"),
                             QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};

// The reports in a batch's destination folder, without the JSON results kept beside them.
QStringList files(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) { return n.endsWith(QLatin1String(".json")); }),
                names.end());
    return names;
}

bool running(const QByteArray &pid)
{
    const QByteArray stat = TestAppFolder::read(QStringLiteral("/proc/") +
                                                QString::fromLatin1(pid) + QStringLiteral("/stat"));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) != "Z";
}

// A JSON result without the number BLAST+ gives each query of a search (and without what its
// formatter writes differently for a search without hits).
QJsonObject withoutQueryNumber(const QByteArray &json)
{
    QJsonObject document = QJsonDocument::fromJson(json).object();
    QJsonArray reports = document.value(QLatin1String("BlastOutput2")).toArray();
    for (qsizetype k = 0; k < reports.size(); ++k) {
        QJsonObject element = reports.at(k).toObject();
        QJsonObject report = element.value(QLatin1String("report")).toObject();
        QJsonObject results = report.value(QLatin1String("results")).toObject();
        QJsonObject search = results.value(QLatin1String("search")).toObject();
        search.remove(QLatin1String("query_id"));
        // A search without hits: BLAST+'s formatter (a single search's result from its
        // archive) writes an empty hit list and only "No hits found", the search itself no
        // list and its warnings too.
        if (search.value(QLatin1String("hits")).toArray().isEmpty()) {
            search.remove(QLatin1String("hits"));
            search.remove(QLatin1String("message"));
        }
        results.insert(QLatin1String("search"), search);
        report.insert(QLatin1String("results"), results);
        element.insert(QLatin1String("report"), report);
        reports.replace(k, element);
    }
    document.insert(QLatin1String("BlastOutput2"), reports);
    return document;
}

// A report of a search that ran: HTML naming a globin of the database among its hits.
void verifyReport(const QString &path)
{
    const QByteArray report = TestAppFolder::read(path);
    QVERIFY2(report.contains("<HTML>") || report.contains("<html>"), qPrintable(path));
    QVERIFY2(report.contains("Sequences producing significant alignments"), qPrintable(path));
    QVERIFY2(report.contains("HBB_HUMAN") || report.contains("MYG_"), qPrintable(path));
}
} // namespace

class BatchIntegrationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void selectedSequences();
    void filesInFolder();
    void emptyDatabaseListRunsEveryQuery();
    void concurrentReportsEqualOneAtATime_data();
    void concurrentReportsEqualOneAtATime();
    void cancelEndsPageAndResultSearches_data();
    void cancelEndsPageAndResultSearches();
    void cancelKeepsFinishedRounds_data();
    void cancelKeepsFinishedRounds();

private:
    void buildDatabase(TestAppFolder &app);
};

void BatchIntegrationTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("blastp")).isEmpty())
        QSKIP("BLAST+ is not installed (package ncbi-blast+)");
    QVERIFY(QFileInfo::exists(kGlobins));
}

void BatchIntegrationTest::buildDatabase(TestAppFolder &app)
{
    QVERIFY(QDir().mkpath(app.paths().dbPath));
    QVERIFY(QFile::copy(kGlobins, app.path(QStringLiteral("data/db/globins.fa"))));
    QProcess make;
    make.setWorkingDirectory(app.paths().appDir);
    make.start(QStringLiteral("makeblastdb"),
               {QStringLiteral("-in"), QStringLiteral("data/db/globins.fa"),
                QStringLiteral("-dbtype"), QStringLiteral("prot"), QStringLiteral("-out"),
                QStringLiteral("data/db/globins")});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
}

void BatchIntegrationTest::selectedSequences()
{
    TestAppFolder app(true);
    buildDatabase(app);
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    QCOMPARE(openAndWait(w, kGlobins), FastaReader::Status::Ok);
    w.workspace().addSequence("VHLTPEEKSAVTALWGKVNVDEVGGEALGRLL", "sp/unsafe");
    w.list()->clearSelection();
    const int unsafeRow = w.listModel()->rowCount() - 1;
    for (int row : {unsafeRow, 7, 0})
        w.list()->selectionModel()->select(w.listModel()->index(row), QItemSelectionModel::Select);
    const QString out = app.path(QStringLiteral("batch out"));

    BatchSearchDialog dlg(w.context(), w, settings, &w);
    dlg.show();
    dlg.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);
    prompter.answers.enqueue(true); // create the destination
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dlg));

    QCOMPARE(prompter.messages(),
             (QStringList{QStringLiteral("Destination folder doesn't exist,create it?"),
                          QStringLiteral("Finished!\n\n1 of 3 queries wrote no report.")}));
    const auto name = [&](int row) {
        return w.listModel()->data(w.listModel()->index(row), Qt::DisplayRole).toString();
    };
    QStringList expected{name(0) + QStringLiteral(".htm"), name(7) + QStringLiteral(".htm")};
    expected.sort();
    QCOMPARE(files(out), expected);
    for (const QString &file : expected)
        verifyReport(out + u'/' + file);
    QVERIFY(QFileInfo::exists(app.path(QStringLiteral("temp/1.ts"))));
}

void BatchIntegrationTest::filesInFolder()
{
    TestAppFolder app(true);
    buildDatabase(app);
    const QByteArray hbb = TestAppFolder::read(kHbb);
    QVERIFY(!hbb.isEmpty());
    for (const char *file : {"gene 1.fa", "x.fasta", "X.FA"})
        QVERIFY(app.write(QStringLiteral("my seqs/") + QString::fromUtf8(file), hbb));
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    const QString out = app.path(QStringLiteral("batch out"));
    QVERIFY(QDir().mkpath(out));

    BatchSearchDialog dlg(w.context(), w, settings, &w);
    dlg.show();
    auto *inFolderOption = dlg.findChild<QRadioButton *>(QStringLiteral("optInfolder"));
    QTest::mouseClick(inFolderOption, Qt::LeftButton, {}, QPoint(6, inFolderOption->height() / 2));
    dlg.findChild<QLineEdit *>(QStringLiteral("txtSource"))
        ->setText(app.path(QStringLiteral("my seqs")));
    dlg.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dlg));

    QCOMPARE(prompter.messages(), QStringList{QStringLiteral("Finished!")});
    QCOMPARE(files(out), (QStringList{QStringLiteral("gene 1.htm"), QStringLiteral("x.htm")}));
    verifyReport(out + QStringLiteral("/gene 1.htm"));
    verifyReport(out + QStringLiteral("/x.htm"));
}

void BatchIntegrationTest::emptyDatabaseListRunsEveryQuery()
{
    TestAppFolder app(true);
    buildDatabase(app);
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    QCOMPARE(openAndWait(w, kHbb), FastaReader::Status::Ok);
    w.workspace().addSequence("MVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYF", "second");
    w.list()->selectAll();
    const QString out = app.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    BatchSettings noDatabase = settings;
    noDatabase.database.clear();
    BatchSearchDialog dlg(w.context(), w, noDatabase, &w);
    dlg.show();
    QStringList notes;
    QObject::connect(&dlg, &BatchSearchDialog::noteChanged, &dlg,
                     [&notes](const QString &text) { notes.append(text); });
    dlg.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dlg));

    // Both ran against "data/db/" and failed: the tool's pages say why, and the count says so.
    QCOMPARE(notes.first(), QStringLiteral("Working..."));
    QVERIFY2(notes.at(notes.size() - 2).startsWith(QStringLiteral("0 of 2 done, 2 failed")),
             qPrintable(notes.at(notes.size() - 2)));
    QCOMPARE(notes.last(), QStringLiteral("Note: Setting parameters in the Main Form."));
    QCOMPARE(prompter.messages(),
             QStringList{QStringLiteral("Finished!\n\n2 of 2 queries wrote no report.")});
    for (const QString &file : files(out))
        QVERIFY2(!TestAppFolder::read(out + u'/' + file)
                      .contains("Sequences producing significant alignments"),
                 qPrintable(file));
}

void BatchIntegrationTest::concurrentReportsEqualOneAtATime_data()
{
    QTest::addColumn<QString>("cores");
    QTest::addColumn<bool>("filter");
    QTest::newRow("every core") << QStringLiteral("auto") << false;
    QTest::newRow("two cores, filter on") << QStringLiteral("2") << true;
}

void BatchIntegrationTest::concurrentReportsEqualOneAtATime()
{
    QFETCH(QString, cores);
    QFETCH(bool, filter);
    TestAppFolder app(true);
    buildDatabase(app);
    QVERIFY(
        app.write(QStringLiteral("data/seqdock.ini"), "[Batch]\nCores=" + cores.toUtf8() + "\n"));
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    QCOMPARE(openAndWait(w, kGlobins), FastaReader::Status::Ok);
    // Beside the 45 globins: a query BLAST+ computes no statistics for, and one that shares
    // its report name with a globin, so the later one's report must stay.
    w.workspace().addSequence("WWWWWWWWWWPPPPPPPPPPWWWWWWWWWW", "low complexity");
    w.workspace().addSequence("VHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLS", "MYG_HORSE");
    w.list()->selectAll();
    BatchSettings batch = settings;
    batch.filter = filter;

    // One at a time, as the batch ran before: bin/blastall per query into its report.
    const QString out = app.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const SequenceListModel *model = w.listModel();
    QHash<QString, QByteArray> alone;
    QHash<QString, QJsonObject> aloneResults;
    for (int row = 0; row < model->rowCount(); ++row) {
        const qint32 id = model->idAt(row);
        const QString report =
            batchReportPath(out + u'/', model->data(model->index(row), Qt::DisplayRole).toString());
        QVERIFY(writeQueryFile(w.workspace().store(), app.paths(), id));
        const ToolCommand line = batchSeqCommand(batch, id, report);
        // The report as the search writes it, then the JSON result as a single search of the
        // program keeps it beside its page.
        for (const bool keep : {false, true}) {
            QProcess one;
            one.setWorkingDirectory(app.paths().appDir);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            if (keep)
                environment.insert(QLatin1String(tools::kKeepResultsVariable), QStringLiteral("1"));
            else
                environment.remove(QLatin1String(tools::kKeepResultsVariable));
            one.setProcessEnvironment(environment);
            one.start(app.paths().absolute(line.program), line.arguments);
            QVERIFY(one.waitForFinished(60000));
            QCOMPARE(one.exitCode(), 0);
            if (!keep)
                alone.insert(report, TestAppFolder::read(report));
        }
        QVERIFY(QFile::remove(report));
        const QString json = tools::resultFilesFor(report).json;
        aloneResults.insert(report, withoutQueryNumber(TestAppFolder::read(json)));
        QFile::remove(json);
    }
    QCOMPARE(alone.size(), 46);

    BatchSearchDialog dlg(w.context(), w, batch, &w);
    dlg.show();
    dlg.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(out);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dlg));
    QCOMPARE(prompter.messages(), QStringList{QStringLiteral("Finished!")});
    QCOMPARE(files(out).size(), 46);
    // The same text, hits and alignments; only the thread count each search used differs.
    static const QRegularExpression threads(QStringLiteral("-num_threads \\d+"));
    for (auto it = alone.cbegin(); it != alone.cend(); ++it) {
        const QString concurrent = QString::fromUtf8(TestAppFolder::read(it.key()));
        QVERIFY2(concurrent.contains(QStringLiteral("-num_threads 1\n")), qPrintable(it.key()));
        QVERIFY2(
            QString(concurrent).replace(threads, QStringLiteral("-num_threads N")) ==
                QString::fromUtf8(it.value()).replace(threads, QStringLiteral("-num_threads N")),
            qPrintable(it.key()));
    }
    QVERIFY(TestAppFolder::read(out + QStringLiteral("/MYG_HORSE.htm")).contains("Length=49"));
    // Each report has its result beside it (the shipped setting), naming its own query.
    for (auto it = alone.cbegin(); it != alone.cend(); ++it) {
        const search::BlastResultRead read =
            search::readBlastJsonFile(tools::resultFilesFor(it.key()).json);
        QVERIFY2(read.ok(), qPrintable(it.key() + u' ' + read.error));
        QCOMPARE(read.result.queries.size(), 1);
        // The report is named after the whole title, the query by its first word.
        QVERIFY2(QFileInfo(it.key()).completeBaseName().startsWith(
                     search::queryName(read.result.queries.first())),
                 qPrintable(it.key()));
        // Field for field the result its search alone keeps, but for the query's number.
        const QJsonObject kept = aloneResults.value(it.key());
        QVERIFY2(!kept.isEmpty(), qPrintable(it.key()));
        QVERIFY2(withoutQueryNumber(TestAppFolder::read(tools::resultFilesFor(it.key()).json)) ==
                     kept,
                 qPrintable(it.key()));
    }
}

void BatchIntegrationTest::cancelEndsPageAndResultSearches_data()
{
    // Which searches never end: the reports' (cancelled before any result search may start)
    // or the results' (cancelled after every report is complete).
    QTest::addColumn<QByteArray>("hanging");
    // Whether the job is destroyed instead (its window closed): the same must hold at once.
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("while the reports run") << QByteArray("reports") << false;
    QTest::newRow("while the results run") << QByteArray("results") << false;
    QTest::newRow("destroyed while the reports run") << QByteArray("reports") << true;
    QTest::newRow("destroyed while the results run") << QByteArray("results") << true;
}

void BatchIntegrationTest::cancelEndsPageAndResultSearches()
{
    QFETCH(QByteArray, hanging);
    QFETCH(bool, destroyed);
    TestAppFolder app(true);
    buildDatabase(app);
    // BLAST+ itself, but the searches of one kind note their pid and wait.
    const QByteArray blastp =
        QStandardPaths::findExecutable(QStringLiteral("blastp")).toLocal8Bit();
    const QString pids = app.path(QStringLiteral("searches.pid"));
    const QString log = app.path(QStringLiteral("searches.log"));
    FakePath path;
    path.script(QStringLiteral("blastp"),
                "case \"$1\" in -version) exec '" + blastp +
                    "' \"$@\";; esac\n"
                    "case \" $* \" in *' -outfmt 15 '*) kind=results;; *) kind=reports;; esac\n"
                    "echo $kind >> '" +
                    log.toLocal8Bit() + "'\nif [ $kind = " + hanging + " ]; then echo $$ >> '" +
                    pids.toLocal8Bit() + "'; exec sleep 60; fi\nexec '" + blastp + "' \"$@\"");
    const QString out = app.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    QList<BatchQuery> queries;
    for (const char *name : {"a", "b", "c"}) {
        const QString query = app.path(QStringLiteral("%1.fa").arg(QLatin1String(name)));
        QVERIFY(app.write(QFileInfo(query).fileName(),
                          ">" + QByteArray(name) + "\nVHLTPEEKSAVTALWGKVNVDEVGGEALGRLL\n"));
        queries.append({query, out + u'/' + QLatin1String(name) + QStringLiteral(".htm")});
    }
    // Two cores, three chunks: a result search could start while a report chunk still waits.
    auto job = std::make_unique<BatchJob>(app.paths().appDir, settings, queries, 2,
                                          app.path(QStringLiteral("temp")));
    job->setChunksPerCore(2);
    job->setKeepResults(true);
    QSignalSpy reportsFinished(job.get(), &BatchJob::reportsFinished);
    QSignalSpy finished(job.get(), &BatchJob::finished);
    job->start();
    const int waiting = 2;
    QTRY_COMPARE_WITH_TIMEOUT(TestAppFolder::read(pids).count('\n'), waiting, 20000);
    const QList<QByteArray> searches = TestAppFolder::read(pids).trimmed().split('\n');
    QCOMPARE(reportsFinished.count(), hanging == "reports" ? 0 : 1);
    if (destroyed) {
        job.reset();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(
            QDir(app.path(QStringLiteral("temp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{}); // no chunk list stays
    } else {
        job->cancel();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    }
    for (const QByteArray &pid : searches)
        QTRY_VERIFY_WITH_TIMEOUT(!running(pid), 1000);
    // No result search ran while the reports' did not end.
    if (hanging == "reports")
        QVERIFY(!TestAppFolder::read(log).contains("results"));
    // Only complete reports, no result that was not whole.
    QStringList expected;
    if (hanging == "results")
        expected =
            QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("c.htm")};
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);
    for (const QString &name : std::as_const(expected))
        QVERIFY(tools::isCompleteReport(TestAppFolder::read(out + u'/' + name)));
}

void BatchIntegrationTest::cancelKeepsFinishedRounds_data()
{
    QTest::addColumn<int>("roundLetters");
    QTest::addColumn<QStringList>("kept");
    // A round a query: the three before the one that never ends are in place at the cancel.
    QTest::newRow("in rounds") << 1
                               << QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"),
                                              QStringLiteral("c.htm")};
    QTest::newRow("one round") << 0 << QStringList{};
}

void BatchIntegrationTest::cancelKeepsFinishedRounds()
{
    QFETCH(int, roundLetters);
    QFETCH(QStringList, kept);
    TestAppFolder app(true);
    buildDatabase(app);
    // BLAST+ itself, but a search given query d notes its pid and waits.
    const QByteArray blastp =
        QStandardPaths::findExecutable(QStringLiteral("blastp")).toLocal8Bit();
    const QString pids = app.path(QStringLiteral("searches.pid"));
    FakePath path;
    path.script(QStringLiteral("blastp"),
                "case \"$1\" in -version) exec '" + blastp +
                    "' \"$@\";; esac\n"
                    "query=; last=; for a in \"$@\"; do [ \"$last\" = -query ] && query=$a; "
                    "last=$a; done\n"
                    "if grep -q '^>d' \"$query\"; then echo $$ >> '" +
                    pids.toLocal8Bit() + "'; exec sleep 60; fi\nexec '" + blastp + "' \"$@\"");
    const QString out = app.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    QList<BatchQuery> queries;
    for (const char *name : {"a", "b", "c", "d", "e", "f"}) {
        const QString query = app.path(QStringLiteral("%1.fa").arg(QLatin1String(name)));
        QVERIFY(app.write(QFileInfo(query).fileName(),
                          ">" + QByteArray(name) + "\nVHLTPEEKSAVTALWGKVNVDEVGGEALGRLL\n"));
        queries.append({query, out + u'/' + QLatin1String(name) + QStringLiteral(".htm")});
    }
    // One core, one chunk.
    BatchJob job(app.paths().appDir, settings, queries, 1, app.path(QStringLiteral("temp")));
    job.setRoundLetters(roundLetters);
    QSignalSpy finished(&job, &BatchJob::finished);
    job.start();
    QTRY_COMPARE_WITH_TIMEOUT(TestAppFolder::read(pids).count('\n'), 1, 20000);
    // The rounds before the waiting one have told their queries done.
    QTRY_COMPARE_WITH_TIMEOUT(job.progress().done, int(kept.size()), 10000);
    const QByteArray search = TestAppFolder::read(pids).trimmed();
    job.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!running(search), 1000);
    QCOMPARE(job.progress().done, int(kept.size()));
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), kept);
    for (const QString &name : std::as_const(kept))
        QVERIFY(tools::isCompleteReport(TestAppFolder::read(out + u'/' + name)));
}

QTEST_MAIN(BatchIntegrationTest)
#include "batchintegrationtest.moc"
