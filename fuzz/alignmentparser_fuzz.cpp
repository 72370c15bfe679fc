// The list's alignment reader on arbitrary bytes, read as each alignment format in turn
// whatever its first line says (see recordparserfuzz.h for what is checked); the reader it
// hands the text to is also fuzzed behind the window's detection by alignmentformat_fuzz.
#include "recordparserfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    using seqdock::SeqFormat;
    for (const SeqFormat format : {SeqFormat::Clustal, SeqFormat::Stockholm, SeqFormat::Phylip,
                                   SeqFormat::Nexus, SeqFormat::Msf})
        seqdock::fuzzFormat(format, bytes, size);
    return 0;
}
