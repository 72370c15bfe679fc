// The search history in a scratch data folder: newest first, kept across a restart, missing
// files shown as missing, a damaged list set aside rather than emptied.
#include "search/resulthistory.h"
#include "search/historyrecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock::search;

namespace
{

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

HistoryEntry entry(const char *query, int hits, int secondsAfter)
{
    HistoryEntry e;
    e.time = QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC).addSecs(secondsAfter);
    e.program = QStringLiteral("blastp");
    e.database = QStringLiteral("globins");
    e.query = QString::fromLatin1(query);
    e.hits = hits;
    return e;
}

} // namespace

class ResultHistoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void newestFirstAcrossRestart();
    void missingFilesAndRemove();
    void damagedHistorySetAside_data();
    void damagedHistorySetAside();
    void batchKeptAcrossRestart();
    void batchListRefused_data();
    void batchListRefused();
    void kindKeptAcrossRestart_data();
    void kindKeptAcrossRestart();
    void olderHistoryWithoutKindOpens_data();
    void olderHistoryWithoutKindOpens();
    void keptOnWorkerWithItsKind();

private:
    QTemporaryDir m_dir;
    QString m_data;
    QString m_page;
    QString m_json;
};

void ResultHistoryTest::init()
{
    QVERIFY(m_dir.isValid());
    m_data = m_dir.filePath(QStringLiteral("data %1/")
                                .arg(QString::fromLatin1(QTest::currentTestFunction()) +
                                     QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(QDir().mkpath(m_data));
    m_page = m_dir.filePath(QStringLiteral("blastp1.htm"));
    m_json = m_dir.filePath(QStringLiteral("blastp1.json"));
    writeFile(m_page, "<html>page</html>");
    writeFile(m_json, "{\"BlastOutput2\": []}");
}

void ResultHistoryTest::newestFirstAcrossRestart()
{
    QString error;
    QVERIFY(ResultHistory(m_data).record(entry("first", 3, 0), m_page, m_json, &error));
    QVERIFY(ResultHistory(m_data).record(entry("second", 7, 0), m_page, m_json, &error));
    // The search's own files may go with temp/ at shutdown: the history has its copies.
    QVERIFY(QFile::remove(m_page) && QFile::remove(m_json));
    const ResultHistory again(m_data);
    QString message;
    const QList<HistoryEntry> entries = again.load(&message);
    QVERIFY(message.isEmpty());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).query, QStringLiteral("second"));
    QCOMPARE(entries.at(0).hits, 7);
    QCOMPARE(entries.at(1).query, QStringLiteral("first"));
    QVERIFY(entries.at(0).folder != entries.at(1).folder);
    QCOMPARE(entries.at(0).time, entry("second", 7, 0).time);
    QVERIFY(!again.isMissing(entries.at(1)));
    QCOMPARE(QFile(again.pagePath(entries.at(1))).size(), qint64(17));
}

void ResultHistoryTest::missingFilesAndRemove()
{
    QString error;
    const ResultHistory history(m_data);
    QVERIFY(history.record(entry("kept", 1, 0), m_page, m_json, &error));
    QVERIFY(history.record(entry("deleted", 2, 1), m_page, m_json, &error));
    QString message;
    QList<HistoryEntry> entries = history.load(&message);
    QVERIFY(QFile::remove(history.resultPath(entries.at(0))));
    entries = history.load(&message);
    QCOMPARE(entries.size(), 2);
    QVERIFY(history.isMissing(entries.at(0)));
    QVERIFY(!history.isMissing(entries.at(1)));
    const QString folder = history.resultsFolder() + entries.at(0).folder;
    QVERIFY(history.remove(0, &error));
    entries = history.load(&message);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).query, QStringLiteral("kept"));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!history.remove(5, &error));
}

void ResultHistoryTest::damagedHistorySetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short") << QByteArray("{\"searches\": [{\"time\": \"2026");
    QTest::newRow("not a history") << QByteArray("[1, 2, 3]");
    QTest::newRow("binary") << QByteArray("\x00\x01\xff", 3);
}

void ResultHistoryTest::damagedHistorySetAside()
{
    QFETCH(QByteArray, bytes);
    const ResultHistory history(m_data);
    writeFile(history.historyFile(), bytes);
    QString message;
    QVERIFY(history.load(&message).isEmpty());
    QVERIFY2(message.contains(QStringLiteral("damaged")) &&
                 message.contains(QStringLiteral("set aside")),
             qPrintable(message));
    QVERIFY(!QFileInfo::exists(history.historyFile()));
    const QStringList aside = QDir(m_data).entryList({QStringLiteral("results.json.damaged-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(m_data + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    // The next search starts a new history.
    QString error;
    QVERIFY(history.record(entry("after", 1, 0), m_page, m_json, &error));
    QCOMPARE(history.load(&message).size(), 1);
    // A search recorded straight onto a damaged history sets it aside and says so, whole or
    // one at a time.
    for (const bool batch : {false, true}) {
        writeFile(history.historyFile(), bytes);
        const qsizetype before =
            QDir(m_data).entryList({QStringLiteral("results.json.damaged-*")}).size();
        QString notice;
        if (batch) {
            BatchResults results;
            results.program = QStringLiteral("blastp");
            BatchQueryEntry q;
            q.name = QStringLiteral("q1");
            q.page = m_page;
            q.result = m_json;
            results.queries << q;
            QVERIFY2(history.recordBatch(entry("batch", 1, 1), results, &error, &notice),
                     qPrintable(error));
        } else {
            QVERIFY2(history.record(entry("onto", 1, 1), m_page, m_json, &error, &notice),
                     qPrintable(error));
        }
        QVERIFY2(notice.contains(QStringLiteral("damaged")) &&
                     notice.contains(QStringLiteral("set aside")),
                 qPrintable(notice));
        QCOMPARE(QDir(m_data).entryList({QStringLiteral("results.json.damaged-*")}).size(),
                 before + 1);
        QCOMPARE(history.load(&message).size(), 1);
    }
    // A second damage in the same second is set aside beside the first.
    writeFile(history.historyFile(), bytes);
    QVERIFY(history.load(&message).isEmpty());
    QVERIFY(!QFileInfo::exists(history.historyFile()));
    QCOMPARE(QDir(m_data).entryList({QStringLiteral("results.json.damaged-*")}).size(), 4);
}

void ResultHistoryTest::batchKeptAcrossRestart()
{
    // Two queries with results and one whose search left no result.
    BatchResults batch;
    batch.program = QStringLiteral("blastp");
    batch.database = QStringLiteral("data/db/globins");
    for (const char *name : {"a", "b", "c"}) {
        BatchQueryEntry q;
        q.name = QString::fromLatin1(name);
        q.page = m_dir.filePath(q.name + QStringLiteral(".htm"));
        writeFile(q.page, "<html>" + QByteArray(name) + "</html>");
        if (q.name != QLatin1String("c")) {
            q.result = m_dir.filePath(q.name + QStringLiteral(".json"));
            writeFile(q.result, "{\"BlastOutput2\": [], \"q\": \"" + QByteArray(name) + "\"}");
            q.hits = 2;
            q.bestHit = QStringLiteral("MYG_HORSE");
            q.bestEvalue = 1e-50;
        } else {
            q.problem = QStringLiteral("Its search did not finish; its page says why.");
        }
        batch.queries.append(q);
    }
    QString error;
    QVERIFY2(ResultHistory(m_data).recordBatch(entry("a and 2 more", 4, 0), batch, &error),
             qPrintable(error));
    for (const BatchQueryEntry &q : std::as_const(batch.queries)) {
        QVERIFY(QFile::remove(q.page));
        QFile::remove(q.result);
    }

    const ResultHistory again(m_data);
    QString message;
    const QList<HistoryEntry> entries = again.load(&message);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().query, QStringLiteral("a and 2 more"));
    QVERIFY(!again.isMissing(entries.first()));
    const BatchListRead read = readBatchList(again.resultPath(entries.first()));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.batch.program, batch.program);
    QCOMPARE(read.batch.database, batch.database);
    QCOMPARE(read.batch.queries.size(), 3);
    const QString folder = again.resultsFolder() + entries.first().folder + u'/';
    for (qsizetype i = 0; i < 3; ++i) {
        const BatchQueryEntry &q = read.batch.queries.at(i);
        const BatchQueryEntry &was = batch.queries.at(i);
        QCOMPARE(q.name, was.name);
        QCOMPARE(q.page, folder + was.name + QStringLiteral(".htm"));
        QVERIFY(QFile::exists(q.page));
        QCOMPARE(q.hits, was.hits);
        QCOMPARE(q.bestHit, was.bestHit);
        QCOMPARE(q.bestEvalue, was.bestEvalue);
        QCOMPARE(q.problem, was.problem);
        QCOMPARE(q.result.isEmpty(), was.result.isEmpty());
    }
    // A result deleted since says so.
    QVERIFY(QFile::remove(read.batch.queries.at(1).result));
    QVERIFY(readBatchList(again.resultPath(entries.first()))
                .batch.queries.at(1)
                .problem.contains(QStringLiteral("missing")));
    QVERIFY(again.remove(0, &error));
    QVERIFY(!QFileInfo::exists(folder));
}

void ResultHistoryTest::batchListRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short") << QByteArray("{\"batch\": [{\"name\": \"a\"");
    QTest::newRow("no batch") << QByteArray("{\"BlastOutput2\": []}");
    QTest::newRow("page out of its folder")
        << QByteArray("{\"batch\": [{\"name\": \"a\", \"page\": \"../a.htm\"}]}");
    QTest::newRow("result out of its folder")
        << QByteArray("{\"batch\": [{\"name\": \"a\", \"page\": \"a.htm\", "
                      "\"result\": \"x/../../a.json\"}]}");
}

void ResultHistoryTest::batchListRefused()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(batchListFileName());
    writeFile(path, bytes);
    const BatchListRead read = readBatchList(path);
    QVERIFY(!read.ok());
    QVERIFY2(read.error.contains(QStringLiteral("damaged")), qPrintable(read.error));
    QVERIFY(read.batch.queries.isEmpty());
}

void ResultHistoryTest::kindKeptAcrossRestart_data()
{
    QTest::addColumn<ResultKind>("kind");
    QTest::addColumn<QString>("resultName");
    QTest::addColumn<QString>("database"); // as the result value opens it again
    QTest::newRow("BLAST+ hits") << ResultKind::BlastHits << QStringLiteral("blastp1.json")
                                 << QString();
    QTest::newRow("HMM domains") << ResultKind::HmmDomains << QStringLiteral("hmm1.domtbl")
                                 << QStringLiteral("data/db/globins");
}

void ResultHistoryTest::kindKeptAcrossRestart()
{
    QFETCH(ResultKind, kind);
    QFETCH(QString, resultName);
    QFETCH(QString, database);
    const QString result = m_dir.filePath(resultName);
    writeFile(result, "result");
    HistoryEntry e = entry("q", 1, 0);
    e.kind = kind;
    QString error;
    QVERIFY2(ResultHistory(m_data).record(e, m_page, result, &error), qPrintable(error));
    const ResultHistory again(m_data);
    QString message;
    const QList<HistoryEntry> entries = again.load(&message);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().kind, kind);
    const SearchResult opened = again.resultOf(entries.first());
    QCOMPARE(opened.kind, kind);
    QCOMPARE(opened.file, again.resultPath(entries.first()));
    QCOMPARE(opened.page, again.pagePath(entries.first()));
    QCOMPARE(opened.database, database);
}

void ResultHistoryTest::olderHistoryWithoutKindOpens_data()
{
    QTest::addColumn<QString>("resultName");
    QTest::addColumn<ResultKind>("kind");
    QTest::newRow("JSON") << QStringLiteral("blastp1.json") << ResultKind::BlastHits;
    QTest::newRow("domain table") << QStringLiteral("hmmsearch.domtbl") << ResultKind::HmmDomains;
    QTest::newRow("batch list") << batchListFileName() << ResultKind::Batch;
    QTest::newRow("a kind not known here")
        << QStringLiteral("blastp1.json") << ResultKind::BlastHits;
}

void ResultHistoryTest::olderHistoryWithoutKindOpens()
{
    QFETCH(QString, resultName);
    QFETCH(ResultKind, kind);
    // A history as the program wrote it before entries named their kind.
    const ResultHistory history(m_data);
    const QString folder = QStringLiteral("20261231-120000-000");
    QVERIFY(QDir().mkpath(history.resultsFolder() + folder));
    writeFile(history.resultsFolder() + folder + QStringLiteral("/page.htm"), "<html></html>");
    writeFile(history.resultsFolder() + folder + u'/' + resultName, "result");
    const QByteArray kindField = QByteArray(QTest::currentDataTag()) == "a kind not known here"
                                     ? "\"kind\": \"tree\", "
                                     : "";
    writeFile(history.historyFile(),
              "{\"searches\": [{\"time\": \"2026-12-31T12:00:00Z\", " + kindField +
                  "\"program\": \"blastp\", \"database\": \"globins\", \"query\": \"old\", "
                  "\"hits\": 4, \"folder\": \"" +
                  folder.toUtf8() + "\", \"page\": \"page.htm\", \"result\": \"" +
                  resultName.toUtf8() + "\"}]}");
    QString message;
    const QList<HistoryEntry> entries = history.load(&message);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().kind, kind);
    QCOMPARE(entries.first().query, QStringLiteral("old"));
    QVERIFY(!history.isMissing(entries.first()));
    QCOMPARE(history.resultOf(entries.first()).kind, kind);
    // A search kept afterwards names its kind, and the older entry keeps its own.
    HistoryEntry newer = entry("new", 1, 60);
    newer.kind = ResultKind::HmmDomains;
    QString error;
    QVERIFY2(history.record(newer, m_page, m_json, &error), qPrintable(error));
    const QList<HistoryEntry> both = history.load(&message);
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(0).kind, ResultKind::HmmDomains);
    QCOMPARE(both.at(1).kind, kind);
    QFile file(history.historyFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("\"kind\""), 2);
}

void ResultHistoryTest::keptOnWorkerWithItsKind()
{
    // The entry takes the result's kind, whatever it said before.
    HistoryEntry e = entry("worker", 2, 0);
    e.kind = ResultKind::Batch;
    QFuture<KeepReport> kept =
        keepSearch(m_data, e, SearchResult::hmmDomains(m_page, m_json, QStringLiteral("globins")));
    kept.waitForFinished();
    QVERIFY2(kept.result().error.isEmpty(), qPrintable(kept.result().error));
    QString message;
    const QList<HistoryEntry> entries = ResultHistory(m_data).load(&message);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().kind, ResultKind::HmmDomains);
    QCOMPARE(entries.first().query, QStringLiteral("worker"));
    // A history that cannot be written is said in the report, and nothing is kept.
    const QString blocked = m_dir.filePath(QStringLiteral("not a folder"));
    writeFile(blocked, "file");
    QFuture<KeepReport> refused = keepSearch(blocked, e, SearchResult::blastHits(m_page, m_json));
    refused.waitForFinished();
    QVERIFY(!refused.result().error.isEmpty());
}

QTEST_GUILESS_MAIN(ResultHistoryTest)
#include "resulthistorytest.moc"
