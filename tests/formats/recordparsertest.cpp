// The format readers on small texts written here: the records each hands on, the records left
// out for want of a sequence, and where damaged text is found damaged.
#include "formats/recordparser.h"
#include "formats/formatdetector.h"

#include <QTest>

using namespace seqdock;

namespace
{
// A flat form of what a parser reported, so that a test row can state its expected records as
// plain strings.
struct Parsed {
    QByteArrayList records; // "name=residues" (and "|quality" when there is one)
    qint64 withoutSequence = 0;
    qint64 damagedLine = 0; // 0: not damaged
    QString damage;
};

// Fed in pieces of `step` bytes, so that lines cut between pieces are read as whole lines.
Parsed parse(const QByteArray &text, qsizetype step = 0)
{
    Parsed out;
    const SeqFormat format = detectFormat(text).format;
    auto parser = RecordParser::create(format, [&out](ParsedRecord &&r) {
        QByteArray s = r.name + '=' + r.residues;
        // Quality is added only when present, so rows for formats without it read simply
        // "name=residues".
        if (!r.quality.isEmpty())
            s += '|' + r.quality;
        out.records.append(s);
    });
    if (!parser) {
        // Puts the lack of a parser where records() looks for damage, so that an undetected format
        // fails there with a readable reason. The line number stays 0.
        out.damage = QStringLiteral("no parser");
        return out;
    }
    // Zero or less means the whole text in one piece; the floor of 1 keeps the step positive even
    // for empty text.
    if (step <= 0)
        step = qMax<qsizetype>(1, text.size());
    // The last piece may be shorter: 10 bytes in steps of 7 are fed as 7 and 3. Detection above
    // always sees the whole text, so only the feeding is cut up.
    for (qsizetype at = 0; at < text.size(); at += step)
        parser->feed(text.constData() + at, qMin(step, text.size() - at));
    parser->finish();
    out.withoutSequence = parser->withoutSequence();
    if (parser->damaged()) {
        out.damagedLine = parser->damage().line;
        out.damage = parser->damage().what;
    }
    return out;
}

// Ten lines, a count the damaged() and genBankCutAtEveryLine() expectations rest on. It reads as
// "AB000001.2 Some plasmid, complete sequence=acgtacgtacgt": VERSION wins over ACCESSION, the
// continued DEFINITION is joined with a blank and loses its full stop, and the sequence loses its
// numbers and blanks.
const QByteArray kGenBankEntry =
    "LOCUS       AB000001     12 bp    DNA     linear   BCT 01-JAN-2000\n"
    "DEFINITION  Some plasmid,\n"
    "            complete sequence.\n"
    "ACCESSION   AB000001 AB000009\n"
    "VERSION     AB000001.2\n"
    "FEATURES             Location/Qualifiers\n"
    "     source          1..12\n"
    "ORIGIN\n"
    "        1 acgtacgtac gt\n"
    "//\n";
} // namespace

class RecordParserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void records_data();
    void records();
    // Qt Test looks for a _data slot by the test's own name, so this one forwards to the shared
    // rows.
    void piecesOfAnySizeReadTheSame_data() { records_data(); }
    void piecesOfAnySizeReadTheSame();
    void damaged_data();
    void damaged();
    void genBankCutAtEveryLine();
};

void RecordParserTest::records_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<int>("withoutSequence");

    QTest::newRow("fastq") << QByteArray("@r1 first read\nACGT\n+\nIIII\n@r2\nGG\n+r2\n!#\n")
                           << QByteArrayList{"r1 first read=ACGT|IIII", "r2=GG|!#"} << 0;
    // "@" is also a valid quality character, so a line starting with it can't be taken for a title
    // by sight: the quality runs until it is as long as the sequence, here three for ACG.
    QTest::newRow("fastq quality line starting with @")
        << QByteArray("@r1\nACG\n+\n@II\n@r2\nT\n+\n@\n") << QByteArrayList{"r1=ACG|@II", "r2=T|@"}
        << 0;
    // Quality may wrap as the sequence does: II and I@ together match the four residues of ACGT,
    // and the carriage returns count towards neither.
    QTest::newRow("fastq wrapped, Windows line ends")
        << QByteArray("@r1\r\nAC\r\nGT\r\n+\r\nII\r\nI@\r\n") << QByteArrayList{"r1=ACGT|III@"}
        << 0;
    // With no residues there is no quality to wait for, so the next "@" opens a new record; the
    // empty one is counted, not reported as damage.
    QTest::newRow("fastq empty record left out")
        << QByteArray("@e\n+\n@r\nA\n+\nI\n") << QByteArrayList{"r=A|I"} << 1;
    QTest::newRow("genbank")
        << kGenBankEntry
        << QByteArrayList{"AB000001.2 Some plasmid, complete sequence=acgtacgtacgt"} << 0;
    // Without a VERSION line the accession names the record. The second entry only points to other
    // entries through CONTIG, so it counts as one without a sequence.
    QTest::newRow("genbank without version, contig left out")
        << QByteArray("LOCUS       X1\nDEFINITION  one.\nACCESSION   X1\nORIGIN\n  1 MKV\n//\n"
                      "LOCUS       C1\nACCESSION   C1\nCONTIG      join(X1:1..3)\n//\n")
        << QByteArrayList{"X1 one=MKV"} << 1;
    // Lines before the first LOCUS are passed over, as release files begin with a header of their
    // own.
    QTest::newRow("genpept with a header before the first entry")
        << QByteArray("GBBCT1.SEQ  Release\n\nLOCUS       P1   3 aa\nDEFINITION  a protein "
                      "[Some organism].\nVERSION     P1.1\nORIGIN\n        1 mkv\n//\n")
        << QByteArrayList{"P1.1 a protein [Some organism]=mkv"} << 0;
    // The name joins the accession and the SV number as X56734.1. The full stop ending the
    // description stays, unlike in GenBank, and the running count at the end of the sequence line
    // is dropped.
    QTest::newRow("embl")
        << QByteArray("ID   X56734; SV 1; linear; mRNA; STD; PLN; 8 BP.\nXX\nAC   X56734; "
                      "S46826;\nDE   Trifolium repens mRNA\nDE   for a glucosidase.\nSQ   Sequence "
                      "8 BP;\n     aaacaaac                                                8\n//\n")
        << QByteArrayList{"X56734.1 Trifolium repens mRNA for a glucosidase.=aaacaaac"} << 0;
    QTest::newRow("embl con entry left out")
        << QByteArray("ID   C1; SV 2; linear; DNA; CON; ENV; 10 BP.\nAC   C1;\nDE   scaffold.\n"
                      "CO   join(A:1..10)\n//\n")
        << QByteArrayList{} << 1;
    // The record is named by the first accession on the AC line, P01542, and not by the entry name
    // on the ID line.
    QTest::newRow("swiss-prot")
        << QByteArray("ID   CRAM_CRAAB              Reviewed;          6 AA.\nAC   P01542; Q1;\n"
                      "DE   RecName: Full=Crambin;\nSQ   SEQUENCE   6 AA;  0 MW;  0 CRC64;\n"
                      "     TTCCPS\n//\n")
        << QByteArrayList{"P01542 RecName: Full=Crambin;=TTCCPS"} << 0;
    // The two-character code before ";" is left out of the name, the following line becomes the
    // title, and "*" ends the residues without being one.
    QTest::newRow("pir") << QByteArray(
                                ">P1;CRAB_ANAPL\nALPHA CRYSTALLIN B CHAIN\n  MDITIH\n  NPLI*\n\n"
                                ">F1;X2\ntitle two\nKV*\n")
                         << QByteArrayList{"CRAB_ANAPL ALPHA CRYSTALLIN B CHAIN=MDITIHNPLI",
                                           "X2 title two=KV"}
                         << 0;
    // Blocks are joined by name: a is MK-V plus LL, giving MKVLL, and b is M--V plus .L, giving
    // MVL. The counts after the rows and the line of conservation marks must not end up in the
    // residues.
    QTest::newRow("clustal")
        << QByteArray("CLUSTAL W (1.83) multiple sequence alignment\n\n"
                      "a      MK-V 3\nb      M--V 2\n       *  *\n\na      LL 5\nb      .L 3\n")
        << QByteArrayList{"a=MKVLL", "b=MVL"} << 0;
    // Row b holds nothing but gaps, so it is counted as having no sequence. The second header
    // starts a fresh alignment whose rows are handed on after those of the first.
    QTest::newRow("stockholm, two alignments")
        << QByteArray("# STOCKHOLM 1.0\n#=GF ID x\n#=GS a/1-3 DE first row\na/1-3 MK.V\nb "
                      "----\n//\n# STOCKHOLM 1.0\nc AC\n//\n")
        << QByteArrayList{"a/1-3 first row=MKV", "c=AC"} << 1;
    // Strict names fill exactly ten characters: "Salmo gair" keeps its inner blank, and AAG
    // follows directly. The second block has no names, so its lines go to the rows in order.
    QTest::newRow("phylip strict interleaved")
        << QByteArray(" 2 6\nTurkey    AA-\nSalmo gairAAG\n\nCTG\nCTT\n")
        << QByteArrayList{"Turkey=AACTG", "Salmo gair=AAGCTT"} << 0;
    // The same kind of header, but here a row goes on until it has its six characters: AAG and CTT
    // both belong to the first name, although the second line could also pass for another row.
    QTest::newRow("phylip strict sequential")
        << QByteArray("2 6\nAbcdefghijAAG\nCTT\nSecond    AA\nGCTT\n")
        << QByteArrayList{"Abcdefghij=AAGCTT", "Second=AAGCTT"} << 0;
    // The first name has 13 characters; cutting at ten would push "e_x" into its residues, so the
    // name must end at the blank instead.
    QTest::newRow("phylip relaxed") << QByteArray("2 4\nalongername_x ACGT\nb AC-T\n")
                                    << QByteArrayList{"alongername_x=ACGT", "b=ACT"} << 0;
    // Quotes let a name hold a blank, and the bracketed note is dropped. Rows continue by name
    // across blocks: A- and GT make AGT for c.
    QTest::newRow("nexus interleaved, quoted name, comment")
        << QByteArray("#NEXUS\nbegin data;\ndimensions ntax=2 nchar=4;\nformat datatype=dna "
                      "interleave;\nmatrix\n'a b' AC [note]\nc A-\n\n'a b' GT\nc GT\n;\nend;\n")
        << QByteArrayList{"a b=ACGT", "c=AGT"} << 0;
    // Both "." and "~" are gaps, so a gives MKVL and b gives MKV. The ruler line with 1 and 5 is
    // not a row.
    QTest::newRow("msf")
        << QByteArray("!!AA_MULTIPLE_ALIGNMENT 1.0\n\n x.msf MSF: 5 Type: P Check: 1 ..\n\n "
                      "Name: a Len: 5 Check: 1 Weight: 1\n Name: b Len: 5 Check: 1 Weight: 1\n\n"
                      "//\n\n      1       5\na     MK.VL\nb     ~~MKV\n")
        << QByteArrayList{"a=MKVL", "b=MKV"} << 0;
    QTest::newRow("stockholm description over two lines")
        << QByteArray("# STOCKHOLM 1.0\n#=GS a DE first\n#=GS a DE second\na MK\n//\n")
        << QByteArrayList{"a first second=MK"} << 0;
    // The ";" ends the matrix even in the middle of a line, so "end" is not read as part of row b.
    QTest::newRow("nexus matrix ended inside a line")
        << QByteArray("#NEXUS\nbegin data;\ndimensions ntax=2 nchar=2;\nmatrix\na AC\nb A-; end;\n")
        << QByteArrayList{"a=AC", "b=A"} << 0;
}

void RecordParserTest::records()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, expected);
    QFETCH(int, withoutSequence);
    const Parsed got = parse(text);
    // Checked first, since the reason for the damage explains any difference in the records that
    // follow.
    QCOMPARE(got.damage, QString());
    QCOMPARE(got.records, expected);
    QCOMPARE(got.withoutSequence, withoutSequence);
}

void RecordParserTest::piecesOfAnySizeReadTheSame()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, expected);
    // A step of 1 splits every line and also parts a carriage return from its line feed, so the
    // parser has to carry unfinished lines from one call to the next.
    for (const qsizetype step : {1, 2, 7})
        QCOMPARE(parse(text, step).records, expected);
}

void RecordParserTest::damaged_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("kept");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("says");

    const QByteArray good = "@ok\nAC\n+\nII\n";
    QTest::newRow("fastq quality shorter")
        << good + "@r\nACGT\n+\nII\n"
        << QByteArrayList{"ok=AC|II"} << 8 << QByteArray("shorter");
    QTest::newRow("fastq quality longer")
        << good + "@r\nAC\n+\nIII\n"
        << QByteArrayList{"ok=AC|II"} << 8 << QByteArray("longer");
    QTest::newRow("fastq ends before +")
        << good + "@r\nAC\n"
        << QByteArrayList{"ok=AC|II"} << 6 << QByteArray("before its \"+\"");
    QTest::newRow("fastq + names another record")
        << good + "@r\nAC\n+x\nII\n"
        << QByteArrayList{"ok=AC|II"} << 7 << QByteArray("names another");
    QTest::newRow("fastq text where a title should be")
        << good + "ACGT\n"
        << QByteArrayList{"ok=AC|II"} << 5 << QByteArray("\"@\"");
    // Sanger qualities run from "!" to "~", codes 33 to 126; 0x7f is 127, one past the end.
    QTest::newRow("fastq quality outside Sanger's range")
        << good + "@r\nAC\n+\nI\x7f\n"
        << QByteArrayList{"ok=AC|II"} << 8 << QByteArray("Sanger");
    QTest::newRow("genbank entry without //")
        << kGenBankEntry + "LOCUS       B\nORIGIN\n 1 acg\n"
        << QByteArrayList{"AB000001.2 Some plasmid, complete sequence=acgtacgtacgt"} << 13
        << QByteArray("\"//\"");
    QTest::newRow("genbank new entry inside another")
        << QByteArray("LOCUS       A\nORIGIN\n 1 acg\nLOCUS       B\n//\n") << QByteArrayList{} << 4
        << QByteArray("before the entry begun on line 1");
    QTest::newRow("embl without //")
        << QByteArray("ID   A; SV 1; linear; DNA; STD; PLN; 3 BP.\nSQ\n acg\n") << QByteArrayList{}
        << 3 << QByteArray("\"//\"");
    QTest::newRow("pir without *") << QByteArray(">P1;A\ntitle\nMKV\n>P1;B\nt\nKV*\n")
                                   << QByteArrayList{} << 4 << QByteArray("\"*\"");
    QTest::newRow("stockholm without //")
        << QByteArray("# STOCKHOLM 1.0\na MK\n") << QByteArrayList{} << 2 << QByteArray("\"//\"");
    // The header announces five columns and row a has only four.
    QTest::newRow("phylip rows too short") << QByteArray("2 5\na    ACGT\nb    ACGTA\n")
                                           << QByteArrayList{} << 3 << QByteArray("announces");
    QTest::newRow("nexus matrix without ;") << QByteArray("#NEXUS\nbegin data;\nmatrix\na AC\n")
                                            << QByteArrayList{} << 4 << QByteArray("\";\"");
    QTest::newRow("msf row not in the header")
        << QByteArray("!!NA_MULTIPLE_ALIGNMENT\n Name: a Len: 2\n//\na AC\nz AC\n")
        << QByteArrayList{} << 5 << QByteArray("\"z\"");
    QTest::newRow("clustal row with stray text") << QByteArray("CLUSTAL W\n\na  MK 2 extra\n")
                                                 << QByteArrayList{} << 3 << QByteArray("goes on");
    // Where the list's reading used to be laxer than Biopython's, it now refuses what
    // Biopython refuses, as the alignment window does.
    QTest::newRow("clustal rows out of order")
        << QByteArray("CLUSTAL W\n\na MK\nb MK\n\nb LL\na LL\n") << QByteArrayList{} << 6
        << QByteArray("found \"b\"");
    QTest::newRow("clustal rows of different lengths")
        << QByteArray("CLUSTAL W\n\na MKV\nb MK\n") << QByteArrayList{} << 4
        << QByteArray("2 columns");
    // Each alignment stands on its own: a was complete at its "//" and is kept, whereas b is
    // withheld because its alignment never ended.
    QTest::newRow("stockholm second alignment cut short keeps the first")
        << QByteArray("# STOCKHOLM 1.0\na MK\n//\n# STOCKHOLM 1.0\nb MK\n")
        << QByteArrayList{"a=MK"} << 5 << QByteArray("\"//\"");
    QTest::newRow("stockholm new alignment before //")
        << QByteArray("# STOCKHOLM 1.0\na MK\n# STOCKHOLM 1.0\nb MK\n//\n") << QByteArrayList{} << 3
        << QByteArray("begun on line 1");
    QTest::newRow("stockholm text after //")
        << QByteArray("# STOCKHOLM 1.0\na MK\n//\n\nb MK\n") << QByteArrayList{"a=MK"} << 5
        << QByteArray("\"# STOCKHOLM\"");
    // Rows find their sequence by name, so a name listed twice in the header would leave it open
    // which one they extend.
    QTest::newRow("msf name repeated")
        << QByteArray("!!NA_MULTIPLE_ALIGNMENT\n x MSF: 2 Type: N Check: 1 ..\n Name: a Len: 2\n"
                      " Name: a Len: 2\n//\na AC\n")
        << QByteArrayList{} << 4 << QByteArray("repeated");
    QTest::newRow("msf without its MSF: line")
        << QByteArray("!!NA_MULTIPLE_ALIGNMENT\n Name: a Len: 2\n//\na AC\n") << QByteArrayList{}
        << 3 << QByteArray("\"MSF:\"");
    QTest::newRow("phylip character no cell can be")
        << QByteArray("2 2\na A1\nb AC\n") << QByteArrayList{} << 2 << QByteArray("\"1\"");
}

void RecordParserTest::damaged()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, kept);
    QFETCH(int, line);
    QFETCH(QByteArray, says);
    const Parsed got = parse(text);
    QCOMPARE(got.records, kept);
    QCOMPARE(got.damagedLine, line);
    // Only a telling fragment of the message is required, so its wording can change around that.
    QVERIFY2(got.damage.contains(QString::fromLatin1(says)), qPrintable(got.damage));
}

// A GenBank file cut after any of its lines but the last is damaged, and keeps the entries
// that ended before the cut.
void RecordParserTest::genBankCutAtEveryLine()
{
    const QByteArray file = kGenBankEntry + kGenBankEntry;
    const QList<QByteArray> lines = file.split('\n');
    QByteArray cut;
    // Two entries of ten lines split into 21 pieces, the last one empty after the final line
    // break. i therefore runs from 0 to 18, and the complete file is never tried.
    for (qsizetype i = 0; i + 1 < lines.size() - 1; ++i) {
        cut += lines[i] + '\n';
        const Parsed got = parse(cut);
        const bool atEntryEnd = lines[i] == "//";
        // Damage is expected exactly when the cut does not fall on a "//"; within this range that
        // leaves only i = 9 undamaged.
        QCOMPARE(got.damagedLine != 0, !atEntryEnd);
        // The first entry's "//" is at index 9: shorter cuts hold no finished entry, and from
        // there on the first entry is kept however the second is cut.
        QCOMPARE(got.records.size(), i < 9 ? 0 : 1 + (i == 19));
    }
}

QTEST_GUILESS_MAIN(RecordParserTest)
#include "recordparsertest.moc"
