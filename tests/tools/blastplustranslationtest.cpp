// The legacy BLAST command lines that Seqdock builds, and their neighbours, translated onto
// BLAST+ argument vectors; refused lines and their messages.
#include "tools/blastplustranslation.h"
#include "tools/buildrun.h"
#include "tools/resultfiles.h"
#include "tools/toolrun.h"

#include <QTest>

using namespace seqdock::tools;

namespace
{

// Splits at blanks and drops empty pieces, so neither an argument with a blank nor an empty one
// can be written this way. The rows that need those use args().
QStringList words(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A list of arguments each kept whole, blanks and all.
QStringList args(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Lets a table choose the tool by name. Any name other than the two tested for goes to blastall,
// with 4 as the number of cores. formatdb has no place here, because its translation returns
// another type.
Translation translate(const QString &tool, const QStringList &legacy)
{
    if (tool == QLatin1String("bl2seq"))
        return translateBl2seq(legacy);
    if (tool == QLatin1String("fastacmd"))
        return translateFastacmd(legacy);
    return translateBlastall(legacy, 4);
}

} // namespace

// All tests work on argument lists and texts alone, without starting BLAST+ or touching a file.
// They compare complete lists in order, so a switch that is added, dropped or moved in the
// translation shows up even where BLAST+ would not mind.
class BlastPlusTranslationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blastall_data();
    void blastall();
    void bl2seq_data();
    void bl2seq();
    void formatdb_data();
    void formatdb();
    void fastacmd_data();
    void fastacmd();
    void numbersTrimmed_data();
    void numbersTrimmed();
    void refused_data();
    void refused();
    void printable_data();
    void printable();
    void identifierFailures_data();
    void identifierFailures();
    void jsonTwin_data();
    void jsonTwin();
    void archived_data();
    void archived();
    void resultFileNames_data();
    void resultFileNames();
};

// Each row gives a legacy line, the BLAST+ program expected and its full argument list. The order
// expected is the translator's own, not that of the legacy line. The ending "-num_threads 4" comes
// from the core count that blastall() passes.
void BlastPlusTranslationTest::blastall_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");

    // The basic case: -i, -d, -o, -e and -M each become one named option, -F F turns into "-seg
    // no" and -T T into "-html". Note that -T comes last in the legacy line but before the threads
    // in the result.
    QTest::newRow("main window search")
        << words("-p blastp -i temp/3.ts -d data/db/swissprot -M BLOSUM62 -e 10.0 -F F "
                 "-o temp/blastp3.htm -T T")
        << "blastp"
        << words("-query temp/3.ts -db data/db/swissprot -out temp/blastp3.htm -evalue 10.0 "
                 "-matrix BLOSUM62 -seg no -html -num_threads 4");
    // The batch search quotes its paths; they arrive here as single arguments.
    QTest::newRow("batch, paths with blanks")
        << (args({"-p", "blastp", "-i", "/home/u/seqs/gene 1.fa", "-o", "/home/u/out/gene 1.htm"}) +
            words("-d data/db/mydb -M BLOSUM62 -e 10.0 -F T -T T"))
        << "blastp"
        << (args({"-query", "/home/u/seqs/gene 1.fa", "-db", "data/db/mydb", "-out",
                  "/home/u/out/gene 1.htm"}) +
            words("-evalue 10.0 -matrix BLOSUM62 -seg yes -html -num_threads 4"));
    // BLAST+ reads the -db value as a list of databases separated by blanks. The added double
    // quotes are part of the argument itself and keep the one path together; without them it would
    // look for "my" and "dbs/x".
    QTest::newRow("database path with a blank is one database")
        << args({"-p", "blastp", "-i", "q", "-d", "my dbs/x"}) << "blastp"
        << args({"-query", "q", "-db", "\"my dbs/x\"", "-seg", "yes", "-num_threads", "4"});
    // Three changes for nucleotides: the task is named, as blastn's default in BLAST+ is
    // megablast; -M is dropped, as there is no matrix to use; and the filter is "-dust" instead of
    // "-seg". Soft masking is switched off explicitly.
    QTest::newRow("blastn: classic task, no matrix, hard masking")
        << words("-p blastn -i q -d db -M BLOSUM62 -e 1 -F T") << "blastn"
        << words("-task blastn -query q -db db -evalue 1 -dust yes -soft_masking false "
                 "-num_threads 4");
    QTest::newRow("blastn filter off")
        << words("-p blastn -i q -d db -F F") << "blastn"
        << words("-task blastn -query q -db db -dust no -num_threads 4");
    // -n T only changes the name of the task. The program stays blastn.
    QTest::newRow("blastn megablast")
        << words("-p blastn -i q -d db -n T -F F") << "blastn"
        << words("-task megablast -query q -db db -dust no -num_threads 4");
    // Leaving out -F is the same as -F T, so "-seg yes" has to be written out: BLAST+ does not
    // filter in every program by default.
    QTest::newRow("filter absent is on") << words("-p blastx -i q -d db") << "blastx"
                                         << words("-query q -db db -seg yes -num_threads 4");
    // The m before the T asks for masking in the lookup stage alone, which is "-soft_masking
    // true". A plain -F T for blastp adds no such option, as the batch row shows.
    QTest::newRow("filter for lookup only")
        << words("-p blastp -i q -d db -F mT") << "blastp"
        << words("-query q -db db -seg yes -soft_masking true -num_threads 4");
    // For these five switches 0 stands for "use the default", so they leave no trace. Passing the
    // zeros on would ask BLAST+ for gap costs and a word size of 0.
    QTest::newRow("zero means default")
        << words("-p blastp -i q -d db -G 0 -E 0 -X 0 -W 0 -z 0 -F F") << "blastp"
        << words("-query q -db db -seg no -num_threads 4");
    // The counterpart of the row above: the same switches with real values all arrive. The size
    // 1e9 is written out as 1000000000, since -dbsize takes a whole number.
    QTest::newRow("non-zero gaps and sizes")
        << words("-p blastp -i q -d db -G 11 -E 1 -X 30 -W 3 -z 1e9 -F F") << "blastp"
        << words("-query q -db db -gapopen 11 -gapextend 1 -xdrop_gap 30 -word_size 3 "
                 "-dbsize 1000000000 -seg no -num_threads 4");
    // The switches are accepted and ignored, not refused, because a caller may send the same set
    // of switches for each program, as the bl2seq lines below do.
    QTest::newRow("penalty and reward not for blastp")
        << words("-p blastp -i q -d db -q -3 -r 1 -F F") << "blastp"
        << words("-query q -db db -seg no -num_threads 4");
    // The value -3 begins with a dash and must still be taken as the value of -q, not as a switch
    // of its own.
    QTest::newRow("penalty and reward for blastn")
        << words("-p blastn -i q -d db -q -3 -r 1 -F F") << "blastn"
        << words("-task blastn -query q -db db -penalty -3 -reward 1 -dust no -num_threads 4");
    // blastp in BLAST+ uses composition-based statistics by default and refuses to combine them
    // with an ungapped search, so -ungapped needs the second option beside it. The blastn row
    // below shows that it is not added there.
    QTest::newRow("ungapped blastp drops composition statistics")
        << words("-p blastp -i q -d db -F F -g F") << "blastp"
        << words("-query q -db db -seg no -ungapped -comp_based_stats F -num_threads 4");
    QTest::newRow("ungapped blastn")
        << words("-p blastn -i q -d db -F F -g F") << "blastn"
        << words("-task blastn -query q -db db -dust no -ungapped -num_threads 4");
    QTest::newRow("gapped is the default") << words("-p tblastn -i q -d db -F F -g T") << "tblastn"
                                           << words("-query q -db db -seg no -num_threads 4");
    // tblastx has no gapped mode, so not even -g F becomes "-ungapped". All four gap switches
    // vanish without an error.
    QTest::newRow("tblastx takes no gap options")
        << words("-p tblastx -i q -d db -G 11 -E 1 -X 20 -g F -F F") << "tblastx"
        << words("-query q -db db -seg no -num_threads 4");
    // BLAST+ links HSPs unevenly only in a gapped translated search.
    QTest::newRow("intron length for the gapped translated searches only")
        << words("-p tblastx -i q -d db -t 3000 -F F") << "tblastx"
        << words("-query q -db db -seg no -num_threads 4");
    QTest::newRow("intron length for tblastn")
        << words("-p tblastn -i q -d db -t 3000 -F F") << "tblastn"
        << words("-query q -db db -max_intron_length 3000 -seg no -num_threads 4");
    // The number given wins over the core count of 4 passed by the caller.
    QTest::newRow("-a sets the threads") << words("-p blastp -i q -d db -F F -a 2") << "blastp"
                                         << words("-query q -db db -seg no -num_threads 2");
    // 0 is replaced by the caller's core count, so here it gives the same line as leaving -a out.
    QTest::newRow("-a 0 means all cores") << words("-p blastp -i q -d db -F F -a 0") << "blastp"
                                          << words("-query q -db db -seg no -num_threads 4");
    // The letter after the dash is the switch and the rest is its value: -e1e-5 is -e with 1e-5.
    // Tabular output is number 8 in the legacy numbering and 6 in BLAST+, so formats are mapped,
    // not copied.
    QTest::newRow("values attached to switches")
        << words("-pblastp -iq -ddb -e1e-5 -FF -m8") << "blastp"
        << words("-query q -db db -evalue 1e-5 -seg no -outfmt 6 -num_threads 4");
    // An emptied box in a window arrives as an empty string. It must drop the whole switch,
    // leaving BLAST+'s own E-value, and must not be refused as a bad number.
    QTest::newRow("empty value counts as not given")
        << args({"-p", "blastp", "-i", "q", "-d", "db", "-e", "", "-F", "F"}) << "blastp"
        << words("-query q -db db -seg no -num_threads 4");
    // A location changes its separator from a comma to a dash. Strand numbers become words: 1 is
    // plus here, and the fastacmd rows have 2 as minus.
    QTest::newRow("strand and location")
        << words("-p blastx -i q -d db -F F -S 1 -L 10,90 -Q 11") << "blastx"
        << words("-query q -db db -query_gencode 11 -strand plus -query_loc 10-90 -seg no "
                 "-num_threads 4");
}

// Checks for an error first, so that a refused line fails with its message and not with a puzzling
// difference between two lists.
void BlastPlusTranslationTest::blastall()
{
    QFETCH(QStringList, legacy);
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    const Translation t = translateBlastall(legacy, 4);
    QVERIFY2(t.ok(), qPrintable(t.error));
    QCOMPARE(t.command.program, program);
    QCOMPARE(t.command.arguments, expected);
}

void BlastPlusTranslationTest::bl2seq_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("report");

    // One legacy line for three programs, with only the program name filled in. It carries
    // switches for proteins and for nucleotides together, and each translation must pick the ones
    // that apply.
    const char *design = "-i temp/1.ts -j temp/2.ts -p %1 -M BLOSUM62 -G 0 -W 0 -d 0 -X 0 -E 0 "
                         "-q -3 -r 1 -F F -g T -o temp/bl1_2.htm -T T";
    // Splits without dropping empty pieces, so the line above must have single blanks only. A
    // double one would add an empty argument.
    auto designLine = [design](const char *program) {
        return QString::fromLatin1(design).arg(QLatin1String(program)).split(QLatin1Char(' '));
    };
    // All zeros disappear, -q and -r are dropped for a protein search, and -g T says nothing new.
    // The second sequence becomes -subject, so there is neither a database nor a thread count.
    QTest::newRow("design values, blastp")
        << designLine("blastp") << "blastp"
        << words("-query temp/1.ts -subject temp/2.ts -out temp/bl1_2.htm -matrix BLOSUM62 "
                 "-seg no -html")
        << int(ReportKind::Html);
    // The same line the other way round: the matrix goes, while penalty and reward arrive.
    QTest::newRow("design values, blastn")
        << designLine("blastn") << "blastn"
        << words("-task blastn -query temp/1.ts -subject temp/2.ts -out temp/bl1_2.htm "
                 "-penalty -3 -reward 1 -dust no -html")
        << int(ReportKind::Html);
    QTest::newRow("design values, blastx")
        << designLine("blastx") << "blastx"
        << words("-query temp/1.ts -subject temp/2.ts -out temp/bl1_2.htm -matrix BLOSUM62 "
                 "-seg no -html")
        << int(ReportKind::Html);
    QTest::newRow("two-sequence window line")
        << words("-i temp/3.ts -j temp/7.ts -p blastp -M BLOSUM62 -G 0 -W 0 -d 0 -e 10.0 -X 0 "
                 "-E 0 -q -3 -r 1 -F F -g T -o temp/bl3_7.htm -T T")
        << "blastp"
        << words("-query temp/3.ts -subject temp/7.ts -out temp/bl3_7.htm -evalue 10.0 "
                 "-matrix BLOSUM62 -seg no -html")
        << int(ReportKind::Html);
    // In blastall -d names the database, but here it is a number: 1e6 gives "-dbsize 1000000".
    // With no -F the filter is on, and with no -T the report is plain text.
    QTest::newRow("bl2seq -d is the database size")
        << words("-i a -j b -p blastn -d 1e6 -W 7 -X 20 -G 5 -E 2 -g F") << "blastn"
        << words("-task blastn -query a -subject b -gapopen 5 -gapextend 2 -xdrop_gap 20 "
                 "-word_size 7 -dbsize 1000000 -dust yes -soft_masking false -ungapped")
        << int(ReportKind::Text);
    // -a is understood, so the line is not refused, but nothing comes of it: the expected list has
    // no -num_threads.
    QTest::newRow("thread count has nothing to reach")
        << words("-i a -j b -p blastp -F F -a 4") << "blastp"
        << words("-query a -subject b -seg no") << int(ReportKind::Text);
}

void BlastPlusTranslationTest::bl2seq()
{
    QFETCH(QStringList, legacy);
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    QFETCH(int, report);
    const Translation t = translateBl2seq(legacy);
    QVERIFY2(t.ok(), qPrintable(t.error));
    QCOMPARE(t.command.program, program);
    QCOMPARE(t.command.arguments, expected);
    // The table holds the kind of report as an int, so both sides are converted before they are
    // compared.
    QCOMPARE(int(t.command.report), report);
}

// The expected lists use in.fa and the last part of the database path, since the test passes those
// names in. The full path is checked apart from them, as the output base.
void BlastPlusTranslationTest::formatdb_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QString>("outputBase");
    QTest::addColumn<QStringList>("expected");

    // -o T asks for identifiers to be parsed and becomes -parse_seqids. The title falls back to
    // the name when -t is absent, and format version 4 is requested in every row.
    QTest::newRow("database manager, protein")
        << words("-i data/db/myprot -p T -o T") << "data/db/myprot"
        << words(
               "-in in.fa -dbtype prot -out myprot -title myprot -blastdb_version 4 -parse_seqids");
    QTest::newRow("database manager, nucleotide")
        << words("-i data/db/mynuc -p F -o T") << "data/db/mynuc"
        << words("-in in.fa -dbtype nucl -out mynuc -title mynuc -blastdb_version 4 -parse_seqids");
    // Without -p the kind is protein, without -o the identifiers are not parsed, and without -n
    // the database takes the name of the input file.
    QTest::newRow("legacy defaults: protein, no identifiers")
        << words("-i seqs.fa") << "seqs.fa"
        << words("-in in.fa -dbtype prot -out seqs.fa -title seqs.fa -blastdb_version 4");
    // -n decides the name and place, whatever the folder of the input. The title may hold blanks
    // because it is passed as one argument.
    QTest::newRow("name and title given")
        << args({"-i", "my seqs/a.fa", "-n", "data/db/y", "-t", "My title", "-o", "F"})
        << "data/db/y"
        << args({"-in", "in.fa", "-dbtype", "prot", "-out", "y", "-title", "My title",
                 "-blastdb_version", "4"});
}

// Works in two steps: the legacy line is translated to a description of the build, and the
// argument list is then made from that and from the names the caller supplies.
void BlastPlusTranslationTest::formatdb()
{
    QFETCH(QStringList, legacy);
    QFETCH(QString, outputBase);
    QFETCH(QStringList, expected);
    const DatabaseBuild b = translateFormatdb(legacy);
    QVERIFY2(b.ok(), qPrintable(b.error));
    QCOMPARE(b.outputBase, outputBase);
    // For "data/db/myprot" the last slash is at 7, so the name starts at 8 and is "myprot".
    // Without a slash the search gives -1 and the whole text is the name.
    const QString name = outputBase.mid(outputBase.lastIndexOf(QLatin1Char('/')) + 1);
    // Whether to parse identifiers is an argument of its own and not read from the build alone, so
    // a caller can ask for the same build without them.
    QCOMPARE(makeblastdbArguments(b, QStringLiteral("in.fa"), name, b.parseSeqids), expected);
}

// Every row expects -long_seqids at the end, though no legacy switch asks for it.
void BlastPlusTranslationTest::fastacmd_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("retrieval window")
        << words("-d data/db/x -s id -l 60 -o temp/temseq")
        << words("-db data/db/x -entry id -line_length 60 -out temp/temseq -long_seqids");
    // The same added quotes as for blastall's -d: blastdbcmd too would read the blank as the
    // border between two databases.
    QTest::newRow("database folder with a blank")
        << args({"-d", "my data/db/x", "-s", "P12345", "-l", "60", "-o", "temp/temseq"})
        << args({"-db", "\"my data/db/x\"", "-entry", "P12345", "-line_length", "60", "-out",
                 "temp/temseq", "-long_seqids"});
    // -p F names the kind of database; the rows without -p leave the option out altogether. A
    // range changes its comma to a dash, strand 2 is minus, and -a T here means duplicates, not
    // threads.
    QTest::newRow("kind, range and duplicates")
        << words("-d db -s id -p F -L 5,50 -S 2 -a T")
        << words("-db db -dbtype nucl -entry id -range 5-50 -strand minus -get_dups -long_seqids");
}

void BlastPlusTranslationTest::fastacmd()
{
    QFETCH(QStringList, legacy);
    QFETCH(QStringList, expected);
    const Translation t = translateFastacmd(legacy);
    QVERIFY2(t.ok(), qPrintable(t.error));
    QCOMPARE(t.command.program, QStringLiteral("blastdbcmd"));
    QCOMPARE(t.command.arguments, expected);
}

void BlastPlusTranslationTest::numbersTrimmed_data()
{
    // Every numeric switch of the tools, its value given with blanks around it; "reaches"
    // says whether the value changes the BLAST+ line at all (so the test is not vacuous).
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("reaches");
    const char *blastp = "-p blastp -i q -d db -F F";
    const char *blastn = "-p blastn -i q -d db -F F";
    const char *blastx = "-p blastx -i q -d db -F F";
    const char *tblastn = "-p tblastn -i q -d db -F F";
    const char *pairP = "-p blastp -i a -j b -F F";
    const char *pairN = "-p blastn -i a -j b -F F";
    const char *pairX = "-p blastx -i a -j b -F F";
    const char *fetch = "-d db -s id";
    // Rows are named after tool and switch, such as "bl2seq -e", so each pair may occur once. The
    // base line must not hold the switch under test already, or leaving it out would not show its
    // effect.
    auto row = [](const char *tool, const char *base, const char *letter, const char *number,
                  bool reaches = true) {
        QTest::addRow("%s %s", tool, letter)
            << QString::fromLatin1(tool) << words(base) << QString::fromLatin1(letter)
            << QString::fromLatin1(number) << reaches;
    };
    row("blastall", blastp, "-e", "1e-5");
    row("blastall", blastp, "-G", "11");
    row("blastall", blastp, "-E", "1");
    row("blastall", blastp, "-X", "30");
    row("blastall", blastp, "-W", "3");
    // The program in the base line is chosen to fit the switch: penalty and reward reach BLAST+
    // only for blastn, and with blastp these two rows would change nothing.
    row("blastall", blastn, "-q", "-3");
    row("blastall", blastn, "-r", "2");
    row("blastall", blastp, "-v", "50");
    row("blastall", blastp, "-b", "20");
    row("blastall", blastx, "-Q", "11");
    row("blastall", tblastn, "-D", "4");
    row("blastall", blastp, "-y", "20");
    row("blastall", blastp, "-Z", "25");
    row("blastall", blastp, "-f", "11");
    row("blastall", blastp, "-A", "40");
    row("blastall", blastp, "-K", "2");
    row("blastall", tblastn, "-t", "500");
    row("blastall", blastp, "-a", "2");
    row("blastall", blastp, "-m", "8");
    row("blastall", blastx, "-S", "1");
    row("blastall", blastp, "-z", "1e9");
    row("blastall", blastp, "-Y", "1e9");
    row("bl2seq", pairP, "-e", "1e-5");
    row("bl2seq", pairP, "-G", "11");
    row("bl2seq", pairP, "-E", "1");
    row("bl2seq", pairP, "-X", "30");
    row("bl2seq", pairP, "-W", "3");
    row("bl2seq", pairN, "-q", "-3");
    row("bl2seq", pairN, "-r", "2");
    row("bl2seq", pairP, "-d", "1e6");
    row("bl2seq", pairN, "-S", "2");
    row("bl2seq", pairX, "-t", "500");
    row("bl2seq", pairP, "-Y", "1e9");
    row("bl2seq", pairP, "-D", "1");
    // The one row whose value does not reach the BLAST+ line. It is still worth testing that
    // blanks around it are not refused.
    row("bl2seq", pairP, "-a", "2", false);
    row("fastacmd", fetch, "-l", "60");
    row("fastacmd", fetch, "-S", "2");
}

// Compares each padded form with the clean one, both as an argument of its own and attached to the
// switch. Forms that must agree are compared as whole lists.
void BlastPlusTranslationTest::numbersTrimmed()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, base);
    QFETCH(QString, letter);
    QFETCH(QString, number);
    QFETCH(bool, reaches);
    const Translation plain = translate(tool, base + QStringList{letter, number});
    QVERIFY2(plain.ok(), qPrintable(plain.error));
    // Proves that the row has something to show. If the switch were ignored by mistake, the padded
    // and clean lines would be equal for the wrong reason.
    QCOMPARE(plain.command.arguments != translate(tool, base).command.arguments, reaches);
    for (const QString &padded :
         {QStringLiteral(" %1 "), QStringLiteral("\t%1"), QStringLiteral("%1  ")}) {
        const QString value = padded.arg(number);
        const Translation separate = translate(tool, base + QStringList{letter, value});
        QVERIFY2(separate.ok(), qPrintable(separate.error));
        QCOMPARE(separate.command.arguments, plain.command.arguments);
        // Here the blank lies inside the argument: "-e" and " 1e-5 " become "-e 1e-5 ". The switch
        // letter must be cut off first and the rest trimmed after.
        const Translation attached = translate(tool, base + QStringList{letter + value});
        QVERIFY2(attached.ok(), qPrintable(attached.error));
        QCOMPARE(attached.command.arguments, plain.command.arguments);
    }
    // Blanks only: as an empty box, not given.
    const Translation blanks = translate(tool, base + QStringList{letter, QStringLiteral("  ")});
    QVERIFY2(blanks.ok(), qPrintable(blanks.error));
    QCOMPARE(blanks.command.arguments, translate(tool, base).command.arguments);
}

// The message column is a part of the error, not the whole. An empty report path means that the
// path is not checked, not that it must be empty.
void BlastPlusTranslationTest::refused_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reportPath");

    QTest::newRow("unknown switch")
        << "blastall" << words("-p blastp -i q -d db -k 3 -o r.htm") << "unknown switch -k"
        << "";
    // The bad value stands before -o, and the report path is still known after the refusal. This
    // lets a caller put the reason where the report was expected.
    QTest::newRow("E-value not a number")
        << "blastall" << words("-p blastp -i q -d db -e abc -o r.htm")
        << "bad value \"abc\" for -e: expected a number"
        << "r.htm";
    // Trimming takes off only the outer blanks and leaves "1 e-5", which is no number. The message
    // quotes the value as it was given, outer blanks included.
    QTest::newRow("E-value still bad after trimming")
        << "blastall"
        << args({"-p", "blastp", "-i", "q", "-d", "db", "-e", " 1 e-5 ", "-o", "r.htm"})
        << "bad value \" 1 e-5 \" for -e: expected a number"
        << "r.htm";
    QTest::newRow("gap open still not whole after trimming")
        << "bl2seq" << args({"-i", "a", "-j", "b", "-p", "blastp", "-G", " 1.5 "})
        << "bad value \" 1.5 \" for -G: expected a whole number"
        << "";
    // Only numbers are trimmed. A program name with blanks around it is a different name, and the
    // quotes in the message make those blanks visible.
    QTest::newRow("text values keep their blanks")
        << "blastall" << args({"-p", " blastp ", "-i", "q", "-d", "db"})
        << "unknown program \" blastp \""
        << "";
    // The last argument is a switch that takes a value, and the list ends there. It has to be
    // noticed without reading past the end.
    QTest::newRow("value missing at the end")
        << "blastall" << words("-p blastp -i q -d db -o") << "switch -o needs a value"
        << "";
    QTest::newRow("unknown program")
        << "blastall" << words("-p blastz -i q -d db -o r.htm") << "unknown program \"blastz\""
        << "r.htm";
    QTest::newRow("no program") << "blastall" << words("-i q -d db") << "missing -p"
                                << "";
    QTest::newRow("no database") << "blastall" << words("-p blastp -i q") << "missing -d"
                                 << "";
    QTest::newRow("thread count not a number") << "blastall" << words("-p blastp -i q -d db -a x")
                                               << "bad value \"x\" for -a: expected a whole number"
                                               << "";
    QTest::newRow("filter string")
        << "blastall" << words("-p blastp -i q -d db -F X") << "bad value \"X\" for -F"
        << "";
    // A format number without a counterpart is refused by name instead of being replaced by a
    // similar one.
    QTest::newRow("output format BLAST+ lacks")
        << "blastall" << words("-p blastp -i q -d db -m 5") << "unsupported output format -m 5"
        << "";
    QTest::newRow("stray word") << "blastall" << words("-p blastp blastn -i q -d db")
                                << "unexpected argument \"blastn\""
                                << "";
    QTest::newRow("bl2seq without subject")
        << "bl2seq" << words("-i a -p blastp -o r.htm") << "missing -j"
        << "r.htm";
    QTest::newRow("bl2seq gap open not whole")
        << "bl2seq" << words("-i a -j b -p blastp -G 1.5")
        << "bad value \"1.5\" for -G: expected a whole number"
        << "";
    // A flag takes T or F. Anything else is not its value, so the X is left over and reported as a
    // stray argument. The "maybe" after formatdb's -p is treated in the same way.
    QTest::newRow("bl2seq flag") << "bl2seq" << words("-i a -j b -p blastp -g X")
                                 << "unexpected argument \"X\""
                                 << "";
    QTest::newRow("formatdb without input") << "formatdb" << words("-p T -o T") << "missing -i"
                                            << "";
    QTest::newRow("formatdb kind")
        << "formatdb" << words("-i x -p maybe") << "unexpected argument \"maybe\""
        << "";
    // Blanks are fine in the folder of an input or in a title, but not in the name of the database
    // to build.
    QTest::newRow("formatdb name with a blank")
        << "formatdb" << args({"-i", "x", "-n", "data/db/my db"}) << "contains a blank"
        << "";
    QTest::newRow("fastacmd without identifier")
        << "fastacmd" << words("-d db -o temp/temseq") << "missing -s"
        << "temp/temseq";
    // 0 does not mean "default" for this switch, unlike the gap costs and sizes of blastall.
    QTest::newRow("fastacmd line length")
        << "fastacmd" << words("-d db -s id -l 0") << "line length of 1 or more"
        << "";
}

// Calls the translators one by one, as it needs formatdb too and also the report path, which the
// build description is not asked for.
void BlastPlusTranslationTest::refused()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, legacy);
    QFETCH(QString, message);
    QFETCH(QString, reportPath);
    QString error;
    QString report;
    if (tool == QLatin1String("blastall")) {
        const Translation t = translateBlastall(legacy, 4);
        error = t.error;
        report = t.command.reportPath;
    } else if (tool == QLatin1String("bl2seq")) {
        const Translation t = translateBl2seq(legacy);
        error = t.error;
        report = t.command.reportPath;
    } else if (tool == QLatin1String("fastacmd")) {
        const Translation t = translateFastacmd(legacy);
        error = t.error;
        report = t.command.reportPath;
    } else {
        error = translateFormatdb(legacy).error;
    }
    QVERIFY2(error.contains(message), qPrintable(error));
    // The reason must fit on one line, whatever the bad argument was.
    QVERIFY(!error.contains(QLatin1Char('\n')));
    if (!reportPath.isEmpty())
        QCOMPARE(report, reportPath);
}

// The text is meant to be pasted into a shell, so an argument is put in single quotes only when it
// needs them. An empty one needs them as well, or it would vanish from the line.
void BlastPlusTranslationTest::printable_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << words("-query temp/1.ts -evalue 10.0")
                           << "blastp -query temp/1.ts -evalue 10.0";
    QTest::newRow("blank") << args({"-out", "a b.htm"}) << "blastp -out 'a b.htm'";
    // Inside single quotes a shell takes everything literally, so a single quote must stand
    // outside them: close, write an escaped quote, open again. That turns it's into 'it'\''s'.
    // Double quotes need no such care.
    QTest::newRow("quote") << args({"-db", "\"x y\"", "it's"}) << "blastp -db '\"x y\"' 'it'\\''s'";
    QTest::newRow("empty") << args({""}) << "blastp ''";
}

void BlastPlusTranslationTest::printable()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(printableCommand(QStringLiteral("blastp"), arguments), expected);
}

// True is for messages about the identifiers in the headers, which concern only a build that
// parses them. An empty file or a wrong format is a fault of the input itself and gives false.
void BlastPlusTranslationTest::identifierFailures_data()
{
    // Messages as makeblastdb 2.12 prints them.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("identifiers");
    QTest::newRow("duplicate")
        << "BLAST Database creation error: Error: Duplicate seq_ids are found: \nLCL|DUP" << true;
    QTest::newRow("too long")
        << "BLAST Database creation error: Near line 1, the local id is too long.  "
           "Its length is 60 but the maximum allowed local id length is 50."
        << true;
    QTest::newRow("empty file") << "BLAST options error: File in.fa is empty" << false;
    QTest::newRow("not FASTA") << "BLAST options error: x does not match input format type, "
                                  "default input type is FASTA"
                               << false;
}

void BlastPlusTranslationTest::identifierFailures()
{
    QFETCH(QString, message);
    QFETCH(bool, identifiers);
    QCOMPARE(isIdentifierParseFailure(message), identifiers);
}

// The twin is the same search with its output as JSON, which is format 15. The switches that
// decide what is found must stay, and those that only shape the page must go.
void BlastPlusTranslationTest::jsonTwin_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QStringList>("twin");
    // Everything up to the threads is the search as it was. -html is gone, and the output is the
    // report's name with its ending changed to .json and .part added.
    QTest::newRow("the main window's line")
        << words("-p blastp -i temp/3.ts -d data/db/sw -M BLOSUM62 -e 10.0 -F F -o "
                 "temp/blastp3.htm -T T")
        << words("-query temp/3.ts -db data/db/sw -evalue 10.0 -matrix BLOSUM62 -seg no "
                 "-num_threads 4 -outfmt 15 -out temp/blastp3.json.part");
    // A JSON result has one list of hits, so the larger of the two counts is used: of 5
    // descriptions and 30 alignments, 30. -m and -I are dropped as layout, while -J stays because
    // it changes how the query's header is read.
    QTest::newRow("hit counts become the hit list, layout is dropped")
        << words("-p blastp -i q -d db -v 5 -b 30 -m 1 -I T -J T -o r.txt")
        << words("-query q -db db -seg yes -parse_deflines -num_threads 4 -max_target_seqs 30 "
                 "-outfmt 15 -out r.json.part");
    // Here the descriptions are the larger number, 700 against 2. The report's name begins with a
    // dash, so the output is written with ./ in front; otherwise it could be taken for a switch.
    QTest::newRow("more descriptions than alignments")
        << words("-p blastn -i q -d db -v 700 -b 2 -o -r.htm -T T")
        << words("-task blastn -query q -db db -dust yes -soft_masking false -num_threads 4 "
                 "-max_target_seqs 700 -outfmt 15 -out ./-r.json.part");
}

void BlastPlusTranslationTest::jsonTwin()
{
    QFETCH(QStringList, legacy);
    QFETCH(QStringList, twin);
    const Translation t = translateBlastall(legacy, 4);
    QVERIFY2(t.ok(), qPrintable(t.error));
    JsonTwin j;
    QVERIFY(jsonTwinSearch(t.command, &j));
    QCOMPARE(j.search.program, t.command.program);
    QCOMPARE(j.search.arguments, twin);
    // The search writes to a name ending in .part, and jsonPath is the final name without it. A
    // reader looking for the final name therefore does not meet a half-written result.
    QCOMPARE(j.search.reportPath, j.jsonPath + QStringLiteral(".part"));
    QCOMPARE(j.jsonPath, resultFilesFor(t.command.reportPath).json);

    // Tabular and XML reports, and a report on standard output, get no twin.
    for (const char *other : {"-p blastp -i q -d db -m 8 -o r.tsv",
                              "-p blastp -i q -d db -m 7 -o r.xml", "-p blastp -i q -d db"}) {
        // These three have no page to stand beside: two are written for other programs to read,
        // and the last has no file name from which a name for the JSON could be made.
        JsonTwin untouched;
        QVERIFY2(!jsonTwinSearch(translateBlastall(words(other), 4).command, &untouched), other);
    }
    const Translation pair = translateBl2seq(words("-i a -j b -p blastp -o r.htm -T T"));
    QVERIFY2(pair.ok(), qPrintable(pair.error));
    QVERIFY(jsonTwinSearch(pair.command, &j));
    // A search of two sequences gets a twin too. It has no thread count, just as its own line has
    // none.
    QCOMPARE(j.search.arguments, words("-query a -subject b -seg yes -outfmt 15 -out r.json.part"));
}

// One search is written as an archive, format 11, and two formatter runs turn it into the page and
// the JSON. The expensive part thus runs once, where a twin would search again.
void BlastPlusTranslationTest::archived_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QStringList>("search");
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("json");
    // The formatter reads the archive from its standard input, so the path temp/x/archive.asn
    // appears in the search alone. The page keeps the report's own name, and the JSON again goes
    // to a .part name.
    QTest::newRow("the main window's line")
        << words("-p blastp -i temp/3.ts -d data/db/sw -M BLOSUM62 -e 10.0 -F F -o "
                 "temp/blastp3.htm -T T")
        << words("-query temp/3.ts -db data/db/sw -evalue 10.0 -matrix BLOSUM62 -seg no "
                 "-num_threads 4 -outfmt 11 -out temp/x/archive.asn")
        << words("-archive /dev/stdin -html -out temp/blastp3.htm")
        << words("-archive /dev/stdin -outfmt 15 -out temp/blastp3.json.part");
    // The switches are shared out: the search must keep enough hits for both lists, so it gets 30;
    // the page gets the separate counts 5 and 30, the layout and -show_gis; the JSON gets none of
    // these. Reading the deflines concerns all three.
    QTest::newRow("hit counts and layout go to the page's formatter")
        << words("-p blastp -i q -d db -v 5 -b 30 -m 1 -I T -J T -o r.txt")
        << words("-query q -db db -seg yes -parse_deflines -num_threads 4 -max_target_seqs 30 "
                 "-outfmt 11 -out temp/x/archive.asn")
        << words("-archive /dev/stdin -num_descriptions 5 -num_alignments 30 -outfmt 1 -show_gis "
                 "-parse_deflines -out r.txt")
        << words("-archive /dev/stdin -parse_deflines -outfmt 15 -out r.json.part");
}

void BlastPlusTranslationTest::archived()
{
    QFETCH(QStringList, legacy);
    QFETCH(QStringList, search);
    QFETCH(QStringList, page);
    QFETCH(QStringList, json);
    const Translation t = translateBlastall(legacy, 4);
    QVERIFY2(t.ok(), qPrintable(t.error));
    ArchivedSearch a;
    QVERIFY(archivedSearch(t.command, QStringLiteral("temp/x/archive.asn"), &a));
    QCOMPARE(a.search.program, t.command.program);
    QCOMPARE(a.search.arguments, search);
    QCOMPARE(a.page.program, QStringLiteral("blast_formatter"));
    QCOMPARE(a.page.arguments, page);
    // The page takes the place of the original report, so its path and kind must be those of the
    // plain translation. Code that finishes a report can then treat both ways alike.
    QCOMPARE(a.page.reportPath, t.command.reportPath);
    QCOMPARE(a.page.report, t.command.report);
    QCOMPARE(a.json.arguments, json);
    // The same final name as for the twin, so the result is found in one place whichever way it
    // was made.
    QCOMPARE(a.jsonPath, resultFilesFor(t.command.reportPath).json);

    // Tabular and XML reports, and a report on standard output, are searched as they stand.
    for (const char *other : {"-p blastp -i q -d db -m 8 -o r.tsv",
                              "-p blastp -i q -d db -m 7 -o r.xml", "-p blastp -i q -d db"}) {
        ArchivedSearch untouched;
        QVERIFY2(!archivedSearch(translateBlastall(words(other), 4).command,
                                 QStringLiteral("a.asn"), &untouched),
                 other);
    }
}

// The results lie beside their report and differ from it in the ending. The rows fix what counts
// as an ending and what happens when there is none to replace.
void BlastPlusTranslationTest::resultFileNames_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("domains");
    QTest::newRow("single search") << "temp/blastp12.htm"
                                   << "temp/blastp12.json"
                                   << "temp/blastp12.domtbl";
    // Only the part after the last dot is replaced, so a.b.htm and a.c.htm keep separate results.
    QTest::newRow("dots in the name") << "/out/a.b.htm"
                                      << "/out/a.b.json"
                                      << "/out/a.b.domtbl";
    // The dot belongs to the folder, not to the file. Cutting at the last dot of the whole path
    // would give /my.json, in another folder.
    QTest::newRow("dot only in a folder") << "/my.dir/report"
                                          << "/my.dir/report.json"
                                          << "/my.dir/report.domtbl";
    // A dot at the very beginning makes a hidden name, not an ending, so the new ending is added
    // after the full name.
    QTest::newRow("hidden name") << "/out/.htm"
                                 << "/out/.htm.json"
                                 << "/out/.htm.domtbl";
    // Replacing the ending would give r.json again, and the result would overwrite the report. The
    // ending is added instead, and for both files, so that the two keep a common stem.
    QTest::newRow("report named like a result") << "r.json"
                                                << "r.json.json"
                                                << "r.json.domtbl";
}

void BlastPlusTranslationTest::resultFileNames()
{
    QFETCH(QString, report);
    QFETCH(QString, json);
    QFETCH(QString, domains);
    const ResultFiles files = resultFilesFor(report);
    QCOMPARE(files.json, json);
    QCOMPARE(files.domains, domains);
    // The rule behind all the rows: whatever the report is called, neither result may have the
    // same name.
    QVERIFY(files.json != report && files.domains != report);
}

QTEST_GUILESS_MAIN(BlastPlusTranslationTest)
#include "blastplustranslationtest.moc"
