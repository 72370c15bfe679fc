// Records fetched by identifier, whole or a range, from a real small BLAST database the test
// builds with bin/formatdb, through bin/fastacmd and blastdbcmd; and the matching of what
// blastdbcmd wrote to what was asked.
#include "databases/recordfetchjob.h"

#include "app/toolrunner.h"

#include "testappfolder.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace seqdock;

namespace
{

// P1 spans two lines, 16 and 8 residues, so its 24 residues test that wrapping does not show. P2
// sits inside a piped identifier. P3 has no title, so its expected name is the bare identifier.
const QByteArray kTiny = ">P1 first one\nMKVLAAGIVALLLAAG\nCSSSKEEA\n"
                         ">sp|P2|HBB_X second\nMVHLTPEEKSAVTALWGKVNVDEV\n"
                         ">P3\nACDEFGHIKL\n";

// "ID" for a whole entry, "ID FROM-TO" for a range.
QList<RecordRequest> requestsOf(const QStringList &lines)
{
    // "P1 2-5" splits at the blank into "P1" and "2-5", giving from 2 and to 5. Without a blank,
    // from and to keep their initial values. Only a blank splits, so "P3\nP1" stays a single
    // identifier with its line break inside.
    QList<RecordRequest> requests;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        RecordRequest r{parts.first()};
        if (parts.size() > 1) {
            r.from = parts.at(1).section(QLatin1Char('-'), 0, 0).toLongLong();
            r.to = parts.at(1).section(QLatin1Char('-'), 1, 1).toLongLong();
        }
        requests << r;
    }
    return requests;
}

// Line breaks are taken out so that comparisons don't depend on the width at which the residues
// were wrapped. The argument is a copy, so the caller's record is not changed.
QByteArray residuesOnly(QByteArray text)
{
    return text.replace('\n', "").replace('\r', "");
}

} // namespace

class RecordFetchJobTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fetch_data();
    void fetch();
    void missingAreNamed_data();
    void missingAreNamed();
    void match_data();
    void match();
    void runsBesideASearch();
    void databaseByFullPathWithBlanks();

private:
    FetchedRecords run(const QList<RecordRequest> &requests,
                       const QString &database = QStringLiteral("data/db/tiny"));
    // Null until initTestCase() has got past its check for blastdbcmd; every test that uses it
    // relies on that having run first.
    std::unique_ptr<TestAppFolder> m_app;
};

// Qt Test runs this once before the tests, and a skip or failure here keeps all of them from
// running, so none meets a missing folder or database.
void RecordFetchJobTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("blastdbcmd")).isEmpty())
        QSKIP("BLAST+ is not installed (Debian package ncbi-blast+)");
    m_app = std::make_unique<TestAppFolder>(true);
    QVERIFY(m_app->write(QStringLiteral("data/db/tiny"), kTiny));
    QProcess make;
    // The input path given to formatdb is relative, so it resolves only if the tool runs in the
    // application folder.
    make.setWorkingDirectory(m_app->paths().appDir);
    make.start(m_app->path(QStringLiteral("bin/formatdb")),
               {QStringLiteral("-i"), QStringLiteral("data/db/tiny"), QStringLiteral("-p"),
                QStringLiteral("T"), QStringLiteral("-o"), QStringLiteral("T")});
    // False both when the tool could not be started and when it took over a minute; the exit code
    // means something only after this has passed.
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
}

// Runs one fetch to its end and hands back the result it signalled. If the job refuses to start,
// or no signal comes within a minute, the caller gets a default-constructed result.
FetchedRecords RecordFetchJobTest::run(const QList<RecordRequest> &requests,
                                       const QString &database)
{
    RecordFetchJob job(m_app->paths());
    // wait() below counts only signals that arrive while it waits, so this relies on the job
    // reporting from the event loop and not from inside start().
    QSignalSpy finished(&job, &RecordFetchJob::finished);
    if (!job.start(database, requests))
        return {};
    if (!finished.wait(60000))
        return {};
    // Its scratch files go when it ends.
    if (!QDir(m_app->path(QStringLiteral("temp"))).entryList(QDir::Files).isEmpty())
        qWarning("scratch files left in temp/");
    // The first argument of the first signal, unpacked from its QVariant and returned by value, as
    // both the spy and the job end with this function.
    return finished.first().first().value<FetchedRecords>();
}

void RecordFetchJobTest::fetch_data()
{
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArrayList>("residues");
    QTest::newRow("whole, in the order asked")
        << QStringList{QStringLiteral("P3"), QStringLiteral("P1")}
        << QStringList{QStringLiteral("P3"), QStringLiteral("P1 first one")}
        << QByteArrayList{"ACDEFGHIKL", "MKVLAAGIVALLLAAGCSSSKEEA"};
    // Positions count from 1 and both ends are included: 2-5 of MKVLAAG... is KVLA. The range
    // becomes part of the name, between identifier and title.
    QTest::newRow("a range") << QStringList{QStringLiteral("P1 2-5")}
                             << QStringList{QStringLiteral("P1:2-5 first one")}
                             << QByteArrayList{"KVLA"};
    // P1 has 24 residues, so 20-40 gives the last five, and the name must carry the range really
    // delivered, 20-24, rather than the one asked for.
    QTest::newRow("a range past the end is cut at it")
        << QStringList{QStringLiteral("P1 20-40")}
        << QStringList{QStringLiteral("P1:20-24 first one")} << QByteArrayList{"SKEEA"};
    // The same identifier twice must give two records, in the order asked, and neither request may
    // take the other's record.
    QTest::newRow("one entry whole and in part")
        << QStringList{QStringLiteral("P1 1-3"), QStringLiteral("P1")}
        << QStringList{QStringLiteral("P1:1-3 first one"), QStringLiteral("P1 first one")}
        << QByteArrayList{"MKV", "MKVLAAGIVALLLAAGCSSSKEEA"};
    QTest::newRow("a database's own identifier")
        << QStringList{QStringLiteral("sp|P2|HBB_X")}
        << QStringList{QStringLiteral("sp|P2|HBB_X second")}
        << QByteArrayList{"MVHLTPEEKSAVTALWGKVNVDEV"};
}

void RecordFetchJobTest::fetch()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, names);
    QFETCH(QByteArrayList, residues);
    const FetchedRecords got = run(requestsOf(requests));
    QVERIFY2(got.ok(), qPrintable(got.error));
    QCOMPARE(got.missing, QStringList());
    // Compared before the loop, since a failed QCOMPARE leaves the function: the at(i) calls below
    // then can't run past the end of the records.
    QCOMPARE(got.records.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QCOMPARE(QString::fromUtf8(got.records.at(i).name), names.at(i));
        QCOMPARE(residuesOnly(got.records.at(i).residues), residues.at(i));
    }
    // run() only warns about leftover scratch files; here they fail the test.
    QVERIFY(QDir(m_app->path(QStringLiteral("temp"))).entryList(QDir::Files).isEmpty());
}

void RecordFetchJobTest::missingAreNamed_data()
{
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("one of three") << QStringList{QStringLiteral("P1"), QStringLiteral("NOPE"),
                                                 QStringLiteral("P3")}
                                  << QStringList{QStringLiteral("NOPE")};
    // A missing range is reported by its identifier alone, "GONE" and not "GONE 1-5".
    QTest::newRow("a range of one not there")
        << QStringList{QStringLiteral("GONE 1-5"), QStringLiteral("P1 1-2")}
        << QStringList{QStringLiteral("GONE")};
    QTest::newRow("all") << QStringList{QStringLiteral("X1"), QStringLiteral("X2")}
                         << QStringList{QStringLiteral("X1"), QStringLiteral("X2")};
    // A blank or a line break would read as a range or as another entry in the list.
    QTest::newRow("an identifier that is not one")
        << QStringList{QStringLiteral("P1"), QStringLiteral("P3\nP1")}
        << QStringList{QStringLiteral("P3\nP1")};
}

// One missing identifier fails the whole fetch: in the "one of three" row P1 and P3 exist, yet no
// records come back. The message must name the database and every missing identifier, even the one
// holding a line break.
void RecordFetchJobTest::missingAreNamed()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, missing);
    const FetchedRecords got = run(requestsOf(requests));
    QVERIFY(!got.ok());
    QCOMPARE(got.missing, missing);
    QVERIFY(got.records.isEmpty());
    QVERIFY2(got.error.contains(QStringLiteral("tiny")), qPrintable(got.error));
    for (const QString &id : missing)
        QVERIFY2(got.error.contains(id), qPrintable(got.error));
}

// These rows hand ready-made FASTA text to matchFetchedRecords(), so no tool or database takes
// part in what is compared.
void RecordFetchJobTest::match_data()
{
    QTest::addColumn<QByteArray>("fasta");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("names");
    // The "lcl|" prefix is dropped from the resulting name, and the request matches whether or not
    // it was written with that prefix.
    QTest::newRow("local prefix") << QByteArray(">lcl|A one\nMK\n>lcl|B\nMV\n")
                                  << QStringList{QStringLiteral("A"), QStringLiteral("lcl|B")}
                                  << QStringList()
                                  << QStringList{QStringLiteral("A one"), QStringLiteral("B")};
    // Left out by the database: the next record belongs to the next request.
    QTest::newRow("skipped in the middle")
        << QByteArray(">lcl|A\nMK\n>lcl|C\nMV\n")
        << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}
        << QStringList{QStringLiteral("B")} << QStringList();
    // The ":2-3" after the identifier is accepted for A because the request has that range, and it
    // stays in the name.
    QTest::newRow("a range's suffix")
        << QByteArray(">lcl|A:2-3 one\nKV\n") << QStringList{QStringLiteral("A 2-3")}
        << QStringList() << QStringList{QStringLiteral("A:2-3 one")};
    // The request has no range, so ":1" must be read as part of the identifier and not cut off as
    // a range's suffix.
    QTest::newRow("a colon of the identifier itself, asked whole")
        << QByteArray(">lcl|A:1 x\nKV\n") << QStringList{QStringLiteral("A:1")} << QStringList()
        << QStringList{QStringLiteral("A:1 x")};
    // A request may match a single field between the pipes; the record still keeps its full
    // identifier in the name.
    QTest::newRow("part of a database's identifier")
        << QByteArray(">sp|P69905|HBA_HUMAN alpha\nMV\n") << QStringList{QStringLiteral("P69905")}
        << QStringList() << QStringList{QStringLiteral("sp|P69905|HBA_HUMAN alpha")};
    // Empty output is not an error of its own: each request simply counts as missing.
    QTest::newRow("nothing written") << QByteArray() << QStringList{QStringLiteral("A")}
                                     << QStringList{QStringLiteral("A")} << QStringList();
    QTest::newRow("CR LF") << QByteArray(">lcl|A one\r\nMK\r\n") << QStringList{QStringLiteral("A")}
                           << QStringList() << QStringList{QStringLiteral("A one")};
}

void RecordFetchJobTest::match()
{
    QFETCH(QByteArray, fasta);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, names);
    const FetchedRecords got = matchFetchedRecords(fasta, requestsOf(requests));
    QCOMPARE(got.missing, missing);
    QStringList gotNames;
    for (const FetchedRecord &r : got.records)
        gotNames << QString::fromUtf8(r.name);
    // Only names are compared here; the residues are checked in fetch(). When anything is missing
    // the expected list is empty, even for entries that were found.
    QCOMPARE(gotNames, names);
}

void RecordFetchJobTest::runsBesideASearch()
{
    // A tool holding the search tools' slot (a stand-in for a search that takes a while) is
    // not ended by a fetch started while it runs.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!sleep.isEmpty());
    ToolRunner runner(m_app->paths().appDir);
    RecordFetchJob job(m_app->paths());
    FetchedRecords got;
    bool searchRanAtFetchEnd = false;
    connect(&job, &RecordFetchJob::finished, this, [&](const FetchedRecords &result) {
        // The result is copied out because the reference is only sure to be valid during the
        // signal, and the runner's state is sampled at that same moment, not after the wait.
        got = result;
        searchRanAtFetchEnd = runner.isRunning();
    });
    // The zero timer fires only once runAndWait() below lets events through, so the fetch starts
    // while the tool is running. A QVERIFY in the lambda leaves just the lambda, which is why the
    // result is checked again at the end.
    QTimer::singleShot(0, &job, [&job] {
        QVERIFY(job.start(QStringLiteral("data/db/tiny"), requestsOf({QStringLiteral("P3")})));
    });
    // The fetch has to end within these three seconds; otherwise the flag stays false and the last
    // check fails.
    const ToolRunner::Outcome search = runner.runAndWait({sleep, {QStringLiteral("3")}});
    QCOMPARE(search, ToolRunner::Outcome::Finished);
    QVERIFY2(got.ok(), qPrintable(got.error));
    QCOMPARE(got.records.size(), 1);
    QVERIFY(searchRanAtFetchEnd);
}

void RecordFetchJobTest::databaseByFullPathWithBlanks()
{
    // The test's folder is named with a blank, which BLAST+ would read as two databases.
    const QString full = m_app->path(QStringLiteral("data/db/tiny"));
    // Guards the test's premise: without a blank in the path, the fetch below would prove nothing
    // about quoting.
    QVERIFY(full.contains(QLatin1Char(' ')));
    const FetchedRecords got = run(requestsOf({QStringLiteral("P3")}), full);
    QVERIFY2(got.ok(), qPrintable(got.error));
    // value(0) gives an empty record when there is none, so the comparison fails normally instead
    // of reading out of range.
    QCOMPARE(residuesOnly(got.records.value(0).residues), QByteArray("ACDEFGHIKL"));
}

QTEST_GUILESS_MAIN(RecordFetchJobTest)
#include "recordfetchjobtest.moc"
