// Reading BLAST+'s JSON result back, checked against BLAST+'s own tabular output of the same
// search, and HMMER's domain table; every search is run here on HMMER's tutorial globins.
#include "search/blastresult.h"
#include "search/hmmresult.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock::search;

namespace
{

// Missing sequences make initTestCase skip the whole run rather than fail it.
const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");
const QString kProfile = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins4.hmm");

// An unreadable file gives the same empty array as an empty one, so callers must check for content
// where it matters.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns only from this helper: a failed open marks the test failed, but the caller runs
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Walks from the last base to the first and appends each complement, so ATGG becomes CCAT. The
// input must be upper-case A, C, G and T, since anything else lands in the default case and
// becomes A.
QByteArray reverseComplement(const QByteArray &dna)
{
    QByteArray out;
    for (qsizetype i = dna.size() - 1; i >= 0; --i) {
        switch (dna.at(i)) {
        case 'A':
            out += 'T';
            break;
        case 'C':
            out += 'G';
            break;
        case 'G':
            out += 'C';
            break;
        default:
            out += 'A';
            break;
        }
    }
    return out;
}

} // namespace

// initTestCase prepares the sequence files, two protein databases and one domain table; the tests
// then run their searches in the same folder or parse the table. Each search writes its own result
// files there (r.*, t.json, a.json), so a new test should not reuse the names of the input files.
class BlastResultTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsEqualBlastTabular_data();
    void rowsEqualBlastTabular();
    void damagedJsonIsAnError_data();
    void damagedJsonIsAnError();
    void scoreTexts_data();
    void scoreTexts();
    void savedTableHasHeaderAndDescription();
    void alignmentShowsEachSegmentPair();
    void flankedRegionIsClipped_data();
    void flankedRegionIsClipped();
    void domainTableOfRealSearch();
    void damagedDomainTableIsAnError_data();
    void damagedDomainTableIsAnError();

private:
    bool run(const QString &program, const QStringList &arguments);
    QString at(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // The bytes of hmmsearch's domain table, filled once by initTestCase and then only read or cut
    // into copies.
    QByteArray m_domainTable;
};

// Runs the program inside the temporary folder, which is why the tests can pass bare file names.
// True means it ended by itself with exit code 0 within two minutes; otherwise its error output
// goes to the test log.
bool BlastResultTest::run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so that case needs
    // no check of its own.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << arguments << p.readAllStandardError();
        return false;
    }
    return true;
}

// Runs once before the tests. A QSKIP here skips all of them, so a machine without the tools
// reports a skip instead of failures.
void BlastResultTest::initTestCase()
{
    for (const char *program : {"blastp", "blastn", "blastx", "makeblastdb", "hmmsearch"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QSKIP("BLAST+ or HMMER is not installed (Debian packages ncbi-blast+, hmmer)");
    }
    if (!QFile::exists(kGlobins))
        QSKIP("HMMER's tutorial files are not installed (Debian package hmmer-examples)");
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::copy(kGlobins, at(QStringLiteral("globins.fa"))));
    // The same sequences go into two databases, with and without parsed identifiers, so that
    // subject names are compared in both forms.
    QVERIFY(run(QStringLiteral("makeblastdb"),
                {QStringLiteral("-in"), QStringLiteral("globins.fa"), QStringLiteral("-dbtype"),
                 QStringLiteral("prot"), QStringLiteral("-out"), QStringLiteral("parsed"),
                 QStringLiteral("-parse_seqids")}));
    QVERIFY(run(QStringLiteral("makeblastdb"),
                {QStringLiteral("-in"), QStringLiteral("globins.fa"), QStringLiteral("-dbtype"),
                 QStringLiteral("prot"), QStringLiteral("-out"), QStringLiteral("plain")}));
    const QByteArray all = readAll(kGlobins);
    const qsizetype start = all.indexOf(">MYG_HORSE");
    // Cuts one record out of the file: from its '>' up to the next one. Searching from start + 1
    // keeps the record's own '>' from being found again. This relies on another record following
    // it.
    writeFile(at(QStringLiteral("horse.fa")), all.mid(start, all.indexOf('>', start + 1) - start));
    // The header has an identifier and a description, so savedTableHasHeaderAndDescription can
    // check that the first column holds the identifier alone.
    writeFile(at(QStringLiteral("named.fa")),
              ">sp|P1|HBB_X beta chain, typed\n"
              "VHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDGLAH"
              "LDNLKGTFATLSELHCDKLHVDPENFRLLGNVLVCVLAHHFGKEFTPPVQAAYQKVVAGVANALAHKYH\n");
    // 189 bases, or 63 codons without a stop in the first frame, so the same file serves both
    // blastn and the translated blastx search.
    const QByteArray dna = "ATGGTGCTGTCTCCTGCCGACAAGACCAACGTCAAGGCCGCCTGGGGTAAGGTCGGCGCGCAC"
                           "GCTGGCGAGTATGGTGCGGAGGCCCTGGAGAGGATGTTCCTGTCCTTCCCCACCACCAAGACC"
                           "TACTTCCCGCACTTCGACCTGAGCCACGGCTCTGCCCAGGTTAAGGGCCACGGCAAGAAGGTG";
    // The subject differs from the query by one substitution (G to T at index 30) and two inserted
    // bases, which makes 191. It is then written as its reverse complement, so the match lies on
    // the minus strand and has a mismatch and a gap to report.
    QByteArray changed = dna;
    changed[30] = 'T';
    changed.insert(91, "GG");
    writeFile(at(QStringLiteral("dna.fa")), ">dna1 coding\n" + dna + "\n");
    writeFile(at(QStringLiteral("minus.fa")), ">minus1\n" + reverseComplement(changed) + "\n");

    // The normal report is thrown away; only the per-domain table is kept.
    QVERIFY(run(QStringLiteral("hmmsearch"),
                {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("--domtblout"),
                 QStringLiteral("hmm.domtbl"), kProfile, QStringLiteral("globins.fa")}));
    m_domainTable = readAll(at(QStringLiteral("hmm.domtbl")));
}

// Each row is a program and its search arguments. Output format and file are left out because the
// test adds them itself, once for each format.
void BlastResultTest::rowsEqualBlastTabular_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("search");
    // Splits at every single blank, so an argument cannot contain one and two blanks in a row
    // would pass an empty argument.
    auto words = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    QTest::newRow("identifiers parsed") << "blastp" << words("-query horse.fa -db parsed");
    // The high limit lets weak hits through, so larger E-values are formatted as well.
    QTest::newRow("no identifiers, named query, high E-values")
        << "blastp" << words("-query named.fa -db plain -evalue 1000");
    // blastp refuses an ungapped search unless composition-based statistics are switched off.
    QTest::newRow("ungapped") << "blastp"
                              << words("-query named.fa -db parsed -ungapped -comp_based_stats F");
    QTest::newRow("minus strand, gap")
        << "blastn" << words("-query dna.fa -subject minus.fa -task blastn");
    // Here query positions count bases while subject positions count residues.
    QTest::newRow("translated query") << "blastx" << words("-query dna.fa -db parsed");
}

// Runs the same search twice, as JSON (15) and as tabular text (6), and expects the rows built
// from the JSON to equal BLAST+'s own, character for character and in the same order.
void BlastResultTest::rowsEqualBlastTabular()
{
    QFETCH(QString, program);
    QFETCH(QStringList, search);
    QVERIFY(run(program, QStringList(search)
                             << QStringLiteral("-outfmt") << QStringLiteral("15")
                             << QStringLiteral("-out") << QStringLiteral("r.json")));
    QVERIFY(run(program, QStringList(search) << QStringLiteral("-outfmt") << QStringLiteral("6")
                                             << QStringLiteral("-out") << QStringLiteral("r.tsv")));
    const BlastResultRead read = readBlastJsonFile(at(QStringLiteral("r.json")));
    QVERIFY2(read.ok(), qPrintable(read.error));
    // Each query file holds one sequence.
    QCOMPARE(read.result.queries.size(), 1);
    QStringList ours;
    const QueryResult &query = read.result.queries.first();
    for (const Hit &hit : query.hits) {
        for (const Hsp &hsp : hit.hsps)
            ours << tabularFields(query, hit, hsp).join(QLatin1Char('\t'));
    }
    QStringList theirs =
        QString::fromUtf8(readAll(at(QStringLiteral("r.tsv")))).split(QLatin1Char('\n'));
    // The newline after the last row leaves an empty string behind the split. An unreadable file
    // also becomes nothing here, which the next check catches.
    theirs.removeAll(QString());
    QVERIFY(!theirs.isEmpty());
    // Must come before the loop, which indexes both lists by the size of ours.
    QCOMPARE(ours.size(), theirs.size());
    for (qsizetype i = 0; i < ours.size(); ++i)
        QCOMPARE(ours.at(i), theirs.at(i));
}

// The message column is a fragment the error must contain, not its full text.
void BlastResultTest::damagedJsonIsAnError_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "damaged or incomplete";
    QTest::newRow("cut short") << QByteArray("{\"BlastOutput2\": [{\"report\": {\"program\": \"bla")
                               << "damaged or incomplete";
    // Valid JSON without the expected top-level key gets a different message from JSON that cannot
    // be parsed; an empty search list gets a third.
    QTest::newRow("not BLAST+") << QByteArray("{\"something\": 1}") << "not a BLAST+ JSON result";
    QTest::newRow("no search") << QByteArray("{\"BlastOutput2\": []}") << "holds no search";
}

void BlastResultTest::damagedJsonIsAnError()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const BlastResultRead read = readBlastJson(json);
    QVERIFY(!read.ok());
    QVERIFY2(read.error.contains(message), qPrintable(read.error));
    // A file that cannot be read must be reported through the same error path as damaged content.
    QVERIFY(!readBlastJsonFile(at(QStringLiteral("no such file.json"))).ok());
}

// Each row pairs an E-value with an unrelated bit score, to cover one range of each formatter at a
// time.
void BlastResultTest::scoreTexts_data()
{
    QTest::addColumn<double>("evalue");
    QTest::addColumn<QString>("evalueText");
    QTest::addColumn<double>("bits");
    QTest::addColumn<QString>("bitsText");
    // E-values this small print as 0.0, and very large bit scores keep four significant digits:
    // 12345.6 becomes 1.235e+04.
    QTest::newRow("tiny") << 1e-200 << "0.0" << 12345.6 << "1.235e+04";
    QTest::newRow("small") << 1.10162e-102 << "1.10e-102" << 282.337 << "282";
    // 99.95 becomes 99, not 100: the fraction is dropped here, whereas 45.44 in the next row keeps
    // one decimal.
    QTest::newRow("below 0.1") << 0.0123 << "0.012" << 99.95 << "99";
    QTest::newRow("below 1") << 0.456 << "0.46" << 45.44 << "45.4";
    QTest::newRow("below 10") << 5.37229 << "5.4" << 9.2 << "9.2";
    QTest::newRow("large") << 868.4 << "868" << 10.0 << "10.0";
}

void BlastResultTest::scoreTexts()
{
    QFETCH(double, evalue);
    QFETCH(QString, evalueText);
    QFETCH(double, bits);
    QFETCH(QString, bitsText);
    QCOMPARE(formatEValue(evalue), evalueText);
    QCOMPARE(formatBitScore(bits), bitsText);
}

// Hands the hits over in reverse order, so the test also proves that the table follows the
// caller's order and not that of the result.
void BlastResultTest::savedTableHasHeaderAndDescription()
{
    QVERIFY(run(QStringLiteral("blastp"),
                {QStringLiteral("-query"), QStringLiteral("named.fa"), QStringLiteral("-db"),
                 QStringLiteral("parsed"), QStringLiteral("-outfmt"), QStringLiteral("15"),
                 QStringLiteral("-out"), QStringLiteral("t.json")}));
    const BlastResultRead read = readBlastJsonFile(at(QStringLiteral("t.json")));
    QVERIFY2(read.ok(), qPrintable(read.error));
    const QueryResult &query = read.result.queries.first();
    QVERIFY(query.hits.size() >= 2);
    const QString text = tableText(query, {&query.hits.at(1), &query.hits.at(0)});
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), tableHeader());
    // One header line, then one line for each segment pair of both hits.
    QCOMPARE(lines.size(), 1 + query.hits.at(1).hsps.size() + query.hits.at(0).hsps.size());
    const QStringList second = lines.at(1).split(QLatin1Char('\t'));
    // One column more than the twelve of BLAST+'s default tabular format.
    QCOMPARE(second.size(), 13);
    QCOMPARE(second.at(0), QStringLiteral("sp|P1|HBB_X"));
    // The first data row belongs to hit 1 because that hit was passed first.
    QCOMPARE(second.at(1), subjectName(query.hits.at(1)));
}

void BlastResultTest::alignmentShowsEachSegmentPair()
{
    QVERIFY(run(QStringLiteral("blastn"),
                {QStringLiteral("-query"), QStringLiteral("dna.fa"), QStringLiteral("-subject"),
                 QStringLiteral("minus.fa"), QStringLiteral("-task"), QStringLiteral("blastn"),
                 QStringLiteral("-outfmt"), QStringLiteral("15"), QStringLiteral("-out"),
                 QStringLiteral("a.json")}));
    const BlastResultRead read = readBlastJsonFile(at(QStringLiteral("a.json")));
    QVERIFY2(read.ok(), qPrintable(read.error));
    const QueryResult &query = read.result.queries.first();
    QVERIFY(!query.hits.isEmpty());
    const Hit &hit = query.hits.first();
    const Hsp &hsp = hit.hsps.first();
    // Guards the test's own input: without a backwards hit the position checks below would not
    // cover the minus strand.
    QVERIFY2(hsp.hitFrom > hsp.hitTo, "a minus-strand hit runs backwards");
    const QString text = alignmentText(query, hit);
    QCOMPARE(text.count(QStringLiteral(" Score = ")), hit.hsps.size());
    QVERIFY(
        text.contains(QStringLiteral("Identities = %1/%2").arg(hsp.identity).arg(hsp.alignLength)));
    QVERIFY(text.contains(QStringLiteral("Gaps = %1/").arg(hsp.gaps)));
    // The first subject line starts at the hit's start, the last ends at its end.
    QVERIFY(text.contains(QStringLiteral("Sbjct  %1 ").arg(hsp.hitFrom)));
    // Two blanks before the number and an empty line after it pick out the end of a subject line;
    // a query line ends in a single newline.
    QVERIFY(text.contains(QStringLiteral("  %1\n\n").arg(hsp.hitTo)));
    QVERIFY(text.contains(QStringLiteral("  %1\n").arg(hsp.queryTo)));
}

// The literals carry LL because a test row's values must have exactly the column's type, here
// qint64.
void BlastResultTest::flankedRegionIsClipped_data()
{
    QTest::addColumn<qint64>("hitFrom");
    QTest::addColumn<qint64>("hitTo");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("flank");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::newRow("no flank") << 10LL << 20LL << 100LL << 0LL << 10LL << 20LL;
    QTest::newRow("inside") << 10LL << 20LL << 100LL << 5LL << 5LL << 25LL;
    // 3 - 5 is -2, which is raised to 1, the first position; 20 + 5 stays 25.
    QTest::newRow("clipped at the start") << 3LL << 20LL << 100LL << 5LL << 1LL << 25LL;
    // 98 + 5 is 103, which is lowered to the sequence length, 100.
    QTest::newRow("clipped at the end") << 10LL << 98LL << 100LL << 5LL << 5LL << 100LL;
    QTest::newRow("clipped at both ends") << 2LL << 99LL << 100LL << 50LL << 1LL << 100LL;
    QTest::newRow("exactly to the start") << 6LL << 20LL << 100LL << 5LL << 1LL << 25LL;
    // The ends are put in ascending order before the flank is added: 40 to 30 becomes 30 to 40,
    // then 25 to 45.
    QTest::newRow("minus strand") << 40LL << 30LL << 100LL << 5LL << 25LL << 45LL;
    QTest::newRow("negative flank is none") << 10LL << 20LL << 100LL << -4LL << 10LL << 20LL;
}

void BlastResultTest::flankedRegionIsClipped()
{
    QFETCH(qint64, hitFrom);
    QFETCH(qint64, hitTo);
    QFETCH(qint64, length);
    QFETCH(qint64, flank);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    Hsp hsp;
    hsp.hitFrom = hitFrom;
    hsp.hitTo = hitTo;
    const Region r = flankedRegion(hsp, length, flank);
    QCOMPARE(r.from, from);
    QCOMPARE(r.to, to);
}

// Checks exact values only where the input files fix them, such as names and lengths; the E-value
// and the number of targets are only bounded.
void BlastResultTest::domainTableOfRealSearch()
{
    const HmmResultRead read = readDomainTable(m_domainTable);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.result.profileName, QStringLiteral("globins4"));
    QCOMPARE(read.result.profileLength, 149);
    QVERIFY(read.result.targets.size() > 10);
    const HmmTarget &first = read.result.targets.first();
    QCOMPARE(first.name, QStringLiteral("MYG_ESCGI"));
    QCOMPARE(first.length, 153);
    QCOMPARE(first.domainCount, first.domains.size());
    QVERIFY(first.evalue < 1e-60);
    QVERIFY(first.domains.first().hmmFrom >= 1);
    QVERIFY(first.domains.first().hmmTo <= 149);
    // The count stated for a target must equal the number of domains read for it, so a lost or
    // doubled line shows up here.
    for (const HmmTarget &t : read.result.targets)
        QCOMPARE(t.domains.size(), t.domainCount);
}

// The sign of cut picks the damage: a positive number keeps that many bytes from the start, a
// negative one drops that many from the end.
void BlastResultTest::damagedDomainTableIsAnError_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut in a line") << 500 << "line";
    QTest::newRow("closing line missing") << -20 << "incomplete";
}

void BlastResultTest::damagedDomainTableIsAnError()
{
    QFETCH(int, cut);
    QFETCH(QString, message);
    // chopped() must not be given more bytes than the table holds, so this relies on initTestCase
    // having filled it.
    const QByteArray table = cut > 0 ? m_domainTable.left(cut) : m_domainTable.chopped(-cut);
    const HmmResultRead read = readDomainTable(table);
    QVERIFY(!read.ok());
    QVERIFY2(read.error.contains(message), qPrintable(read.error));
}

// Nothing here needs a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(BlastResultTest)
#include "blastresulttest.moc"
