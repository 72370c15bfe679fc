/*
 * Keeps finished searches on disk as a folder of copied files for each, plus one JSON list that
 * names them. A change reads the list afresh, edits it and saves it whole under a lock shared by
 * the process; the object itself holds only the data folder's path. Files are copied before the
 * list names them and deleted after it has stopped naming them, so a failed step does not leave an
 * entry without its files. A batch gives the lock up while it copies. The path methods at the end
 * turn an entry back into a result that can be opened.
 */
#include "search/resulthistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

namespace seqdock::search
{

namespace
{

// A batch is recorded on a worker thread while other searches may be recorded or removed on
// the interface thread; each changes the history file and picks its folder under this lock.
QMutex &historyLock()
{
    // One lock for the whole process, so it also covers separate ResultHistory objects. It is not
    // recursive: the helpers run while it is held and must not take it again.
    static QMutex lock;
    return lock;
}

// The kind of an entry written before entries named theirs: the one kind of result file
// each name could be then.
ResultKind olderEntryKind(const QString &result)
{
    if (result == batchListFileName())
        return ResultKind::Batch;
    if (result.endsWith(QLatin1String(".domtbl")))
        return ResultKind::HmmDomains;
    // Any other name, an empty one included, counts as BLAST+ hits.
    return ResultKind::BlastHits;
}

} // namespace

ResultHistory::ResultHistory(const QString &dataFolder) : m_data(dataFolder)
{
    // Paths are made by plain joining: without the slash, "data" would give "dataresults.json".
    if (!m_data.endsWith(QLatin1Char('/')))
        m_data += QLatin1Char('/');
}

QList<HistoryEntry> ResultHistory::load(QString *message) const
{
    QList<HistoryEntry> entries;
    QFile file(historyFile());
    // A history not yet written is empty, not damaged: message stays untouched, which
    // loadForChange takes as success.
    if (!file.exists())
        return entries;
    QJsonParseError parseError;
    const QJsonDocument document = file.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(file.readAll(), &parseError)
                                       : QJsonDocument();
    // Windows does not rename a file that is still open, so it is closed before it may be set
    // aside.
    file.close();
    // A file that cannot be opened also lands here, as its document is null. An empty "searches"
    // array passes and gives an empty history.
    if (document.isNull() || !document.isObject() ||
        !document.object().value(QLatin1String("searches")).isArray()) {
        const QString stamp =
            historyFile() + QStringLiteral(".damaged-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = stamp;
        // QFile::rename does not replace an existing file, so a second damaged file within the
        // same second needs its own name, ending in "-2".
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = stamp + QLatin1Char('-') + QString::number(n);
        const bool moved = QFile::rename(historyFile(), aside);
        *message = moved ? QStringLiteral("The search history %1 is damaged and cannot be read. "
                                          "It was set aside as %2; the history starts afresh.")
                               .arg(historyFile(), aside)
                         : QStringLiteral("The search history %1 is damaged and cannot be read, "
                                          "and it cannot be set aside.")
                               .arg(historyFile());
        return entries;
    }
    for (const QJsonValue &value : document.object().value(QLatin1String("searches")).toArray()) {
        const QJsonObject o = value.toObject();
        HistoryEntry e;
        e.time = QDateTime::fromString(o.value(QLatin1String("time")).toString(), Qt::ISODate);
        e.program = o.value(QLatin1String("program")).toString();
        e.database = o.value(QLatin1String("database")).toString();
        e.query = o.value(QLatin1String("query")).toString();
        e.hits = o.value(QLatin1String("hits")).toInt();
        e.folder = o.value(QLatin1String("folder")).toString();
        e.page = o.value(QLatin1String("page")).toString();
        e.result = o.value(QLatin1String("result")).toString();
        // A kind that is absent or not known falls back to what the result file's name shows.
        e.kind =
            kindNamed(o.value(QLatin1String("kind")).toString()).value_or(olderEntryKind(e.result));
        // A folder leading out of the results folder is not ours to open or delete.
        if (e.folder.contains(QLatin1String("..")) || e.folder.startsWith(QLatin1Char('/')) ||
            e.page.contains(QLatin1Char('/')) || e.result.contains(QLatin1Char('/')))
            continue;
        entries.append(e);
    }
    return entries;
}

bool ResultHistory::save(const QList<HistoryEntry> &entries, QString *error) const
{
    QJsonArray list;
    for (const HistoryEntry &e : entries) {
        // ISODate keeps whole seconds while the folder's name has milliseconds, so the folder
        // cannot be worked out from the time and is kept by itself.
        list.append(QJsonObject{{QStringLiteral("time"), e.time.toString(Qt::ISODate)},
                                {QStringLiteral("kind"), kindName(e.kind)},
                                {QStringLiteral("program"), e.program},
                                {QStringLiteral("database"), e.database},
                                {QStringLiteral("query"), e.query},
                                {QStringLiteral("hits"), e.hits},
                                {QStringLiteral("folder"), e.folder},
                                {QStringLiteral("page"), e.page},
                                {QStringLiteral("result"), e.result}});
    }
    QSaveFile file(historyFile());
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("searches"), list}}).toJson();
    // The bytes go to a temporary file that replaces the history only in commit(), so a failure in
    // these steps leaves the old list as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("The search history %1 cannot be written: %2")
                     .arg(historyFile(), file.errorString());
        return false;
    }
    return true;
}

bool ResultHistory::loadForChange(QList<HistoryEntry> *entries, QString *error,
                                  QString *notice) const
{
    QString message;
    *entries = load(&message);
    if (message.isEmpty())
        return true;
    // load has tried to move the file away. If it is still there, going on would let save write
    // over it; if it is gone, the change starts from an empty list.
    if (QFileInfo::exists(historyFile())) {
        *error = message;
        return false;
    }
    if (notice)
        *notice = message;
    return true;
}

QString ResultHistory::makeEntryFolder(const QDateTime &time, QString *error) const
{
    const QString stamp = time.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString folder = stamp;
    // A second entry of the same millisecond gets the stamp with "-2". Callers hold the lock, so
    // no other recording can take the name before mkpath does.
    for (int n = 2; QFileInfo::exists(resultsFolder() + folder); ++n)
        folder = stamp + QLatin1Char('-') + QString::number(n);
    if (!QDir().mkpath(resultsFolder() + folder)) {
        *error = QStringLiteral("The folder %1 cannot be created.")
                     .arg(resultsFolder() + folder + QLatin1Char('/'));
        return {};
    }
    return folder;
}

bool ResultHistory::saveOrDropFolder(const QList<HistoryEntry> &entries, const QString &target,
                                     QString *error) const
{
    if (save(entries, error))
        return true;
    QDir(target).removeRecursively();
    return false;
}

bool ResultHistory::record(HistoryEntry entry, const QString &pagePath, const QString &resultPath,
                           QString *error, QString *notice) const
{
    // Held from reading the list to saving it: an entry added in between would be lost when this
    // list is written.
    const QMutexLocker locked(&historyLock());
    QList<HistoryEntry> entries;
    if (!loadForChange(&entries, error, notice))
        return false;
    const QString folder = makeEntryFolder(entry.time, error);
    if (folder.isEmpty())
        return false;
    const QString target = resultsFolder() + folder + QLatin1Char('/');
    entry.folder = folder;
    entry.page = QFileInfo(pagePath).fileName();
    entry.result = QFileInfo(resultPath).fileName();
    // QFile::copy does not overwrite, so a page and a result file of the same name would fail
    // here.
    if (!QFile::copy(pagePath, target + entry.page) ||
        !QFile::copy(resultPath, target + entry.result)) {
        *error = QStringLiteral("The results of the search cannot be kept in %1.").arg(target);
        QDir(target).removeRecursively();
        return false;
    }
    entries.prepend(entry);
    return saveOrDropFolder(entries, target, error);
}

bool ResultHistory::recordBatch(HistoryEntry entry, const BatchResults &batch, QString *error,
                                QString *notice) const
{
    QMutexLocker locked(&historyLock());
    // Making the folder under the lock reserves its name: other recordings see that it exists
    // while the lock is given up for the copying.
    const QString folder = makeEntryFolder(entry.time, error);
    if (folder.isEmpty())
        return false;
    const QString target = resultsFolder() + folder + QLatin1Char('/');
    // A batch's files take long to copy; the history is read afresh once they are there.
    locked.unlock();
    // The batch's reports share one folder, so their names and their results' are distinct.
    BatchResults kept = batch;
    bool copied = true;
    for (BatchQueryEntry &q : kept.queries) {
        const QString page = target + QFileInfo(q.page).fileName();
        // A report listed twice finds its copy already there, which counts as copied; QFile::copy
        // alone would fail on it. After one failure nothing more is copied.
        copied = copied && (QFileInfo::exists(page) || QFile::copy(q.page, page));
        q.page = page;
        if (!q.result.isEmpty() && QFileInfo::exists(q.result)) {
            const QString result = target + QFileInfo(q.result).fileName();
            copied = copied && (QFileInfo::exists(result) || QFile::copy(q.result, result));
            q.result = result;
        } else {
            // A query whose result file is absent is still kept, with its page alone.
            q.result.clear();
        }
    }
    entry.folder = folder;
    entry.kind = ResultKind::Batch;
    entry.page = batchListFileName();
    entry.result = batchListFileName();
    if (!copied || !writeBatchList(target + entry.result, kept, error)) {
        if (!copied)
            *error = QStringLiteral("The results of the batch cannot be kept in %1.").arg(target);
        QDir(target).removeRecursively();
        return false;
    }
    locked.relock();
    QList<HistoryEntry> entries;
    if (!loadForChange(&entries, error, notice)) {
        QDir(target).removeRecursively();
        return false;
    }
    // The order is that of recording: a search recorded during the copying ends up below this
    // batch, whatever their times.
    entries.prepend(entry);
    return saveOrDropFolder(entries, target, error);
}

bool ResultHistory::remove(int index, QString *error) const
{
    const QMutexLocker locked(&historyLock());
    QString message;
    // A damaged history gives no entries, so every index fails below and nothing is saved over it.
    QList<HistoryEntry> entries = load(&message);
    if (index < 0 || index >= entries.size()) {
        *error = QStringLiteral("There is no such search in the history.");
        return false;
    }
    const HistoryEntry gone = entries.takeAt(index);
    if (!save(entries, error))
        return false;
    // The list is already saved without the entry, so files left behind here are not named by it.
    // An empty folder name would make this path the results folder itself, and all kept searches
    // would lose their files.
    if (!gone.folder.isEmpty())
        QDir(resultsFolder() + gone.folder).removeRecursively();
    return true;
}

QString ResultHistory::pagePath(const HistoryEntry &entry) const
{
    return resultsFolder() + entry.folder + QLatin1Char('/') + entry.page;
}

QString ResultHistory::resultPath(const HistoryEntry &entry) const
{
    return resultsFolder() + entry.folder + QLatin1Char('/') + entry.result;
}

bool ResultHistory::isMissing(const HistoryEntry &entry) const
{
    // A batch's page and result are both its list file, so for a batch only the list is looked
    // for, not the queries' pages.
    return !QFileInfo::exists(resultPath(entry)) || !QFileInfo::exists(pagePath(entry));
}

SearchResult ResultHistory::resultOf(const HistoryEntry &entry) const
{
    switch (entry.kind) {
    case ResultKind::HmmDomains:
        // A domain table does not name its database; the entry keeps the name searched.
        return SearchResult::hmmDomains(pagePath(entry), resultPath(entry), entry.database);
    case ResultKind::Batch:
        // The list file serves as both page and result, so one path is enough.
        return SearchResult::batch(resultPath(entry));
    case ResultKind::BlastHits:
        break;
    }
    return SearchResult::blastHits(pagePath(entry), resultPath(entry));
}

} // namespace seqdock::search
