// Real files of EMBOSS's test data read by content, compared at test time with what Biopython's
// SeqIO reads from them (names as it writes them to FASTA, residues with gaps removed) and,
// where it reads the format, with the residues EMBOSS seqret writes.
#include "formats/formatdetector.h"
#include "formats/recordparser.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace seqdock;

namespace
{
const QString kData = QStringLiteral("/usr/share/EMBOSS/test/");

// The two lists run in parallel: residues at index i belong to the name at index i. Only
// readOurs() sets damaged; the readers of other programs' output report failure through their ok
// argument.
struct Read {
    QList<QByteArray> names;
    QList<QByteArray> residues;
    bool damaged = false;
};

// Alignment formats mark gaps with "-", "." or "~"; with all three removed, rows from different
// programs can be compared by residues alone.
QByteArray withoutGaps(QByteArray s)
{
    s.replace('-', "").replace('.', "").replace('~', "");
    return s;
}

// Detects the format from the content and collects the records. A file that can't be opened gives
// an empty, undamaged result and leaves *format untouched, so callers start it at Unknown and
// compare it afterwards.
Read readOurs(const QString &path, SeqFormat *format)
{
    Read out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QByteArray text = file.readAll();
    *format = detectFormat(text).format;
    auto parser = RecordParser::create(*format, [&out](ParsedRecord &&r) {
        out.names.append(r.name);
        out.residues.append(r.residues);
    });
    if (!parser)
        return out;
    parser->feed(text.constData(), text.size());
    // Must follow the last feed(): a missing end mark shows only when the text is known to be
    // over, so damaged() is asked after this.
    parser->finish();
    out.damaged = parser->damaged();
    return out;
}

// Two lines a record, as Biopython writes FASTA without wrapping.
Read readTwoLineFasta(const QByteArray &text)
{
    Read out;
    const QList<QByteArray> lines = text.split('\n');
    // Steps over pairs of name and residues. Text ending in a line break splits into one extra
    // empty piece, as ">a\nMK\n" gives three, and the i + 1 check leaves it out.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        if (!lines[i].startsWith('>'))
            break;
        out.names.append(lines[i].mid(1));
        out.residues.append(withoutGaps(lines[i + 1]));
    }
    return out;
}

// *ok is true only if the program started, ended within two minutes, did not crash and returned 0.
// Whatever it wrote is returned even when *ok is false, so callers must look at *ok first.
QByteArray run(const QString &program, const QStringList &args, bool *ok)
{
    QProcess p;
    p.start(program, args);
    *ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

Read readBiopython(const QString &path, const QString &format, bool *ok)
{
    // With -c, Python puts "-c" in sys.argv[0], so the path and format passed after the script are
    // argv[1] and argv[2].
    const QString script = QStringLiteral(
        "import sys\nfrom Bio import SeqIO\n"
        "SeqIO.write(SeqIO.parse(sys.argv[1], sys.argv[2]), sys.stdout, 'fasta-2line')\n");
    return readTwoLineFasta(
        run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, format}, ok));
}

// seqret wraps its lines: the records are joined here.
Read readSeqret(const QString &path, const QString &format, bool *ok)
{
    // The "format::path" form tells seqret the input format instead of letting it guess, and -auto
    // keeps it from prompting, which would hang the test until the timeout.
    const QByteArray text =
        run(QStringLiteral("seqret"),
            {QStringLiteral("-sequence"), format + QStringLiteral("::") + path,
             QStringLiteral("-osformat2"), QStringLiteral("fasta"), QStringLiteral("-outseq"),
             QStringLiteral("stdout"), QStringLiteral("-auto")},
            ok);
    Read out;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('>')) {
            out.names.append(line.mid(1));
            // Each header opens an empty entry that later lines add to, so a record without a
            // sequence remains as an empty one for the caller to drop. Lines before the first
            // header are ignored.
            out.residues.append(QByteArray());
        } else if (!out.residues.isEmpty()) {
            out.residues.last() += withoutGaps(line.trimmed());
        }
    }
    return out;
}
} // namespace

class PeerFormatsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // One file stands for the whole package: if it is absent, every test here is skipped
        // rather than failed.
        if (!QFile::exists(kData + QStringLiteral("data/dna.genbank")))
            QSKIP("EMBOSS's test data (Debian emboss-test) is not installed");
    }
    void sameAsBiopython_data();
    void sameAsBiopython();
    void damagedWhereBiopythonRefuses_data();
    void damagedWhereBiopythonRefuses();
};

void PeerFormatsTest::sameAsBiopython_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("biopython");
    QTest::addColumn<QString>("seqret"); // its name for the format, or empty

    // The relative path doubles as the row's name, so a failure names its file. The format is
    // stored as an int, and sameAsBiopython() casts the detected one the same way.
    auto row = [](const char *file, SeqFormat f, const char *bio, const char *seqret) {
        QTest::newRow(file) << QString::fromLatin1(file) << int(f) << QString::fromLatin1(bio)
                            << QString::fromLatin1(seqret);
    };
    for (const char *f :
         {"data/dna.genbank", "data/acn78416.genpept", "genbank/gbpri1.seq", "genbank/gbbct1.seq",
          "genbank/gbinv1.seq", "genbank/gbrod1.seq", "genbank/gbvrt.seq", "genbank/gbest1.seq",
          "genbank/gbpln1.seq", "genbank/gbsts1.seq"})
        row(f, SeqFormat::GenBank, "genbank", "genbank");
    for (const char *f :
         {"data/dna.embl", "data/dna.m-embl", "data/emblfeat.embl", "embl/hum1.dat", "embl/pro.dat",
          "embl/vrt.dat", "embl/inv.dat", "embl/wgs.dat", "embl/syn.dat", "embl/rod.dat"})
        row(f, SeqFormat::Embl, "embl", "embl");
    for (const char *f :
         {"data/prot.swiss", "data/prot.m-swiss", "data/amir.swiss", "data/uniprotft.sw"})
        row(f, SeqFormat::SwissProt, "swiss", "swiss");
    for (const char *f : {"data/dna.nbrf", "data/prot.nbrf", "data/104k.nbrf", "data/prot.m-nbrf",
                          "data/modeler.pir"})
        row(f, SeqFormat::Pir, "pir", "pir");
    // The two programs name this format differently, hence separate columns for each.
    row("data/fastqall.sanger", SeqFormat::Fastq, "fastq", "fastq-sanger");
    row("data/test1_illumina.fastq", SeqFormat::Fastq, "fastq", "fastq-sanger");
    row("data/globins.m-aln", SeqFormat::Clustal, "clustal", "clustal");
    row("data/ecoli6s.aln", SeqFormat::Clustal, "clustal", "clustal");
    row("data/PF00032_seed.sth", SeqFormat::Stockholm, "stockholm", "stockholm");
    row("data/dosfile.sth", SeqFormat::Stockholm, "stockholm", "stockholm");
    row("data/dna.phylip", SeqFormat::Phylip, "phylip", "phylip");
    // Sequential and interleaved files are one format to the detector, while Biopython must be
    // told which of the two it gets.
    row("data/dna.phylip3", SeqFormat::Phylip, "phylip-sequential", "phylip");
    for (const char *f : {"data/dna.msf", "data/dna.msf8", "data/globins.msf", "data/opsd.msf"})
        row(f, SeqFormat::Msf, "msf", "msf");
    row("data/protalign.nxs", SeqFormat::Nexus, "nexus", "nexus");
}

void PeerFormatsTest::sameAsBiopython()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    QFETCH(QString, biopython);
    QFETCH(QString, seqret);
    const QString path = kData + file;
    SeqFormat detected = SeqFormat::Unknown;
    const Read ours = readOurs(path, &detected);
    // Checked before the contents, as a wrongly detected format would make every later difference
    // misleading.
    QCOMPARE(int(detected), format);
    QVERIFY(!ours.damaged);
    bool ok = false;
    const Read bio = readBiopython(path, biopython, &ok);
    QVERIFY2(ok, "Biopython could not read the file");
    QCOMPARE(ours.names, bio.names);
    // Biopython upper-cases GenBank's and EMBL's residues; the case is the store's to decide.
    QList<QByteArray> residues;
    // Biopython's residues had their gaps removed while being read; ours are stripped here so that
    // both sides are treated alike.
    for (const QByteArray &r : ours.residues)
        residues.append(withoutGaps(r).toUpper());
    QList<QByteArray> bioResidues;
    for (const QByteArray &r : bio.residues)
        bioResidues.append(r.toUpper());
    QCOMPARE(residues, bioResidues);
    if (seqret.isEmpty())
        return;
    // This second comparison is optional: a seqret that fails or writes no records ends the test
    // as passed, on the strength of the Biopython comparison.
    const Read emboss = readSeqret(path, seqret, &ok);
    if (!ok || emboss.residues.isEmpty())
        return; // seqret does not read this file
    // seqret also lists what Biopython leaves out (entries without a sequence): compare those
    // with residues, upper-cased as seqret may write them.
    QList<QByteArray> theirs;
    for (const QByteArray &r : emboss.residues)
        if (!r.isEmpty())
            theirs.append(r.toUpper());
    // Compares residues only, since seqret's names are not expected to match. Number and order of
    // the records must still agree.
    QCOMPARE(residues, theirs);
}

void PeerFormatsTest::damagedWhereBiopythonRefuses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("biopython");
    QTest::newRow("fastq quality longer than sequence")
        << QStringLiteral("data/intall.fastq") << QStringLiteral("fastq");
    QTest::newRow("pir without its *") << QStringLiteral("data/cchu.pir") << QStringLiteral("pir");
}

void PeerFormatsTest::damagedWhereBiopythonRefuses()
{
    QFETCH(QString, file);
    QFETCH(QString, biopython);
    bool ok = true;
    (void)readBiopython(kData + file, biopython, &ok);
    // Confirms the row's premise, that Biopython does not get through the file, before ours is
    // held to the same.
    QVERIFY(!ok);
    SeqFormat detected = SeqFormat::Unknown;
    // A file that could not be opened comes back as undamaged, so its absence fails here instead
    // of passing.
    QVERIFY(readOurs(kData + file, &detected).damaged);
}

QTEST_GUILESS_MAIN(PeerFormatsTest)
#include "peerformatstest.moc"
