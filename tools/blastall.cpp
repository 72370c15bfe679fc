// bin/blastall: the legacy NCBI blastall command line, run on the BLAST+ search programs.
#include "tools/blastplustranslation.h"
#include "tools/searchrun.h"

#include <QStringList>
#include <QThread>

using namespace seqdock;

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The processors this process may run on (its affinity), not all the machine has: under
    // taskset or a cluster's allocation more threads would only compete for the same cores.
    const int cores = QThread::idealThreadCount();
    return seqdock::tools::runSearch(QStringLiteral("blastall"),
                                     seqdock::tools::translateBlastall(args, cores));
}
