// bin/blastall: the legacy NCBI blastall command line, run on the BLAST+ search programs.
#include "tools/blastplustranslation.h"
#include "tools/toolrun.h"

#include <QStringList>

#include <thread>

using namespace seqdock;

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return seqdock::tools::runSearch(QStringLiteral("blastall"),
                                     seqdock::tools::translateBlastall(args, cores));
}
