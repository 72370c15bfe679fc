// Neighbour joining (Saitou and Nei; Studier and Keppler's form) on a distance matrix, the
// search for each join spread over the cores.
#pragma once

#include "tree/distancematrix.h"
#include "tree/phylotree.h"

#include <atomic>
#include <functional>

namespace seqdock
{

/// The neighbour-joining tree of matrix: leaves named as its rows, the last three clusters
/// joined at the root (two leaves meet at a root halfway). Negative branch lengths, which
/// the method can give on distances that are not additive, become 0. Ties go to the first
/// pair in row order. An empty tree when matrix is empty or cancel became true; progress
/// (called from worker threads) gets percents. The joining works in the matrix's own
/// memory: move a matrix in that is not needed afterwards.
[[nodiscard]] PhyloTree neighbourJoining(DistanceMatrix matrix,
                                         const std::atomic_bool *cancel = nullptr,
                                         const std::function<void(int)> &progress = {});

} // namespace seqdock
