// Fetching entries by identifier: a list file for blastdbcmd -entry_batch, one run on its own
// launcher, and the records it wrote matched to what was asked. blastdbcmd is run itself, not
// through bin/fastacmd, which keeps nothing when one entry is not there: blastdbcmd writes the
// others, so the ones missing can be named.
#include "databases/recordfetchjob.h"

#include "app/launcher.h"
#include "tools/blastplustranslation.h"

#include <QProcess>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>

namespace seqdock
{

namespace
{

// The identifier a record's header starts with, a range blastdbcmd added (":from-to") cut.
QString headerId(const QByteArray &name, bool ranged)
{
    QByteArray text = name.trimmed();
    if (text.startsWith('>'))
        text = text.mid(1);
    const qsizetype blank = text.indexOf(' ');
    QString id = QString::fromUtf8(blank < 0 ? text : text.left(blank));
    const qsizetype colon = id.lastIndexOf(QLatin1Char(':'));
    if (ranged && colon > 0)
        id.truncate(colon);
    return id;
}

// Whether the header identifier found is the entry asked for as id: the same, without the
// local prefix the list may carry, or one of the parts of a database's "sp|P69905|HBA_HUMAN".
bool sameEntry(const QString &found, const QString &id)
{
    const QString plain = id.startsWith(QLatin1String("lcl|")) ? id.mid(4) : id;
    if (found == plain || found == id)
        return true;
    return found.contains(QLatin1Char('|')) && found.split(QLatin1Char('|')).contains(plain);
}

// The records of a FASTA text, each from its ">" to the next.
QList<FetchedRecord> splitRecords(const QByteArray &fasta)
{
    QList<FetchedRecord> records;
    qsizetype at = fasta.startsWith('>') ? 0 : fasta.indexOf("\n>");
    while (at >= 0 && at < fasta.size()) {
        if (fasta.at(at) == '\n')
            ++at;
        const qsizetype next = fasta.indexOf("\n>", at);
        records << parseFetchedRecord(fasta.mid(at, next < 0 ? -1 : next + 1 - at));
        at = next;
    }
    return records;
}

// The failure naming what was not fetched (the first ten of them).
QString missingMessage(const QString &database, const QStringList &missing)
{
    return QStringLiteral("These hits could not be fetched from the database %1; nothing was "
                          "taken: %2")
        .arg(QFileInfo(database).fileName(), missing.mid(0, 10).join(QStringLiteral(", ")));
}

} // namespace

FetchedRecords matchFetchedRecords(const QByteArray &fasta, const QList<RecordRequest> &requests)
{
    FetchedRecords result;
    const QList<FetchedRecord> found = splitRecords(fasta);
    // blastdbcmd writes the entries in the list's order and leaves out those it cannot find,
    // so each request takes the next record when it is that entry.
    qsizetype next = 0;
    QList<FetchedRecord> records;
    for (const RecordRequest &request : requests) {
        const bool ranged = request.from > 0 || request.to > 0;
        if (next < found.size() && sameEntry(headerId(found.at(next).name, ranged), request.id)) {
            FetchedRecord record = found.at(next++);
            // A database's own identifiers ("sp|...") keep the ">" the local prefix took.
            if (record.name.startsWith('>'))
                record.name.remove(0, 1);
            records << record;
        } else
            result.missing << request.id;
    }
    if (result.missing.isEmpty())
        result.records = records;
    return result;
}

RecordFetchJob::RecordFetchJob(const AppPaths &paths, QObject *parent)
    : QObject(parent), m_paths(paths)
{
    qRegisterMetaType<FetchedRecords>();
}

RecordFetchJob::~RecordFetchJob()
{
    // The launcher (a child) ends the tool; its scratch files go with the job.
    delete m_launcher;
    QFile::remove(m_idsFile);
    QFile::remove(m_outFile);
}

bool RecordFetchJob::start(const QString &database, const QList<RecordRequest> &requests)
{
    if (m_launcher)
        return false;
    m_database = database;
    m_requests = requests;
    FetchedRecords refused;
    QByteArray list;
    for (const RecordRequest &request : requests) {
        static const QRegularExpression blank(QStringLiteral("\\s"));
        if (request.id.isEmpty() || request.id.contains(blank)) {
            refused.missing << request.id;
            continue;
        }
        list += request.id.toUtf8();
        if (request.from > 0 || request.to > 0)
            list += ' ' + QByteArray::number(request.from) + '-' + QByteArray::number(request.to);
        list += '\n';
    }
    if (!refused.missing.isEmpty() || requests.isEmpty()) {
        refused.error = missingMessage(database, refused.missing);
        QTimer::singleShot(0, this, [this, refused] { finishWith(refused); });
        return true;
    }
    // Names of their own in temp/, so fetches of several windows never share a file.
    QDir().mkpath(m_paths.absolute(QStringLiteral("temp")));
    QTemporaryFile ids(m_paths.absolute(QStringLiteral("temp/fetch-XXXXXX.ids")));
    ids.setAutoRemove(false);
    if (!ids.open() || ids.write(list) != list.size() || !ids.flush()) {
        FetchedRecords failed;
        failed.error =
            QStringLiteral("The list of hits cannot be written: %1").arg(ids.errorString());
        ids.remove();
        QTimer::singleShot(0, this, [this, failed] { finishWith(failed); });
        return true;
    }
    m_idsFile = ids.fileName();
    m_outFile = m_idsFile.left(m_idsFile.size() - 4) + QStringLiteral(".fa");
    // Given relative to the application folder, where the tool runs. -long_seqids keeps
    // the identifiers whole (">lcl|P1"), as the records' names have always read.
    const QString temp = QStringLiteral("temp/");
    const QStringList arguments{QStringLiteral("-db"),
                                tools::blastDatabaseArgument(database),
                                QStringLiteral("-entry_batch"),
                                temp + QFileInfo(m_idsFile).fileName(),
                                QStringLiteral("-line_length"),
                                QStringLiteral("60"),
                                QStringLiteral("-long_seqids"),
                                QStringLiteral("-out"),
                                temp + QFileInfo(m_outFile).fileName()};
    LaunchRequest launch;
    launch.program = QStringLiteral("blastdbcmd");
    launch.arguments = arguments;
    launch.workingFolder = m_paths.appDir;
    launch.stdoutFile = QProcess::nullDevice();
    // A launcher of its own: a search running in the search tools' slot goes on.
    m_launcher = new Launcher(launch, this);
    connect(m_launcher, &Launcher::finished, this, &RecordFetchJob::onToolFinished);
    m_launcher->start();
    return true;
}

bool RecordFetchJob::isRunning() const
{
    return m_launcher != nullptr;
}

void RecordFetchJob::cancel()
{
    if (m_launcher)
        m_launcher->cancel();
}

void RecordFetchJob::onToolFinished(const ToolResult &tool)
{
    m_launcher->deleteLater();
    m_launcher = nullptr;
    QFile out(m_outFile);
    const QByteArray bytes = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    out.close();
    QFile::remove(m_outFile);
    QFile::remove(m_idsFile);
    FetchedRecords result;
    if (tool.ranToEnd()) {
        result = matchFetchedRecords(bytes, m_requests);
        if (!result.missing.isEmpty())
            result.error = missingMessage(m_database, result.missing);
    } else {
        // Cancelled, or the tool could not start: nothing is taken.
        result.error =
            tool.programMissing
                ? QStringLiteral("The hits cannot be fetched: blastdbcmd was not found. Install "
                                 "BLAST+ (Debian package ncbi-blast+).")
            : tool.message.isEmpty()
                ? QStringLiteral("The hits could not be fetched.")
                : QStringLiteral("The hits could not be fetched: %1").arg(tool.message);
    }
    result.tool = tool;
    finishWith(result);
}

void RecordFetchJob::finishWith(FetchedRecords result)
{
    Q_EMIT finished(result);
}

} // namespace seqdock
