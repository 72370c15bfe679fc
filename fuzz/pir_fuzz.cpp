// The Pir reader on arbitrary bytes (see recordparserfuzz.h for what is checked).
#include "recordparserfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    return seqdock::fuzzFormat(seqdock::SeqFormat::Pir, bytes, size);
}
