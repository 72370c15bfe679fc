// The colour schemes as a table: for one column each, the colour a residue gets; and the
// column profile they stand on (consensus, identity), and the motif search.
#include "align/colourscheme.h"
#include "align/motiffinder.h"

#include <QTest>

using namespace seqdock;

// Tests residue colours, column statistics and motif search from tables of small inputs with known
// answers. For colours and statistics, columnOf turns a string into an alignment one column wide,
// ColumnProfile::compute counts it, and the result is read at column 0, either directly or through
// residueColour. The motif cases search one fixed alignment of three rows instead. Each test
// builds its own data and the class has no fields, so the order of the tests does not matter.
Q_DECLARE_METATYPE(seqdock::ColourScheme)

namespace
{
/// An alignment of one column: a row a character of column.
Alignment columnOf(const QByteArray &column)
{
    QVector<QByteArray> names, rows;
    for (char c : column) {
        // The number is the count of names so far, so "LKL" gives the rows r0, r1 and r2, all with
        // different names.
        names.append("r" + QByteArray::number(names.size()));
        rows.append(QByteArray(1, c));
    }
    return Alignment::fromRows(names, rows);
}
} // namespace

class ColourSchemeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void colours_data();
    void colours();
    void threshold_data();
    void threshold();
    void profile_data();
    void profile();
    void motif_data();
    void motif();
    void badRegularExpression();
};

void ColourSchemeTest::colours_data()
{
    QTest::addColumn<ColourScheme>("scheme");
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<char>("residue");
    // Written as 0xRRGGBB, with 0 for no colour at all.
    QTest::addColumn<quint32>("colour");
    using S = ColourScheme;
    QTest::newRow("none") << S::None << QByteArray("LLLL") << 'L' << 0u;
    // The rest of the column is L, so the answer depends on the residue asked about and not on its
    // neighbours.
    QTest::newRow("gap has none") << S::Zappo << QByteArray("L-LL") << '-' << 0u;
    // Clustal X: a hydrophobic residue is blue only in a mostly hydrophobic column.
    QTest::newRow("clustalx hydrophobic column")
        << S::ClustalX << QByteArray("LLIVA") << 'L' << 0x80a0f0u;
    // One hydrophobic residue in five rows is too few, while the column LLIVA above has nothing
    // else.
    QTest::newRow("clustalx L among polar") << S::ClustalX << QByteArray("LKRDE") << 'L' << 0u;
    QTest::newRow("clustalx K in a KR column")
        << S::ClustalX << QByteArray("KKRRK") << 'K' << 0xf01505u;
    QTest::newRow("clustalx G always") << S::ClustalX << QByteArray("GKLDE") << 'G' << 0xf09048u;
    QTest::newRow("clustalx P always") << S::ClustalX << QByteArray("PKLDE") << 'P' << 0xc0c000u;
    QTest::newRow("clustalx E in ED") << S::ClustalX << QByteArray("EEDDL") << 'E' << 0xc048c0u;
    // The residue and most of the column are in lower case, yet the colour equals that of the
    // upper-case column: case is ignored both in counting and in choosing.
    QTest::newRow("clustalx lower case") << S::ClustalX << QByteArray("llivA") << 'l' << 0x80a0f0u;
    QTest::newRow("zappo aliphatic") << S::Zappo << QByteArray("ILVK") << 'I' << 0xffafafu;
    QTest::newRow("zappo aromatic") << S::Zappo << QByteArray("F") << 'F' << 0xffc800u;
    QTest::newRow("zappo positive") << S::Zappo << QByteArray("K") << 'K' << 0x6464ffu;
    QTest::newRow("zappo negative") << S::Zappo << QByteArray("D") << 'D' << 0xff0000u;
    QTest::newRow("zappo cysteine") << S::Zappo << QByteArray("C") << 'C' << 0xffff00u;
    QTest::newRow("taylor A") << S::Taylor << QByteArray("A") << 'A' << 0xccff00u;
    QTest::newRow("taylor W") << S::Taylor << QByteArray("W") << 'W' << 0x00ccffu;
    QTest::newRow("hydrophobicity I (most)")
        << S::Hydrophobicity << QByteArray("I") << 'I' << 0xff0000u;
    QTest::newRow("hydrophobicity R (least)")
        << S::Hydrophobicity << QByteArray("R") << 'R' << 0x0000ffu;
    // Nine K in ten rows make 90%. The next two columns have 70% and 50%, so the three shades are
    // each tested inside their band, not at its edge.
    QTest::newRow("identity over 80")
        << S::PercentIdentity << QByteArray("KKKKKKKKKL") << 'K' << 0x6464ffu;
    QTest::newRow("identity over 60")
        << S::PercentIdentity << QByteArray("KKKKKKKLLM") << 'K' << 0x9999ffu;
    QTest::newRow("identity over 40")
        << S::PercentIdentity << QByteArray("KKKKKLLMMN") << 'K' << 0xccccffu;
    // The same column as the 90% case, but asked about its L: a residue that is not the consensus
    // stays uncoloured however well conserved the column is.
    QTest::newRow("identity not consensus")
        << S::PercentIdentity << QByteArray("KKKKKKKKKL") << 'L' << 0u;
    QTest::newRow("blosum consensus") << S::Blosum62 << QByteArray("KKKR") << 'K' << 0x9999ffu;
    // R is not the consensus but scores above zero against K, which gives it a lighter shade than
    // the consensus; the negative score of W in the next case gives none.
    QTest::newRow("blosum positive (K:R 2)")
        << S::Blosum62 << QByteArray("KKKR") << 'R' << 0xccccffu;
    QTest::newRow("blosum negative (K:W -3)") << S::Blosum62 << QByteArray("KKKW") << 'W' << 0u;
    QTest::newRow("nucleotide A") << S::Nucleotide << QByteArray("A") << 'A' << 0x64f73fu;
    QTest::newRow("nucleotide U as T") << S::Nucleotide << QByteArray("U") << 'U' << 0x3c88eeu;
    QTest::newRow("nucleotide N") << S::Nucleotide << QByteArray("N") << 'N' << 0u;
}

void ColourSchemeTest::colours()
{
    QFETCH(ColourScheme, scheme);
    QFETCH(QByteArray, column);
    QFETCH(char, residue);
    QFETCH(quint32, colour);
    // The column is the whole alignment, so its index is 0.
    const ColumnProfile p = ColumnProfile::compute(columnOf(column));
    QCOMPARE(residueColour(scheme, residue, p, 0), colour);
}

void ColourSchemeTest::threshold_data()
{
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("coloured");
    // Each letter fills a quarter of the column, so K would fail any threshold above 25; a
    // threshold of 0 lets it through.
    QTest::newRow("no threshold") << QByteArray("KLMN") << 0 << true;
    QTest::newRow("25% column under 30") << QByteArray("KLMN") << 30 << false;
    QTest::newRow("75% column over 70") << QByteArray("KKKN") << 70 << true;
    // Three K in four rows are exactly 75%, so the comparison has to include the threshold itself.
    QTest::newRow("at the threshold") << QByteArray("KKKN") << 75 << true;
}

void ColourSchemeTest::threshold()
{
    QFETCH(QByteArray, column);
    QFETCH(int, threshold);
    QFETCH(bool, coloured);
    const ColumnProfile p = ColumnProfile::compute(columnOf(column));
    // Zappo gives K a colour of its own, as the colours table shows, so a result of 0 here can
    // come from the threshold alone. Which colour it is does not matter.
    QCOMPARE(residueColour(ColourScheme::Zappo, 'K', p, 0, threshold) != 0, coloured);
}

void ColourSchemeTest::profile_data()
{
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<char>("consensus");
    QTest::addColumn<int>("identity");
    QTest::newRow("plain") << QByteArray("KKKL") << 'K' << 75;
    // Upper and lower case are counted together, three of four, and the consensus is reported in
    // upper case.
    QTest::newRow("case does not count") << QByteArray("kKkL") << 'K' << 75;
    // Two K in four rows give 50, not 100, because gaps stay in the divisor. They do not compete
    // for the consensus, though: K wins although there are as many gaps.
    QTest::newRow("gaps count as rows") << QByteArray("KK--") << 'K' << 50;
    // With no residue to choose, the consensus is "-" whichever gap character the column uses, and
    // the identity is 0 with no division by an empty count.
    QTest::newRow("gaps only") << QByteArray("-.-") << '-' << 0;
    // The first letter of the alphabet wins, not the first in the column: L stands above K here,
    // yet K is expected.
    QTest::newRow("tie to the first letter") << QByteArray("LLKK") << 'K' << 50;
}

void ColourSchemeTest::profile()
{
    QFETCH(QByteArray, column);
    QFETCH(char, consensus);
    QFETCH(int, identity);
    // Enough copies of the column that it is counted on several threads.
    QByteArray tall;
    // Repeating the column keeps its proportions: "KKKL" becomes 3000 K in 4000 rows, still 75%.
    // One expected value therefore serves both heights.
    for (int i = 0; i < 1000; ++i)
        tall += column;
    for (const QByteArray &c : {column, tall}) {
        const ColumnProfile p = ColumnProfile::compute(columnOf(c), 4);
        QCOMPARE(p.consensus(0), consensus);
        QCOMPARE(p.identity(0), identity);
    }
}

void ColourSchemeTest::motif_data()
{
    // Rows and columns count from 0, and columns are those of the alignment with its gaps. A
    // fromRow of -1 starts without an earlier hit; an expected row of -1 means nothing is found.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<qsizetype>("fromRow");
    QTest::addColumn<qsizetype>("fromColumn");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<qsizetype>("row");
    QTest::addColumn<qsizetype>("first");
    QTest::addColumn<qsizetype>("last");
    // Rows: "MK-VL-AG", "mkvlag--", "--GAVLKM"
    QTest::newRow("across gaps") << QStringLiteral("KVLA") << false << qsizetype(-1) << qsizetype(0)
                                 << true << qsizetype(0) << qsizetype(1) << qsizetype(6);
    // Starting from the hit in row 0, the search moves on to row 1, where "kvla" in lower case
    // fills columns 1 to 4. Case is ignored and the hit it starts from is not returned again.
    QTest::newRow("next after the first")
        << QStringLiteral("KVLA") << false << qsizetype(0) << qsizetype(1) << true << qsizetype(1)
        << qsizetype(1) << qsizetype(4);
    // Row 2 has no KVLA, so after row 1 the search goes on from the top and finds row 0 again.
    QTest::newRow("wraps to the top")
        << QStringLiteral("KVLA") << false << qsizetype(1) << qsizetype(1) << true << qsizetype(0)
        << qsizetype(1) << qsizetype(6);
    // Without an earlier hit, a backward search begins at the end, so the VL of the last row comes
    // first although all three rows have one.
    QTest::newRow("backward") << QStringLiteral("VL") << false << qsizetype(-1) << qsizetype(0)
                              << false << qsizetype(2) << qsizetype(4) << qsizetype(5);
    // Row 2 reads GAVL from column 2 to 5. In the other rows G comes last, with no L after it.
    QTest::newRow("regex") << QStringLiteral("G[AV]+L") << true << qsizetype(-1) << qsizetype(0)
                           << true << qsizetype(2) << qsizetype(2) << qsizetype(5);
    // The two zeros are fillers: motif() compares columns only when a row is expected.
    QTest::newRow("absent") << QStringLiteral("WWW") << false << qsizetype(-1) << qsizetype(0)
                            << true << qsizetype(-1) << qsizetype(0) << qsizetype(0);
}

void ColourSchemeTest::motif()
{
    QFETCH(QString, pattern);
    QFETCH(bool, regex);
    QFETCH(qsizetype, fromRow);
    QFETCH(qsizetype, fromColumn);
    QFETCH(bool, forward);
    QFETCH(qsizetype, row);
    QFETCH(qsizetype, first);
    QFETCH(qsizetype, last);
    // These rows must stay the same as those noted in motif_data, since the expected columns are
    // counted on them. In row 0, KVLA takes K at 1, V at 3, L at 4 and A at 6, so the hit spans 1
    // to 6.
    const Alignment a = Alignment::fromRows({"a", "b", "c"}, {"MK-VL-AG", "mkvlag--", "--GAVLKM"});
    const MotifHit hit = findMotif(a, pattern, regex, fromRow, fromColumn, forward);
    QCOMPARE(hit.row, row);
    if (row >= 0) {
        QCOMPARE(hit.firstColumn, first);
        QCOMPARE(hit.lastColumn, last);
    }
}

void ColourSchemeTest::badRegularExpression()
{
    const Alignment a = Alignment::fromRows({"a", "b"}, {"MKVL", "MKVL"});
    // The group is never closed, so the pattern cannot be compiled. With the regex flag off the
    // same text would be a plain string.
    const MotifHit hit = findMotif(a, QStringLiteral("K(V"), true, -1, 0, true);
    QVERIFY(!hit.found());
    // The error text is what sets a bad pattern apart from one that is simply absent; both report
    // no hit.
    QVERIFY(!hit.error.isEmpty());
}

QTEST_GUILESS_MAIN(ColourSchemeTest)
#include "colourschemetest.moc"
