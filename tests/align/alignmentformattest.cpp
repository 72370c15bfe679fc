// The alignment formats against their peers: every format written here is read back by
// Biopython's AlignIO (and by EMBOSS seqret where it reads the format); every file Biopython or
// seqret writes is read here as they read it; damaged files give the line at fault.
#include "align/alignmentformat.h"
#include "peers.h"

#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;
using peers::Row;

// Checks the alignment readers and writers by passing small alignments between them, Biopython and
// EMBOSS seqret, and comparing the results row by row. Cases start as lists of Row, become an
// Alignment through toAlignment, travel through a file or a byte array, and come back through
// fromAlignment for comparison by index, so row order matters throughout. addCases feeds the four
// peer tests, while damaged files, suffixes, real files, large files and cancelled reads have data
// of their own. The tests share one temporary directory and reuse fixed file names in it, so a
// test writes its file before any peer reads it.
Q_DECLARE_METATYPE(QVector<seqdock::peers::Row>)
Q_DECLARE_METATYPE(seqdock::AlignmentFormat)

namespace
{
// Ties one of our formats to the names the peers know it by. A null emboss makes
// writtenThenReadBySeqret pass over the format; the biopython name also ends the file names in the
// Biopython tests.
struct FormatName {
    AlignmentFormat format;
    const char *biopython; // AlignIO's name
    const char *emboss;    // seqret's name, nullptr when it does not read the format
    const char *suffix;
};

// The round-trip tests loop over this table, so a new format is left untested by them until it has
// an entry here. Relaxed and strict PHYLIP have separate entries because AlignIO treats them as
// two formats with different rules for names.
const FormatName kFormats[] = {
    {AlignmentFormat::Fasta, "fasta", "fasta", "fasta"},
    {AlignmentFormat::Clustal, "clustal", "clustal", "aln"},
    {AlignmentFormat::Stockholm, "stockholm", "stockholm", "sto"},
    {AlignmentFormat::Phylip, "phylip-relaxed", nullptr, "phy"},
    {AlignmentFormat::PhylipStrict, "phylip", "phylip", "phy"},
    {AlignmentFormat::Nexus, "nexus", "nexus", "nex"},
    {AlignmentFormat::Msf, "msf", "msf", "msf"},
};

// Keeps the order of the list and any repeated names, since the tests match rows by index and not
// by name.
QVector<Row> rows(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QVector<Row> out;
    for (const auto &[n, s] : list)
        out.append({QByteArray(n), QByteArray(s)});
    return out;
}

Alignment toAlignment(const QVector<Row> &in)
{
    // Filled in step, so index i in both lists belongs to the same row.
    QVector<QByteArray> names, cells;
    for (const Row &r : in) {
        names.append(r.name);
        cells.append(r.cells);
    }
    return Alignment::fromRows(names, cells);
}

QVector<Row> fromAlignment(const Alignment &a)
{
    QVector<Row> out;
    // Rows come out in the alignment's own order, ready to be compared by index with a peer's
    // rows.
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        out.append({a.name(r), a.rowView(r).toByteArray()});
    return out;
}

QByteArray gapsAsDash(QByteArray cells)
{
    // The argument is a copy, so the caller's cells stay as they were. The length does not change:
    // "MK..AAG" becomes "MK--AAG", and columns still line up.
    for (char &c : cells)
        if (c == '.' || c == '~')
            c = '-';
    return cells;
}

/// The cases every format meets.
void addCases()
{
    // QFETCH looks the column up by this name and type, so the tests that use these cases must
    // fetch QVector<Row> under "input".
    QTest::addColumn<QVector<Row>>("input");
    QTest::newRow("plain") << rows(
        {{"alpha", "MKV-LAAG"}, {"beta", "MKVQL-AG"}, {"gamma", "M-VQLAAG"}});
    // Names with a space also select the NEXUS exemption in writtenThenReadBySeqret.
    QTest::newRow("names with spaces")
        << rows({{"sp|P1| first protein", "MKVLAAG"}, {"second one", "MKV-AAG"}});
    // The two names have 66 characters and differ in the last one alone, so cutting both at a
    // fixed width would make them equal.
    QTest::newRow("long names") << rows(
        {{"a_name_that_runs_well_past_thirty_and_past_fifty_characters_long_1", "ACDEFGH"},
         {"a_name_that_runs_well_past_thirty_and_past_fifty_characters_long_2", "ACD-FGH"}});
    // The two rows called "same" differ in their fourth cell, so merging them or swapping them
    // shows up in the cells even though the names cannot tell them apart.
    QTest::newRow("duplicates") << rows(
        {{"same", "MKVLAAG"}, {"same", "MKV-AAG"}, {"other", "MKVLA-G"}});
    QTest::newRow("lower case") << rows({{"low", "mkvLAag"}, {"up", "MKV-AAG"}});
    // Both gap characters in one alignment: tests that compare through gapsAsDash accept either,
    // the others need the very byte the peer reports.
    QTest::newRow("dot and dash gaps") << rows({{"dots", "MK..AAG"}, {"dashes", "MKV--AG"}});
    // The third cell is a gap in all three rows. Dropping that column would leave four cells
    // instead of five.
    QTest::newRow("empty column") << rows({{"one", "MK-VL"}, {"two", "MK-VA"}, {"three", "MQ-VL"}});
    QTest::newRow("single row") << rows({{"only", "MKVLAAGW"}});
    // In Stockholm "#" opens a mark-up line and "//" ends the alignment, so names written there
    // unchanged could be taken for either.
    QTest::newRow("names like mark-up") << rows({{"#first", "MKV-L"}, {"//second", "MKVQL"}});
    QTest::newRow("nucleotide") << rows({{"n1", "ACGT-ACGTA"}, {"n2", "ACGTTAC-TA"}});
}

QString write(const QString &path, const QByteArray &bytes)
{
    // No Text flag, so line ends reach the disk as given, which the CR LF rows of largeFasta rely
    // on. Opening for writing alone empties a file left by an earlier case.
    QFile f(path);
    // A short write counts as a failure too. An empty return means success, which is why callers
    // check isEmpty().
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return f.errorString();
    return {};
}
} // namespace

// Qt Test calls a slot once for each row that the slot of the same name plus _data adds. Those
// pairs are matched by name, so both must be renamed together.
class AlignmentFormatTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writtenThenReadByBiopython_data() { addCases(); }
    void writtenThenReadByBiopython();
    void readAsBiopythonReads_data() { addCases(); }
    void readAsBiopythonReads();
    void writtenThenReadBySeqret_data() { addCases(); }
    void writtenThenReadBySeqret();
    void readFromSeqretMsf_data() { addCases(); }
    void readFromSeqretMsf();
    void damaged_data();
    void damaged();
    void formatBySuffix_data();
    void formatBySuffix();
    void realFilesAsBiopythonReads_data();
    void realFilesAsBiopythonReads();
    void largeFastaAsBiopythonReads();
    void largeDamagedFastaSaysWhere_data();
    void largeDamagedFastaSaysWhere();
    void cancelledRead_data();
    void cancelledRead();

private:
    // Lives as long as the test object and is removed with its contents afterwards. Paths inside
    // are reused from case to case, so a file holds the latest case written to it.
    QTemporaryDir m_dir;
};

// Our file, Biopython's reading: the same cells, and the names as they were unless the save
// said which changed and how.
void AlignmentFormatTest::writtenThenReadByBiopython()
{
    QFETCH(QVector<Row>, input);
    const Alignment a = toAlignment(input);
    // A failed check returns from the whole test, so later formats are not tried for that case.
    // The messages carry the format's name to show where it stopped.
    for (const FormatName &f : kFormats) {
        const QString where = QString::fromLatin1(f.biopython);
        const AlignmentText text = writeAlignment(a, f.format);
        // The ending is just a label that keeps the formats apart in the directory; Biopython is
        // told the format by name.
        const QString path = m_dir.filePath(QStringLiteral("ours.") + where);
        QVERIFY(write(path, text.text).isEmpty());
        const peers::PeerRead peer = peers::biopythonRead(path, where);
        QVERIFY2(peer.ok(), qPrintable(where + QStringLiteral(": ") + peer.error));
        // Compared before the loop below, which indexes the peer's rows by the input's positions.
        QCOMPARE(peer.rows.size(), input.size());
        // Our own reading of our file agrees with the peer's.
        const AlignmentRead back = readAlignment(text.text);
        // Checked before the alignment is dereferenced. readAlignment gets bare bytes and no
        // format, so this also proves that our own output is recognised from its content.
        QVERIFY2(back.ok(), qPrintable(where + QStringLiteral(": ") + back.error));
        QCOMPARE(fromAlignment(*back.alignment).size(), peer.rows.size());
        for (qsizetype i = 0; i < input.size(); ++i) {
            const Row &mine = input.at(i);
            const Row &theirs = peer.rows.at(i);
            // Formats that write gaps their own way: any gap stands for a gap.
            QCOMPARE(gapsAsDash(theirs.cells), gapsAsDash(mine.cells));
            // Compared with the peer's name and not the input's, because the save may have had to
            // change it.
            QCOMPARE(back.alignment->name(i), theirs.name);
            if (theirs.name != mine.name) {
                // The report is matched as exact text: if "second one" came back as "second_one",
                // changedNames would need the entry "second one" -> "second_one", quotes included.
                const QString change =
                    QStringLiteral("\"%1\" -> \"%2\"")
                        .arg(QString::fromUtf8(mine.name), QString::fromUtf8(theirs.name));
                QVERIFY2(text.changedNames.contains(change),
                         qPrintable(where + QStringLiteral(" did not report ") + change));
            }
        }
        // Names that stayed are not reported as changed.
        QCOMPARE(text.changedNames.size(),
                 std::count_if(input.cbegin(), input.cend(), [&, i = 0](const Row &r) mutable {
                     return r.name != peer.rows.at(i++).name;
                 }));
    }
}

// Biopython's file, read here and there: the same names and cells.
void AlignmentFormatTest::readAsBiopythonReads()
{
    QFETCH(QVector<Row>, input);
    // Depends on the input alone, so it is worked out once and handed to the peer's writer for
    // each format.
    const bool nucleotide = toAlignment(input).isNucleotide();
    for (const FormatName &f : kFormats) {
        const QString where = QString::fromLatin1(f.biopython);
        if (f.format == AlignmentFormat::Msf)
            continue; // Biopython writes no MSF: seqret's is read in readFromSeqretMsf
        const QString path = m_dir.filePath(QStringLiteral("theirs.") + where);
        const QString refused = peers::biopythonWrite(input, path, where, nucleotide);
        // section with -1 keeps the text after the last newline, which in a Python traceback names
        // the exception. The case is logged and passed over, not failed.
        if (!refused.isEmpty()) {
            // The peer cannot write this case (a name it cannot hold): nothing to compare.
            qInfo("%s refuses to write this case: %s", qPrintable(where),
                  qPrintable(refused.section(QLatin1Char('\n'), -1)));
            continue;
        }
        // The reference is the peer's reading of its own file, not the input. Names that Biopython
        // altered while writing are then the same on both sides.
        const peers::PeerRead peer = peers::biopythonRead(path, where);
        if (!peer.ok()) {
            // Biopython writes NEXUS with "." that it then cannot read itself.
            qInfo("%s cannot read its own file: %s", qPrintable(where),
                  qPrintable(peer.error.section(QLatin1Char('\n'), -1)));
            continue;
        }
        const AlignmentRead ours = readAlignmentFile(path);
        QVERIFY2(ours.ok(), qPrintable(where + QStringLiteral(": ") + ours.error));
        const QVector<Row> got = fromAlignment(*ours.alignment);
        QCOMPARE(got.size(), peer.rows.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).name, peer.rows.at(i).name);
            // Byte for byte, without gapsAsDash: a "." that the peer keeps must be kept here, and
            // so must the case of letters.
            QCOMPARE(got.at(i).cells, peer.rows.at(i).cells);
        }
    }
}

// Our file, seqret's reading: the same cells in the same order.
void AlignmentFormatTest::writtenThenReadBySeqret()
{
    QFETCH(QVector<Row>, input);
    const Alignment a = toAlignment(input);
    for (const FormatName &f : kFormats) {
        if (!f.emboss)
            continue;
        const QString where = QString::fromLatin1(f.emboss);
        // Two formats share the suffix "phy", but the relaxed one has no seqret name and never
        // gets this far.
        const QString path = m_dir.filePath(QStringLiteral("seqret-in.") + QLatin1String(f.suffix));
        QVERIFY(write(path, writeAlignment(a, f.format).text).isEmpty());
        const QString out = m_dir.filePath(QStringLiteral("seqret-out.fasta"));
        // Whatever the input format, seqret converts to FASTA, so a single reader can check all
        // the results below.
        const QString error = peers::seqret(path, where, out, QStringLiteral("fasta"));
        // True when at least one name holds a space.
        const bool quoted = std::any_of(input.cbegin(), input.cend(),
                                        [](const Row &r) { return r.name.contains(' '); });
        // All three conditions are needed: a NEXUS failure without spaces still fails the test,
        // and when seqret does read the file its cells are still compared.
        if (f.format == AlignmentFormat::Nexus && quoted && !error.isEmpty()) {
            // seqret does not read quoted NEXUS names (Biopython does, above).
            qInfo("seqret cannot read quoted NEXUS names: %s", qPrintable(error));
            continue;
        }
        // Checked before the output is read, because seqret-out.fasta may still hold the result of
        // the previous format.
        QVERIFY2(error.isEmpty(), qPrintable(where + QStringLiteral(": ") + error));
        const peers::PeerRead peer = peers::biopythonRead(out, QStringLiteral("fasta"));
        QVERIFY2(peer.ok(), qPrintable(peer.error));
        QCOMPARE(peer.rows.size(), input.size());
        // Names are left out and letter case is levelled, so "mkvLAag" matches "MKVLAAG". Matching
        // by index is what proves the order of rows.
        for (qsizetype i = 0; i < input.size(); ++i)
            QVERIFY2(gapsAsDash(peer.rows.at(i).cells).toUpper() ==
                         gapsAsDash(input.at(i).cells).toUpper(),
                     qPrintable(where + QStringLiteral(": ") +
                                QString::fromUtf8(peer.rows.at(i).cells)));
    }
}

// seqret's MSF, read here and by Biopython.
void AlignmentFormatTest::readFromSeqretMsf()
{
    QFETCH(QVector<Row>, input);
    const QString fasta = m_dir.filePath(QStringLiteral("for-msf.fasta"));
    // The cases reach seqret through our FASTA writer. That cannot skew the comparison below,
    // since both readers are given the same MSF file and are compared with each other, not with
    // the input.
    QVERIFY(
        write(fasta, writeAlignment(toAlignment(input), AlignmentFormat::Fasta).text).isEmpty());
    const QString msf = m_dir.filePath(QStringLiteral("seqret.msf"));
    const QString error = peers::seqret(fasta, QStringLiteral("fasta"), msf, QStringLiteral("msf"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const peers::PeerRead peer = peers::biopythonRead(msf, QStringLiteral("msf"));
    // Read before the peer's result is looked at, because the branch for a refused file needs our
    // answer as well.
    const AlignmentRead ours = readAlignmentFile(msf);
    if (!peer.ok()) {
        // Biopython refuses some of seqret's files (a repeated name): so must we.
        QVERIFY2(!ours.ok(), qPrintable(peer.error));
        return;
    }
    QVERIFY2(ours.ok(), qPrintable(ours.error));
    QCOMPARE(ours.format, AlignmentFormat::Msf);
    const QVector<Row> got = fromAlignment(*ours.alignment);
    QCOMPARE(got.size(), peer.rows.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).name, peer.rows.at(i).name);
        QCOMPARE(got.at(i).cells, peer.rows.at(i).cells);
    }
}

void AlignmentFormatTest::damaged_data()
{
    // The whole file is given as bytes. Line numbers count from 1 and include blank lines; "says"
    // is a fragment the message must contain, not the whole message.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<QString>("says");
    QTest::newRow("fasta rows of different lengths") << QByteArray(">a\nMKV-L\n>b\nMKVL\n>c\nMKV\n")
                                                     << qsizetype(3) << QStringLiteral("4 columns");
    // The hex escape ends at V because V is no hex digit. A letter from A to F in its place would
    // become part of the escape.
    QTest::newRow("fasta binary") << QByteArray(">a\nMK\x01V\n") << qsizetype(2)
                                  << QStringLiteral("0x01");
    QTest::newRow("fasta header only")
        << QByteArray(">a\n>b\nMK\n") << qsizetype(2) << QStringLiteral("the first has 0");
    QTest::newRow("unknown") << QByteArray("\n\nhello world\n") << qsizetype(3)
                             << QStringLiteral("not an alignment");
    QTest::newRow("empty") << QByteArray("  \n") << qsizetype(1) << QStringLiteral("empty");
    QTest::newRow("clustal block short") << QByteArray("CLUSTAL W\n\na MKV\nb MKV\n\na LLA\n\n")
                                         << qsizetype(7) << QStringLiteral("1 rows");
    // The first block fixes the names as a and b, so c in the second block belongs to no row.
    QTest::newRow("clustal wrong name") << QByteArray("CLUSTAL W\n\na MKV\nb MKV\n\na LLA\nc LLA\n")
                                        << qsizetype(7) << QStringLiteral("\"c\"");
    QTest::newRow("stockholm cut short")
        << QByteArray("# STOCKHOLM 1.0\na MKV\nb MKV\n") << qsizetype(3) << QStringLiteral("//");
    QTest::newRow("stockholm uneven") << QByteArray("# STOCKHOLM 1.0\na MKV\nb MK\n//\n")
                                      << qsizetype(3) << QStringLiteral("2 columns");
    QTest::newRow("stockholm new alignment before its //")
        << QByteArray("# STOCKHOLM 1.0\na MKV\n# STOCKHOLM 1.0\nb MKV\n//\n") << qsizetype(3)
        << QStringLiteral("begun on line 1");
    QTest::newRow("phylip too few rows")
        << QByteArray("3 4\na MKVL\nb MKVL\n") << qsizetype(3) << QStringLiteral("3 rows");
    // The count fits a signed 64-bit integer, and so does its product with 4 columns,
    // 2222222222222222208, so an overflow check on that product would not stop it. The expected
    // answer is the ordinary one for missing rows, not a failed allocation.
    QTest::newRow("phylip row count beyond memory")
        << QByteArray("555555555555555552 4\na MK-V\nb MKKV\n") << qsizetype(3)
        << QStringLiteral("555555555555555552 rows");
    QTest::newRow("phylip wrong length")
        << QByteArray("2 4\na MKVL\nb MKV\n") << qsizetype(3) << QStringLiteral("says 4");
    QTest::newRow("nexus unclosed matrix")
        << QByteArray("#NEXUS\nbegin data;\ndimensions ntax=2 nchar=3;\nmatrix\na MKV\nb MKV\n")
        << qsizetype(6) << QStringLiteral(";");
    QTest::newRow("nexus ntax")
        << QByteArray(
               "#NEXUS\nbegin data;\ndimensions ntax=3 nchar=3;\nmatrix\na MKV\nb MKV\n;\nend;\n")
        << qsizetype(7) << QStringLiteral("3 rows");
    QTest::newRow("msf unnamed row")
        << QByteArray("!!AA_MULTIPLE_ALIGNMENT\n\n x MSF: 3 Type: P Check: 1 ..\n\n Name: a Len: 3 "
                      "Check: 1 Weight: 1.00\n\n//\n\na MKV\nz MKV\n")
        << qsizetype(10) << QStringLiteral("\"z\"");
}

void AlignmentFormatTest::damaged()
{
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, line);
    QFETCH(QString, says);
    const AlignmentRead read = readAlignment(text);
    QVERIFY(!read.ok());
    QCOMPARE(read.line, line);
    QVERIFY2(read.error.startsWith(QStringLiteral("Line %1: ").arg(line)), qPrintable(read.error));
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
}

void AlignmentFormatTest::formatBySuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("aln") << QStringLiteral("x.aln") << int(AlignmentFormat::Clustal);
    // The upper-case suffix checks that letter case does not matter.
    QTest::newRow("sth") << QStringLiteral("x.STH") << int(AlignmentFormat::Stockholm);
    QTest::newRow("sto") << QStringLiteral("x.sto") << int(AlignmentFormat::Stockholm);
    // The dot in the directory name must not be taken for the start of the suffix. Of the two
    // PHYLIP formats, this suffix means the relaxed one.
    QTest::newRow("phy") << QStringLiteral("dir.v2/x.phy") << int(AlignmentFormat::Phylip);
    QTest::newRow("nex") << QStringLiteral("x.nex") << int(AlignmentFormat::Nexus);
    QTest::newRow("msf") << QStringLiteral("x.msf") << int(AlignmentFormat::Msf);
    QTest::newRow("fasta") << QStringLiteral("x.fasta") << int(AlignmentFormat::Fasta);
    QTest::newRow("none") << QStringLiteral("x") << -1;
    QTest::newRow("other") << QStringLiteral("x.txt") << -1;
}

void AlignmentFormatTest::formatBySuffix()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<AlignmentFormat> f = formatForFileName(name);
    // An empty optional becomes -1, so one comparison covers both a found format and none.
    QCOMPARE(f ? int(*f) : -1, format);
}

void AlignmentFormatTest::realFilesAsBiopythonReads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format"); // AlignIO's name
    // The format is for Biopython alone. Our reader gets just the path and has to tell interleaved
    // from sequential PHYLIP by itself.
    const std::pair<const char *, const char *> files[] = {
        {"hmmnew/fn3.sto", "stockholm"},
        {"hmmnew/globins50.msf", "msf"},
        {"hmmnew/pkinase.sto", "stockholm"},
        {"hmmnew/rrm.sto", "stockholm"},
        {"PF00032_seed.sth", "stockholm"},
        {"dosfile.sth", "stockholm"},
        {"globins.m-aln", "clustal"},
        {"ecoli6s.aln", "clustal"},
        {"dna.phylip", "phylip"},
        {"dna.phylip3", "phylip-sequential"},
        {"dna.msf", "msf"},
        {"dna.msf8", "msf"},
        {"globins.msf", "msf"},
        {"opsd.msf", "msf"},
        {"protalign.nxs", "nexus"},
    };
    for (const auto &[file, format] : files)
        QTest::newRow(file) << QString::fromLatin1(file) << QString::fromLatin1(format);
}

// Real files of the EMBOSS test data, read here as Biopython reads them.
void AlignmentFormatTest::realFilesAsBiopythonReads()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    const QString path = QStringLiteral("/usr/share/EMBOSS/test/data/") + file;
    // Skips the current data row and goes on with the next, so a partly installed set of files is
    // still tested as far as it goes.
    if (!QFile::exists(path))
        QSKIP("emboss-test is not installed");
    const peers::PeerRead peer = peers::biopythonRead(path, format);
    // Unlike in readAsBiopythonReads, a file the peer cannot read is a failure here, as the list
    // holds files it is expected to read.
    QVERIFY2(peer.ok(), qPrintable(peer.error));
    const AlignmentRead ours = readAlignmentFile(path);
    QVERIFY2(ours.ok(), qPrintable(ours.error));
    const QVector<Row> got = fromAlignment(*ours.alignment);
    QCOMPARE(got.size(), peer.rows.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).name, peer.rows.at(i).name);
        QCOMPARE(got.at(i).cells, peer.rows.at(i).cells);
    }
}

namespace
{
/// A text large enough to be read on several threads: CR LF on some rows, spaces in some
/// lines, lines of several widths, "." and "-" gaps, a ">" inside a name.
QByteArray largeFasta(int rows, int columns, int shortRow = -1)
{
    QByteArray out;
    // Twenty amino acids and two gap characters; the 22 in the modulus below must match this
    // length.
    const char *amino = "ACDEFGHIKLMNPQRSTVWY-.";
    for (int r = 0; r < rows; ++r) {
        const QByteArray eol = r % 7 == 0 ? "\r\n" : "\n";
        out += ">row " + QByteArray::number(r) + (r % 5 == 0 ? " a>b" : "") + eol;
        // One cell is left out of the chosen row, 799 instead of 800 for the callers here. The
        // default of -1 matches no row.
        QByteArray cells(r == shortRow ? columns - 1 : columns, 'A');
        // 7 and 22 have no common factor, so a row runs through all 22 characters before it
        // repeats, and the row number shifts the start. Row 1, cell 2 gives 31 + 14 = 45, which
        // leaves 1: "C".
        for (int c = 0; c < cells.size(); ++c)
            cells[c] = amino[(r * 31 + c * 7) % 22];
        // Widths run from 50 to 79 and stay the same within a row; the last line takes what is
        // left.
        const int width = 50 + r % 30;
        for (int c = 0; c < cells.size(); c += width) {
            QByteArray line = cells.mid(c, width);
            // The space is added after the line is cut, so the row's number of cells does not
            // change.
            if (r % 11 == 0)
                line.insert(line.size() / 2, ' ');
            out += line + eol;
        }
    }
    return out;
}
} // namespace

void AlignmentFormatTest::largeFastaAsBiopythonReads()
{
    const QByteArray text = largeFasta(24000, 800);
    // 24000 rows of 800 cells give 19200000 cells, above the 16777216 bytes asked for. Making the
    // text smaller fails here instead of quietly testing a smaller file.
    QVERIFY(text.size() > (16 << 20));
    const QString path = m_dir.filePath(QStringLiteral("large.fasta"));
    QVERIFY(write(path, text).isEmpty());
    const AlignmentRead ours = readAlignmentFile(path);
    QVERIFY2(ours.ok(), qPrintable(ours.error));
    const peers::PeerRead peer = peers::biopythonRead(path, QStringLiteral("fasta"));
    QVERIFY2(peer.ok(), qPrintable(peer.error));
    QCOMPARE(ours.alignment->rowCount(), peer.rows.size());
    for (qsizetype i = 0; i < peer.rows.size(); ++i) {
        QCOMPARE(ours.alignment->name(i), peer.rows.at(i).name);
        // Biopython keeps a space inside a sequence line; no alignment cell is a space.
        QCOMPARE(ours.alignment->rowView(i).toByteArray(),
                 QByteArray(peer.rows.at(i).cells).replace(' ', ""));
    }
}

void AlignmentFormatTest::largeDamagedFastaSaysWhere_data()
{
    QTest::addColumn<int>("shortRow");
    // When row 0 is short it sets the width at 799, so row 1 with its 800 cells is the first to
    // disagree.
    QTest::newRow("first row") << 0;
    QTest::newRow("middle") << 12345;
    // The last index of the 24000 rows built below; the two numbers have to change together.
    QTest::newRow("last row") << 23999;
}

void AlignmentFormatTest::largeDamagedFastaSaysWhere()
{
    QFETCH(int, shortRow);
    const QByteArray text = largeFasta(24000, 800, shortRow);
    const AlignmentRead read = readAlignment(text);
    QVERIFY(!read.ok());
    // The line of the short row's header (of the second row's when the first is short).
    const QByteArray header = "\n>row " + QByteArray::number(shortRow == 0 ? 1 : shortRow);
    qsizetype at = text.indexOf(header);
    // "\n>row 1" is also the start of "\n>row 10". A digit right after the match means a longer
    // number, so the search moves on.
    while (at >= 0 && QChar::isDigit(text.at(at + header.size())))
        at = text.indexOf(header, at + 1);
    QVERIFY(at > 0);
    // at is the newline before the header, so left(at + 1) includes it. In ">a\nMK\n>b" the header
    // of b is found at 5, two newlines are counted, and the line is 3.
    QCOMPARE(read.line, text.left(at + 1).count('\n') + 1);
}

void AlignmentFormatTest::cancelledRead_data()
{
    QTest::addColumn<int>("format");
    // Taken from alignmentFormats(), not from kFormats, so a format added there is tried without a
    // change here. The default suffix names the case.
    for (AlignmentFormat f : alignmentFormats())
        if (f != AlignmentFormat::PhylipStrict)
            QTest::newRow(qPrintable(defaultSuffix(f))) << int(f);
}

void AlignmentFormatTest::cancelledRead()
{
    QFETCH(int, format);
    QByteArray big;
    // Names are distinct and each row has 20 cells, so the text is valid and cancelling is the one
    // reason for the read to fail.
    for (int i = 0; i < 200000; ++i)
        big += ">s" + QByteArray::number(i) + "\nMKVLAAGIVGMKVLAAGIVG\n";
    // Other formats are made from the FASTA text by an ordinary read and write, before the cancel
    // flag comes into play.
    if (AlignmentFormat(format) != AlignmentFormat::Fasta) {
        const AlignmentRead fasta = readAlignment(big);
        QVERIFY2(fasta.ok(), qPrintable(fasta.error));
        big = writeAlignment(*fasta.alignment, AlignmentFormat(format)).text;
    }
    // Set before the read starts, so the outcome does not depend on timing. The control holds a
    // pointer, so the flag has to outlive the read.
    std::atomic_bool cancel = true;
    ReadControl control;
    control.cancel = &cancel;
    const AlignmentRead read = readAlignment(big, control);
    QVERIFY(read.cancelled);
    // A cancelled read must not pass for a good one with a caller that looks at ok() alone.
    QVERIFY(!read.ok());
}

// Starts a core application without a GUI, so the tests run where there is no display. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(AlignmentFormatTest)
#include "alignmentformattest.moc"
