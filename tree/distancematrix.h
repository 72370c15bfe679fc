// DistanceMatrix: the pairwise distances between an alignment's rows (percent identity or
// BLOSUM62), held as one triangle of floats, computed on every core.
#pragma once

#include "align/alignment.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

namespace seqdock
{

enum class DistanceKind {
    PercentIdentity, // 1 - identical / compared, over columns where both rows have a residue
    Blosum62,        // 1 - score / mean self score, over the same columns
};

class DistanceMatrix
{
public:
    DistanceMatrix() = default;
    /// A matrix of names.size() rows, every distance 0.
    explicit DistanceMatrix(QStringList names);

    qsizetype size() const { return m_names.size(); }
    const QStringList &names() const { return m_names; }
    /// The distance between rows a and b (0 when a == b).
    float at(qsizetype a, qsizetype b) const
    {
        if (a == b)
            return 0;
        return a > b ? m_cells[index(a, b)] : m_cells[index(b, a)];
    }
    void set(qsizetype a, qsizetype b, float d) { m_cells[a > b ? index(a, b) : index(b, a)] = d; }
    /// The lower triangle, row after row: (1,0), (2,0), (2,1), (3,0) ...
    const std::vector<float> &triangle() const { return m_cells; }
    /// Hands the triangle over, leaving the matrix without distances (its names stay).
    std::vector<float> takeTriangle() { return std::move(m_cells); }

    /// The distances between every two rows of alignment, spread over the cores. Columns where
    /// either row has a gap do not count; two rows that share no residue are 1 apart. Stops
    /// early and returns an empty matrix when cancel becomes true; progress gets percents.
    [[nodiscard]] static DistanceMatrix compute(const Alignment &alignment, DistanceKind kind,
                                                const std::atomic_bool *cancel = nullptr,
                                                const std::function<void(int)> &progress = {});

    /// The matrix as PHYLIP's square distance text (the count, then a name and its distances a
    /// line), which other tree programs read.
    QByteArray toPhylip() const;

private:
    static qsizetype index(qsizetype a, qsizetype b) { return a * (a - 1) / 2 + b; }

    QStringList m_names;
    std::vector<float> m_cells;
};

} // namespace seqdock
