// The record fastacmd leaves in temp/temseq, read into a name and a residue text.
#pragma once

#include <QByteArray>
#include <QString>

namespace seqdock
{

struct FetchedRecord {
    QByteArray name;     // first line without ">lcl|" and "No definition line found"
    QByteArray residues; // everything after the first line, exactly as written
};

/// Splits the tool's output: the first line (its line break, CR LF or LF, dropped) with every
/// ">lcl|" and every "No definition line found" removed becomes the name; the rest, line
/// breaks included, the residue text. Nothing else is changed.
FetchedRecord parseFetchedRecord(const QByteArray &bytes);

/// How taking the fetched file ended.
enum class FetchStatus { Found, Empty, ReadFailed, DeleteFailed };

struct FetchOutcome {
    FetchStatus status = FetchStatus::Empty;
    FetchedRecord record;
    QString error; // for ReadFailed and DeleteFailed: what the file system said
};

/// Reads the fetched file at path and deletes it after a successful read. A missing or empty
/// file is Empty and is left as it is. A file that cannot be read is ReadFailed; one read but
/// not deleted is DeleteFailed (the record is still returned).
[[nodiscard]] FetchOutcome takeFetchedRecord(const QString &path);

} // namespace seqdock
