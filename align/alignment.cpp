/*
 * Builds an alignment from separate rows and answers questions about its residues. The cells lie
 * row after row in one block, and the methods reach a row through rowData, which steps by
 * m_stride, so they read only the first m_columns cells and pass over spare ones.
 */
#include "align/alignment.h"

namespace seqdock
{

Alignment Alignment::fromRows(QVector<QByteArray> names, const QVector<QByteArray> &rows)
{
    Q_ASSERT(names.size() == rows.size());
    Alignment a;
    // The first row sets the width, and the stride equals it: no spare cells yet.
    a.m_columns = a.m_stride = rows.isEmpty() ? 0 : rows.first().size();
    a.m_cells.reserve(a.m_columns * rows.size());
    for (const QByteArray &row : rows) {
        Q_ASSERT(row.size() == a.m_columns);
        a.m_cells.append(row);
    }
    a.m_names = std::move(names);
    return a;
}

QByteArray Alignment::ungapped(qsizetype row) const
{
    QByteArray out;
    out.reserve(m_columns);
    const char *p = rowData(row);
    for (qsizetype c = 0; c < m_columns; ++c)
        if (!isGap(p[c]))
            out.append(p[c]);
    return out;
}

qsizetype Alignment::residuePosition(qsizetype row, qsizetype column) const
{
    const char *p = rowData(row);
    if (isGap(p[column]))
        return 0;
    // In "A-CG" column 2 gives 2 and column 1, a gap, gives 0. Each call scans from the row's
    // start.
    qsizetype n = 0;
    for (qsizetype c = 0; c <= column; ++c)
        n += isGap(p[c]) ? 0 : 1;
    return n;
}

bool Alignment::isNucleotide() const
{
    // A few hundred rows tell the kind as well as all of them.
    const qsizetype step = std::max<qsizetype>(1, rowCount() / 500);
    qsizetype residues = 0, nucleotides = 0;
    for (qsizetype r = 0; r < rowCount(); r += step) {
        const char *p = rowData(r);
        for (qsizetype c = 0; c < m_columns; ++c) {
            const char ch = p[c] & ~0x20;
            // The gap test needs the cell as stored, since clearing the bit changes "-" and the
            // other gap characters.
            if (isGap(p[c]))
                continue;
            ++residues;
            if (ch == 'A' || ch == 'C' || ch == 'G' || ch == 'T' || ch == 'U' || ch == 'N')
                ++nucleotides;
        }
    }
    return residues > 0 && nucleotides * 10 >= residues * 9;
}

qsizetype Alignment::heldBytes() const
{
    // Capacity is counted, not size, so reserved room is included.
    qsizetype bytes = m_cells.capacity() + m_names.capacity() * qsizetype(sizeof(QByteArray));
    for (const QByteArray &n : m_names)
        bytes += n.capacity();
    return bytes;
}

} // namespace seqdock
