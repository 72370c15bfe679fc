// The query file: two CR LF lines, bytes as stored, replaced whole or left alone.
#include "search/queryfile.h"

#include "testappfolder.h"

#include <QDir>
#include <QTest>

using namespace seqdock;

class QueryFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bytes_data();
    void bytes();
    void replacesOlderFile();
    void failures();
};

void QueryFileTest::bytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("residues");
    QTest::newRow("plain") << QByteArray("HBB_HUMAN") << QByteArray("MVHLTPEEK");
    QTest::newRow("name with spaces")
        << QByteArray("sp|P68871| Hemoglobin beta  ") << QByteArray("MVHLTPEEK");
    QTest::newRow("bytes of another code page")
        << QByteArray("caf\xe9 \xc4\xe3\xba\xc3") << QByteArray("ACGT");
    QTest::newRow("long residues stay on one line")
        << QByteArray("long") << QByteArray(5000, 'W') + "*";
}

void QueryFileTest::bytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, residues);
    TestAppFolder app;
    QDir().mkpath(app.paths().tempPath);
    SequenceStore store;
    store.add("A", "first");
    const qint32 id = store.add(residues, name);
    QVERIFY(writeQueryFile(store, app.paths(), id));
    QCOMPARE(queryFileRelative(id), QStringLiteral("temp/2.ts"));
    QCOMPARE(TestAppFolder::read(app.path(queryFileRelative(id))),
             ">" + name + "\r\n" + residues + "\r\n");
}

void QueryFileTest::replacesOlderFile()
{
    TestAppFolder app;
    SequenceStore store;
    store.add("MK", "short");
    QVERIFY(app.write(QStringLiteral("temp/1.ts"), QByteArray(10000, 'x')));
    QVERIFY(writeQueryFile(store, app.paths(), 1));
    QCOMPARE(TestAppFolder::read(app.path(QStringLiteral("temp/1.ts"))),
             QByteArray(">short\r\nMK\r\n"));
}

void QueryFileTest::failures()
{
    TestAppFolder app;
    QDir().mkpath(app.paths().tempPath);
    SequenceStore store;
    store.add("MK", "one");
    QString error;
    QVERIFY(!writeQueryFile(store, app.paths(), 9, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(app.path(QStringLiteral("temp/9.ts"))));

    // Something in the way that cannot be replaced: a folder of the same name.
    QVERIFY(QDir().mkpath(app.path(QStringLiteral("temp/1.ts"))));
    error.clear();
    QVERIFY(!writeQueryFile(store, app.paths(), 1, &error));
    QVERIFY(!error.isEmpty());
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(app.paths().tempPath).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(QueryFileTest)
#include "queryfiletest.moc"
