// bin/fastacmd: the legacy fetch of database entries by identifier, run on blastdbcmd.
#include "tools/blastplustranslation.h"
#include "tools/fetchrun.h"

#include <QStringList>

using namespace seqdock;

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return seqdock::tools::runFetch(QStringLiteral("fastacmd"),
                                    seqdock::tools::translateFastacmd(args));
}
