// The legacy command-line translators of bin/ on arbitrary argument lists (the input split at
// NUL bytes; its first byte picks the tool). Whatever the words, the BLAST+ argument vector
// holds only options we put there, each followed by its value: a word of the line never
// becomes an option of BLAST+, and the failure page never carries markup from the line.
#include "tools/blastplustranslation.h"
#include "tools/toolrun.h"

#include <QFileInfo>
#include <QSet>
#include <cstdlib>

using namespace seqdock::tools;

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The BLAST+ options the translators may write: those that take a value, and bare flags. An
// option added to a translator is added here too, once it is known to be ours.
const QSet<QString> &valueOptions()
{
    static const QSet<QString> options = [] {
        QSet<QString> s;
        for (const char *o : {"-task",
                              "-query",
                              "-db",
                              "-out",
                              "-subject",
                              "-evalue",
                              "-matrix",
                              "-gapopen",
                              "-gapextend",
                              "-xdrop_gap",
                              "-word_size",
                              "-penalty",
                              "-reward",
                              "-num_descriptions",
                              "-num_alignments",
                              "-query_gencode",
                              "-db_gencode",
                              "-xdrop_ungap",
                              "-xdrop_gap_final",
                              "-threshold",
                              "-window_size",
                              "-comp_based_stats",
                              "-culling_limit",
                              "-max_intron_length",
                              "-gilist",
                              "-dbsize",
                              "-searchsp",
                              "-strand",
                              "-query_loc",
                              "-subject_loc",
                              "-dust",
                              "-seg",
                              "-soft_masking",
                              "-outfmt",
                              "-num_threads",
                              "-dbtype",
                              "-entry",
                              "-entry_batch",
                              "-line_length",
                              "-range",
                              "-in",
                              "-title",
                              "-logfile",
                              "-blastdb_version"})
            s.insert(QLatin1String(o));
        return s;
    }();
    return options;
}

const QSet<QString> &flagOptions()
{
    static const QSet<QString> flags = {
        QStringLiteral("-html"),          QStringLiteral("-ungapped"),
        QStringLiteral("-lcase_masking"), QStringLiteral("-use_sw_tback"),
        QStringLiteral("-show_gis"),      QStringLiteral("-parse_deflines"),
        QStringLiteral("-get_dups"),      QStringLiteral("-target_only"),
        QStringLiteral("-parse_seqids"),  QStringLiteral("-long_seqids")};
    return flags;
}

// A value BLAST+ would still read as one of its own switches, wherever it stands.
bool readAsSwitch(const QString &value)
{
    return value == QLatin1String("-logfile") || value.startsWith(QLatin1String("-logfile=")) ||
           value == QLatin1String("-conffile") || value.startsWith(QLatin1String("-conffile=")) ||
           value.startsWith(QLatin1String("-version")) || value == QLatin1String("-dryrun");
}

void checkVector(const QStringList &args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &option = args.at(i);
        if (flagOptions().contains(option))
            continue;
        check(valueOptions().contains(option));
        check(i + 1 < args.size());
        check(!readAsSwitch(args.at(++i)));
    }
}

void checkFailurePage(const Translation &t)
{
    if (t.ok())
        return;
    const QString page = failurePage(QStringLiteral("blastall"), t.error, t.error, t.error);
    const QString bare = failurePage(QStringLiteral("blastall"), QStringLiteral("x"),
                                     QStringLiteral("x"), QStringLiteral("x"));
    check(page.count(u'<') == bare.count(u'<'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray data(reinterpret_cast<const char *>(bytes) + 1, qsizetype(size - 1));
    QStringList args;
    for (const QByteArray &word : data.split('\0'))
        args << QString::fromLocal8Bit(word);
    switch (bytes[0] % 4) {
    case 0: {
        const Translation t = translateBlastall(args, 1 + bytes[0] / 4 % 8);
        if (t.ok())
            checkVector(t.command.arguments);
        checkFailurePage(t);
        printableCommand(t.command.program, t.command.arguments);
        break;
    }
    case 1: {
        const Translation t = translateBl2seq(args);
        if (t.ok())
            checkVector(t.command.arguments);
        checkFailurePage(t);
        break;
    }
    case 2: {
        const DatabaseBuild b = translateFormatdb(args);
        if (b.ok()) {
            checkVector(makeblastdbArguments(b, QStringLiteral("input.fasta"),
                                             QFileInfo(b.outputBase).fileName(), b.parseSeqids));
        }
        break;
    }
    case 3: {
        const Translation t = translateFastacmd(args);
        if (t.ok())
            checkVector(t.command.arguments);
        break;
    }
    }
    return 0;
}
