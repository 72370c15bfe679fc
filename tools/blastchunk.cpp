// bin/blastchunk: one chunk of a batch search. The first argument names the chunk list (one
// "query<TAB>report" line per query), the rest are blastall switches without -i and -o:
//   bin/blastchunk [--results] LIST -p blastp -d data/db/mydb -M BLOSUM62 -e 10.0 -F F -T T
//                  [-a THREADS]
// Each query gets the report a search of it alone gives; with --results, instead, the JSON
// result beside its report. See runChunk for the details.
#include "tools/chunkrun.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

using namespace seqdock;

int main(int argc, char **argv)
{
    int first = 1;
    auto mode = tools::ChunkMode::Reports;
    if (argc > 1 && std::strcmp(argv[1], "--results") == 0) {
        mode = tools::ChunkMode::Results;
        first = 2;
    }
    if (argc < first + 1) {
        std::fputs("usage: blastchunk [--results] LIST BLASTALL-SWITCHES (without -i and -o)\n",
                   stderr);
        return 2;
    }
    QStringList switches;
    for (int i = first + 1; i < argc; ++i)
        switches << QString::fromLocal8Bit(argv[i]);
    return tools::runChunk(QStringLiteral("blastchunk"), QString::fromLocal8Bit(argv[first]),
                           switches, mode);
}
