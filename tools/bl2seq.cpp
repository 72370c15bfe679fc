// bin/bl2seq: the legacy two-sequence comparison, run as BLAST+ -query/-subject.
#include "tools/blastplustranslation.h"
#include "tools/searchrun.h"

#include <QStringList>

using namespace seqdock;

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return seqdock::tools::runSearch(QStringLiteral("bl2seq"),
                                     seqdock::tools::translateBl2seq(args));
}
