// The workspace: the one sequence store, the order of the list's entries and the current
// sequence, with the one way in for a new sequence and the one way to change or remove one.
// Views listen to its signals.
#pragma once

#include "workspace/qualitystore.h"
#include "workspace/sequencestore.h"

#include <QObject>
#include <QTimer>
#include <QVector>
#include <memory>
#include <vector>

namespace seqdock
{

/// A sequence on its way into the store: raw (or already cleaned) residue text and a name.
/// quality: one FASTQ quality letter per residue of the cleaned sequence, or empty; or, with
/// quality empty, qualityAt: where a read wrote those letters in the workspace's quality file
/// (Workspace::qualityFileForRead), -1 for none.
struct IncomingSeq {
    QByteArray sequence;
    QByteArray name;
    QByteArray quality = {};
    qint64 qualityAt = -1;
};

class Workspace : public QObject
{
    Q_OBJECT
public:
    enum class AddResult { Added, Refused, StoreFull };

    explicit Workspace(QObject *parent = nullptr);

    /// The folder FASTQ quality letters are kept in, in a scratch file removed with the
    /// workspace (the temp folder). Without one, records keep no qualities.
    void setScratchFolder(const QString &folder) { m_qualities.setFolder(folder); }
    /// The file a read writes its records' quality letters into, handing them on with
    /// IncomingSeq::qualityAt; null without a scratch folder. Hold it for the read's length.
    std::shared_ptr<QualityFile> qualityFileForRead() { return m_qualities.fileForRead(); }

    /// The records. Changes go through this class (addSequence, modifySeq, removeRows) so
    /// that the list hears of them; a record changed through the store is not announced.
    /// Space left by removed and changed records is compacted over later turns of the event
    /// loop, a few milliseconds at a time.
    SequenceStore &store() { return m_seqs; }
    const SequenceStore &store() const { return m_seqs; }

    /// Number of entries in the list: one per stored record, in the order of adding.
    qsizetype entryCount() const { return m_order.size(); }
    /// Identifier of the entry at row, 0 outside the list.
    qint32 idAt(qsizetype row) const;
    /// Row of the entry carrying id, -1 when none (linear search).
    qsizetype rowOf(qint32 id) const;

    /// Identifier of the current sequence, 0 when there is none.
    qint32 currentId() const { return m_curSeqId; }
    void setCurrentId(qint32 id) { m_curSeqId = id; }

    /// The current record, or an empty view.
    RecordView current() const { return m_seqs.find(m_curSeqId); }

    /// Cleans the sequence, stores it and makes it current, then announces it (seqsAdded).
    /// A sequence that cleans to nothing is refused (seqRefused) and changes nothing.
    AddResult addSequence(QByteArrayView sequence, QByteArray name);

    /// Like addSequence for many records whose residues are cleaned already; refused records
    /// (empty residues) raise seqRefused in their place of the order. The added records are
    /// announced once, as one range. Returns the number of records added.
    qsizetype addCleanedBatch(std::vector<IncomingSeq> &&batch);

    /// Replaces the residues (cleaned here) and the name of the listed record id, and
    /// announces it (seqChanged). Returns false, changing nothing, when id is not listed.
    [[nodiscard]] bool modifySeq(qint32 id, QByteArrayView residues, QByteArray name);
    /// The same for a residue text handed over whole: it is cleaned where it stands and
    /// becomes the record's residues, with no second copy (for genome-sized records).
    [[nodiscard]] bool modifySeqHandedOver(qint32 id, QByteArray &&residues, QByteArray name);

    /// Removes the entries at rows (ascending, no repeats, each inside the list) and their
    /// records, announcing it before (rowsAboutToBeRemoved) and after (rowsRemoved). The
    /// current sequence is left to the caller. The entries leave the list at once; when there
    /// are thousands, their records are released over the next turns of the event loop
    /// (isReleasing, then recordsReleased) and the store counts them until then.
    void removeRows(const QVector<int> &rows);

    /// True while records of removed entries wait to be released.
    bool isReleasing() const { return m_released < m_toRelease.size(); }
    /// Releases at once what waits to be released.
    void releaseAll();
    /// Compacts the store to its end at once (tests and benchmarks; the window never waits).
    void compactAll();

    /// The FASTQ quality letters the record id came with (one per residue), or empty. They
    /// are kept only while its residues stay as read; empty too when the scratch file cannot
    /// be read back.
    QByteArray quality(qint32 id) const { return m_qualities.value(id); }
    /// True when the list is not empty and every entry's record came with qualities.
    bool everyEntryHasQuality() const
    {
        return !m_order.isEmpty() && m_qualities.size() == m_order.size();
    }

Q_SIGNALS:
    /// Records with identifiers first..last were stored (some may be missing when refused
    /// between them is impossible: a range holds only stored records); the last is current.
    void seqsAdded(qint32 first, qint32 last);
    /// A sequence was refused because it held no residue.
    void seqRefused();
    /// The store ran out of identifiers.
    void storeFull();
    /// The entries at rows (ascending) are about to go, and have gone.
    void rowsAboutToBeRemoved(const QVector<int> &rows);
    void rowsRemoved(const QVector<int> &rows);
    /// The record id, listed at row, has a new name and new residues.
    void seqChanged(qint32 id, qsizetype row);
    /// The records of removed entries have all been released.
    void recordsReleased();

private:
    void releaseRecords(const qint32 *ids, size_t count, bool last);
    void releaseSome();
    void compactSome();
    void startCompaction();
    void freeReleasedBlocks(bool settled = false);

    SequenceStore m_seqs;
    QVector<qint32> m_order; // identifiers in list order
    qint32 m_curSeqId = 0;
    QualityStore m_qualities;        // only records read with qualities have any
    std::vector<qint32> m_toRelease; // records of removed entries, not yet released
    size_t m_released = 0;           // of m_toRelease
    QTimer m_releaseTimer;
    QTimer m_compactTimer;
    qint64 m_untrimmed = 0; // bytes of blocks freed since memory was last given back
};

} // namespace seqdock
