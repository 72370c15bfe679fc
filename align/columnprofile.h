// ColumnProfile: what each column of an alignment holds (residue counts, the consensus and the
// percent identity of its most common residue), computed off the window's thread.
#pragma once

#include "align/alignment.h"

#include <QByteArray>
#include <QVector>
#include <atomic>

namespace seqdock
{

class ColumnProfile
{
public:
    /// Letters counted: A to Z and "*"; gaps are not counted.
    static constexpr int kLetters = 27;
    static int letterIndex(char c);

    ColumnProfile() = default;

    /// The profile of alignment, on up to threads threads (0: as many as the processors).
    /// Stops early, leaving an empty profile, when *cancel becomes true.
    static ColumnProfile compute(const Alignment &alignment, int threads = 0,
                                 const std::atomic_bool *cancel = nullptr);

    bool isEmpty() const { return m_consensus.isEmpty(); }
    qsizetype columnCount() const { return m_consensus.size(); }
    /// The most common residue of column, upper case ("-" for a column of gaps only; ties go
    /// to the letter first in the alphabet).
    char consensus(qsizetype column) const { return m_consensus.at(column); }
    const QByteArray &consensusRow() const { return m_consensus; }
    /// The share of all rows, in percent (0 to 100), that hold the consensus residue.
    int identity(qsizetype column) const { return m_identity.at(column); }
    /// Rows holding the letter (letterIndex) in column.
    quint32 count(qsizetype column, int letter) const
    {
        return m_counts.at(column * kLetters + letter);
    }
    /// Rows that hold a residue (not a gap) in column.
    quint32 residues(qsizetype column) const { return m_residues.at(column); }
    qsizetype rowCount() const { return m_rows; }

private:
    QByteArray m_consensus;
    QVector<quint8> m_identity;
    QVector<quint32> m_counts;
    QVector<quint32> m_residues;
    qsizetype m_rows = 0;
};

} // namespace seqdock
