// The batch on a one-node Slurm cluster started on this machine (the tests' fixture): the
// prepared queries of `batchbench setup DIR ...` as one job array, timed from submission to
// the last report in place. Prints one key=value line for bench/cluster_bench.sh.
//   clusterbench DIR [MAX_TASKS]   MAX_TASKS: tasks at once and node CPUs (default: cores)
#include "batch/slurmbatch.h"
#include "slurmsubmit.h"
#include "slurmtestcluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>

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
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return fail(QStringLiteral("usage: clusterbench DIR [MAX_TASKS [results]]"));
    const QString dir = QDir(args.at(1)).absolutePath();
    const int tasks = args.size() > 2 ? args.at(2).toInt() : QThread::idealThreadCount();
    // "results": each query's JSON result kept beside its report, as the program does.
    const bool keep = args.value(3) == QStringLiteral("results");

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

    // The search bar's settings of the local batch benchmark.
    const BatchSettings search{QStringLiteral("blastp"), QStringLiteral("bench"),
                               QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};
    ClusterSettings settings;
    settings.maxTasks = tasks;
    SlurmBatch batch(dir, settings);
    batch.setKeepResults(keep);
    QEventLoop loop;
    QObject::connect(&batch, &SlurmBatch::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    qint64 reportsMs = -1;
    QObject::connect(&batch, &SlurmBatch::reportsFinished, &batch,
                     [&] { reportsMs = clock.elapsed(); });
    clock.start();
    const QString refused = submitAndWait(batch, search, queries, reports);
    if (!refused.isEmpty())
        return fail(refused);
    const qint64 submitted = clock.elapsed();
    if (batch.isRunning())
        loop.exec();
    const qint64 total = clock.elapsed();
    const qsizetype results =
        QDir(reports).entryList({QStringLiteral("*.json")}, QDir::Files).size();
    std::printf("mode=cluster%s batch_ms=%lld reports_ms=%lld submit_ms=%lld queries=%d done=%d "
                "failed=%d tasks=%d results=%lld\n",
                keep ? "-results" : "", static_cast<long long>(total),
                static_cast<long long>(reportsMs), static_cast<long long>(submitted),
                int(queries.size()), batch.done(), batch.failed(), tasks,
                static_cast<long long>(results));
    return batch.failed() == 0 ? 0 : 1;
}
