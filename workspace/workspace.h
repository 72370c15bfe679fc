// The workspace: the one sequence store and the current sequence, with the one way in for a
// new sequence. Views listen to its signals.
#pragma once

#include "workspace/seqs.h"

#include <QObject>
#include <vector>

/// A sequence on its way into the store: raw (or already cleaned) residue text and a name.
struct IncomingSeq
{
    QByteArray sequence;
    QByteArray name;
};

class Workspace : public QObject
{
    Q_OBJECT
public:
    enum class AddResult { Added, Refused, StoreFull };

    explicit Workspace(QObject *parent = nullptr);

    seqs &store() { return m_seqs; }
    const seqs &store() const { return m_seqs; }

    /// Identifier of the current sequence, 0 when there is none.
    qint32 CurSeqID() const { return m_curSeqId; }
    void setCurSeqID(qint32 id) { m_curSeqId = id; }

    /// The current record, or nullptr.
    seq *current() { return m_seqs.GetSeq(m_curSeqId); }

    /// Cleans the sequence, stores it and makes it current, then announces it (seqsAdded).
    /// A sequence that cleans to nothing is refused (seqRefused) and changes nothing.
    AddResult AddSeqToList(QByteArrayView sequence, QByteArray name);

    /// Like AddSeqToList for many records whose residues are cleaned already; refused records
    /// (empty residues) raise seqRefused in their place of the order. The added records are
    /// announced once, as one range. Returns the number of records added.
    qsizetype addCleanedBatch(std::vector<IncomingSeq> &&batch);

Q_SIGNALS:
    /// Records with identifiers first..last were stored (some may be missing when refused
    /// between them is impossible: a range holds only stored records); the last is current.
    void seqsAdded(qint32 first, qint32 last);
    /// A sequence was refused because it held no residue.
    void seqRefused();
    /// The store ran out of identifiers.
    void storeFull();

private:
    seqs m_seqs;
    qint32 m_curSeqId = 0;
};
