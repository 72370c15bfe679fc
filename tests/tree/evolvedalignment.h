// A small alignment evolved down a random tree (substitutions and gaps), the same for a
// given seed, for tests and benchmarks that need rows related as real families are.
#pragma once

#include "align/alignment.h"

#include <QRandomGenerator>

namespace seqdock
{

inline Alignment evolvedAlignment(int rows, int columns, quint32 seed, bool nucleotide = false)
{
    const QByteArray letters = nucleotide ? QByteArray("ACGT") : QByteArray("ACDEFGHIKLMNPQRSTVWY");
    QRandomGenerator rng(seed);
    QByteArray root(columns, 'A');
    for (char &c : root)
        c = letters[rng.bounded(int(letters.size()))];
    // Split the pool of lineages until there are enough; each lineage mutates its parent at
    // its own rate so that distances rarely tie.
    QVector<QByteArray> pool{root};
    while (pool.size() < rows) {
        const qsizetype pick = rng.bounded(int(pool.size()));
        const QByteArray parent = pool.takeAt(pick);
        for (int child = 0; child < 2; ++child) {
            QByteArray s = parent;
            const double rate = 0.02 + rng.generateDouble() * 0.15;
            for (char &c : s)
                if (rng.generateDouble() < rate)
                    c = rng.generateDouble() < 0.1 ? '-'
                                                   : letters[rng.bounded(int(letters.size()))];
            pool.append(s);
        }
    }
    QVector<QByteArray> names;
    for (int i = 0; i < rows; ++i)
        names.append("s" + QByteArray::number(i));
    return Alignment::fromRows(names, pool);
}

} // namespace seqdock
