// The batch on a one-node Slurm cluster started on this machine (the tests' fixture): the
// prepared queries of `batchbench setup DIR ...` as one job array, timed from submission to
// the last report in place. Prints one key=value line for bench/cluster_bench.sh and
// bench/cluster_cancel.sh.
//   clusterbench DIR [MAX_TASKS [results]]   MAX_TASKS: tasks at once and node CPUs (default:
//                                            cores); results: each query's JSON result kept
//   clusterbench DIR 0 shipped               [Cluster] as shipped (MaxTasks 16, ChunkLetters'
//                                            default), a node of this machine's cores
//   clusterbench DIR 0 cancel MS             the same, cancelled MS ms after it starts; then
//                                            the queries without a complete report (what the
//                                            resume offer leaves) as a second batch
#include "batch/slurmbatch.h"
#include "search/batchresult.h"
#include "slurmsubmit.h"
#include "slurmtestcluster.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace seqdock;

namespace
{
int fail(const QString &message)
{
    std::fprintf(stderr, "clusterbench: %s\n", qPrintable(message));
    return 1;
}

// One file per query of DIR/queries.fa, in DIR/cluster-queries/.
QList<BatchQuery> splitQueries(const QString &dir, const QString &reports)
{
    QFile all(dir + QStringLiteral("/queries.fa"));
    if (!all.open(QIODevice::ReadOnly))
        return {};
    const QByteArray fasta = all.readAll();
    const QString folder = dir + QStringLiteral("/cluster-queries");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QList<BatchQuery> queries;
    qsizetype start = fasta.indexOf('>');
    while (start >= 0) {
        const qsizetype next = fasta.indexOf("\n>", start);
        const QByteArray record = fasta.mid(start, next < 0 ? -1 : next + 1 - start);
        const QString name = QString::fromLatin1(record.mid(1, record.indexOf('\n') - 1)).trimmed();
        QFile file(folder + u'/' + name + QStringLiteral(".fa"));
        if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size())
            return {};
        queries.append({file.fileName(), reports + u'/' + name + QStringLiteral(".htm")});
        start = next < 0 ? -1 : next + 1;
    }
    return queries;
}

// The search bar's settings of the local batch benchmark.
const BatchSettings kSearch{QStringLiteral("blastp"), QStringLiteral("bench"),
                            QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};

struct Run {
    QString refused;
    qint64 totalMs = 0;
    qint64 reportsMs = -1;
    qint64 submitMs = 0;
};

// One batch from its start to its end; cancelled @p cancelAtMs after its start when above 0.
Run runBatch(SlurmBatch &batch, const QList<BatchQuery> &queries, const QString &reports,
             qint64 cancelAtMs = 0)
{
    Run run;
    QEventLoop loop;
    QObject::connect(&batch, &SlurmBatch::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    QObject::connect(&batch, &SlurmBatch::reportsFinished, &batch,
                     [&] { run.reportsMs = clock.elapsed(); });
    // SEQDOCK_BENCH_TRACE=1: when each report arrives, for seeing where a batch's time goes.
    int shownDone = -1;
    if (qEnvironmentVariableIsSet("SEQDOCK_BENCH_TRACE"))
        QObject::connect(&batch, &SlurmBatch::progressChanged, &batch, [&] {
            if (batch.done() != shownDone)
                std::fprintf(stderr, "trace ms=%lld done=%d\n",
                             static_cast<long long>(clock.elapsed()), shownDone = batch.done());
        });
    QTimer cancel;
    cancel.setSingleShot(true);
    QObject::connect(&cancel, &QTimer::timeout, &batch, [&batch] { batch.cancel(); });
    clock.start();
    run.refused = submitAndWait(batch, kSearch, queries, reports);
    if (!run.refused.isEmpty())
        return run;
    run.submitMs = clock.elapsed();
    if (cancelAtMs > 0)
        cancel.start(int(qMax<qint64>(0, cancelAtMs - clock.elapsed())));
    if (batch.isRunning())
        loop.exec();
    run.totalMs = clock.elapsed();
    return run;
}

// The cancelled batch and its resume: what is kept at the cancel, what the resume submits,
// and that it leaves the kept reports as they were.
int cancelAndResume(const QString &dir, const QList<BatchQuery> &queries, const QString &reports,
                    qint64 cancelAtMs)
{
    const ClusterSettings settings;
    SlurmBatch batch(dir, settings);
    const Run cancelled = runBatch(batch, queries, reports, cancelAtMs);
    if (!cancelled.refused.isEmpty())
        return fail(cancelled.refused);
    // As the batch dialog's resume offer counts them.
    QList<BatchQuery> rest;
    QHash<QString, QDateTime> kept;
    for (const BatchQuery &q : queries) {
        if (search::batchReportIsComplete(q.report))
            kept.insert(q.report, QFileInfo(q.report).lastModified());
        else
            rest.append(q);
    }
    SlurmBatch resumed(dir, settings);
    const Run again = runBatch(resumed, rest, reports);
    if (!again.refused.isEmpty())
        return fail(again.refused);
    int unchanged = 0;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        unchanged += QFileInfo(it.key()).lastModified() == it.value();
    int complete = 0;
    for (const BatchQuery &q : queries)
        complete += search::batchReportIsComplete(q.report);
    std::printf("mode=cancel queries=%d cancel_ms=%lld cancelled_ms=%lld done_at_cancel=%d "
                "kept=%lld kept_share=%.3f resume_submitted=%d resume_done=%d resume_failed=%d "
                "resume_ms=%lld kept_unchanged=%d complete_after=%d\n",
                int(queries.size()), static_cast<long long>(cancelAtMs),
                static_cast<long long>(cancelled.totalMs), batch.done(),
                static_cast<long long>(kept.size()), double(kept.size()) / queries.size(),
                resumed.total(), resumed.done(), resumed.failed(),
                static_cast<long long>(again.totalMs), unchanged, complete);
    return complete == queries.size() ? 0 : 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return fail(QStringLiteral(
            "usage: clusterbench DIR [MAX_TASKS [results]] | DIR 0 shipped | DIR 0 cancel MS"));
    const QString dir = QDir(args.at(1)).absolutePath();
    const QString mode = args.value(3);
    // "shipped" and "cancel": [Cluster] as shipped on a node of this machine's cores.
    const bool shipped = mode == QStringLiteral("shipped") || mode == QStringLiteral("cancel");
    const int tasks = args.size() > 2 && args.at(2).toInt() > 0 ? args.at(2).toInt()
                                                                : QThread::idealThreadCount();
    // "results": each query's JSON result kept beside its report, as the program does.
    const bool keep = mode == QStringLiteral("results");

    const QString reports = dir + QStringLiteral("/cluster-reports");
    QDir(reports).removeRecursively();
    QDir().mkpath(reports);
    const QList<BatchQuery> queries = splitQueries(dir, reports);
    if (queries.isEmpty())
        return fail(
            QStringLiteral("no queries in %1/queries.fa: run batchbench setup first").arg(dir));

    SlurmTestCluster cluster;
    const QString error = cluster.start(tasks);
    if (!error.isEmpty())
        return fail(QStringLiteral("the cluster did not start: ") + error);

    // A cluster in use has scheduled before: one small job first, so the batch's time holds
    // no first scheduling pass after start-up.
    QProcess warmUp;
    warmUp.start(QStringLiteral("sbatch"),
                 {QStringLiteral("--wait"), QStringLiteral("--output=/dev/null"),
                  QStringLiteral("--wrap=true")});
    if (!warmUp.waitForFinished(60000) || warmUp.exitCode() != 0)
        return fail(QStringLiteral("the warm-up job did not run: ") +
                    QString::fromLocal8Bit(warmUp.readAllStandardError()));

    if (mode == QStringLiteral("cancel"))
        return cancelAndResume(dir, queries, reports, args.value(4).toLongLong());
    ClusterSettings settings;
    if (!shipped)
        settings.maxTasks = tasks;
    SlurmBatch batch(dir, settings);
    batch.setKeepResults(keep);
    const Run run = runBatch(batch, queries, reports);
    if (!run.refused.isEmpty())
        return fail(run.refused);
    const qsizetype results =
        QDir(reports).entryList({QStringLiteral("*.json")}, QDir::Files).size();
    std::printf("mode=cluster%s batch_ms=%lld reports_ms=%lld submit_ms=%lld queries=%d done=%d "
                "failed=%d tasks=%d results=%lld\n",
                keep ? "-results" : (shipped ? "-shipped" : ""),
                static_cast<long long>(run.totalMs), static_cast<long long>(run.reportsMs),
                static_cast<long long>(run.submitMs), int(queries.size()), batch.done(),
                batch.failed(), settings.maxTasks, static_cast<long long>(results));
    return batch.failed() == 0 ? 0 : 1;
}
