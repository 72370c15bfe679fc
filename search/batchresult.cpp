/*
 * Turns the report pages of a batch into a list of entries with hit counts, best hits and
 * problems, and keeps that list in a JSON file. summarizeBatch checks each page for completeness,
 * then reads the JSON result beside it; a failure becomes the entry's problem text and the other
 * entries are still read. writeBatchList stores bare file names, and readBatchList joins them to
 * the list's own folder and checks again that the results exist.
 */
#include "search/batchresult.h"

#include "search/blastresult.h"
#include "tools/chunkrun.h"
#include "tools/resultfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

namespace seqdock::search
{

namespace
{

// This text is also a marker: anyFinished compares problems with it, and list files store it. If
// the wording changes, entries from lists written earlier count as finished.
QString unfinished()
{
    return QStringLiteral("Its search did not finish; its page says why.");
}

// The hits, best hit and best E-value of entry from its result file.
void summarize(BatchQueryEntry &entry, QString *program, QString *database)
{
    // The page is checked before the result file, so a search that broke off is reported as
    // unfinished even when it left no result.
    if (!batchReportIsComplete(entry.page)) {
        entry.problem = unfinished();
        return;
    }
    if (!QFileInfo::exists(entry.result)) {
        entry.problem = QStringLiteral("No result file beside its report.");
        return;
    }
    const BlastResultRead read = readBlastJsonFile(entry.result);
    if (!read.ok()) {
        entry.problem = read.error;
        return;
    }
    // The first readable result that names a program or database sets it for the whole batch;
    // later entries do not replace it.
    if (program->isEmpty())
        *program = read.result.program;
    if (database->isEmpty())
        *database = read.result.database;
    for (const QueryResult &q : read.result.queries) {
        entry.hits += int(q.hits.size());
        for (const Hit &hit : q.hits) {
            if (hit.hsps.isEmpty())
                continue;
            // An empty bestHit means none was chosen yet; without that test the initial bestEvalue
            // of 0 would beat every hit. Only a hit's first segment pair is compared, and a tie
            // keeps the earlier hit: with 1e-5, 1e-9 and 1e-9 the second wins. Hits without
            // segment pairs are still counted in hits.
            if (entry.bestHit.isEmpty() || hit.hsps.first().evalue < entry.bestEvalue) {
                entry.bestHit = subjectName(hit);
                entry.bestEvalue = hit.hsps.first().evalue;
            }
        }
    }
}

// Accepts a single name within a folder: "a.htm" passes, while "x/a.htm", ".." and an empty name
// do not.
bool plainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

bool batchReportIsComplete(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The trailer that marks a finished report is at the end; a report can be large.
    const qint64 tail = 64 * 1024;
    // Reading starts 65536 bytes before the end: a file of 200000 bytes is read from offset
    // 134464, a smaller one from its start.
    if (file.size() > tail)
        file.seek(file.size() - tail);
    return tools::isCompleteReport(file.readAll());
}

int BatchResults::totalHits() const
{
    int total = 0;
    for (const BatchQueryEntry &q : queries)
        total += q.hits;
    return total;
}

BatchResults summarizeBatch(const QStringList &pages)
{
    BatchResults batch;
    for (const QString &page : pages) {
        BatchQueryEntry entry;
        entry.page = page;
        // Drops the last extension only, so "a.b.htm" gives the name "a.b".
        entry.name = QFileInfo(page).completeBaseName();
        entry.result = tools::resultFilesFor(page).json;
        summarize(entry, &batch.program, &batch.database);
        // Appended even when it has a problem, so the entries match the pages one for one.
        batch.queries.append(entry);
    }
    return batch;
}

QStringList existingReports(const QStringList &reports)
{
    QStringList pages;
    QSet<QString> seen;
    for (const QString &report : reports) {
        if (report.isEmpty() || seen.contains(report) || !QFileInfo::exists(report))
            continue;
        seen.insert(report);
        pages.append(report);
    }
    return pages;
}

// An entry whose result is missing or damaged still counts as finished, since its page was
// complete. An empty batch gives false.
bool anyFinished(const BatchResults &batch)
{
    for (const BatchQueryEntry &q : batch.queries) {
        if (q.problem != unfinished())
            return true;
    }
    return false;
}

bool writeBatchList(const QString &path, const BatchResults &batch, QString *error)
{
    QJsonArray queries;
    for (const BatchQueryEntry &q : batch.queries) {
        queries.append(
            QJsonObject{{QStringLiteral("name"), q.name},
                        {QStringLiteral("page"), QFileInfo(q.page).fileName()},
                        {QStringLiteral("result"),
                         q.result.isEmpty() ? QString() : QFileInfo(q.result).fileName()},
                        {QStringLiteral("hits"), q.hits},
                        {QStringLiteral("bestHit"), q.bestHit},
                        {QStringLiteral("bestEvalue"), q.bestEvalue},
                        {QStringLiteral("problem"), q.problem}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("program"), batch.program},
                                                       {QStringLiteral("database"), batch.database},
                                                       {QStringLiteral("batch"), queries}})
                                 .toJson();
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier list as it
    // was. The error string is set on failure only.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("The list of the batch's results %1 cannot be written: %2")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}

BatchListRead readBatchList(const QString &path)
{
    BatchListRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = QStringLiteral("The list of the batch's results %1 cannot be read: %2")
                         .arg(path, file.errorString());
        return read;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject top = document.object();
    // An empty array is a valid list without queries; an absent "batch" is damage.
    if (document.isNull() || !top.value(QLatin1String("batch")).isArray()) {
        read.error = QStringLiteral("The list of the batch's results %1 is damaged.").arg(path);
        return read;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    read.batch.program = top.value(QLatin1String("program")).toString();
    read.batch.database = top.value(QLatin1String("database")).toString();
    for (const QJsonValue &value : top.value(QLatin1String("batch")).toArray()) {
        const QJsonObject o = value.toObject();
        const QString page = o.value(QLatin1String("page")).toString();
        const QString result = o.value(QLatin1String("result")).toString();
        // One bad name rejects the whole list, and the entries read so far are dropped. The page
        // is required, so an array element that is not an object fails here too; an empty result
        // name is allowed.
        if (!plainName(page) || (!result.isEmpty() && !plainName(result))) {
            read.error = QStringLiteral("The list of the batch's results %1 is damaged.").arg(path);
            read.batch.queries.clear();
            return read;
        }
        BatchQueryEntry entry;
        entry.name = o.value(QLatin1String("name")).toString();
        entry.page = folder.filePath(page);
        entry.result = result.isEmpty() ? QString() : folder.filePath(result);
        entry.hits = o.value(QLatin1String("hits")).toInt();
        entry.bestHit = o.value(QLatin1String("bestHit")).toString();
        entry.bestEvalue = o.value(QLatin1String("bestEvalue")).toDouble();
        entry.problem = o.value(QLatin1String("problem")).toString();
        // A stored problem is kept as it is. An entry without one must have its result on disk
        // now, and an empty result path fails this test as well.
        if (entry.problem.isEmpty() && !QFileInfo::exists(entry.result))
            entry.problem = QStringLiteral("Its result file %1 is missing.").arg(entry.result);
        read.batch.queries.append(entry);
    }
    return read;
}

} // namespace seqdock::search
