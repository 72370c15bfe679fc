// bin/blastchunk: its list format, and its reports against those of bin/blastall run on each
// query alone, over the real BLAST+ on HMMER's tutorial globins.
#include "tools/chunkrun.h"
#include "tools/resultfiles.h"
#include "tools/toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

using namespace seqdock;

using seqdock::tools::ChunkQuery;

namespace
{

// Source of both the globin queries and the database. initTestCase() skips the whole test when the
// file is absent, so the helpers that read it do not check for it themselves.
const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");

// A file that cannot be opened reads as empty, just like a file with nothing in it. searchesOf()
// builds on this: a JSON result that was not written gives an empty list of searches instead of an
// error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed open and a write that takes fewer bytes than given
// both return false. The folder must exist already, since opening a file does not create one.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Cuts one record out of the tutorial file, header and sequence lines together. The name is
// matched against the beginning of a header and the first match wins, so it must be long enough to
// pick out a single record.
QByteArray globinRecord(const QByteArray &name)
{
    const QByteArray all = readAll(kGlobins);
    // For a name the file lacks, start is -1. In a file that begins with '>', the search for the
    // end then starts at 0 and finds 0, and mid(-1, 1) is empty: the caller gets an empty query,
    // not some other record.
    const qsizetype start = all.indexOf(">" + name);
    const qsizetype end = all.indexOf('>', start + 1);
    // A length of -1 takes the rest of the file, which serves the last record. Otherwise the cut
    // stops just before the next '>', so the record keeps its final line end and two records can
    // be joined as they are.
    return all.mid(start, end < 0 ? -1 : end - start);
}

// Splits at blanks, so an argument that itself holds a blank cannot be written this way. Such
// names, like "chunk 1", are passed as list entries of their own.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The per-query results of a JSON result file: each query's name, length, hits with every
// HSP and statistics, without the run's parameters and BLAST+'s note (which its formatter
// and its search word differently).
QJsonArray searchesOf(const QString &path)
{
    QJsonArray searches;
    // Each step down gives an empty value when the key is absent or holds another type. A missing,
    // cut off or unrelated file therefore ends as an empty array, and the loop below does nothing.
    const QJsonArray reports = QJsonDocument::fromJson(readAll(path))
                                   .object()
                                   .value(QLatin1String("BlastOutput2"))
                                   .toArray();
    for (const QJsonValue &element : reports) {
        const QJsonObject search = element.toObject()
                                       .value(QLatin1String("report"))
                                       .toObject()
                                       .value(QLatin1String("results"))
                                       .toObject()
                                       .value(QLatin1String("search"))
                                       .toObject();
        // Every field but the query's number, which is the search's own.
        QJsonObject kept = element.toObject();
        // Qt's JSON objects are values, and taking one out gives a copy. The changed search must
        // be put back level by level, into the results, the report and the element, or the removal
        // of its number would be lost.
        QJsonObject report = kept.value(QLatin1String("report")).toObject();
        QJsonObject results = report.value(QLatin1String("results")).toObject();
        QJsonObject own = search;
        own.remove(QLatin1String("query_id"));
        results.insert(QLatin1String("search"), own);
        report.insert(QLatin1String("results"), results);
        kept.insert(QLatin1String("report"), report);
        searches.append(kept);
    }
    return searches;
}

} // namespace

// The tests that run programs share one application folder, made by initTestCase(). Each of them
// must clear away its lists, reports and results, because reportsEqualSearchesAlone() checks that
// "my out" is empty and that no file, hidden ones included, lies directly in the application
// folder.
class BlastChunkTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listRoundTrip_data();
    void listRoundTrip();
    void listRefused_data();
    void listRefused();
    void singleRecord_data();
    void singleRecord();
    void warnedQueries_data();
    void warnedQueries();
    void completeReport_data();
    void completeReport();
    void splitJson_data();
    void splitJson();
    void reportsEqualSearchesAlone_data();
    void reportsEqualSearchesAlone();
    void failingQueryLeavesOthers_data();
    void failingQueryLeavesOthers();
    void refusedSwitchesFailEveryQuery();
    void roundPlan_data();
    void roundPlan();
    void killedChunkKeepsFinishedRounds_data();
    void killedChunkKeepsFinishedRounds();

private:
    // What one program run left behind. The default exit code of -1 stays in place when the
    // program did not start, ran out of time or crashed, so comparing with 0, 1 or 2 fails in
    // those cases too.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Runs a program of Seqdock's bin folder and waits for it. A roundLetters of 0 leaves the
    // round size to the program's own default.
    Run run(const QString &tool, const QStringList &arguments, bool keepResults = false,
            qint64 roundLetters = 0) const;
    QProcessEnvironment environment(bool keepResults, qint64 roundLetters) const;
    // Absolute path of something in the application folder, for the test's own file access. The
    // programs run with that folder as their working directory, so their arguments may use the
    // relative form.
    QString at(const QString &relative) const { return m_app + QLatin1Char('/') + relative; }

    // Deletes the folder and everything in it when the test object goes, so files left by a failed
    // test do not outlive the run.
    QTemporaryDir m_root;
    QString m_app;
};

// Starts from the caller's environment, which the programs need to find BLAST+ on the path, and
// then settles both variables one way or the other.
QProcessEnvironment BlastChunkTest::environment(bool keepResults, qint64 roundLetters) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is removed, not just left alone, when no results are wanted. Otherwise a value
    // set in the shell that starts the test would reach the programs and change which files they
    // leave.
    if (keepResults)
        environment.insert(QStringLiteral("SEQDOCK_KEEP_RESULTS"), QStringLiteral("1"));
    else
        environment.remove(QStringLiteral("SEQDOCK_KEEP_RESULTS"));
    // The same holds for the round size: 0 means the variable is absent, so a value inherited from
    // the shell cannot change how the chunk is divided.
    if (roundLetters > 0)
        environment.insert(QString::fromLatin1(seqdock::tools::kRoundLettersVariable),
                           QString::number(roundLetters));
    else
        environment.remove(QString::fromLatin1(seqdock::tools::kRoundLettersVariable));
    return environment;
}

// The working directory is the application folder, so database, query and list names such as
// data/db/globins resolve there. Both output streams are collected whole after the end, which is
// enough for every test but the one that kills its program.
BlastChunkTest::Run BlastChunkTest::run(const QString &tool, const QStringList &arguments,
                                        bool keepResults, qint64 roundLetters) const
{
    QProcess p;
    p.setWorkingDirectory(m_app);
    p.setProcessEnvironment(environment(keepResults, roundLetters));
    p.start(QStringLiteral(SEQDOCK_APP_DIR "/bin/") + tool, arguments);
    Run r;
    // False after five minutes, and also when the program could not be started. The result then
    // keeps its -1 and has no output.
    if (!p.waitForFinished(300000))
        return r;
    // A crashed program may still carry some exit code, so the code counts only after a normal
    // exit.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Qt Test calls this before the first test, and a skip in here skips all of them. It builds the
// shared folder: a protein database formatted by Seqdock's own formatdb, and one file in q for
// each kind of query.
void BlastChunkTest::initTestCase()
{
    for (const char *program : {"blastp", "blastn", "makeblastdb"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QSKIP("BLAST+ is not installed (Debian package ncbi-blast+)");
    }
    if (!QFile::exists(kGlobins))
        QSKIP("HMMER's tutorial files are not installed (Debian package hmmer-examples)");
    QVERIFY(m_root.isValid());
    // The blank in this name, and the one in "my out", end up in every absolute report path, so
    // the tests also show that paths with blanks pass through the programs whole.
    m_app = m_root.filePath(QStringLiteral("app folder"));
    QVERIFY(QDir().mkpath(at(QStringLiteral("data/db"))));
    QVERIFY(QDir().mkpath(at(QStringLiteral("q"))));
    QVERIFY(QDir().mkpath(at(QStringLiteral("my out"))));
    // formatdb takes the FASTA file as its input and names the database after it. The copy puts
    // both in data/db, where the -d switch of the tests looks for them.
    QVERIFY(QFile::copy(kGlobins, at(QStringLiteral("data/db/globins"))));
    const Run built = run(QStringLiteral("formatdb"), words("-i data/db/globins -p T -o T"));
    // Every search below needs this database, so a failure here ends the test with the reason that
    // formatdb printed.
    QVERIFY2(built.exitCode == 0, built.err.constData());

    for (const char *name : {"MYG_HORSE", "HBA_MACFA", "LGB2_LUPLU", "MYG_PHYCA"})
        QVERIFY(
            writeFile(at(QStringLiteral("q/") + QString::fromLatin1(name)), globinRecord(name)));
    // CR LF lines and no line end at the end, as other programs write them.
    QByteArray crlf = globinRecord("HBB_HUMAN");
    // The record ends with a line end, which has become CR LF here, so cutting two bytes removes
    // exactly that last line end and no residue.
    crlf.replace("\n", "\r\n");
    crlf.chop(2);
    QVERIFY(writeFile(at(QStringLiteral("q/crlf")), crlf));
    // A query BLAST+ can compute no statistics for: its report alone differs from its part
    // of a shared report, so it must be searched alone.
    QVERIFY(writeFile(at(QStringLiteral("q/lowcomplexity")), ">poly\nWWWWWWWWWWPPPPPPPPPP\n"));
    // Neither this query nor the one after it is a single FASTA record: one has two headers, the
    // other none. isSingleRecordFasta() is false for both shapes, so the chunk meets queries that
    // are not of the plain kind.
    QVERIFY(writeFile(at(QStringLiteral("q/two records")),
                      globinRecord("MYG_HORSE") + globinRecord("HBA_MACFA")));
    QVERIFY(writeFile(at(QStringLiteral("q/plain")), "VLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSF\n"));
}

void BlastChunkTest::listRoundTrip_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("report");
    QTest::newRow("plain") << QStringLiteral("temp/1.ts") << QStringLiteral("/out/abc.htm");
    QTest::newRow("blanks") << QStringLiteral("/my seqs/gene 1.fa")
                            << QStringLiteral("/my out/gene 1.htm");
    QTest::newRow("tab, line ends, percent")
        << QStringLiteral("a\tb%09.fa") << QStringLiteral("/o/x\ny\r%.htm");
    // Letters of several bytes in UTF-8, in folder and file names alike, must come back unchanged
    // from the byte text of the list.
    QTest::newRow("non-ASCII") << QStringLiteral("/séq/α.fa") << QStringLiteral("/出/β.htm");
}

// Writes a list and reads it back. A second, plain pair follows the one under test, so an escape
// that swallowed the end of the line would show as a damaged or missing second entry.
void BlastChunkTest::listRoundTrip()
{
    QFETCH(QString, query);
    QFETCH(QString, report);
    const QList<ChunkQuery> queries{{query, report}, {QStringLiteral("q2"), QStringLiteral("r2")}};
    const QByteArray text = seqdock::tools::chunkListText(queries);
    // One line end for each pair. For the row with a line end inside the report name this proves
    // that it was escaped: written raw, it would make the count 3.
    QCOMPARE(text.count('\n'), 2);
    const seqdock::tools::ChunkList back = seqdock::tools::parseChunkList(text);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.queries, queries);
}

// A line is one query, one tab and one report, both sides filled in. The last row shows that a
// percent sign starts an escape only for the characters the writer itself escapes: %41 is refused,
// not read as a letter.
void BlastChunkTest::listRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no tab") << QByteArray("q r\n");
    QTest::newRow("two tabs") << QByteArray("q\tr\tx\n");
    QTest::newRow("empty report") << QByteArray("q\t\n");
    QTest::newRow("blank line inside") << QByteArray("q\tr\n\nq2\tr2\n");
    QTest::newRow("unknown escape") << QByteArray("q%41\tr\n");
}

void BlastChunkTest::listRefused()
{
    QFETCH(QByteArray, text);
    const seqdock::tools::ChunkList list = seqdock::tools::parseChunkList(text);
    QVERIFY(!list.ok());
    // A refused list gives no queries at all, not even the good lines before the bad one, so a
    // caller cannot search part of a damaged list.
    QVERIFY(list.queries.isEmpty());
}

// The rule the rows set down: exactly one '>' header, with blank lines allowed before it and
// either kind of line end. Residues without a header and an empty file do not count as a record.
void BlastChunkTest::singleRecord_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("single");
    QTest::newRow("one record") << QByteArray(">a\nMKV\n") << true;
    QTest::newRow("blank lines first, CR LF") << QByteArray("\r\n\n>a\r\nMKV\r\n") << true;
    QTest::newRow("no line end") << QByteArray(">a\nMKV") << true;
    QTest::newRow("two records") << QByteArray(">a\nMKV\n>b\nMKV\n") << false;
    QTest::newRow("plain residues") << QByteArray("MKV\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void BlastChunkTest::singleRecord()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, single);
    QCOMPARE(seqdock::tools::isSingleRecordFasta(content), single);
}

void BlastChunkTest::warnedQueries_data()
{
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::addColumn<QList<qsizetype>>("warned");
    QTest::newRow("none") << QByteArray() << QList<qsizetype>{};
    // BLAST+ numbers queries from 1 and the result is an index from 0, so Query_3 gives 2 and
    // Query_1 gives 0. The indexes come in the order of the messages, not sorted.
    QTest::newRow("two numbered")
        << QByteArray("Warning: [blastp] Query_3 poly: Could not calculate ungapped\n"
                      "Warning: [blastp] Query_1 x: Could not calculate ungapped\n")
        << QList<qsizetype>{2, 0};
    // A message naming no query of the chunk may be about any of them.
    QTest::newRow("unnumbered") << QByteArray("Warning: something\n")
                                << QList<qsizetype>{0, 1, 2, 3};
    QTest::newRow("past the end") << QByteArray("Warning: Query_9 x\n")
                                  << QList<qsizetype>{0, 1, 2, 3};
}

void BlastChunkTest::warnedQueries()
{
    QFETCH(QByteArray, errorOutput);
    QFETCH(QList<qsizetype>, warned);
    // The chunk is taken to hold 4 queries, which makes Query_9 a number outside it and {0, 1, 2,
    // 3} the answer that stands for all of them.
    QCOMPARE(seqdock::tools::warnedQueries(errorOutput, 4), warned);
}

// What marks a report as whole is the trailer written at its very end. The page alone closes its
// HTML properly and still does not count, and neither does a page that says why a search failed.
void BlastChunkTest::completeReport_data()
{
    using seqdock::tools::ReportKind;
    using seqdock::tools::reportTrailer;
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("complete");
    const QByteArray page = "<HTML>\n<PRE>\nQuery= x\n</PRE>\n</HTML>\n";
    const QByteArray html =
        page + reportTrailer(ReportKind::Html, QStringLiteral("blastp -query x"),
                             QStringLiteral("blastp: 2.12.0+"))
                   .toUtf8();
    QTest::newRow("HTML report") << html << true;
    QTest::newRow("text report") << QByteArray("Query= x\n") +
                                        reportTrailer(ReportKind::Text,
                                                      QStringLiteral("blastp -query x"),
                                                      QStringLiteral("blastp: 2.12.0+"))
                                            .toUtf8()
                                 << true;
    // Ten bytes short leaves the page and most of the trailer in place. It must still be refused,
    // so finding just the beginning of the trailer is not enough.
    QTest::newRow("cut off in the trailer") << html.left(html.size() - 10) << false;
    QTest::newRow("no trailer") << page << false;
    QTest::newRow("failure page") << seqdock::tools::failurePage(QStringLiteral("blastall"),
                                                                 QStringLiteral("no db"), QString(),
                                                                 QStringLiteral("blastp -query x"))
                                         .toUtf8()
                                  << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void BlastChunkTest::completeReport()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, complete);
    QCOMPARE(seqdock::tools::isCompleteReport(content), complete);
}

void BlastChunkTest::splitJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("queryIds");
    // Two queries in one result, told apart by title and hits, so that a part given to the wrong
    // query would not compare equal.
    const QByteArray two = R"({"BlastOutput2": [
        {"report": {"program": "blastp", "results": {"search": {"query_id": "Query_1",
         "query_title": "a", "hits": []}}}},
        {"report": {"program": "blastp", "results": {"search": {"query_id": "Query_2",
         "query_title": "b", "hits": [{"num": 1}]}}}}]})";
    // Both parts say Query_1: each is written as if its query had been searched alone, where it is
    // the first. The second part is the one that has to be renumbered.
    QTest::newRow("two queries") << two << 2
                                 << QStringList{QStringLiteral("Query_1"),
                                                QStringLiteral("Query_1")};
    QTest::newRow("parsed query names stay")
        << QByteArray(R"({"BlastOutput2": [{"report": {"results": {"search":
                         {"query_id": "sp|P1|X", "hits": []}}}}]})")
        << 1 << QStringList{QStringLiteral("sp|P1|X")};
    // When the number of queries does not match, the split gives nothing. Handing out the two
    // parts found could put them beside the wrong queries. The rows below expect the same empty
    // answer for text that is cut off or of another shape.
    QTest::newRow("fewer queries than asked") << two << 3 << QStringList{};
    QTest::newRow("cut off") << two.left(two.size() - 20) << 2 << QStringList{};
    QTest::newRow("not a result") << QByteArray(R"({"BlastOutput2": [1, 2]})") << 2
                                  << QStringList{};
    QTest::newRow("empty") << QByteArray() << 1 << QStringList{};
}

// The expected names also carry the expected number of parts: an empty list means the text must be
// refused, and the loop over the parts then has nothing to do.
void BlastChunkTest::splitJson()
{
    QFETCH(QByteArray, json);
    QFETCH(int, count);
    QFETCH(QStringList, queryIds);
    const QList<QByteArray> parts = seqdock::tools::splitJsonResult(json, count);
    QCOMPARE(parts.size(), queryIds.size());
    const QJsonArray whole =
        QJsonDocument::fromJson(json).object().value(QLatin1String("BlastOutput2")).toArray();
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QJsonArray one = QJsonDocument::fromJson(parts.at(k))
                                   .object()
                                   .value(QLatin1String("BlastOutput2"))
                                   .toArray();
        // Each part is a complete result of its own, with the same outer key and a list of one, so
        // code that reads a single search's file can read it too.
        QCOMPARE(one.size(), 1);
        QJsonObject search = one.at(0)[u"report"][u"results"][u"search"].toObject();
        QCOMPARE(search.value(QLatin1String("query_id")).toString(), queryIds.at(k));
        // Everything else is the query's own part of the whole.
        search.remove(QLatin1String("query_id"));
        QJsonObject original = whole.at(k)[u"report"][u"results"][u"search"].toObject();
        original.remove(QLatin1String("query_id"));
        QCOMPARE(search, original);
    }
}

// Each row is a legacy command line, a list of queries, whether JSON results are kept, and the
// round size in letters, with 0 for the program's default.
void BlastChunkTest::reportsEqualSearchesAlone_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<bool>("keepResults");
    QTest::addColumn<int>("roundLetters");
    // Plain records stand between the special queries, so a report taken from a shared search
    // could land under the wrong name if the order slipped. The single searches provide the
    // reference for every one of them.
    const QStringList mixed{QStringLiteral("MYG_HORSE"),  QStringLiteral("lowcomplexity"),
                            QStringLiteral("HBA_MACFA"),  QStringLiteral("two records"),
                            QStringLiteral("crlf"),       QStringLiteral("plain"),
                            QStringLiteral("LGB2_LUPLU"), QStringLiteral("MYG_PHYCA")};
    QTest::newRow("blastp HTML, the batch's line")
        << words("-p blastp -d data/db/globins -M BLOSUM62 -e 10.0 -F F -T T") << mixed << false
        << 0;
    QTest::newRow("blastp text, filter on")
        << words("-p blastp -d data/db/globins -M BLOSUM62 -e 1e-3 -F T") << mixed << false << 0;
    // The smallest chunk: there is nothing to share, and the outcome must still equal the search
    // alone.
    QTest::newRow("one query") << words("-p blastp -d data/db/globins -e 10.0 -F F -T T")
                               << QStringList{QStringLiteral("HBA_MACFA")} << false << 0;
    QTest::newRow("the batch's line, results kept")
        << words("-p blastp -d data/db/globins -M BLOSUM62 -e 10.0 -F F -T T") << mixed << true
        << 0;
    QTest::newRow("text, filter on, few alignments, results kept")
        << words("-p blastp -d data/db/globins -M BLOSUM62 -e 1e-3 -F T -v 5 -b 3") << mixed << true
        << 0;
    // Rounds of about two globins (some 170 letters each), of one query, and of one larger
    // than the chunk: the same reports and results, whatever the rounds.
    QTest::newRow("rounds of two or three queries")
        << words("-p blastp -d data/db/globins -M BLOSUM62 -e 10.0 -F F -T T") << mixed << true
        << 400;
    QTest::newRow("a round a query")
        << words("-p blastp -d data/db/globins -M BLOSUM62 -e 1e-3 -F T") << mixed << false << 1;
    QTest::newRow("one round larger than the chunk")
        << words("-p blastp -d data/db/globins -M BLOSUM62 -e 10.0 -F F -T T") << mixed << false
        << 1000000;
}

// First makes the reference reports, and the results if wanted, by single searches. Then it runs
// the chunk on the same names and compares bytes for reports and parsed content for JSON. A second
// run with --results follows when results are kept.
void BlastChunkTest::reportsEqualSearchesAlone()
{
    QFETCH(QStringList, switches);
    QFETCH(QStringList, queries);
    QFETCH(bool, keepResults);
    QFETCH(int, roundLetters);
    QList<ChunkQuery> list;
    // Query paths stay relative to the application folder while report paths are absolute. The
    // single searches and the chunk get the very same names, so a path that shows up in a report
    // cannot cause a difference.
    for (const QString &q : queries)
        list.append(
            {QStringLiteral("q/") + q, at(QStringLiteral("my out/") + q + QStringLiteral(".htm"))});

    // The reference: bin/blastall on each query alone, one thread as the chunk uses.
    QList<QByteArray> alone;
    for (const ChunkQuery &q : std::as_const(list)) {
        const Run r = run(QStringLiteral("blastall"),
                          switches + QStringList{QStringLiteral("-a"), QStringLiteral("1"),
                                                 QStringLiteral("-i"), q.query,
                                                 QStringLiteral("-o"), q.report});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        alone << readAll(q.report);
        // The chunk writes to this same path later. With the reference file removed, a report
        // found there can only be the chunk's.
        QVERIFY(QFile::remove(q.report));
    }
    // ... and the JSON result the single search keeps for each.
    QList<QJsonArray> aloneResults;
    for (const ChunkQuery &q : std::as_const(list)) {
        // Without kept results the list stays empty, which is why the check of its first entry
        // near the end looks at keepResults before it.
        if (!keepResults)
            break;
        const Run r = run(QStringLiteral("blastall"),
                          switches + QStringList{QStringLiteral("-a"), QStringLiteral("1"),
                                                 QStringLiteral("-i"), q.query,
                                                 QStringLiteral("-o"), q.report},
                          true);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString json = seqdock::tools::resultFilesFor(q.report).json;
        QVERIFY(QFile::remove(q.report));
        // An empty query has no result (BLAST+ writes none), then neither has its part.
        aloneResults << searchesOf(json);
        // Not checked, as the search may have left no result to remove. The line after puts a file
        // there in every case, so each query starts the chunk with an outdated result.
        QFile::remove(json);
        // A result left from an earlier run must not stay beside the new report.
        QVERIFY(writeFile(json, "{}"));
    }

    QString error;
    QVERIFY(seqdock::tools::writeChunkList(at(QStringLiteral("chunk 1")), list, &error));
    const Run r = run(QStringLiteral("blastchunk"),
                      QStringList{QStringLiteral("chunk 1")} + switches, keepResults, roundLetters);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // One "done" line for each query in list order. Comparing the whole output shows that no line
    // is missing, doubled or out of order, however the chunk was divided into rounds.
    QByteArray expectedStatus;
    for (qsizetype i = 0; i < list.size(); ++i)
        expectedStatus += seqdock::tools::chunkStatusLine(i, true);
    QCOMPARE(r.out, expectedStatus);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QByteArray report = readAll(list.at(i).report);
        QVERIFY2(report == alone.at(i), qPrintable(list.at(i).query));
        // Equality with the reference would also hold if both were damaged alike, so the report is
        // checked for its trailer as well.
        QVERIFY(seqdock::tools::isCompleteReport(report));
        // The reports' run leaves no result, not even the stale one: the results follow.
        QVERIFY(!QFile::exists(seqdock::tools::resultFilesFor(list.at(i).report).json));
    }
    if (keepResults) {
        // The results' run: each query's JSON as its search alone keeps it, the reports as
        // they were.
        const Run results =
            run(QStringLiteral("blastchunk"),
                QStringList{QStringLiteral("--results"), QStringLiteral("chunk 1")} + switches,
                true, roundLetters);
        QByteArray expectedResults;
        // A query whose single search kept no result is expected as failed, with that reason. One
        // such line is enough to make the exit code 1, while the other queries still count as
        // done.
        for (qsizetype i = 0; i < list.size(); ++i)
            expectedResults += seqdock::tools::chunkStatusLine(i, !aloneResults.at(i).isEmpty(),
                                                               QStringLiteral("no JSON result"));
        QCOMPARE(results.out, expectedResults);
        QCOMPARE(results.exitCode, expectedResults.contains("failed") ? 1 : 0);
        for (qsizetype i = 0; i < list.size(); ++i) {
            QCOMPARE(readAll(list.at(i).report), alone.at(i));
            const QString json = seqdock::tools::resultFilesFor(list.at(i).report).json;
            QCOMPARE(searchesOf(json), aloneResults.at(i));
            // The file is there exactly when the single search left a result. Comparing the
            // contents alone would not show this, because a missing file and one without searches
            // both read as empty.
            QCOMPARE(QFile::exists(json), !aloneResults.at(i).isEmpty());
            QFile::remove(json);
        }
    }
    for (const ChunkQuery &q : std::as_const(list))
        QVERIFY(QFile::remove(q.report));
    // Guards against an empty comparison: if no results were kept by either side, all the checks
    // above would pass. The first query of every row that keeps results is an ordinary globin,
    // which must have one.
    QVERIFY(!keepResults || !aloneResults.first().isEmpty());
    // Only the list itself is left: scratch files and partial reports are gone.
    QCOMPARE(QDir(at(QStringLiteral("my out")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(QFile::remove(at(QStringLiteral("chunk 1"))));
    // Directly in the application folder there are only subfolders once the list is removed, so
    // any name found here is a scratch file that a run left behind.
    QCOMPARE(QDir(m_app).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void BlastChunkTest::failingQueryLeavesOthers_data()
{
    QTest::addColumn<bool>("keepResults");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("reports only") << false
                                  << QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"),
                                                 QStringLiteral("d.htm")};
    // The failed query's stale result goes; after the results' run the others have theirs
    // (d's query file is empty, and BLAST+ writes no result for an empty query).
    QTest::newRow("results kept") << true
                                  << QStringList{QStringLiteral("a.htm"), QStringLiteral("a.json"),
                                                 QStringLiteral("b.htm"), QStringLiteral("d.htm")};
}

// Two of the four queries cannot succeed, one for its input and one for its output place. The test
// follows both through the reports' run and, in the second row, the results' run.
void BlastChunkTest::failingQueryLeavesOthers()
{
    QFETCH(bool, keepResults);
    QFETCH(QStringList, left);
    // A missing query file and an unwritable report place fail; the queries around them
    // get their reports.
    QVERIFY(writeFile(at(QStringLiteral("my out/b.json")), "{}"));
    const QList<ChunkQuery> list{
        {QStringLiteral("q/MYG_HORSE"), at(QStringLiteral("my out/a.htm"))},
        {QStringLiteral("q/missing"), at(QStringLiteral("my out/b.htm"))},
        {QStringLiteral("q/HBA_MACFA"), at(QStringLiteral("no such folder/c.htm"))},
        {QStringLiteral("q/LGB2_LUPLU"), at(QStringLiteral("my out/d.htm"))},
    };
    QString error;
    QVERIFY(seqdock::tools::writeChunkList(at(QStringLiteral("chunk 2")), list, &error));
    const Run r = run(QStringLiteral("blastchunk"),
                      QStringList{QStringLiteral("chunk 2")} +
                          words("-p blastp -d data/db/globins -e 10.0 -F F -T T"),
                      keepResults);
    // Exit code 1 says that some queries failed while the run itself went through. A run that is
    // refused as a whole gives 2, as refusedSwitchesFailEveryQuery() shows.
    QCOMPARE(r.exitCode, 1);
    const QList<QByteArray> lines = r.out.split('\n');
    // Four status lines and the empty piece that split() leaves after the last line end.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QByteArray("done\t0"));
    QVERIFY2(lines.at(1).startsWith("failed\t1\tblastp failed"), lines.at(1).constData());
    QVERIFY2(lines.at(2).startsWith("failed\t2\tcannot write"), lines.at(2).constData());
    QCOMPARE(lines.at(3), QByteArray("done\t3"));
    QVERIFY(seqdock::tools::isCompleteReport(readAll(list.at(0).report)));
    QVERIFY(seqdock::tools::isCompleteReport(readAll(list.at(3).report)));
    // The failed search leaves the page with its reason, as bin/blastall does: no report.
    const QByteArray page = readAll(list.at(1).report);
    QVERIFY(page.contains("The search did not run"));
    QVERIFY(!seqdock::tools::isCompleteReport(page));
    // Without kept results the chunk has no business with JSON files, so the old one must still be
    // there: remove() fails if it is not. With kept results the next block expects the opposite.
    if (!keepResults)
        QVERIFY(QFile::remove(at(QStringLiteral("my out/b.json"))));
    if (keepResults) {
        QVERIFY(!QFile::exists(at(QStringLiteral("my out/b.json"))));
        const Run results =
            run(QStringLiteral("blastchunk"),
                QStringList{QStringLiteral("--results"), QStringLiteral("chunk 2")} +
                    words("-p blastp -d data/db/globins -e 10.0 -F F -T T"),
                true);
        QCOMPARE(results.exitCode, 1);
        const QList<QByteArray> said = results.out.split('\n');
        QCOMPARE(said.size(), 5);
        QCOMPARE(said.at(0), QByteArray("done\t0"));
        QVERIFY2(said.at(1).startsWith("failed\t1\tblastp failed"), said.at(1).constData());
        QVERIFY2(said.at(2).startsWith("failed\t2\tcannot write"), said.at(2).constData());
        // The fourth query has a report from the first run and no result from this one, so the two
        // runs can say different things about the same query.
        QVERIFY2(said.at(3).startsWith("failed\t3\t"), said.at(3).constData());
        // The report of the failed search is untouched by its failed result.
        QCOMPARE(readAll(list.at(1).report), page);
    }
    // entryList() sorts by name, the order in which the rows list their files. Hidden files are
    // included, so a partial file left under a dot name would show up.
    QCOMPARE(QDir(at(QStringLiteral("my out"))).entryList(QDir::Hidden | QDir::Files), left);
    if (keepResults)
        QCOMPARE(searchesOf(at(QStringLiteral("my out/a.json"))).size(), 1);
    // Nothing is checked here because the set of files differs between the rows, and c.htm was not
    // written at all.
    for (const ChunkQuery &q : list) {
        QFile::remove(q.report);
        QFile::remove(seqdock::tools::resultFilesFor(q.report).json);
    }
    QFile::remove(at(QStringLiteral("chunk 2")));
}

// A command line that cannot be translated is the same for all queries, so none is searched. Each
// report place still gets a page with the reason, and the exit code is 2.
void BlastChunkTest::refusedSwitchesFailEveryQuery()
{
    const QList<ChunkQuery> list{
        {QStringLiteral("q/MYG_HORSE"), at(QStringLiteral("my out/a.htm"))},
        {QStringLiteral("q/HBA_MACFA"), at(QStringLiteral("my out/b.htm"))}};
    QString error;
    QVERIFY(seqdock::tools::writeChunkList(at(QStringLiteral("chunk 3")), list, &error));
    const Run r = run(QStringLiteral("blastchunk"), QStringList{QStringLiteral("chunk 3")} +
                                                        words("-p blastq -d data/db/globins"));
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.startsWith("failed\t0\tunknown program"));
    for (const ChunkQuery &q : list) {
        QVERIFY(readAll(q.report).contains("unknown program"));
        QFile::remove(q.report);
    }
    // Here the list itself is missing, so there are no report places to write to and the exit code
    // is the only answer checked.
    QCOMPARE(run(QStringLiteral("blastchunk"), {QStringLiteral("no such list")}).exitCode, 2);
    QFile::remove(at(QStringLiteral("chunk 3")));
}

// A round is a first index and the index after its last query, so {0, 2} holds queries 0 and 1.
// Put together, the rounds cover the list once, in order and without gaps.
void BlastChunkTest::roundPlan_data()
{
    using seqdock::tools::ChunkRound;
    QTest::addColumn<QList<qint64>>("letters");
    QTest::addColumn<qint64>("roundLetters");
    QTest::addColumn<QList<ChunkRound>>("rounds");
    QTest::newRow("no list") << QList<qint64>{} << qint64(100) << QList<ChunkRound>{};
    QTest::newRow("no rounds") << QList<qint64>{5, 7, 9} << qint64(0) << QList<ChunkRound>{{0, 3}};
    QTest::newRow("a negative size is no rounds")
        << QList<qint64>{5, 7} << qint64(-4) << QList<ChunkRound>{{0, 2}};
    // The size is a limit that may be reached: 50 + 50 = 100 still fits, a third query would make
    // 150 and opens the next round, and the fifth is left alone.
    QTest::newRow("exactly full rounds") << QList<qint64>{50, 50, 50, 50, 50} << qint64(100)
                                         << QList<ChunkRound>{{0, 2}, {2, 4}, {4, 5}};
    // The first query is closed off on its own because 10 + 500 is over 100. The large one fills a
    // round by itself, and the last two share one with 20 letters.
    QTest::newRow("a query larger than a round is one of its own")
        << QList<qint64>{10, 500, 10, 10} << qint64(100)
        << QList<ChunkRound>{{0, 1}, {1, 2}, {2, 4}};
    QTest::newRow("one letter: a round a query")
        << QList<qint64>{3, 4, 5} << qint64(1) << QList<ChunkRound>{{0, 1}, {1, 2}, {2, 3}};
    // A query of 0 letters never pushes a round over its size: 0 + 60 + 0 = 60 keeps the third
    // query in the first round, and only the second 60 starts a new one.
    QTest::newRow("empty query files ride along")
        << QList<qint64>{0, 60, 0, 60, 0} << qint64(60) << QList<ChunkRound>{{0, 3}, {3, 5}};
    QTest::newRow("everything in one round")
        << QList<qint64>{100, 200, 300} << qint64(1000000) << QList<ChunkRound>{{0, 3}};
}

void BlastChunkTest::roundPlan()
{
    QFETCH(QList<qint64>, letters);
    QFETCH(qint64, roundLetters);
    QFETCH(QList<seqdock::tools::ChunkRound>, rounds);
    QCOMPARE(seqdock::tools::planChunkRounds(letters, roundLetters), rounds);
}

void BlastChunkTest::killedChunkKeepsFinishedRounds_data()
{
    QTest::addColumn<bool>("results");
    QTest::newRow("reports") << false;
    QTest::newRow("results") << true;
}

// The list has far more rounds than can finish between the first status line and the kill, so the
// run is caught with some rounds done and some not.
void BlastChunkTest::killedChunkKeepsFinishedRounds()
{
    // A round a query; the chunk program and its search are killed together, as a cancelled
    // batch or an ended cluster task kills them, once the first status line is out: the rounds
    // it told of are whole in place, the others have nothing under their names.
    QFETCH(bool, results);
    const QStringList names{QStringLiteral("MYG_HORSE"), QStringLiteral("HBA_MACFA"),
                            QStringLiteral("LGB2_LUPLU"), QStringLiteral("MYG_PHYCA"),
                            QStringLiteral("crlf")};
    const QString out = at(QStringLiteral("killed"));
    // Starts from an empty folder even if an earlier row failed before its own cleanup, since the
    // count of visible files at the end must include this run's files only.
    QVERIFY(QDir(out).removeRecursively() && QDir().mkpath(out));
    QList<ChunkQuery> list;
    // Twenty queries from five files, taken in turn, each with a report name of its own: number 6
    // is HBA_MACFA again and goes to 6.htm.
    for (int i = 0; i < 20; ++i)
        list.append({QStringLiteral("q/") + names.at(i % names.size()),
                     out + QStringLiteral("/%1.htm").arg(i)});
    QString error;
    QVERIFY(seqdock::tools::writeChunkList(at(QStringLiteral("chunk 4")), list, &error));

    QProcess p;
    p.setWorkingDirectory(m_app);
    // A size of one letter makes each query with any residues a round of its own, so files appear
    // one by one.
    p.setProcessEnvironment(environment(results, 1));
    // Runs in the child before the program starts and makes it the leader of a new process group.
    // The searches it starts belong to that group, so one signal reaches them all without touching
    // the test itself.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    QStringList arguments{QStringLiteral("chunk 4")};
    if (results)
        arguments.prepend(QStringLiteral("--results"));
    p.start(QStringLiteral(SEQDOCK_APP_DIR "/bin/blastchunk"),
            arguments + words("-p blastp -d data/db/globins -M BLOSUM62 -e 10.0 -F F -T T"));
    QVERIFY(p.waitForStarted());
    QByteArray said;
    // Waits for one full line. It also ends when the program stops or stays silent for a minute,
    // and the check below then reports what was on the error output.
    while (!said.contains('\n') && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        said += p.readAllStandardOutput();
    QVERIFY2(said.contains('\n'), p.readAllStandardError().constData());
    ::kill(-pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished(60000));
    // Lines written between the last read and the kill are still in the pipe. Leaving them out
    // would make finished rounds look unfinished, and their files would then fail the check.
    said += p.readAllStandardOutput();

    QList<qsizetype> done;
    for (const QByteArray &line : said.split('\n')) {
        // The number follows the five characters of "done" and the tab: "done\t3" gives 3.
        if (line.startsWith("done\t"))
            done << line.mid(5).toLongLong();
    }
    QVERIFY(!done.isEmpty());
    // If all the rounds had ended before the signal, there would be no unfinished one to look at
    // and the test would prove nothing.
    QVERIFY2(done.size() < list.size(), "the chunk ended before it was killed");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString file =
            results ? seqdock::tools::resultFilesFor(list.at(i).report).json : list.at(i).report;
        // Rounds finish in list order, so the finished queries are the first ones of the list
        // without a gap: the line at place i must name query i.
        if (i < done.size()) {
            QCOMPARE(done.at(i), i);
            const QByteArray content = readAll(file);
            if (results)
                QCOMPARE(searchesOf(file).size(), 1);
            else
                QVERIFY2(seqdock::tools::isCompleteReport(content), qPrintable(file));
        } else {
            QVERIFY2(!QFile::exists(file), qPrintable(file));
        }
    }
    // Nothing else under a visible name: what the killed round was writing is hidden.
    const QStringList visible = QDir(out).entryList(QDir::Files);
    QCOMPARE(visible.size(), done.size());
    QVERIFY(QDir(out).removeRecursively());
    QFile::remove(at(QStringLiteral("chunk 4")));
    // The killed program could not remove its own scratch files. They are named after the list, so
    // the pattern finds them, and the next test or row starts from a clean folder.
    for (const QString &scratch : QDir(m_app).entryList({QStringLiteral("chunk 4.*")}, QDir::Files))
        QFile::remove(at(scratch));
}

QTEST_GUILESS_MAIN(BlastChunkTest)
#include "blastchunktest.moc"
