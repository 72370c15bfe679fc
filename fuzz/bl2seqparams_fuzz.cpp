// The two-sequence parameter file reader on arbitrary bytes: reading never crashes, a value it
// refuses leaves the later ones alone, and whatever it applied is written back and read again
// unchanged.
#include "search/bl2seqparams.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const QString path = dir.path() + QStringLiteral("/fuzz.para");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(data);
    }
    Bl2seqParams read;
    const ParaRead status = ReadParaFile(path, read);
    check(status != ParaRead::Unreadable);

    // The same bytes split in memory give the same values.
    Bl2seqParams direct;
    const ParaSlots slots = splitParaSlots(data);
    const ParaApply applied = ApplyParaSlots(slots, direct);
    check(direct == read);
    check((applied == ParaApply::Applied) == (status == ParaRead::Applied));
    for (const QString &slot : slots) {
        check(!slot.contains(u'\r') && !slot.contains(u'\n'));
        ParaSlotNumber(slot);
    }
    check(read.program >= -1 && read.program < bl2seqPrograms().size());
    check(read.matrix >= -1 && read.matrix < bl2seqMatrices().size());
    check(read.filter >= 0 && read.filter <= 2 && read.gapped >= 0 && read.gapped <= 2);

    // Written back, the file has twelve lines and reads as the same values.
    const QByteArray written = formatParaFile(read);
    check(written.count("\r\n") == 12);
    Bl2seqParams again;
    check(ApplyParaSlots(splitParaSlots(written), again) == ParaApply::Applied);
    check(again == read);
    return 0;
}
