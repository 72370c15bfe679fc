// RecordFetchJob: entries of a local database fetched by identifier, whole or a range of
// each, with blastdbcmd -entry_batch. It runs beside any search: it does not take the search
// tools' slot.
#pragma once

#include "app/apppaths.h"
#include "app/toolresult.h"
#include "databases/fetchedrecord.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace seqdock
{

class Launcher;

/// One entry to fetch: its identifier, and the part of it to take.
struct RecordRequest {
    QString id;
    qint64 from = 0; ///< 1-based first residue; 0 with to = 0 for the whole entry
    qint64 to = 0;   ///< last residue, inclusive (the database clips it to the entry's end)
};

/// What a fetch gave.
struct FetchedRecords {
    /// One record a request, in the requests' order; empty unless every one was fetched.
    QList<FetchedRecord> records;
    /// The identifiers the database did not give, in the requests' order.
    QStringList missing;
    /// Why the fetch failed, for a user (naming the first ten identifiers missing); empty when
    /// every record was fetched.
    QString error;
    ToolResult tool; ///< how blastdbcmd's run ended
    bool ok() const { return error.isEmpty(); }
};

class RecordFetchJob : public QObject
{
    Q_OBJECT
public:
    /// Fetches from the databases of @p paths' application folder.
    explicit RecordFetchJob(const AppPaths &paths, QObject *parent = nullptr);
    ~RecordFetchJob() override;

    /// Starts fetching @p requests from @p database (relative to the application folder,
    /// "data/db/name", or absolute); finished follows once, from the event loop. Identifiers
    /// are passed as given, one a line: an identifier holding a line break or a blank is
    /// refused (it would read as another entry or as a range). At most one fetch at a time:
    /// a call while one runs does nothing and returns false.
    bool start(const QString &database, const QList<RecordRequest> &requests);
    /// Ends a running fetch; finished follows with nothing fetched.
    void cancel();
    bool isRunning() const;

Q_SIGNALS:
    void finished(const seqdock::FetchedRecords &result);

private:
    void onToolFinished(const ToolResult &tool);
    void finishWith(FetchedRecords result);

    AppPaths m_paths;
    QString m_database;
    QList<RecordRequest> m_requests;
    QString m_idsFile; ///< absolute paths of this fetch's scratch files in temp/
    QString m_outFile;
    QPointer<Launcher> m_launcher;
};

/// Matches blastdbcmd's output @p fasta (records in the order asked, entries it could not
/// find left out) to @p requests: one record a request when all are there (names without
/// ">" or "lcl|"), else the identifiers missing. Only records and missing are filled.
FetchedRecords matchFetchedRecords(const QByteArray &fasta, const QList<RecordRequest> &requests);

} // namespace seqdock

Q_DECLARE_METATYPE(seqdock::FetchedRecords)
