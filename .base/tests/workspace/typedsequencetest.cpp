// What the editor's "&OK" makes of the typed sequence box and name box: the header rules,
// the name box taking over, and what cleaning then leaves.
#include "workspace/typedsequence.h"
#include "workspace/cleansequence.h"

#include <QTest>

using namespace seqdock;

// Checks the reading of the two boxes apart from any workspace: readTypedSequence splits off the
// name, and cleanSequence is then applied by the test itself.
class TypedSequenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void header_data();
    void header();
    void trimSpaces_data();
    void trimSpaces();
};

void TypedSequenceTest::header_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArray>("nameBox");
    QTest::addColumn<bool>("inputError");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("cleaned");
    QTest::newRow("header and residues") << QByteArray(">abc\nmkv") << QByteArray() << false
                                         << QByteArray("abc") << QByteArray("MKV");
    QTest::newRow("name box wins") << QByteArray(">abc\nmkv") << QByteArray("xyz") << false
                                   << QByteArray("xyz") << QByteArray("MKV");
    QTest::newRow("name box kept with its spaces")
        << QByteArray(">abc\nmkv") << QByteArray("  new  ") << false << QByteArray("  new  ")
        << QByteArray("MKV");
    QTest::newRow("blank name box ignored") << QByteArray(">abc\nmkv") << QByteArray("   ") << false
                                            << QByteArray("abc") << QByteArray("MKV");
    // A header with no line after it is an input error even when the name box is filled. The last
    // two columns are not compared in such a row.
    QTest::newRow("header without line break")
        << QByteArray(">abc") << QByteArray("xyz") << true << QByteArray() << QByteArray();
    // A first line of > and one letter is not taken as a name: the letter stays in the sequence,
    // so a and MKV clean to AMKV.
    QTest::newRow("one letter after >: no name")
        << QByteArray(">a\nMKV") << QByteArray() << false << QByteArray() << QByteArray("AMKV");
    QTest::newRow("bare >") << QByteArray(">\nMKV") << QByteArray() << false << QByteArray()
                            << QByteArray("MKV");
    QTest::newRow("two letters make a name")
        << QByteArray(">ab\nMKV") << QByteArray() << false << QByteArray("ab") << QByteArray("MKV");
    QTest::newRow("header spaces kept at the end")
        << QByteArray(">my seq  \nMK") << QByteArray() << false << QByteArray("my seq  ")
        << QByteArray("MK");
    QTest::newRow("spaces before > trimmed") << QByteArray("   >abc\nMK") << QByteArray() << false
                                             << QByteArray("abc") << QByteArray("MK");
    // The > is on the second line here, so abc counts as residues: cleaning drops the > and leaves
    // ABC in front of MK.
    QTest::newRow("empty first line: no header")
        << QByteArray("\n>abc\nMK") << QByteArray() << false << QByteArray() << QByteArray("ABCMK");
    // The second header stays in the sequence. Cleaning drops its > and 2 but keeps the b, which
    // gives MK, B, GG.
    QTest::newRow("only the first line is a header")
        << QByteArray(">a1\nMK\n>b2\nGG") << QByteArray() << false << QByteArray("a1")
        << QByteArray("MKBGG");
    QTest::newRow("no header") << QByteArray("mk vl\n12 a") << QByteArray() << false << QByteArray()
                               << QByteArray("MKVLA");
    QTest::newRow("non-ASCII header name")
        << QByteArray(">\xe8\x9b\x8b\xe7\x99\xbd\nMK") << QByteArray() << false
        << QByteArray("\xe8\x9b\x8b\xe7\x99\xbd") << QByteArray("MK");
    // The name must come back whole, all 40000 bytes, so a length kept in a signed 16-bit number
    // would not do.
    QTest::newRow("header beyond 32767 characters")
        << QByteArray(">" + QByteArray(40000, 'n') + "\nMK") << QByteArray() << false
        << QByteArray(40000, 'n') << QByteArray("MK");
}

void TypedSequenceTest::header()
{
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, nameBox);
    QFETCH(bool, inputError);
    const std::optional<IncomingSeq> in = readTypedSequence(box, nameBox);
    QCOMPARE(!in.has_value(), inputError);
    // Without a value there is no name or sequence to look at, so rows that expect an input error
    // end here.
    if (!in)
        return;
    QTEST(in->name, "name");
    QTEST(cleanSequence(in->sequence), "cleaned");
    // Line feeds became carriage returns, one for one.
    QVERIFY(!in->sequence.contains('\n'));
}

void TypedSequenceTest::trimSpaces_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("spaces") << QByteArray("  a b  ") << QByteArray("a b");
    // Only the space at the very end goes. The tab in front shields the space after it, and the
    // line feed stops the trimming at the other end.
    QTest::newRow("tabs and line breaks stay") << QByteArray("\t a\n ") << QByteArray("\t a\n");
    QTest::newRow("only spaces") << QByteArray("    ") << QByteArray();
}

void TypedSequenceTest::trimSpaces()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    // The leading :: is needed because the test slot of the same name hides the function inside
    // this class.
    QCOMPARE(::trimSpaces(text).toByteArray(), expected);
}

QTEST_GUILESS_MAIN(TypedSequenceTest)
#include "typedsequencetest.moc"
