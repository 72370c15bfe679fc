// What "SaveSeqs" writes, read back by the file reader: for any names and residues the store
// can hold, the same records in the same order. The input is split into records at 0x00 and
// each record into name and residues at its first 0x01; names lose line breaks and the
// leading and trailing spaces the reader trims, residues are cleaned and must not be empty,
// as in the store.
#include "workspace/cleansequence.h"
#include "workspace/fastareader.h"
#include "workspace/fastawriter.h"

#include <cstdlib>
#include <vector>

using namespace seqdock;

namespace
{
QByteArray storableName(QByteArray name)
{
    name.replace('\r', "").replace('\n', "");
    while (name.startsWith(' '))
        name.remove(0, 1);
    while (name.endsWith(' '))
        name.chop(1);
    return name;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(bytes), qsizetype(size));
    std::vector<IncomingSeq> written;
    for (const QByteArray &part : input.split('\0')) {
        const qsizetype cut = part.indexOf('\1');
        IncomingSeq r;
        r.name = storableName(cut < 0 ? part : part.first(cut));
        r.sequence = cleanSequence(cut < 0 ? QByteArray() : part.sliced(cut + 1));
        if (!r.sequence.isEmpty())
            written.push_back(std::move(r));
    }
    QByteArray file;
    for (const IncomingSeq &r : written)
        file += FastaWriter::recordBytes(r.name, r.sequence);

    std::vector<IncomingSeq> read;
    FastaParser parser([&](IncomingSeq &&r) { read.push_back(std::move(r)); });
    parser.feed(file.constData(), file.size());
    parser.finish();
    if (read.size() != written.size())
        std::abort();
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i].name != written[i].name ||
            cleanSequence(read[i].sequence) != written[i].sequence)
            std::abort();
    return 0;
}
