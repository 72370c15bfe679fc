// The reader of a fetched database entry on arbitrary bytes: the name is one line, the
// residue text is the rest of the file exactly, and taking the file from disk gives the same.
#include "databases/fetchedrecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace seqdock;

namespace
{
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
    const FetchedRecord record = parseFetchedRecord(data);
    check(!record.name.contains('\n'));
    check(record.name.size() + record.residues.size() <= data.size());
    check(data.endsWith(record.residues));
    if (data.contains('\n'))
        check(data.size() - record.residues.size() - 1 == data.indexOf('\n'));

    const QString path = dir.path() + QStringLiteral("/temseq");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(data);
    }
    const FetchOutcome outcome = takeFetchedRecord(path);
    if (data.isEmpty()) {
        check(outcome.status == FetchStatus::Empty && QFile::exists(path));
    } else {
        check(outcome.status == FetchStatus::Found && !QFile::exists(path));
        check(outcome.record.name == record.name && outcome.record.residues == record.residues);
    }
    return 0;
}
