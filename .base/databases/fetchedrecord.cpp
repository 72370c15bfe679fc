/*
 * Takes the record a fetch left on disk: reads the file whole, splits it into a name line and
 * residues, then deletes it so that a later call cannot pick it up again.
 */
#include "databases/fetchedrecord.h"

#include <QFile>
#include <QFileInfo>

namespace seqdock
{

FetchedRecord parseFetchedRecord(const QByteArray &bytes)
{
    FetchedRecord record;
    const qsizetype lf = bytes.indexOf('\n');
    QByteArray first = lf < 0 ? bytes : bytes.left(lf);
    if (first.endsWith('\r'))
        first.chop(1);
    // Both texts are removed wherever they stand in the line, and blanks around them stay:
    // ">lcl|abc No definition line found" gives "abc " with its trailing blank.
    first.replace(">lcl|", "");
    first.replace("No definition line found", "");
    record.name = first;
    if (lf >= 0)
        record.residues = bytes.mid(lf + 1);
    return record;
}

FetchOutcome takeFetchedRecord(const QString &path)
{
    FetchOutcome outcome;
    QFile file(path);
    if (!file.exists())
        return outcome;
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.status = FetchStatus::ReadFailed;
        outcome.error = file.errorString();
        return outcome;
    }
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so a broken read shows only in error().
    if (file.error() != QFileDevice::NoError) {
        outcome.status = FetchStatus::ReadFailed;
        outcome.error = file.errorString();
        return outcome;
    }
    file.close();
    if (bytes.isEmpty())
        return outcome;
    // Stored before the deletion, so an outcome of DeleteFailed still carries the record.
    outcome.record = parseFetchedRecord(bytes);
    outcome.status = FetchStatus::Found;
    // A read-only file is left in place, as the program never deletes those.
    if (!(QFileInfo(path).permissions() & QFileDevice::WriteOwner)) {
        outcome.status = FetchStatus::DeleteFailed;
        outcome.error = QStringLiteral("the file is read-only");
    } else if (!file.remove()) {
        outcome.status = FetchStatus::DeleteFailed;
        outcome.error = file.errorString();
    }
    return outcome;
}

} // namespace seqdock
