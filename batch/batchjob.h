// The batch search as one job on this computer: the queries cut into chunks, each chunk one
// bin/blastchunk process, as many at once as the batch may use cores; progress, an estimate
// of the time left, and a cancel that ends every running tool at once.
#pragma once

#include "app/settings.h"
#include "batch/batchsearch.h"
#include "tools/chunkrun.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace seqdock
{

class Launcher;

/// One query of a batch: the query file as the tool is given it (relative to the
/// application folder or absolute) and its report path; an empty report means the query
/// cannot have one (an unusable name, a query file that could not be written) and counts
/// as failed without running.
struct BatchQuery {
    QString query;
    QString report;
};

/// Cuts @p queries into at most @p chunks chunks of about equal cost (@p costs, one per
/// query: the query file's size, say), keeping list order. Queries without a report are
/// left out; queries with the same report path go into one chunk, in list order, so the
/// later one's report stays as it would in a run one after another. Each chunk holds the
/// indices of its queries, ascending. With @p maxCost above 0 a chunk is also closed before
/// it would pass that cost (more chunks then, as needed; a unit costlier alone stays whole).
QList<QList<qsizetype>> planBatchChunks(const QList<BatchQuery> &queries,
                                        const QList<qint64> &costs, int chunks, qint64 maxCost = 0);

/// The cores a batch may use for the setting text @p setting ("auto" or a whole number):
/// "auto", an empty or unreadable text: every core of this computer; a number: that many,
/// at least 1 and at most the cores there are.
int batchCores(const QString &setting);

class BatchJob : public QObject
{
    Q_OBJECT
public:
    struct Progress {
        int total = 0;
        int done = 0;
        int failed = 0;
        qint64 elapsedMs = 0;
        qint64 leftMs = -1; ///< -1 while nothing is settled yet
    };

    /// A batch over @p queries with the search bar's @p settings, run from the application
    /// folder @p appDir with at most @p cores chunks at once and about @p chunksPerCore
    /// chunks per core. Chunk lists and scratch files go into a folder made inside
    /// @p workParent, removed when the job ends.
    BatchJob(const QString &appDir, const BatchSettings &settings, QList<BatchQuery> queries,
             int cores, const QString &workParent, QObject *parent = nullptr);
    ~BatchJob() override;

    void setChunksPerCore(int chunks) { m_chunksPerCore = qMax(1, chunks); }
    /// The round size of a chunk unless set otherwise: a cluster task's as shipped.
    static constexpr qint64 DefaultRoundLetters = Settings::DefaultChunkLetters / 8;
    /// Each chunk searched in rounds of about @p letters query letters, each round's reports
    /// in place as it ends (tools::kRoundLettersVariable); 0 for one round a chunk.
    void setRoundLetters(qint64 letters) { m_roundLetters = qMax<qint64>(0, letters); }
    /// Chunks sized by their letters as a cluster batch's are: enough chunks that none holds
    /// more than @p letters query letters, never fewer than the cores times the chunks per
    /// core; 0, the default, for exactly that many chunks.
    void setChunkLetters(qint64 letters) { m_chunkLetters = qMax<qint64>(0, letters); }
    /// Whether each report gets its JSON result beside it (tools/resultfiles.h); off by
    /// default, the program turns it on as [Batch] KeepResults says. The results are searched
    /// after the reports: a results chunk starts once every report chunk has started, only
    /// while a core is free of report chunks and at the lowest CPU priority, so the reports
    /// come as soon as without results.
    void setKeepResults(bool keep) { m_keepResults = keep; }
    /// Queries whose reports are complete already and that need only their JSON result
    /// (a batch resumed); searched with the results when results are kept.
    void setMissingResults(QList<BatchQuery> queries) { m_extraResults = std::move(queries); }

    /// Starts the chunks; returns at once. reportsFinished() and finished() follow, also
    /// when nothing can run.
    void start();
    /// Ends every running chunk with everything it started; once they have ended, removes what
    /// they had not finished writing and ends the job (finished() with wasCancelled() true,
    /// at once when no chunk runs). No chunk starts and no query settles after this call.
    /// Reports and results already complete stay.
    void cancel();

    bool isRunning() const { return m_running; }
    bool wasCancelled() const { return m_cancelled; }
    /// True once every report chunk has ended; the results may still be running.
    bool reportsAreDone() const { return m_reportsDone; }
    /// The reports' progress.
    Progress progress() const;
    /// The JSON results' progress: of the queries with a report (and the missing results),
    /// how many have their result and how many failed to get one.
    Progress resultsProgress() const;
    /// The most processes, report and results chunks together, that ran at one time.
    int peakProcesses() const { return m_peakProcesses; }
    /// The queries without a report so far: failed ones and those that cannot have one.
    int missing() const { return m_failed; }
    /// How many chunks the batch was cut into.
    int chunkCount() const { return int(m_chunks.size()); }
    /// The most chunk processes that ran at one time.
    int peakRunning() const { return m_peakRunning; }

    /// "n of N done, m failed; 0:12 elapsed, about 0:30 left".
    static QString progressText(const Progress &progress);
    /// "Results: " and progressText of the results' progress.
    static QString resultsProgressText(const Progress &progress);

Q_SIGNALS:
    /// Something settled, or a second passed (for the elapsed time).
    void progressChanged();
    /// Every report chunk has ended (not after a cancel); results may follow.
    void reportsFinished();
    void finished();

private:
    struct Running {
        Launcher *launcher = nullptr;
        qsizetype chunk = -1;
        bool results = false; ///< a results chunk (index into m_resultChunks)
    };
    enum class State { Pending, Done, Failed };

    void startNext();
    /// The launcher of one chunk, connected; not started.
    Launcher *makeChunk(const QString &list, bool results);
    /// One status line of a chunk's tool: a query of it done or failed.
    void readStatus(Launcher *launcher, const QString &text);
    void chunkEnded(Launcher *launcher);
    /// Removes what the queries of @p run not yet settled had half-written.
    void removeUnfinished(const Running &run);
    void settle(qsizetype query, bool done);
    void settleResult(qsizetype query, bool done);
    /// Writes the results chunk of @p queries (indices into m_resultQueries) and queues it.
    void queueResults(const QList<qsizetype> &queries);
    int runningOf(bool results) const;
    /// How many report chunks the queries are cut into (the chunks per core, the letters).
    int plannedChunks() const;
    void finish();

    QString m_appDir;
    BatchSettings m_settings;
    QList<BatchQuery> m_queries;
    QList<qint64> m_costs;
    QList<State> m_state;
    int m_cores;
    // One chunk per core (balanced by cost) measured fastest: every chunk pays BLAST+'s
    // start-up and database set-up once more.
    int m_chunksPerCore = 1;
    // Rounds measured faster than one round a chunk on a long batch (the reports are cut and
    // written while the other chunks still search, not all at the end), and a cancel keeps
    // every round that ended; a short batch's chunks are one round anyway.
    qint64 m_roundLetters = DefaultRoundLetters;
    qint64 m_chunkLetters = 0;
    bool m_keepResults = false;
    QString m_workParent;
    QString m_workDir;
    QList<QList<qsizetype>> m_chunks;
    qsizetype m_nextChunk = 0;
    QList<Running> m_runningChunks;
    int m_done = 0;
    int m_failed = 0;
    qint64 m_settledCost = 0;
    qint64 m_totalCost = 0;
    int m_peakRunning = 0;
    int m_peakProcesses = 0;
    bool m_reportsDone = false;
    // The results: m_queries' own first (same indices), then the missing ones.
    QList<BatchQuery> m_extraResults;
    QList<BatchQuery> m_resultQueries;
    QList<State> m_resultState;
    QList<bool> m_resultWanted;
    QList<QList<qsizetype>> m_resultChunks;
    QList<qsizetype> m_readyResults; // results chunks waiting for a core
    int m_resultsWanted = 0;
    int m_resultsDone = 0;
    int m_resultsFailed = 0;
    qint64 m_resultsSettledCost = 0;
    qint64 m_resultsTotalCost = 0;
    QElapsedTimer m_resultsClock;
    bool m_running = false;
    bool m_cancelled = false;
    QElapsedTimer m_clock;
    QTimer m_tick;
};

} // namespace seqdock
Q_DECLARE_METATYPE(seqdock::BatchJob::Progress)
