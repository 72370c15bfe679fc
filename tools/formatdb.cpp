// bin/formatdb: the legacy database build, run on makeblastdb.
#include "tools/blastplustranslation.h"
#include "tools/buildrun.h"

#include <QStringList>

using namespace seqdock;

// Decodes the arguments after the program name from the local 8-bit encoding, translates them and
// exits with the status runBuild returns.
int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return seqdock::tools::runBuild(QStringLiteral("formatdb"),
                                    seqdock::tools::translateFormatdb(args));
}
