// One sequence record: an identifier, a name and a residue string, all held as bytes.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace seqdock
{

/// A sequence record held on its own (a fetched entry, say); the store shows its records as
/// RecordView. Names and residues are bytes exactly as read or typed; they are decoded for
/// display only. A record outside the store has the identifier 0.
class SequenceRecord
{
public:
    qint32 id = 0;
    QByteArray name;
    QByteArray residues;

    /// Kept for compatibility with callers that ask for a type: it stores nothing.
    QByteArray type() const { return {}; }
    void setType(const QByteArray &) {}
};

} // namespace seqdock
