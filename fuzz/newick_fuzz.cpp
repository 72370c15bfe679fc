// The Newick reader on arbitrary text: a read either fails with a position inside the text or
// gives a tree whose written form reads back to the same tree; rootings keep every leaf.
#include "tree/newick.h"

#include <cstdlib>

using namespace seqdock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const NewickRead read = readNewick(text);
    if (!read.ok()) {
        if (read.line < 1 || read.column < 1 || read.error.isEmpty())
            std::abort();
        return 0;
    }
    const QString written = writeNewick(*read.tree);
    const NewickRead again = readNewick(written);
    if (!again.ok() || again.tree->nodeCount() != read.tree->nodeCount() ||
        again.tree->leafNames() != read.tree->leafNames() || writeNewick(*again.tree) != written)
        std::abort();
    const PhyloTree &t = *read.tree;
    if (t.nodeCount() > 1 && t.nodeCount() < 2000) {
        const qsizetype leaves = t.leaves().size();
        if (t.rootedAbove(t.nodeCount() - 1).leaves().size() != leaves ||
            t.midpointRooted().leaves().size() != leaves)
            std::abort();
    }
    return 0;
}
