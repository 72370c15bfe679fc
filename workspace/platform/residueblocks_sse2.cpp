// The residue filter sixteen bytes at a time with SSE2 (every x86-64 processor).
#include "workspace/residueblocks.h"

#include "workspace/residuetable.h"

#include <emmintrin.h>

namespace seqdock
{

void cleanResidueBlocks(char *&dstRef, const char *&srcRef, const char *const end)
{
    // Local copies: stores through a char pointer may alias the caller's pointers, which
    // would keep them in memory for the whole loop.
    char *dst = dstRef;
    const char *src = srcRef;
    // Sixteen bytes at a time while all of them are residues, as in most of a sequence file;
    // a block holding a line break or any other byte goes through the table.
    const __m128i a = _mm_set1_epi8('a' - 1), z = _mm_set1_epi8('z' + 1);
    const __m128i upperA = _mm_set1_epi8('A' - 1), upperZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20), letterJ = _mm_set1_epi8('J'),
                  letterO = _mm_set1_epi8('O'), star = _mm_set1_epi8('*');
    while (end - src >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, a), _mm_cmplt_epi8(v, z));
        const __m128i up = _mm_sub_epi8(v, _mm_and_si128(lower, caseBit));
        const __m128i letter =
            _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(up, letterJ), _mm_cmpeq_epi8(up, letterO)),
                             _mm_and_si128(_mm_cmpgt_epi8(up, upperA), _mm_cmplt_epi8(up, upperZ)));
        const __m128i keep = _mm_or_si128(letter, _mm_cmpeq_epi8(v, star));
        if (_mm_movemask_epi8(keep) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), up);
            dst += 16;
        } else {
            for (int i = 0; i < 16; ++i) {
                const char r = kResidueTable[static_cast<unsigned char>(src[i])];
                *dst = r;
                dst += (r != 0);
            }
        }
        src += 16;
    }
    dstRef = dst;
    srcRef = src;
}

} // namespace seqdock
