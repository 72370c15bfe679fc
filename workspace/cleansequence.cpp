// The residue filter every sequence passes before it is stored or changed.
#include "workspace/cleansequence.h"

#include "workspace/residueblocks.h"
#include "workspace/residuetable.h"

namespace seqdock
{

char cleanedResidue(unsigned char byte)
{
    return kResidueTable[byte];
}

namespace
{
// Cleans [src, end) to dst and returns the end of what it wrote. dst may be src itself: it
// never runs ahead of the bytes still to be read.
char *cleanInto(char *dst, const char *src, const char *end)
{
    cleanResidueBlocks(dst, src, end);
    for (; src < end; ++src) {
        const char r = kResidueTable[static_cast<unsigned char>(*src)];
        *dst = r;
        dst += (r != 0);
    }
    return dst;
}
} // namespace

void appendCleaned(QByteArray &out, QByteArrayView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *dst = cleanInto(out.data() + start, text.data(), text.data() + text.size());
    out.resize(dst - out.constData());
}

void cleanInPlace(QByteArray &text)
{
    char *begin = text.data();
    text.resize(cleanInto(begin, begin, begin + text.size()) - begin);
}

QByteArray cleanSequence(QByteArrayView text)
{
    QByteArray out;
    appendCleaned(out, text);
    return out;
}

} // namespace seqdock
