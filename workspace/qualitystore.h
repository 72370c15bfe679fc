// QualityStore: the FASTQ quality letters of the records that came with them. The letters lie
// in a scratch file in the workspace's temp folder (QualityFile), mostly written there by the
// reader's threads; the store keeps only where each record's letters end, 4 bytes a record in
// runs of records whose letters follow each other, so that qualities cost next to no memory,
// and nothing at all for a list read from other formats.
#pragma once

#include "workspace/qualityfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

namespace seqdock
{

class QualityStore
{
public:
    /// The folder the scratch file goes to (the workspace's temp folder). Without one the store
    /// keeps nothing.
    void setFolder(const QString &folder) { m_folder = folder; }

    /// The file a read writes its records' letters into (see addWritten), made on first use;
    /// null without a folder. A file that failed is replaced once no read holds it.
    std::shared_ptr<QualityFile> fileForRead();

    /// Keeps letters for id, writing them to the file. Precondition: id is larger than every
    /// id added before. A write that fails drops every kept letter (see addWritten).
    void add(qint32 id, QByteArrayView letters);
    /// Keeps for id the length letters a read wrote at offset at of fileForRead()'s file.
    /// Precondition as for add. Once that file has failed, the store keeps nothing (size() is
    /// 0, value() empty) until a read after it gets a new file.
    void addWritten(qint32 id, qint64 at, qsizetype length);
    /// The letters kept for id, or empty (none kept, or they could not be read back).
    QByteArray value(qint32 id) const;
    /// Forgets the letters of id (its residues changed, or it left the list). Once none are
    /// kept, the file goes (when no read holds it).
    void remove(qint32 id);
    /// Records with letters kept.
    qsizetype size() const { return failed() ? 0 : m_count; }
    bool isEmpty() const { return size() == 0; }

private:
    // Consecutive identifiers from firstId whose letters follow each other in the file from at.
    struct Run {
        qint32 firstId = 0;
        qint32 live = 0;
        qint64 at = 0;
        std::vector<quint32> ends; // each record's end from at; kRemoved marks a forgotten one
    };
    static constexpr quint32 kRemoved = 0x80000000u;
    bool failed() const { return m_file && m_file->failed(); }
    const Run *runOf(qint32 id) const;
    void keep(qint32 id, qint64 at, qsizetype length);
    void clear();

    QString m_folder;
    std::shared_ptr<QualityFile> m_file;
    std::vector<Run> m_runs;
    qsizetype m_count = 0;
    // What the last read back brought ahead of what was asked: a save asks in file order.
    mutable qint64 m_aheadAt = -1;
    mutable QByteArray m_ahead;
};

} // namespace seqdock
