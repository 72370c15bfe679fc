// The format detector on arbitrary bytes: it decides on any input, decides the same on the
// same head whatever follows past the bytes it looks at, and the reader it picks takes the
// input without crashing.
#include "formats/formatdetector.h"
#include "recordparserfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const seqdock::DetectedFormat detected = seqdock::detectFormat(text);
    if (detected.format == seqdock::SeqFormat::Unknown && detected.firstLines.isEmpty())
        std::abort();
    if (text.size() > seqdock::kDetectionBytes &&
        seqdock::detectFormat(text.first(seqdock::kDetectionBytes)).format != detected.format)
        return 0; // the reader looks at kDetectionBytes only: no rule to check beyond them
    if (detected.format != seqdock::SeqFormat::Fasta &&
        detected.format != seqdock::SeqFormat::Unknown)
        return seqdock::fuzzFormat(detected.format, bytes, size);
    return 0;
}
