// Legacy BLAST switches onto BLAST+ options. Checked against NCBI's BLAST+ user manual
// (the appendix on legacy options), Debian's legacy_blast script and the BLAST+ 2.12
// programs themselves; the places where this differs from legacy_blast say why.
#include "tools/blastplustranslation.h"

#include "tools/blastprogram.h"
#include "tools/legacyline.h"
#include "tools/resultfiles.h"

#include <QRegularExpression>

namespace seqdock::tools
{

namespace
{

// Which programs a legacy switch reaches, as a rule over the program's row.
enum class Reach {
    All,
    ProteinScoring,
    NucleotideScoring,
    Gapped,
    TranslatedQuery,
    TranslatedDatabase,
    CompositionStats,
    Spliced,
};

bool reaches(Reach reach, const BlastProgram &p)
{
    switch (reach) {
    case Reach::All:
        return true;
    case Reach::ProteinScoring:
        return p.proteinScoring();
    case Reach::NucleotideScoring:
        return p.nucleotideScoring();
    case Reach::Gapped:
        return p.gapped;
    case Reach::TranslatedQuery:
        return p.translatesQuery();
    case Reach::TranslatedDatabase:
        return p.translatesDatabase();
    case Reach::CompositionStats:
        return p.compositionStats();
    case Reach::Spliced:
        return p.spliced();
    }
    return false;
}

// A legacy switch that maps onto one BLAST+ option with the value unchanged.
struct PlainMapping {
    char letter;
    LegacyValue kind;
    const char *option;
    Reach programs;     // programs that get the option; for the others it is dropped
    bool zeroIsDefault; // legacy "0 means the default": not passed on
};

// Shared by blastall and bl2seq where the letters mean the same thing.
constexpr PlainMapping kGapAndWordMappings[] = {
    {'e', LegacyValue::Real, "-evalue", Reach::All, false},
    // BLAST+ blastn has no -matrix; legacy blastn ignored -M as well.
    {'M', LegacyValue::Text, "-matrix", Reach::ProteinScoring, false},
    // BLAST+ rejects "-gapopen 0" with the default extension and "-word_size 0".
    {'G', LegacyValue::Integer, "-gapopen", Reach::Gapped, true},
    {'E', LegacyValue::Integer, "-gapextend", Reach::Gapped, true},
    {'X', LegacyValue::Integer, "-xdrop_gap", Reach::Gapped, true},
    {'W', LegacyValue::Integer, "-word_size", Reach::All, true},
    // Only blastn knows -penalty and -reward; the other programs refuse them. With
    // -penalty -3 -reward 1 BLAST+ 2.12 picks the gap costs of that scoring pair itself
    // when none are given, and 5/2 is among the supported ones, so nothing to adjust.
    {'q', LegacyValue::Integer, "-penalty", Reach::NucleotideScoring, false},
    {'r', LegacyValue::Integer, "-reward", Reach::NucleotideScoring, false},
};

constexpr PlainMapping kBlastallOnlyMappings[] = {
    {'v', LegacyValue::Integer, "-num_descriptions", Reach::All, false},
    {'b', LegacyValue::Integer, "-num_alignments", Reach::All, false},
    {'Q', LegacyValue::Integer, "-query_gencode", Reach::TranslatedQuery, false},
    {'D', LegacyValue::Integer, "-db_gencode", Reach::TranslatedDatabase, false},
    {'y', LegacyValue::Real, "-xdrop_ungap", Reach::All, true},
    {'Z', LegacyValue::Integer, "-xdrop_gap_final", Reach::Gapped, true},
    {'f', LegacyValue::Integer, "-threshold", Reach::ProteinScoring, true},
    {'A', LegacyValue::Integer, "-window_size", Reach::All, true},
    {'C', LegacyValue::Text, "-comp_based_stats", Reach::CompositionStats, false},
    {'K', LegacyValue::Integer, "-culling_limit", Reach::All, true},
    {'t', LegacyValue::Integer, "-max_intron_length", Reach::Spliced, true},
    {'l', LegacyValue::Text, "-gilist", Reach::All, false},
};

template <std::size_t N>
void addSwitches(QList<LegacySwitch> &known, const PlainMapping (&table)[N])
{
    for (const PlainMapping &m : table)
        known.append({QLatin1Char(m.letter), m.kind});
}

template <std::size_t N>
void addPlainArguments(QStringList &out, const LegacyLine &line, const BlastProgram &program,
                       const PlainMapping (&table)[N])
{
    for (const PlainMapping &m : table) {
        const QChar letter = QLatin1Char(m.letter);
        if (!line.has(letter) || !reaches(m.programs, program))
            continue;
        if (m.zeroIsDefault && !line.hasNonZero(letter))
            continue;
        out << QLatin1String(m.option) << line.value(letter);
    }
}

// Legacy sizes are real numbers ("1e9"); BLAST+ wants whole numbers for -dbsize/-searchsp.
// A size past what a 64-bit count holds is refused rather than cast, which is undefined.
bool addSizeArgument(QStringList &out, const LegacyLine &line, QChar letter, const char *option,
                     QString *error)
{
    if (!line.hasNonZero(letter))
        return true;
    const double size = line.value(letter).toDouble();
    if (!(size > -9.0e18 && size < 9.0e18)) {
        *error = QStringLiteral("bad value \"%1\" for -%2: expected a size below 9e18")
                     .arg(line.value(letter), QString(letter));
        return false;
    }
    out << QLatin1String(option) << QString::number(static_cast<qlonglong>(size));
    return true;
}

// -F: T (or L) filters low-complexity regions, F does not; a leading "m" masks them for
// the word lookup only. Absent, the legacy default was T. Legacy -F T masked the whole
// alignment, while BLAST+ blastn masks for the lookup only unless told otherwise, so blastn
// gets "-soft_masking false" to keep the legacy result.
bool addFilterArguments(QStringList &out, const LegacyLine &line, const BlastProgram &program,
                        QString *error)
{
    QString text =
        line.has(QLatin1Char('F')) ? line.value(QLatin1Char('F')).trimmed() : QStringLiteral("T");
    bool lookupOnly = false;
    if (text.startsWith(QLatin1Char('m')) && text.size() > 1) {
        lookupOnly = true;
        text = text.mid(1).trimmed();
    }
    const QString upper = text.toUpper();
    bool on;
    if (upper == QLatin1String("T") || upper == QLatin1String("L"))
        on = true;
    else if (upper == QLatin1String("F") && !lookupOnly)
        on = false;
    else {
        *error = QStringLiteral("bad value \"%1\" for -F: expected T, F or m T")
                     .arg(line.value(QLatin1Char('F')));
        return false;
    }
    const bool blastn = program.nucleotideScoring();
    out << (blastn ? QStringLiteral("-dust") : QStringLiteral("-seg"))
        << (on ? QStringLiteral("yes") : QStringLiteral("no"));
    if (on && lookupOnly && !blastn)
        out << QStringLiteral("-soft_masking") << QStringLiteral("true");
    else if (on && !lookupOnly && blastn)
        out << QStringLiteral("-soft_masking") << QStringLiteral("false");
    return true;
}

// -g F: ungapped. BLAST+ refuses composition-based statistics in an ungapped search, so
// they are turned off where they exist (unless -C asked for something itself).
void addUngappedArguments(QStringList &out, const LegacyLine &line, const BlastProgram &program)
{
    if (line.flag(QLatin1Char('g'), true) || !program.gapped)
        return;
    out << QStringLiteral("-ungapped");
    if (program.compositionStats() && !line.has(QLatin1Char('C')))
        out << QStringLiteral("-comp_based_stats") << QStringLiteral("F");
}

bool addStrandArguments(QStringList &out, const LegacyLine &line, const BlastProgram &program,
                        QString *error)
{
    if (!line.has(QLatin1Char('S')))
        return true;
    static const QStringList names = {QStringLiteral("plus"), QStringLiteral("minus"),
                                      QStringLiteral("both")};
    const int strand = line.value(QLatin1Char('S')).toInt();
    if (strand < 1 || strand > 3) {
        *error = QStringLiteral("bad value \"%1\" for -S: expected 1, 2 or 3")
                     .arg(line.value(QLatin1Char('S')));
        return false;
    }
    if (program.stranded())
        out << QStringLiteral("-strand") << names.at(strand - 1);
    return true;
}

// "start,stop" or "start stop" (legacy) onto "start-stop" (BLAST+).
bool addLocationArguments(QStringList &out, const LegacyLine &line, QChar letter,
                          const char *option, QString *error)
{
    if (!line.has(letter))
        return true;
    static const QRegularExpression range(QStringLiteral("^\\s*(\\d+)\\s*[ ,;-]\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch m = range.match(line.value(letter));
    if (!m.hasMatch()) {
        *error = QStringLiteral("bad value \"%1\" for -%2: expected start,stop")
                     .arg(line.value(letter), QString(letter));
        return false;
    }
    out << QLatin1String(option) << m.captured(1) + QLatin1Char('-') + m.captured(2);
    return true;
}

const BlastProgram *checkedProgram(const LegacyLine &line, QString *error)
{
    if (!line.has(QLatin1Char('p'))) {
        *error = QStringLiteral("missing -p (%1)").arg(blastProgramNamesText());
        return nullptr;
    }
    const BlastProgram *program = findBlastProgram(line.value(QLatin1Char('p')));
    if (!program)
        *error = QStringLiteral("unknown program \"%1\" for -p: expected %2")
                     .arg(line.value(QLatin1Char('p')), blastProgramNamesText());
    return program;
}

// The legacy output formats (-m) that BLAST+ still writes, onto -outfmt.
bool addOutputFormat(QStringList &out, const LegacyLine &line, ReportKind *kind, QString *error)
{
    const bool html = line.flag(QLatin1Char('T'), false);
    int format = 0;
    if (line.has(QLatin1Char('m'))) {
        const int legacy = line.value(QLatin1Char('m')).toInt();
        if (legacy >= 0 && legacy <= 4)
            format = legacy;
        else if (legacy >= 7 && legacy <= 9)
            format = legacy - 2; // 7 XML, 8 tabular, 9 tabular with comments
        else {
            *error = QStringLiteral("unsupported output format -m %1 (BLAST+ writes 0-4, 7, 8, 9)")
                         .arg(legacy);
            return false;
        }
        if (format != 0)
            out << QStringLiteral("-outfmt") << QString::number(format);
    }
    if (html)
        out << QStringLiteral("-html");
    if (format > 4)
        *kind = ReportKind::Other;
    else
        *kind = html ? ReportKind::Html : ReportKind::Text;
    return true;
}

QList<LegacySwitch> blastallSwitches()
{
    QList<LegacySwitch> known = {
        {QLatin1Char('p'), LegacyValue::Text},    {QLatin1Char('i'), LegacyValue::Text},
        {QLatin1Char('d'), LegacyValue::Text},    {QLatin1Char('o'), LegacyValue::Text},
        {QLatin1Char('F'), LegacyValue::Text},    {QLatin1Char('g'), LegacyValue::Flag},
        {QLatin1Char('T'), LegacyValue::Flag},    {QLatin1Char('a'), LegacyValue::Integer},
        {QLatin1Char('m'), LegacyValue::Integer}, {QLatin1Char('n'), LegacyValue::Flag},
        {QLatin1Char('S'), LegacyValue::Integer}, {QLatin1Char('L'), LegacyValue::Text},
        {QLatin1Char('z'), LegacyValue::Real},    {QLatin1Char('Y'), LegacyValue::Real},
        {QLatin1Char('U'), LegacyValue::Flag},    {QLatin1Char('s'), LegacyValue::Flag},
        {QLatin1Char('I'), LegacyValue::Flag},    {QLatin1Char('J'), LegacyValue::Flag},
    };
    addSwitches(known, kGapAndWordMappings);
    addSwitches(known, kBlastallOnlyMappings);
    return known;
}

QList<LegacySwitch> bl2seqSwitches()
{
    QList<LegacySwitch> known = {
        {QLatin1Char('p'), LegacyValue::Text},    {QLatin1Char('i'), LegacyValue::Text},
        {QLatin1Char('j'), LegacyValue::Text},    {QLatin1Char('o'), LegacyValue::Text},
        {QLatin1Char('F'), LegacyValue::Text},    {QLatin1Char('g'), LegacyValue::Flag},
        {QLatin1Char('T'), LegacyValue::Flag},    {QLatin1Char('d'), LegacyValue::Real},
        {QLatin1Char('S'), LegacyValue::Integer}, {QLatin1Char('t'), LegacyValue::Integer},
        {QLatin1Char('Y'), LegacyValue::Real},    {QLatin1Char('U'), LegacyValue::Flag},
        {QLatin1Char('m'), LegacyValue::Flag},    {QLatin1Char('D'), LegacyValue::Integer},
        {QLatin1Char('I'), LegacyValue::Text},    {QLatin1Char('J'), LegacyValue::Text},
        {QLatin1Char('a'), LegacyValue::Integer},
    };
    addSwitches(known, kGapAndWordMappings);
    return known;
}

void addFlagOption(QStringList &out, const LegacyLine &line, char letter, const char *option,
                   bool reachesProgram = true)
{
    if (reachesProgram && line.flag(QLatin1Char(letter), false))
        out << QLatin1String(option);
}

// BLAST+ programs pick their toolkit's own switches (-logfile, -conffile, -version..., -dryrun)
// out of the whole argument vector, value positions included: "-entry -logfile x" makes a log
// file x. A path is given a form that names the same file; any other such value is refused.
bool readAsToolkitSwitch(const QString &word)
{
    for (const char *name : {"-logfile", "-conffile"}) {
        if (word == QLatin1String(name) || word.startsWith(QLatin1String(name) + QLatin1Char('=')))
            return true;
    }
    return word.startsWith(QLatin1String("-version")) || word == QLatin1String("-dryrun");
}

QString pathValue(const QString &path)
{
    return path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path;
}

bool refuseSwitchLikeValues(Translation &t)
{
    for (const QString &arg : std::as_const(t.command.arguments)) {
        if (readAsToolkitSwitch(arg)) {
            t.error = QStringLiteral("the value \"%1\" would be read by BLAST+ as a switch of its "
                                     "own")
                          .arg(arg);
            return false;
        }
    }
    return true;
}

// The -o value of a line that failed to parse, so the refusal can still go into the report.
QString reportPathOf(const QStringList &args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-o") && i + 1 < args.size())
            return args.at(i + 1);
        if (args.at(i).startsWith(QLatin1String("-o")) && args.at(i).size() > 2)
            return args.at(i).mid(2);
    }
    return QString();
}

} // namespace

QString blastDatabaseArgument(const QString &text)
{
    if (text.contains(QLatin1Char('"')))
        return text;
    const QString legacy = pathValue(text);
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (legacy.contains(blank))
        return QLatin1Char('"') + legacy + QLatin1Char('"');
    return legacy;
}

namespace
{

// The opening both search lines share: the line parsed (the report path known even when it
// is not, so the reason can be written there), the program checked, the query (-i) and the
// second input present, and the search task. Returns the program's row, null with t.error set.
const BlastProgram *beginSearch(const QStringList &legacy, const QList<LegacySwitch> &switches,
                                QChar second, const QString &queryName, const QString &secondName,
                                QChar megablast, LegacyLine &line, Translation &t)
{
    const bool parsed = line.parse(legacy, switches, &t.error);
    t.command.reportPath = parsed ? line.value(QLatin1Char('o')) : reportPathOf(legacy);
    if (!parsed)
        return nullptr;
    const BlastProgram *program = checkedProgram(line, &t.error);
    if (!program)
        return nullptr;
    const bool haveQuery = line.has(QLatin1Char('i'));
    if (!haveQuery || !line.has(second)) {
        t.error = QStringLiteral("missing -%1 (%2)")
                      .arg(haveQuery ? QString(second) : QStringLiteral("i"),
                           haveQuery ? secondName : queryName);
        return nullptr;
    }
    t.command.program = line.value(QLatin1Char('p'));
    if (program->nucleotideScoring()) {
        // Legacy blastn is the classic word-11 search, not BLAST+'s megablast default.
        t.command.arguments << QStringLiteral("-task")
                            << (line.flag(megablast, false) ? QStringLiteral("megablast")
                                                            : QStringLiteral("blastn"));
    }
    return program;
}

} // namespace

Translation translateBlastall(const QStringList &legacy, int threads)
{
    Translation t;
    LegacyLine line;
    const BlastProgram *found =
        beginSearch(legacy, blastallSwitches(), QLatin1Char('d'), QStringLiteral("query file"),
                    QStringLiteral("database"), QLatin1Char('n'), line, t);
    if (!found)
        return t;
    const BlastProgram &program = *found;
    BlastPlusCommand &c = t.command;
    QStringList &a = c.arguments;
    a << QStringLiteral("-query") << pathValue(line.value(QLatin1Char('i')));
    a << QStringLiteral("-db") << blastDatabaseArgument(line.value(QLatin1Char('d')));
    if (!c.reportPath.isEmpty())
        a << QStringLiteral("-out") << pathValue(c.reportPath);
    addPlainArguments(a, line, program, kGapAndWordMappings);
    addPlainArguments(a, line, program, kBlastallOnlyMappings);
    if (!addSizeArgument(a, line, QLatin1Char('z'), "-dbsize", &t.error) ||
        !addSizeArgument(a, line, QLatin1Char('Y'), "-searchsp", &t.error) ||
        !addStrandArguments(a, line, program, &t.error) ||
        !addLocationArguments(a, line, QLatin1Char('L'), "-query_loc", &t.error) ||
        !addFilterArguments(a, line, program, &t.error) ||
        !addOutputFormat(a, line, &c.report, &t.error))
        return t;
    addUngappedArguments(a, line, program);
    addFlagOption(a, line, 'U', "-lcase_masking");
    addFlagOption(a, line, 's', "-use_sw_tback", program.compositionStats());
    addFlagOption(a, line, 'I', "-show_gis");
    addFlagOption(a, line, 'J', "-parse_deflines");
    const int asked = line.value(QLatin1Char('a')).toInt();
    a << QStringLiteral("-num_threads") << QString::number(asked > 0 ? asked : qMax(1, threads));
    refuseSwitchLikeValues(t);
    return t;
}

Translation translateBl2seq(const QStringList &legacy)
{
    Translation t;
    LegacyLine line;
    const BlastProgram *found = beginSearch(
        legacy, bl2seqSwitches(), QLatin1Char('j'), QStringLiteral("first sequence file"),
        QStringLiteral("second sequence file"), QLatin1Char('m'), line, t);
    if (!found)
        return t;
    const BlastProgram &program = *found;
    BlastPlusCommand &c = t.command;
    QStringList &a = c.arguments;
    a << QStringLiteral("-query") << pathValue(line.value(QLatin1Char('i')));
    a << QStringLiteral("-subject") << pathValue(line.value(QLatin1Char('j')));
    if (!c.reportPath.isEmpty())
        a << QStringLiteral("-out") << pathValue(c.reportPath);
    addPlainArguments(a, line, program, kGapAndWordMappings);
    // bl2seq's -d is the theoretical database size (blastall's is -z).
    if (!addSizeArgument(a, line, QLatin1Char('d'), "-dbsize", &t.error) ||
        !addSizeArgument(a, line, QLatin1Char('Y'), "-searchsp", &t.error))
        return t;
    if (line.hasNonZero(QLatin1Char('t')) && program.spliced())
        a << QStringLiteral("-max_intron_length") << line.value(QLatin1Char('t'));
    if (!addStrandArguments(a, line, program, &t.error) ||
        !addLocationArguments(a, line, QLatin1Char('I'), "-query_loc", &t.error) ||
        !addLocationArguments(a, line, QLatin1Char('J'), "-subject_loc", &t.error) ||
        !addFilterArguments(a, line, program, &t.error))
        return t;
    addUngappedArguments(a, line, program);
    addFlagOption(a, line, 'U', "-lcase_masking");
    if (line.value(QLatin1Char('D')) == QLatin1String("1"))
        a << QStringLiteral("-outfmt") << QStringLiteral("7");
    const bool html = line.flag(QLatin1Char('T'), false);
    if (html)
        a << QStringLiteral("-html");
    c.report = line.has(QLatin1Char('D')) && line.value(QLatin1Char('D')) != QLatin1String("0")
                   ? ReportKind::Other
                   : (html ? ReportKind::Html : ReportKind::Text);
    // No -num_threads: with -subject BLAST+ 2.12 ignores it and only prints a warning, so a
    // thread count given by -a is accepted and has nothing to reach.
    refuseSwitchLikeValues(t);
    return t;
}

DatabaseBuild translateFormatdb(const QStringList &legacy)
{
    DatabaseBuild b;
    LegacyLine line;
    const QList<LegacySwitch> known = {
        {QLatin1Char('i'), LegacyValue::Text}, {QLatin1Char('p'), LegacyValue::Flag},
        {QLatin1Char('o'), LegacyValue::Flag}, {QLatin1Char('n'), LegacyValue::Text},
        {QLatin1Char('t'), LegacyValue::Text}, {QLatin1Char('l'), LegacyValue::Text},
    };
    if (!line.parse(legacy, known, &b.error))
        return b;
    if (!line.has(QLatin1Char('i'))) {
        b.error = QStringLiteral("missing -i (the FASTA file to build from)");
        return b;
    }
    b.input = line.value(QLatin1Char('i'));
    b.outputBase = line.has(QLatin1Char('n')) ? line.value(QLatin1Char('n')) : b.input;
    const QString input = b.input;
    b.title = line.has(QLatin1Char('t')) ? line.value(QLatin1Char('t'))
                                         : input.mid(input.lastIndexOf(QLatin1Char('/')) + 1);
    b.logFile = line.value(QLatin1Char('l'));
    b.protein = line.flag(QLatin1Char('p'), true);
    b.parseSeqids = line.flag(QLatin1Char('o'), false);
    const QString baseName = b.outputBase.mid(b.outputBase.lastIndexOf(QLatin1Char('/')) + 1);
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (baseName.isEmpty())
        b.error = QStringLiteral("no database name in \"%1\"").arg(b.outputBase);
    else if (readAsToolkitSwitch(b.title))
        b.error = QStringLiteral("the database title \"%1\" would be read by BLAST+ as a switch "
                                 "of its own")
                      .arg(b.title);
    else if (baseName.contains(blank))
        b.error = QStringLiteral("database name \"%1\" contains a blank, which BLAST+ cannot "
                                 "write; its folder may have blanks")
                      .arg(baseName);
    return b;
}

QStringList makeblastdbArguments(const DatabaseBuild &build, const QString &inputName,
                                 const QString &outName, bool parseSeqids)
{
    QStringList a = {QStringLiteral("-in"), pathValue(inputName), QStringLiteral("-dbtype"),
                     build.protein ? QStringLiteral("prot") : QStringLiteral("nucl"),
                     QStringLiteral("-out"), pathValue(outName), QStringLiteral("-title"),
                     build.title,
                     // Version 5 files name each other inside (the .pin names its .pdb), so a
                     // database whose files were renamed no longer opens; version 4 files do not.
                     QStringLiteral("-blastdb_version"), QStringLiteral("4")};
    if (parseSeqids)
        a << QStringLiteral("-parse_seqids");
    if (!build.logFile.isEmpty())
        a << QStringLiteral("-logfile") << pathValue(build.logFile);
    return a;
}

Translation translateFastacmd(const QStringList &legacy)
{
    Translation t;
    LegacyLine line;
    const QList<LegacySwitch> known = {
        {QLatin1Char('d'), LegacyValue::Text}, {QLatin1Char('s'), LegacyValue::Text},
        {QLatin1Char('i'), LegacyValue::Text}, {QLatin1Char('l'), LegacyValue::Integer},
        {QLatin1Char('o'), LegacyValue::Text}, {QLatin1Char('p'), LegacyValue::Text},
        {QLatin1Char('a'), LegacyValue::Flag}, {QLatin1Char('t'), LegacyValue::Flag},
        {QLatin1Char('L'), LegacyValue::Text}, {QLatin1Char('S'), LegacyValue::Integer},
    };
    const bool parsed = line.parse(legacy, known, &t.error);
    t.command.reportPath = parsed ? line.value(QLatin1Char('o')) : reportPathOf(legacy);
    if (!parsed)
        return t;
    if (!line.has(QLatin1Char('d'))) {
        t.error = QStringLiteral("missing -d (database)");
        return t;
    }
    if (!line.has(QLatin1Char('s')) && !line.has(QLatin1Char('i'))) {
        t.error = QStringLiteral("missing -s (identifier) or -i (file of identifiers)");
        return t;
    }
    BlastPlusCommand &c = t.command;
    QStringList &a = c.arguments;
    c.program = QStringLiteral("blastdbcmd");
    c.report = ReportKind::Other;
    a << QStringLiteral("-db") << blastDatabaseArgument(line.value(QLatin1Char('d')));
    if (line.has(QLatin1Char('p'))) {
        const QString kind = line.value(QLatin1Char('p')).toUpper();
        a << QStringLiteral("-dbtype")
          << (kind == QLatin1String("T")   ? QStringLiteral("prot")
              : kind == QLatin1String("F") ? QStringLiteral("nucl")
                                           : QStringLiteral("guess"));
    }
    if (line.has(QLatin1Char('s')))
        a << QStringLiteral("-entry") << line.value(QLatin1Char('s'));
    if (line.has(QLatin1Char('i')))
        a << QStringLiteral("-entry_batch") << pathValue(line.value(QLatin1Char('i')));
    if (line.has(QLatin1Char('l'))) {
        if (line.value(QLatin1Char('l')).toInt() < 1) {
            t.error = QStringLiteral("bad value \"%1\" for -l: expected a line length of 1 or more")
                          .arg(line.value(QLatin1Char('l')));
            return t;
        }
        a << QStringLiteral("-line_length") << line.value(QLatin1Char('l'));
    }
    if (!c.reportPath.isEmpty())
        a << QStringLiteral("-out") << pathValue(c.reportPath);
    if (!addLocationArguments(a, line, QLatin1Char('L'), "-range", &t.error))
        return t;
    if (line.has(QLatin1Char('S'))) {
        const int strand = line.value(QLatin1Char('S')).toInt();
        if (strand != 1 && strand != 2) {
            t.error = QStringLiteral("bad value \"%1\" for -S: expected 1 or 2")
                          .arg(line.value(QLatin1Char('S')));
            return t;
        }
        a << QStringLiteral("-strand")
          << (strand == 1 ? QStringLiteral("plus") : QStringLiteral("minus"));
    }
    addFlagOption(a, line, 'a', "-get_dups");
    addFlagOption(a, line, 't', "-target_only");
    // fastacmd wrote identifiers whole (">lcl|P12345 ..."); blastdbcmd shortens them unless
    // asked, and readers of the legacy output look for those prefixes.
    a << QStringLiteral("-long_seqids");
    refuseSwitchLikeValues(t);
    return t;
}

namespace
{

// A pairwise report keeps as many hits as it can show, which is what BLAST+ then searches for:
// "-max_target_seqs N" for a search that must find the same hits without the report's counts
// (-num_descriptions, -num_alignments), nothing when the report gives none.
QStringList sameHitList(const QStringList &reportArguments)
{
    int descriptions = 500; // BLAST+'s defaults for a pairwise report
    int alignments = 250;
    bool given = false;
    for (qsizetype i = 0; i + 1 < reportArguments.size(); ++i) {
        const QString &arg = reportArguments.at(i);
        if (arg == QLatin1String("-num_descriptions"))
            descriptions = reportArguments.at(++i).toInt();
        else if (arg == QLatin1String("-num_alignments"))
            alignments = reportArguments.at(++i).toInt();
        else
            continue;
        given = true;
    }
    if (!given)
        return {};
    return {QStringLiteral("-max_target_seqs"),
            QString::number(qMax(1, qMax(descriptions, alignments)))};
}

} // namespace

bool jsonTwinSearch(const BlastPlusCommand &page, JsonTwin *out)
{
    if (page.reportPath.isEmpty() || page.report == ReportKind::Other)
        return false;
    JsonTwin twin;
    twin.jsonPath = resultFilesFor(page.reportPath).json;
    BlastPlusCommand &s = twin.search;
    s.program = page.program;
    s.reportPath = twin.jsonPath + QStringLiteral(".part");
    s.report = ReportKind::Other;
    const QStringList &in = page.arguments;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QString &arg = in.at(i);
        const bool hasValue = i + 1 < in.size();
        if (arg == QLatin1String("-html") || arg == QLatin1String("-show_gis"))
            continue;
        if ((arg == QLatin1String("-out") || arg == QLatin1String("-outfmt") ||
             arg == QLatin1String("-num_descriptions") ||
             arg == QLatin1String("-num_alignments")) &&
            hasValue)
            ++i;
        else
            s.arguments << arg;
    }
    s.arguments << sameHitList(in);
    s.arguments << QStringLiteral("-outfmt") << QStringLiteral("15") << QStringLiteral("-out")
                << pathValue(s.reportPath);
    *out = twin;
    return true;
}

bool archivedSearch(const BlastPlusCommand &page, const QString &archivePath, ArchivedSearch *out)
{
    if (page.reportPath.isEmpty() || page.report == ReportKind::Other)
        return false;
    ArchivedSearch a;
    a.jsonPath = resultFilesFor(page.reportPath).json;
    a.search.program = page.program;
    a.search.reportPath = archivePath;
    a.search.report = ReportKind::Other;
    const QString input = QStringLiteral("/dev/stdin");
    a.page.program = QStringLiteral("blast_formatter");
    a.page.reportPath = page.reportPath;
    a.page.report = page.report;
    a.page.arguments << QStringLiteral("-archive") << input;
    a.json.program = a.page.program;
    a.json.reportPath = a.jsonPath + QStringLiteral(".part");
    a.json.report = ReportKind::Other;
    a.json.arguments << QStringLiteral("-archive") << input;
    QStringList formatting;
    const QStringList &in = page.arguments;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QString &arg = in.at(i);
        const bool hasValue = i + 1 < in.size();
        if (arg == QLatin1String("-out") && hasValue) {
            ++i;
        } else if (arg == QLatin1String("-html") || arg == QLatin1String("-show_gis")) {
            formatting << arg;
        } else if ((arg == QLatin1String("-outfmt") || arg == QLatin1String("-num_descriptions") ||
                    arg == QLatin1String("-num_alignments")) &&
                   hasValue) {
            formatting << arg << in.at(++i);
        } else {
            a.search.arguments << arg;
            // Deflines are parsed when the query is read and again when they are printed.
            if (arg == QLatin1String("-parse_deflines")) {
                formatting << arg;
                a.json.arguments << arg;
            }
        }
    }
    a.search.arguments << sameHitList(in) << QStringLiteral("-outfmt") << QStringLiteral("11")
                       << QStringLiteral("-out") << pathValue(archivePath);
    a.page.arguments << formatting << QStringLiteral("-out") << pathValue(page.reportPath);
    a.json.arguments << QStringLiteral("-outfmt") << QStringLiteral("15") << QStringLiteral("-out")
                     << pathValue(a.json.reportPath);
    *out = a;
    return true;
}

QString printableCommand(const QString &program, const QStringList &arguments)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    QStringList words{program};
    for (const QString &arg : arguments) {
        if (plain.match(arg).hasMatch())
            words << arg;
        else
            words << QLatin1Char('\'') +
                         QString(arg).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
                         QLatin1Char('\'');
    }
    return words.join(QLatin1Char(' '));
}

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace seqdock::tools
