// A parameter file of arbitrary bytes: every value lands within what its control accepts, and
// a fully applied set survives being written and read again unchanged. Read from disk, the
// file gives the same values as its bytes split in memory.
#include "search/bl2seqparams.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace seqdock;

namespace
{

bool inRange(const Bl2seqParams &p)
{
    return p.program >= -1 && p.program < bl2seqPrograms().size() && p.matrix >= -1 &&
           p.matrix < bl2seqMatrices().size() && p.filter >= 0 && p.filter <= 2 && p.gapped >= 0 &&
           p.gapped <= 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const ParaSlots slots = splitParaSlots(file);
    for (const QString &slot : slots) {
        if (slot.contains(u'\r') || slot.contains(u'\n'))
            std::abort();
        paraSlotNumber(slot);
    }
    Bl2seqParams p;
    const ParaApply result = applyParaSlots(slots, p);
    if (!inRange(p))
        std::abort();
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/fuzz.para");
    QFile disk(path);
    if (disk.open(QIODevice::WriteOnly | QIODevice::Truncate) && disk.write(file) == file.size()) {
        disk.close();
        Bl2seqParams read;
        const ParaRead status = readParaFile(path, read);
        if (status == ParaRead::Unreadable || !(read == p) ||
            (status == ParaRead::Applied) != (result == ParaApply::Applied))
            std::abort();
    }
    if (result == ParaApply::Applied) {
        Bl2seqParams back;
        back.program = 2; // differs from the start values, so a skipped line would show
        back.filter = 1;
        if (applyParaSlots(splitParaSlots(formatParaFile(p)), back) != ParaApply::Applied ||
            !(back == p))
            std::abort();
    }
    return 0;
}
