// One sequence record: an identifier, a name and a residue string, all held as bytes.
#pragma once

#include <QByteArray>
#include <QtGlobal>

/// A sequence record. Names and residues are bytes exactly as read or typed; they are
/// decoded for display only. A record outside the store has the identifier 0.
class seq
{
public:
    qint32 seqid = 0;
    QByteArray seqSeqname;
    QByteArray seqSequence;

    /// Kept for compatibility with callers that ask for a type: it stores nothing.
    QByteArray seqSeqType() const { return {}; }
    void setSeqSeqType(const QByteArray &) {}
};
