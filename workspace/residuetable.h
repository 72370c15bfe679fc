// The table of the residue filter: for each byte, the residue it is kept as, or 0.
#pragma once

#include <array>

namespace seqdock
{

/// The upper-case residue each byte of "QWERTYUIPASDFGHKLZXCVBNM*" (in either case) is kept
/// as; 0 for every other byte.
constexpr std::array<char, 256> makeResidueTable()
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

inline constexpr std::array<char, 256> kResidueTable = makeResidueTable();

} // namespace seqdock
