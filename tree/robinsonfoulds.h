// The Robinson-Foulds distance between two trees on the same leaves: how many splits of the
// leaves one tree has and the other lacks, the root ignored.
#pragma once

#include "tree/phylotree.h"

#include <QString>
#include <QStringList>

namespace seqdock
{

struct RobinsonFoulds {
    int distance = -1;      // splits in one tree only, counted in both directions
    int maximum = 0;        // the distance if no split were shared
    QStringList onlyFirst;  // leaf names of the first tree the second lacks
    QStringList onlySecond; // and the other way round
    QString error;          // why no distance could be given
    bool ok() const { return distance >= 0; }
};

/// The Robinson-Foulds distance between first and second, matching leaves by name. Trees
/// whose leaf names differ, or that repeat a name, give no distance: the error says so and
/// lists the names found in one tree only.
[[nodiscard]] RobinsonFoulds robinsonFoulds(const PhyloTree &first, const PhyloTree &second);

} // namespace seqdock
