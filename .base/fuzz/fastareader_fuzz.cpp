// The sequence file reader on arbitrary bytes, fed whole and in uneven pieces: both must give
// the same records, every residue must be cleaned, nothing may crash.
#include "workspace/cleansequence.h"
#include "workspace/fastareader.h"

#include <cstdlib>
#include <vector>

using namespace seqdock;

namespace
{
std::vector<IncomingSeq> parse(const char *data, size_t size, size_t step)
{
    std::vector<IncomingSeq> out;
    FastaParser parser([&](IncomingSeq &&r) { out.push_back(std::move(r)); });
    for (size_t i = 0; i < size; i += step)
        parser.feed(data + i, qsizetype(std::min(step, size - i)));
    parser.finish();
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const char *data = reinterpret_cast<const char *>(bytes);
    const auto whole = parse(data, size, size ? size : 1);
    const auto pieces = parse(data, size, 1 + size % 7);
    if (whole.size() != pieces.size())
        std::abort();
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].name != pieces[i].name || whole[i].sequence != pieces[i].sequence)
            std::abort();
        if (cleanSequence(whole[i].sequence) != whole[i].sequence)
            std::abort();
    }
    return 0;
}
