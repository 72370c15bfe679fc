// bin/blastchunk: one chunk of a batch search. The first argument names the chunk list (one
// "query<TAB>report" line per query), the rest are blastall switches without -i and -o:
//   bin/blastchunk LIST -p blastp -d data/db/mydb -M BLOSUM62 -e 10.0 -F F -T T [-a THREADS]
// Each query gets the report a search of it alone gives; see runChunk for the details.
#include "tools/chunkrun.h"

#include <QStringList>

#include <cstdio>

using namespace seqdock;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: blastchunk LIST BLASTALL-SWITCHES (without -i and -o)\n", stderr);
        return 2;
    }
    QStringList switches;
    for (int i = 2; i < argc; ++i)
        switches << QString::fromLocal8Bit(argv[i]);
    return seqdock::tools::runChunk(QStringLiteral("blastchunk"), QString::fromLocal8Bit(argv[1]),
                                    switches);
}
