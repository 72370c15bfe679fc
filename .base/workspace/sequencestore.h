// The sequence store: every record of the workspace, keyed by the decimal text of its identifier.
#pragma once

#include "workspace/sequencerecord.h"

#include <QByteArrayView>
#include <QString>
#include <deque>
#include <limits>

namespace seqdock
{

/// The one sequence store of a run. Identifiers run from 1 and are never reused; the store
/// keeps no order of its own (the list does). Records stay at a fixed address for their life,
/// so a record handed out by find may be changed in place.
class SequenceStore
{
public:
    /// Largest identifier the store hands out; add() refuses records beyond it.
    static constexpr qint32 maxId = std::numeric_limits<qint32>::max();

    /// Stores a record with the next identifier. A blank name (empty or spaces only) is
    /// replaced by "seq" + the next default-name number. Returns nullptr only when the
    /// identifiers are used up; nothing is stored then.
    SequenceRecord *add(QByteArray sequence, QByteArray name);

    /// The record stored under key (the decimal text of an identifier: no sign, no blanks, no
    /// leading zeros), or nullptr when no such record is stored.
    SequenceRecord *find(QStringView key);
    SequenceRecord *find(qint32 id);
    const SequenceRecord *find(qint32 id) const;

    /// Removes the record stored under key. Returns false (and changes nothing) when the key
    /// names no stored record.
    [[nodiscard]] bool remove(QStringView key);
    [[nodiscard]] bool remove(qint32 id);

    /// Number of stored records.
    qint32 count() const { return m_count; }

    /// The identifier the next add() will give (for callers that batch records).
    qint32 lastId() const { return m_idCounter; }

    /// Parses a store key strictly; returns 0 when the text is not a key.
    static qint32 keyToId(QStringView key);

    /// True for an empty name or one of spaces only (tabs and other blanks do not count).
    static bool isBlankName(QByteArrayView name);

private:
    std::deque<SequenceRecord> m_records; // index id - m_firstId; a deleted slot has id 0
    qint32 m_firstId = 1; // identifier of the front slot: deleted slots there are dropped
    qint32 m_idCounter = 0;
    qint32 m_nameCounter = 0;
    qint32 m_count = 0;
};

} // namespace seqdock
