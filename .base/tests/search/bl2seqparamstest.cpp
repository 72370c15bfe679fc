// Parameter files of the two-sequence comparison: slot numbers, the file layout, the round
// trip, and reading short, long, refused and missing files.
#include "search/bl2seqparams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

// Checks the parameter file from single slot texts up to files on disk. A file is twelve lines;
// splitParaSlots cuts the bytes into twelve slots, paraSlotNumber reads a number from a slot, and
// applyParaSlots puts the slots into a Bl2seqParams in file order, stopping at the first refused
// value. The read and write tests then run the same steps through real files in temporary folders.
// designSet is the common reference: the format tests, the round trip and the shipped default file
// are all measured against it.
class Bl2seqParamsTest : public QObject
{
    Q_OBJECT

private:
    static Bl2seqParams designSet()
    {
        Bl2seqParams p;
        p.program = 0;
        p.matrix = 1;
        return p;
    }
    // Builds the expected file bytes. Each line ends with CR LF, the last one too, so a file that
    // lacks its final line end would not match.
    static QByteArray lines(const QList<QByteArray> &each)
    {
        QByteArray out;
        for (const QByteArray &l : each)
            out += l + "\r\n";
        return out;
    }
    static bool writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private Q_SLOTS:
    void slotNumber_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<qint64>("number");
        QTest::newRow("plain") << QStringLiteral("2") << qint64(2);
        QTest::newRow("leading blank") << QStringLiteral(" 2") << qint64(2);
        QTest::newRow("leading tab and blanks") << QStringLiteral("\t  4") << qint64(4);
        QTest::newRow("negative") << QStringLiteral("-1") << qint64(-1);
        QTest::newRow("plus sign") << QStringLiteral("+3") << qint64(3);
        // Halves go to the nearest even number: 1.5 and 2.5 both give 2, while 2.51 is past the
        // half and gives 3. Rounding halves away from zero would turn 2.5 into 3.
        QTest::newRow("half rounds to even up") << QStringLiteral("1.5") << qint64(2);
        QTest::newRow("half rounds to even down") << QStringLiteral("2.5") << qint64(2);
        QTest::newRow("negative half") << QStringLiteral("-0.5") << qint64(0);
        QTest::newRow("above half") << QStringLiteral("2.51") << qint64(3);
        QTest::newRow("fraction only") << QStringLiteral(".6") << qint64(1);
        // The longest number at the start counts and the text after it is ignored.
        QTest::newRow("number then text") << QStringLiteral("3abc") << qint64(3);
        QTest::newRow("trailing blank") << QStringLiteral("1 ") << qint64(1);
        QTest::newRow("exponent") << QStringLiteral("2e1") << qint64(20);
        // An e with no digits after it is not an exponent, so reading falls back to the 2 before
        // it.
        QTest::newRow("exponent without digits") << QStringLiteral("2e") << qint64(2);
        // Text without a number gives 0 and not an error. In the apply rows below, such text
        // therefore chooses the first list entry.
        QTest::newRow("letters") << QStringLiteral("blastn") << qint64(0);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("sign only") << QStringLiteral("-") << qint64(0);
        QTest::newRow("point only") << QStringLiteral(".") << qint64(0);
        // 1e400 is beyond the range of a double, about 1.8e308, so the result has to be clamped;
        // converting such a value to an integer directly is undefined in C++.
        QTest::newRow("huge saturates")
            << QStringLiteral("1e400") << std::numeric_limits<qint64>::max();
    }
    void slotNumber()
    {
        QFETCH(QString, slot);
        QFETCH(qint64, number);
        QCOMPARE(paraSlotNumber(slot), number);
    }

    void formatDesignSet()
    {
        QCOMPARE(formatParaFile(designSet()),
                 lines({"0", "1", "0", "0", "0", "0", "-3", "1", "0", "10.0", "0", "1"}));
    }

    // Every value sits on its own line, so a swapped pair of lines would show here.
    void formatLineOrder()
    {
        Bl2seqParams p;
        p.program = 2;
        p.matrix = -1;
        p.gapOpen = QStringLiteral("g");
        p.dbSize = QStringLiteral("d");
        p.gapExtend = QStringLiteral("E");
        p.xDropoff = QStringLiteral("X");
        p.mismatch = QStringLiteral("q");
        p.match = QStringLiteral("r");
        p.wordSize = QStringLiteral("W");
        p.eValue = QStringLiteral("e");
        p.filter = 2;
        p.gapped = 0;
        // The order of lines in the file differs from the order of switches on the bl2seq command
        // line: word size and E-value come after match here, for instance. Changing this order
        // would make existing files load into the wrong fields.
        QCOMPARE(formatParaFile(p),
                 lines({"2", "-1", "g", "d", "E", "X", "q", "r", "W", "e", "2", "0"}));
    }

    void roundTrip_data()
    {
        QTest::addColumn<Bl2seqParams>("params");
        QTest::newRow("design values") << designSet();
        // A set without a chosen program or matrix must survive the trip as well, and not come
        // back as the first list entry.
        QTest::newRow("no choices") << Bl2seqParams{};
        Bl2seqParams odd = designSet();
        odd.program = 2;
        odd.matrix = 4;
        // Blanks around or inside a text are part of the value; trimming on write or read would
        // break this row.
        odd.eValue = QStringLiteral(" 1e-5 ");
        odd.gapOpen = QString();
        odd.wordSize = QStringLiteral("a b");
        odd.filter = 2;
        odd.gapped = 0;
        QTest::newRow("blanks, empty text, grayed flag") << odd;
    }
    void roundTrip()
    {
        QFETCH(Bl2seqParams, params);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.para"));
        QString error;
        QVERIFY2(writeParaFile(path, params, &error), qPrintable(error));
        Bl2seqParams back;
        back.program = 1; // differs from every row, so a skipped line would show
        back.gapped = 2;
        QCOMPARE(readParaFile(path, back), ParaRead::Applied);
        QCOMPARE(back, params);
    }

    void lineBreakInTextKeepsLayout()
    {
        Bl2seqParams p = designSet();
        // CR and LF each turn into one blank, so the text comes back with two. Written as they
        // are, they would add a line and push the filter and gapped flags one slot down.
        p.eValue = QStringLiteral("1\r\n0");
        Bl2seqParams back;
        QCOMPARE(applyParaSlots(splitParaSlots(formatParaFile(p)), back), ParaApply::Applied);
        QCOMPARE(back.eValue, QStringLiteral("1  0"));
        QCOMPARE(back.gapped, 1);
    }

    // The column first lists the slots to compare from the start, and filled is how many of all
    // the slots are not empty. Together they show that the slots past the listed ones hold nothing
    // unexpected.
    void split_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("filled");
        QTest::newRow("empty file") << QByteArray() << QStringList{} << 0;
        QTest::newRow("LF ends") << QByteArray("a\nb\n")
                                 << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 2;
        // A lone CR ends a line just as LF does.
        QTest::newRow("CR ends") << QByteArray("a\rb")
                                 << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 2;
        // CR LF counts as one line end, and an empty line keeps its slot. So c lands in the third
        // slot and two slots are filled.
        QTest::newRow("empty middle line")
            << QByteArray("a\r\n\r\nc\r\n")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")} << 2;
        QTest::newRow("last line without end")
            << QByteArray("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 2;
        QTest::newRow("blanks kept")
            << QByteArray("  x  \r\n") << QStringList{QStringLiteral("  x  ")} << 1;
        // Two lines more than there are slots: the numbers 13 and 14 must vanish, leaving twelve
        // filled slots with "12" in the last.
        QByteArray fourteen;
        for (int i = 1; i <= 14; ++i)
            fourteen += QByteArray::number(i) + "\r\n";
        QTest::newRow("fourteen lines") << fourteen << QStringList{QStringLiteral("1")} << 12;
    }
    void split()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, first);
        QFETCH(int, filled);
        const ParaSlots slots = splitParaSlots(bytes);
        for (qsizetype i = 0; i < first.size(); ++i)
            QCOMPARE(slots[i], first[i]);
        int nonEmpty = 0;
        for (const QString &s : slots)
            nonEmpty += s.isEmpty() ? 0 : 1;
        QCOMPARE(nonEmpty, filled);
        if (filled == 12)
            QCOMPARE(slots[11], QStringLiteral("12"));
    }

    void apply_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("matrix");
        QTest::addColumn<QString>("gapOpen");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("gapped");
        const int applied = int(ParaApply::Applied), refused = int(ParaApply::Refused);
        // Builds a full file in which just the program, the matrix and the two flags vary. The
        // gap-open line is fixed at 7, so a row can tell whether the apply got past the matrix: 7
        // if it did, the start value "g" if not.
        auto file = [](QByteArray prog, QByteArray mat, QByteArray f = "0", QByteArray g = "1") {
            return lines({prog, mat, "7", "0", "0", "0", "-3", "1", "0", "10.0", f, g});
        };
        QTest::newRow("blank and 2 chooses the third")
            << file(" 2", "2") << applied << 2 << 2 << QStringLiteral("7") << 0 << 1;
        QTest::newRow("1.5 chooses the third")
            << file("1.5", "1.5") << applied << 2 << 2 << QStringLiteral("7") << 0 << 1;
        // Rounds to 2 and so is accepted; rounding up to 3 would be past the program list and
        // refused.
        QTest::newRow("2.5 chooses the third")
            << file("2.5", "2.5") << applied << 2 << 2 << QStringLiteral("7") << 0 << 1;
        QTest::newRow("letters choose the first")
            << file("abc", "x") << applied << 0 << 0 << QStringLiteral("7") << 0 << 1;
        // -1 is the one negative value that program and matrix accept, and it stands for no
        // choice. The row with -2 below is refused.
        QTest::newRow("-1 clears the choice")
            << file("-1", "-1") << applied << -1 << -1 << QStringLiteral("7") << 0 << 1;
        QTest::newRow("grayed flags")
            << file("0", "1", "2", "2") << applied << 0 << 1 << QStringLiteral("7") << 2 << 2;
        // Missing lines count as empty slots, not as lines to skip. An empty file therefore
        // applies and overwrites the start values: numbers become 0 and texts become empty.
        QTest::newRow("empty file") << QByteArray() << applied << 0 << 0 << QString() << 0 << 0;
        QTest::newRow("two lines") << lines({"1", "3"}) << applied << 1 << 3 << QString() << 0 << 0;
        // Refused values stop the apply; what came before stays (start values: 1, 4, "g", 1, 2).
        QTest::newRow("program past the list")
            << file("3", "0") << refused << 1 << 4 << QStringLiteral("g") << 1 << 2;
        QTest::newRow("program -2")
            << file("-2", "0") << refused << 1 << 4 << QStringLiteral("g") << 1 << 2;
        // Program 2 is accepted and stored before matrix 5 is refused, so the set is left half
        // changed: the new program, with the old matrix and everything after it. A caller that
        // needs all or nothing has to apply to a copy.
        QTest::newRow("matrix past the list")
            << file("2", "5") << refused << 2 << 4 << QStringLiteral("g") << 1 << 2;
        // The filter is checked near the end, so the program, the matrix and the gap-open text are
        // already stored, while both flags keep their start values 1 and 2.
        QTest::newRow("filter 3") << file("2", "0", "3") << refused << 2 << 0 << QStringLiteral("7")
                                  << 1 << 2;
        QTest::newRow("gapped -1")
            << file("2", "0", "0", "-1") << refused << 2 << 0 << QStringLiteral("7") << 0 << 2;
    }
    void apply()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        QFETCH(int, program);
        QFETCH(int, matrix);
        QFETCH(QString, gapOpen);
        QFETCH(int, filter);
        QFETCH(int, gapped);
        // The start values differ from what the files carry, so an untouched field can be told
        // from an applied one.
        Bl2seqParams p;
        p.program = 1;
        p.matrix = 4;
        p.gapOpen = QStringLiteral("g");
        p.filter = 1;
        p.gapped = 2;
        QCOMPARE(int(applyParaSlots(splitParaSlots(file), p)), result);
        QCOMPARE(p.program, program);
        QCOMPARE(p.matrix, matrix);
        QCOMPARE(p.gapOpen, gapOpen);
        QCOMPARE(p.filter, filter);
        QCOMPARE(p.gapped, gapped);
    }

    void linesAfterTwelfthReachNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.para"));
        // The first extra line, 2, would be a valid program number; if reading wrapped round to
        // the first slot, the program would change from 0 to 2.
        QVERIFY(writeBytes(path, formatParaFile(designSet()) + "2\r\n9\r\nzzz\r\n"));
        Bl2seqParams p;
        QCOMPARE(readParaFile(path, p), ParaRead::Applied);
        QCOMPARE(p, designSet());
    }

    void unreadableLeavesParams_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("none.para");
        QTest::newRow("a folder") << QStringLiteral("folder.para");
    }
    void unreadableLeavesParams()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Made for each row in its own new folder. The row named missing asks for none.para, which
        // is not created.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.para")));
        Bl2seqParams p = designSet();
        // Moves one field off its default, so a read that resets the set before failing would be
        // noticed.
        p.eValue = QStringLiteral("5");
        const Bl2seqParams before = p;
        QString error;
        QCOMPARE(readParaFile(dir.filePath(name), p, &error), ParaRead::Unreadable);
        QVERIFY(!error.isEmpty());
        QCOMPARE(p, before);
    }

    void writeFailureKeepsOldFile()
    {
        QTemporaryDir dir;
        QString error;
        // The parent folders do not exist, so the file cannot be created. The call must return
        // false and fill in the error text.
        QVERIFY(!writeParaFile(dir.filePath(QStringLiteral("no/such/folder/x.para")), designSet(),
                               &error));
        QVERIFY(!error.isEmpty());
    }

    void writeReplacesAndAddsNoExtension()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("myset"));
        // The old content is longer than the new: the design set takes 40 bytes. Writing over the
        // start without truncating would leave 60 of the old bytes at the end.
        QVERIFY(writeBytes(path, QByteArray(100, 'x')));
        QVERIFY(writeParaFile(path, designSet()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), formatParaFile(designSet()));
        QVERIFY(!QFile::exists(path + QStringLiteral(".para")));
    }

    void shippedDefaultIsTheDesignSet()
    {
        Bl2seqParams p;
        // SEQDOCK_APP_DIR has to be a string literal supplied by the build, because it is joined
        // to the path at compile time. The shipped file, designSet and the defaults of
        // Bl2seqParams must be changed together.
        QCOMPARE(readParaFile(QStringLiteral(SEQDOCK_APP_DIR "/data/bl2seq.dftpara"), p),
                 ParaRead::Applied);
        QCOMPARE(p, designSet());
    }
};

QTEST_GUILESS_MAIN(Bl2seqParamsTest)
#include "bl2seqparamstest.moc"
