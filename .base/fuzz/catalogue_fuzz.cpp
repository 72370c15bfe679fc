// Reading a catalogue file of arbitrary bytes: every line comes back, none holds a line break.
#include "databases/catalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace seqdock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/");
    {
        QFile f(data + QStringLiteral("pdb.des"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(bytes), qint64(size));
    }
    const QStringList names = readCatalogue(data, DbKind::Protein);
    for (const QString &n : names)
        if (n.contains(u'\n'))
            std::abort();
    return 0;
}
