// The main window's web commands: WebBlast items with zero, one and several entries chosen,
// Pfam Online with and without a settings file, SMS and Help.
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistview.h"
#include "web/webforms.h"

#include <QAction>
#include <QFile>
#include <QTest>

using namespace seqdock;

namespace
{

// Two text areas, of which only the first, QUERY, may be filled. Its unquoted name gives the text
// "QUERY>" just once, so the tests build the expected copy by inserting the query right behind
// that mark.
const QByteArray kPage = "<html><body><form><textarea name=QUERY></textarea>"
                         "<textarea name=other></textarea></form></body></html>";

// The main window is built from the folder, the prompter and the opener, so these must stand above
// it: members are built in the order of declaration and destroyed in reverse, which keeps the
// three alive as long as w.
struct Window {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w{app.paths(), prompter, opener};

    Window()
    {
        // Each web form gets the same page, so what a copy should hold follows from kPage
        // whichever item is triggered.
        for (int i = 0; i < webFormCount; ++i)
            app.write(QStringLiteral("data/") + webFormFile(i), kPage);
        w.startUp({});
        // The records sit in rows 0, 1 and 2 in this order. Their residues are lower case here and
        // come out in upper case in the pages.
        w.workspace().addSequence("mkv", "abc");
        w.workspace().addSequence("acgt", "second one");
        w.workspace().addSequence("wwy", "third");
    }
    // Looks the action up by object name, which must exist in the window. Qt ignores trigger() on
    // a disabled action, so an item wrongly greyed out shows up as a page that was not opened.
    void trigger(const char *name) { w.findChild<QAction *>(QLatin1String(name))->trigger(); }
    void select(const QList<int> &rows)
    {
        auto *list = w.findChild<SequenceListView *>(QStringLiteral("lstSeqs"));
        // The old choice is cleared first because each row is then added to the selection; an
        // empty list thus leaves nothing chosen.
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select);
    }
    QString lastOpened() const
    {
        // With nothing opened the result is a null string, so a comparison fails cleanly where
        // last() on an empty list would assert.
        return opener.opened.isEmpty() ? QString() : opener.opened.last().toString();
    }
    QByteArray copy(const QString &stem) const
    {
        return TestAppFolder::read(
            app.path(QStringLiteral("temp/") + stem + QStringLiteral(".html")));
    }
};

} // namespace

class WebCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A copy is numbered and filled only when exactly one record is chosen. The number is the row
    // plus one: row 1 gives blastp2. With none or two chosen the name is plain blastp and the
    // content stays empty.
    void webBlast_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("none") << QList<int>{} << QStringLiteral("blastp") << QByteArray();
        QTest::newRow("first") << QList<int>{0} << QStringLiteral("blastp1")
                               << QByteArray("&gt;abc\r\nMKV");
        QTest::newRow("middle") << QList<int>{1} << QStringLiteral("blastp2")
                                << QByteArray("&gt;second one\r\nACGT");
        QTest::newRow("two") << QList<int>{0, 2} << QStringLiteral("blastp") << QByteArray();
    }
    void webBlast()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, copy);
        QFETCH(QByteArray, content);
        Window t;
        t.select(rows);
        t.trigger("mnuWebBlast_0");
        // A count of exactly one also proves that starting the window opened nothing.
        QCOMPARE(t.opener.opened.size(), 1);
        QCOMPARE(t.lastOpened(), QUrl::fromLocalFile(t.app.path(QStringLiteral("temp/") + copy +
                                                                QStringLiteral(".html")))
                                     .toString());
        // The constant is copied because replace() changes its object. With empty content the
        // replacement alters nothing, so the copy must equal the stored page byte for byte.
        QCOMPARE(t.copy(copy), QByteArray(kPage).replace("QUERY>", "QUERY>" + content));
    }

    void everyItemOpensItsPage()
    {
        Window t;
        t.select({2});
        for (int i = 0; i < webFormCount; ++i) {
            t.trigger(qPrintable(QStringLiteral("mnuWebBlast_%1").arg(i)));
            // Dropping the four characters of ".mht" leaves the stem, and row 2 adds the 3:
            // blastn.mht becomes blastn3.
            const QString stem = webFormFile(i).chopped(4) + QStringLiteral("3");
            QVERIFY2(
                t.lastOpened().endsWith(QStringLiteral("/temp/") + stem + QStringLiteral(".html")),
                qPrintable(t.lastOpened()));
            QVERIFY(t.copy(stem).contains("QUERY>&gt;third\r\nWWY</textarea>"));
        }
        // The loop ends on the last form, so this pins PSI_PHI-Blast to the last menu place.
        QVERIFY(t.lastOpened().endsWith(QStringLiteral("/temp/PSI_PHI-Blast3.html")));
    }

    // A page that cannot be read is still handed to the browser, which reports it.
    void missingPage()
    {
        Window t;
        QFile::remove(t.app.path(QStringLiteral("data/blastn.mht")));
        // One record is chosen, which would normally give a numbered copy in temp, yet the address
        // expected is that of the stored page itself.
        t.select({0});
        t.trigger("mnuWebBlast_1");
        QCOMPARE(t.lastOpened(),
                 QUrl::fromLocalFile(t.app.path(QStringLiteral("data/blastn.mht"))).toString());
    }

    void pfam_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("address");
        const QString fallback = QStringLiteral("https://www.ebi.ac.uk/interpro/entry/pfam/");
        // Empty bytes stand for no settings file: pfam() then writes none.
        QTest::newRow("no file") << QByteArray() << fallback;
        QTest::newRow("no key") << QByteArray("[General]\nOther=1\n") << fallback;
        QTest::newRow("set") << QByteArray("[General]\nPfamSiteAddress=http://pfam.example.org/\n")
                             << QStringLiteral("http://pfam.example.org/");
        // QSettings reads an unquoted comma as a list separator, so the address has to come back
        // in one piece. This row and the next two also leave out the section line.
        QTest::newRow("with comma") << QByteArray("PfamSiteAddress=https://example.org/a,b/\n")
                                    << QStringLiteral("https://example.org/a,b/");
        QTest::newRow("not a web address")
            << QByteArray("PfamSiteAddress=file:///etc/passwd\n") << fallback;
        QTest::newRow("empty") << QByteArray("PfamSiteAddress=\n") << fallback;
    }
    void pfam()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, address);
        Window t;
        // The file is written after the window has started, so the address must be looked up when
        // the command runs.
        if (!ini.isEmpty())
            QVERIFY(t.app.write(QStringLiteral("data/seqdock.ini"), ini));
        t.trigger("mnuPfamOnline");
        QCOMPARE(t.lastOpened(), address);
    }

    void localPages()
    {
        Window t;
        t.trigger("mnuSMS");
        QCOMPARE(t.lastOpened(),
                 QUrl::fromLocalFile(t.app.path(QStringLiteral("bin/sms2/index.html"))).toString());
        // F1 twice: two help windows.
        auto *help = t.w.findChild<QAction *>(QStringLiteral("mnuHelpDoc"));
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        help->trigger();
        help->trigger();
        // One page from SMS plus two from Help; entry 0 is the SMS page, which is why entries 1
        // and 2 are compared below.
        QCOMPARE(t.opener.opened.size(), 3);
        QCOMPARE(t.lastOpened(),
                 QUrl::fromLocalFile(t.app.path(QStringLiteral("help/help.html"))).toString());
        QCOMPARE(t.opener.opened[1], t.opener.opened[2]);
    }

    // The shipped application folder holds every page the commands open.
    void shippedFiles()
    {
        // These checks look at the real application folder, whose path the build supplies as a
        // string literal, and not at the temporary one.
        for (int i = 0; i < webFormCount; ++i)
            QVERIFY2(QFile::exists(QStringLiteral(SEQDOCK_APP_DIR "/data/") + webFormFile(i)),
                     qPrintable(webFormFile(i)));
        QVERIFY(QFile::exists(QStringLiteral(SEQDOCK_APP_DIR "/bin/sms2/index.html")));
        QVERIFY(QFile::exists(QStringLiteral(SEQDOCK_APP_DIR "/help/help.html")));
        QVERIFY(QFile::exists(QStringLiteral(SEQDOCK_APP_DIR "/data/seqdock.ini")));
    }
};

QTEST_MAIN(WebCommandsTest)
#include "webcommandstest.moc"
