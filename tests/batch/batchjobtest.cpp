// The batch job's plan, its core setting and its progress text.
#include "batch/batchjob.h"

#include <QTest>
#include <QThread>

using namespace seqdock;

using seqdock::BatchQuery;

// Checks three calculations of the batch job without starting a job: splitting queries into
// chunks, turning the core setting into a number and wording the progress. Each _data method fills
// a table whose columns the method of the same name fetches by name, so names and types must agree
// on both sides.
class BatchJobTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plan_data();
    void plan();
    void cores_data();
    void cores();
    void progressText_data();
    void progressText();
};

using Plan = QList<QList<qsizetype>>;

void BatchJobTest::plan_data()
{
    // Reports as letters, "" for a query that cannot have one; costs one per query.
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QList<qint64>>("costs");
    QTest::addColumn<int>("chunks");
    QTest::addColumn<Plan>("plan");
    const QList<qint64> even(6, 10);
    QTest::newRow("even, three chunks") << "abcdef" << even << 3 << Plan{{0, 1}, {2, 3}, {4, 5}};
    // Eight chunks are asked for, but a chunk is never empty, so three queries give three.
    QTest::newRow("more chunks than queries")
        << "abc" << QList<qint64>(3, 10) << 8 << Plan{{0}, {1}, {2}};
    QTest::newRow("one chunk") << "abcdef" << even << 1 << Plan{{0, 1, 2, 3, 4, 5}};
    // The costs add up to 60, so two even chunks hold 30 each: query 0 alone, then the three tens.
    QTest::newRow("by cost") << "abcd" << QList<qint64>{30, 10, 10, 10} << 2
                             << Plan{{0}, {1, 2, 3}};
    // The plan keeps the positions of the full list, hence 0 and 2 rather than 0 and 1.
    QTest::newRow("no report: left out") << "a-b-" << QList<qint64>(4, 10) << 2 << Plan{{0}, {2}};
    // One report name twice: both in one chunk, in list order.
    QTest::newRow("same report") << "abca" << QList<qint64>(4, 10) << 4 << Plan{{0, 3}, {1}, {2}};
    QTest::newRow("nothing") << "--" << QList<qint64>(2, 10) << 4 << Plan{};
}

void BatchJobTest::plan()
{
    QFETCH(QString, reports);
    QFETCH(QList<qint64>, costs);
    QFETCH(int, chunks);
    QFETCH(Plan, plan);
    QList<BatchQuery> queries;
    // A '-' becomes an empty report name; any other letter is the name itself.
    for (qsizetype i = 0; i < reports.size(); ++i)
        queries.append({QStringLiteral("q%1").arg(i),
                        reports.at(i) == u'-' ? QString() : QString(reports.at(i))});
    const Plan got = seqdock::planBatchChunks(queries, costs, chunks);
    QCOMPARE(got, plan);
}

void BatchJobTest::cores_data()
{
    // The expected count follows the machine, and qMax keeps it at 1 or more.
    const int all = qMax(1, QThread::idealThreadCount());
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("cores");
    QTest::newRow("auto") << "auto" << all;
    QTest::newRow("empty") << "" << all;
    QTest::newRow("not a number") << "half" << all;
    QTest::newRow("zero") << "0" << all;
    QTest::newRow("negative") << "-2" << all;
    // Blanks around the number are ignored.
    QTest::newRow("one") << " 1 " << 1;
    // A setting above the core count is cut to it.
    QTest::newRow("more than there are") << "100000" << all;
}

void BatchJobTest::cores()
{
    QFETCH(QString, setting);
    QFETCH(int, cores);
    QCOMPARE(seqdock::batchCores(setting), cores);
}

void BatchJobTest::progressText_data()
{
    QTest::addColumn<seqdock::BatchJob::Progress>("progress");
    QTest::addColumn<QString>("text");
    // The fields are total, done, failed, elapsed and remaining milliseconds; -1 means no estimate
    // yet.
    QTest::newRow("start") << seqdock::BatchJob::Progress{200, 0, 0, 400, -1}
                           << "0 of 200 done, 0 failed; 0:00 elapsed, estimating the time left";
    // 65'400 ms drops its fraction and reads 1:05; 208'000 ms is 3:28.
    QTest::newRow("running") << seqdock::BatchJob::Progress{200, 45, 2, 65'400, 208'000}
                             << "45 of 200 done, 2 failed; 1:05 elapsed, about 3:28 left";
    QTest::newRow("hours") << seqdock::BatchJob::Progress{9, 1, 0, 3'725'000, 7'200'000}
                           << "1 of 9 done, 0 failed; 1:02:05 elapsed, about 2:00:00 left";
    // 2 done and 1 failed settle all 3, so no time left is shown.
    QTest::newRow("all settled") << seqdock::BatchJob::Progress{3, 2, 1, 9'000, 0}
                                 << "2 of 3 done, 1 failed; 0:09 elapsed";
}

void BatchJobTest::progressText()
{
    QFETCH(seqdock::BatchJob::Progress, progress);
    QFETCH(QString, text);
    QCOMPARE(seqdock::BatchJob::progressText(progress), text);
}

QTEST_GUILESS_MAIN(BatchJobTest)
#include "batchjobtest.moc"
