#include "workspace/cleanseq.h"

#include <array>

namespace {
constexpr std::array<char, 256> makeTable()
{
    std::array<char, 256> table{};
    constexpr char alphabet[] = "QWERTYUIPASDFGHKLZXCVBNM*";
    for (const char *p = alphabet; *p; ++p) {
        table[static_cast<unsigned char>(*p)] = *p;
        if (*p >= 'A' && *p <= 'Z')
            table[static_cast<unsigned char>(*p - 'A' + 'a')] = *p;
    }
    return table;
}
constexpr std::array<char, 256> kResidues = makeTable();
} // namespace

char cleanedResidue(unsigned char byte)
{
    return kResidues[byte];
}

void appendCleaned(QByteArray &out, QByteArrayView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *dst = out.data() + start;
    for (char c : text) {
        const char r = kResidues[static_cast<unsigned char>(c)];
        *dst = r;
        dst += (r != 0);
    }
    out.resize(dst - out.constData());
}

QByteArray CleanSeq(QByteArrayView text)
{
    QByteArray out;
    appendCleaned(out, text);
    return out;
}
