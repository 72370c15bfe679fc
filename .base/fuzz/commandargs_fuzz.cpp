// The command-line splitter on arbitrary text: never more than the limit, and no argument
// holds a separating space unless it is quoted.
#include "app/commandargs.h"

#include <cstdlib>

using namespace seqdock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const int limit = size ? bytes[0] % 12 : 10;
    const QStringList args = splitCommandArgs(text, limit);
    if (args.size() > limit)
        std::abort();
    for (const QString &a : args) {
        if (a.isEmpty())
            std::abort();
        if (a.contains(u' ') && !a.startsWith(u'"'))
            std::abort();
    }
    return 0;
}
