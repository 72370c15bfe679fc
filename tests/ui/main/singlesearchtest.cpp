// "&Blast" and the search bar offscreen, with a stand-in bin/blastall that records the
// arguments it gets and writes a report at its -o path.
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace seqdock;

namespace
{

// Marker files in the application folder change what the stand-in does: "fail" ends it
// without a report, "slow" makes it wait until the file is gone (half a minute at most).
// "announce" makes it say its page is complete, as bin/blastall does while its result is
// still being written, and then wait while "hold" is there; "emptyfirst" announces an empty
// page (the report follows later), "failafter" fails after the announcement.
const char fakeBlastall[] = R"(#!/bin/sh
out=
prev=
for a in "$@"; do [ "$prev" = "-o" ] && out=$a; prev=$a; done
printf '%s\n' "$@" > args.txt
[ -f fail ] && exit 2
i=0
while [ -f slow ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i + 1)); done
if [ -f emptyfirst ]; then : > "$out"; else printf '<html>report %s</html>\n' "$out" > "$out"; fi
if [ -f announce ]; then
    echo page
    : > announced
    while [ -f hold ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i + 1)); done
fi
printf '<html>report %s</html>\n' "$out" > "$out"
: > done
[ -f failafter ] && exit 1
exit 0
)";

// Records, for each page opened, whether the stand-in was still running at that moment (it
// writes "done" just before it ends).
struct HoldOpener : RecordingOpener {
    QString done;
    QList<bool> whileRunning;
    bool open(const QUrl &url) override
    {
        whileRunning << !QFile::exists(done);
        return RecordingOpener::open(url);
    }
};

struct Fixture {
    explicit Fixture(const QStringList &dbFiles = {QStringLiteral("alpha.psq"),
                                                   QStringLiteral("beta.psq")},
                     bool withTool = true)
    {
        for (const QString &f : dbFiles)
            app.write(QStringLiteral("data/db/") + f, QByteArray());
        if (withTool) {
            app.write(QStringLiteral("bin/blastall"), fakeBlastall);
            QFile::setPermissions(app.path(QStringLiteral("bin/blastall")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        w.startUp({});
        w.show();
        w.workspace().addSequence("MVHLTPEEK", "HBB human");
        w.workspace().addSequence("MVLSPADKT", "HBA human");
    }

    template <typename T> T *child(const char *name)
    {
        return w.findChild<T *>(QLatin1String(name));
    }
    QComboBox *program() { return child<QComboBox>("cmbBlast_p"); }
    QComboBox *database() { return child<QComboBox>("cmbBlast_d"); }
    QStringList databases()
    {
        QStringList names;
        for (int i = 0; i < database()->count(); ++i)
            names << database()->itemText(i);
        return names;
    }
    QString label() { return child<QLabel>("lblDBName")->text(); }
    void selectRow(int row)
    {
        const QModelIndex index = w.listModel()->index(row);
        w.list()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }
    // A click that starts a search returns once that search has ended.
    void clickBlast(bool starts = true)
    {
        QSignalSpy ended(&w, &MainWindow::searchEnded);
        QTest::mouseClick(child<QPushButton>("cmdDoBlast"), Qt::LeftButton);
        if (starts)
            QVERIFY(ended.count() > 0 || ended.wait(30000));
    }
    // What the stand-in got, one argument a line.
    QStringList toolArgs()
    {
        QString text = QString::fromUtf8(TestAppFolder::read(app.path(QStringLiteral("args.txt"))));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isNull() ? QStringList() : text.split(u'\n');
    }

    TestAppFolder app;
    ScriptedPrompter prompter;
    HoldOpener opener;
    MainWindow w{app.paths(), prompter, opener};
};

// Chooses an entry the way a user does: from the box's list.
void choose(QComboBox *box, const QString &text)
{
    const int row = box->findText(text);
    QVERIFY(row >= 0);
    box->showPopup();
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentText(), text);
}

} // namespace

class SingleSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void programChoice_data();
    void programChoice();
    void typedProgramIsNotAChoice_data();
    void typedProgramIsNotAChoice();
    void noDatabase();
    void barValuesReachTool();
    void blockedFileStopsSearch_data();
    void blockedFileStopsSearch();
    void staleReportIsRemoved();
    void missingToolShowsNothing();
    void secondSearchEndsFirst();
    void queuedSecondClickEndsFirst();
    void windowWorksDuringSearch();
    void afterDeletionUsesOwnRecord();
    void pageOpensWhenComplete_data();
    void pageOpensWhenComplete();
    void realSearch_data();
    void realSearch();
};

void SingleSearchTest::programChoice_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("databases");
    QTest::addColumn<QString>("chosen");
    const QStringList protein{QStringLiteral("alpha"), QStringLiteral("beta")};
    const QStringList nucleotide{QStringLiteral("nt1"), QStringLiteral("nt2")};
    // The test chooses "beta" first: a choice of the same kind keeps it, a reload chooses the
    // first entry (the folder listing's order, so "" here).
    QTest::newRow("blastx keeps the database")
        << QStringList{QStringLiteral("blastx")} << QStringLiteral("DataBase(P):") << protein
        << QStringLiteral("beta");
    QTest::newRow("tblastn loads nucleotide")
        << QStringList{QStringLiteral("tblastn")} << QStringLiteral("DataBase(N):") << nucleotide
        << QStringLiteral("nt1");
    QTest::newRow("tblastx then blastn keeps nt2")
        << QStringList{QStringLiteral("tblastx"), QStringLiteral("#nt2"), QStringLiteral("blastn")}
        << QStringLiteral("DataBase(N):") << nucleotide << QStringLiteral("nt2");
    QTest::newRow("back to blastp reloads")
        << QStringList{QStringLiteral("tblastn"), QStringLiteral("blastp")}
        << QStringLiteral("DataBase(P):") << protein << QString();
}

void SingleSearchTest::programChoice()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, label);
    QFETCH(QStringList, databases);
    QFETCH(QString, chosen);
    Fixture f({QStringLiteral("alpha.psq"), QStringLiteral("beta.psq"), QStringLiteral("nt1.nsq"),
               QStringLiteral("nt2.nsq")});
    choose(f.database(), QStringLiteral("beta"));
    for (const QString &c : choices) {
        if (c.startsWith(u'#'))
            choose(f.database(), c.mid(1));
        else
            choose(f.program(), c);
    }
    QCOMPARE(f.label(), label);
    QStringList loaded = f.databases();
    QCOMPARE(f.database()->currentText(), chosen.isNull() ? loaded.first() : chosen);
    loaded.sort();
    QCOMPARE(loaded, databases);
    QCOMPARE(f.w.dbKindIndex(), label.contains(u'P') ? 0 : 1);
}

// Typing a program name is not a choice, nor is what the box does with the typed text when
// the focus leaves it or its completion accepts a match: the kind and the database stay, the
// typed text runs.
void SingleSearchTest::typedProgramIsNotAChoice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("then"); // "click": on "&Blast"; "tab", "enter": that key first
    QTest::addColumn<QString>("program");
    QTest::newRow("typed, then a click on Blast")
        << QStringLiteral("blastn") << QStringLiteral("click") << QStringLiteral("blastn");
    QTest::newRow("other case, then a click on Blast")
        << QStringLiteral("BLASTN") << QStringLiteral("click") << QStringLiteral("BLASTN");
    QTest::newRow("completed, then Tab")
        << QStringLiteral("tblast") << QStringLiteral("tab") << QStringLiteral("tblastn");
    QTest::newRow("typed, then Enter")
        << QStringLiteral("tblastx") << QStringLiteral("enter") << QStringLiteral("tblastx");
}

void SingleSearchTest::typedProgramIsNotAChoice()
{
    QFETCH(QString, typed);
    QFETCH(QString, then);
    QFETCH(QString, program);
    Fixture f({QStringLiteral("alpha.psq"), QStringLiteral("beta.psq"), QStringLiteral("nt1.nsq")});
    QApplication::setActiveWindow(&f.w);
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    choose(f.database(), QStringLiteral("beta"));
    QLineEdit *edit = f.program()->lineEdit();
    f.program()->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    if (then == QLatin1String("tab")) {
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
    } else if (then == QLatin1String("enter")) {
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(f.program()->currentText(), program);
    QCOMPARE(f.label(), QStringLiteral("DataBase(P):"));
    QCOMPARE(f.database()->currentText(), QStringLiteral("beta"));
    f.clickBlast();
    QVERIFY(!edit->hasFocus());
    QCOMPARE(f.label(), QStringLiteral("DataBase(P):"));
    QCOMPARE(f.w.dbKindIndex(), 0);
    QCOMPARE(f.toolArgs().mid(0, 2), (QStringList{QStringLiteral("-p"), program}));
    QCOMPARE(f.toolArgs().mid(4, 2),
             (QStringList{QStringLiteral("-d"), QStringLiteral("data/db/beta")}));
    QCOMPARE(f.opener.openedFiles(),
             QStringList{f.app.path(QStringLiteral("temp/") + program + QStringLiteral("2.htm"))});
}

void SingleSearchTest::noDatabase()
{
    Fixture f;
    choose(f.program(), QStringLiteral("blastn"));
    QCOMPARE(f.label(), QStringLiteral("DataBase(N):"));
    QCOMPARE(f.database()->count(), 0);
    f.clickBlast(false);
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Please select database!")});
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::None);
    QVERIFY(!QFile::exists(f.app.path(QStringLiteral("args.txt"))));
    QVERIFY(f.w.m_programArg.isEmpty());
    QVERIFY(f.opener.opened.isEmpty());
}

// Every value of the bar reaches the tool as one argument, even one that looks like switches.
void SingleSearchTest::barValuesReachTool()
{
    Fixture f;
    f.selectRow(0);
    choose(f.child<QComboBox>("cmbBlast_M"), QStringLiteral("PAM30"));
    QLineEdit *e = f.child<QLineEdit>("txtBlast_e");
    e->clear();
    QTest::keyClicks(e, QStringLiteral("10 -o x"));
    QTest::mouseClick(f.child<QPushButton>("chkBlast_f"), Qt::LeftButton);
    f.clickBlast();

    const QString db = f.database()->currentText();
    QCOMPARE(f.toolArgs(),
             QString::fromLatin1("-p|blastp|-i|temp/1.ts|-d|data/db/%1|-M|PAM30|-e|10 -o x|"
                                 "-F|T|-o|temp/blastp1.htm|-T|T")
                 .arg(db)
                 .split(u'|'));
    QCOMPARE(TestAppFolder::read(f.app.path(QStringLiteral("temp/1.ts"))),
             QByteArray(">HBB human\r\nMVHLTPEEK\r\n"));
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp1.htm"))});
    QVERIFY(TestAppFolder::read(f.opener.openedFiles().first()).contains("report"));
    QCOMPARE(f.w.m_programArg, QStringLiteral(" -p blastp"));
    QCOMPARE(f.w.m_searchArgs,
             QStringLiteral(" -d data/db/%1 -M PAM30 -e 10 -o x -F T -T T").arg(db));
    QVERIFY(f.prompter.shown.isEmpty());
}

// Without its own query file the search would run on an older file of the same name; a report
// path that cannot be emptied could show an older report as this one's.
void SingleSearchTest::blockedFileStopsSearch_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("query file") << QStringLiteral("temp/2.ts/x");
    QTest::newRow("report file") << QStringLiteral("temp/blastp2.htm/x");
}

void SingleSearchTest::blockedFileStopsSearch()
{
    QFETCH(QString, blocked);
    Fixture f;
    // A folder of that name, not empty, is in the way.
    QVERIFY(f.app.write(blocked, "in the way"));
    f.clickBlast();
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Error! Please try again!")});
    QVERIFY(!QFile::exists(f.app.path(QStringLiteral("args.txt"))));
    QVERIFY(f.opener.opened.isEmpty());
}

// A failed run shows its own (missing) report, never the one an earlier search left.
void SingleSearchTest::staleReportIsRemoved()
{
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("temp/blastp2.htm"), "<html>earlier search</html>"));
    QVERIFY(f.app.write(QStringLiteral("fail"), {}));
    f.clickBlast();
    QVERIFY(QFile::exists(f.app.path(QStringLiteral("args.txt"))));
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp2.htm"))});
    QVERIFY(!QFile::exists(f.app.path(QStringLiteral("temp/blastp2.htm"))));
}

void SingleSearchTest::missingToolShowsNothing()
{
    Fixture f({QStringLiteral("alpha.psq")}, false);
    f.clickBlast();
    QVERIFY(QFile::exists(f.app.path(QStringLiteral("temp/2.ts"))));
    QVERIFY(f.opener.opened.isEmpty());
    QVERIFY(f.prompter.shown.isEmpty());
}

// "&Blast" during a search ends the first tool; only the second search shows its report.
void SingleSearchTest::secondSearchEndsFirst()
{
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("slow"), {}));
    bool secondDone = false;
    QTimer poll;
    QTimer release;
    connect(&poll, &QTimer::timeout, &f.w, [&] {
        if (!QFile::exists(f.app.path(QStringLiteral("args.txt"))))
            return;
        poll.stop();
        // The first tool keeps waiting until the second has started and so ended it;
        // only then may the second one finish.
        QFile::remove(f.app.path(QStringLiteral("args.txt")));
        release.start(20);
        f.selectRow(0);
        f.clickBlast();
        secondDone = true;
    });
    connect(&release, &QTimer::timeout, &f.w, [&] {
        if (!QFile::exists(f.app.path(QStringLiteral("args.txt"))))
            return;
        release.stop();
        QFile::remove(f.app.path(QStringLiteral("slow")));
    });
    poll.start(20);
    f.clickBlast(); // sequence 2, returns when the second search has ended
    QVERIFY(secondDone);
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp1.htm"))});
    QVERIFY(!QFile::exists(f.app.path(QStringLiteral("temp/blastp2.htm"))));
}

// Two clicks on "&Blast" waiting together in the window's queue, as on a busy machine: the
// second always ends the first, and only one page shows.
void SingleSearchTest::queuedSecondClickEndsFirst()
{
    Fixture f;
    QSignalSpy started(&f.w.runner(), &ToolRunner::toolStarted);
    QSignalSpy ended(&f.w, &MainWindow::searchEnded);
    auto *blast = f.child<QPushButton>("cmdDoBlast");
    QMetaObject::invokeMethod(blast, &QPushButton::click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(blast, &QPushButton::click, Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 30000);
    QCOMPARE(started.count(), 2);
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp2.htm"))});
    QVERIFY(f.prompter.shown.isEmpty());
}

// While the tool runs the window is live: it repaints and its menu shortcuts work.
void SingleSearchTest::windowWorksDuringSearch()
{
    Fixture f;
    // A menu shortcut reaches an active window only.
    QApplication::setActiveWindow(&f.w);
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    QVERIFY(f.app.write(QStringLiteral("slow"), {}));
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QGuiApplication::clipboard()->clear();
    int step = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &f.w, [&] {
        if (step == 0 && QFile::exists(f.app.path(QStringLiteral("args.txt")))) {
            step = 1;
            f.w.installEventFilter(&counter);
            f.w.update();
            QTest::keyClick(&f.w, Qt::Key_C, Qt::ControlModifier); // "CopySeq"
        } else if (step == 1 && counter.paints > 0 &&
                   QGuiApplication::clipboard()->text().contains(u"MVLSPADKT")) {
            step = 2;
            QFile::remove(f.app.path(QStringLiteral("slow")));
        }
    });
    poll.start(20);
    f.clickBlast();
    QCOMPARE(step, 2);
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp2.htm"))});
}

// The search takes the current record by its identifier, not by its place in the list.
void SingleSearchTest::afterDeletionUsesOwnRecord()
{
    Fixture f;
    f.w.workspace().addSequence("MKTAYIAKQR", "third one");
    f.w.removeSequenceAt(0);
    f.selectRow(1);
    f.clickBlast();
    QCOMPARE(f.toolArgs().mid(2, 2),
             (QStringList{QStringLiteral("-i"), QStringLiteral("temp/3.ts")}));
    QCOMPARE(TestAppFolder::read(f.app.path(QStringLiteral("temp/3.ts"))),
             QByteArray(">third one\r\nMKTAYIAKQR\r\n"));
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp3.htm"))});
}

// A tool that says its page is complete gets it shown then, while it still runs, and not a
// second time at its end; an empty page waits for the end, as does a tool that says nothing.
void SingleSearchTest::pageOpensWhenComplete_data()
{
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<bool>("showPage");
    QTest::addColumn<QList<bool>>("opened"); // for each opening: while the tool ran
    const QString announce = QStringLiteral("announce");
    QTest::newRow("announced") << QStringList{announce} << true << QList<bool>{true};
    QTest::newRow("fails after the page")
        << QStringList{announce, QStringLiteral("failafter")} << true << QList<bool>{true};
    QTest::newRow("announced empty")
        << QStringList{announce, QStringLiteral("emptyfirst")} << true << QList<bool>{false};
    QTest::newRow("not announced") << QStringList{} << true << QList<bool>{false};
    QTest::newRow("page turned off") << QStringList{announce} << false << QList<bool>{};
}

void SingleSearchTest::pageOpensWhenComplete()
{
    QFETCH(QStringList, markers);
    QFETCH(bool, showPage);
    QFETCH(QList<bool>, opened);
    Fixture f;
    if (!showPage)
        QVERIFY(f.app.write(QStringLiteral("data/seqdock.ini"), "[Results]\nShowPage=false\n"));
    for (const QString &marker : markers + QStringList{QStringLiteral("hold")})
        QVERIFY(f.app.write(marker, {}));
    f.opener.done = f.app.path(QStringLiteral("done"));
    const bool early = opened.value(0, false);
    // Held until the page was opened, when that is expected; otherwise a while after the
    // tool said its page was complete (or after it started), so an early opening would show.
    const QString started = markers.contains(QStringLiteral("announce"))
                                ? QStringLiteral("announced")
                                : QStringLiteral("args.txt");
    int ticks = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &f.w, [&] {
        if (!QFile::exists(f.app.path(started)))
            return;
        if (early ? !f.opener.opened.isEmpty() : ++ticks > 15)
            QFile::remove(f.app.path(QStringLiteral("hold")));
    });
    poll.start(20);
    f.clickBlast();
    QCOMPARE(f.opener.whileRunning, opened);
    if (!opened.isEmpty())
        QCOMPARE(f.opener.openedFiles(),
                 QStringList{f.app.path(QStringLiteral("temp/blastp2.htm"))});
}

// The whole road with the real bin/blastall over BLAST+: HBB_HUMAN against the tutorial
// globins. An E-value that looks like switches stays the E-value: the tool refuses it in the
// report, and no switch of it takes effect.
void SingleSearchTest::realSearch_data()
{
    QTest::addColumn<QString>("eValue");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("hits") << QStringLiteral("10.0")
                          << QByteArrayList{"Sequences producing significant alignments",
                                            "HBB_CALAR", "HBA_MACFA"};
    // The legacy tool got one command line, where the blanks only separated words.
    QTest::newRow("E-value with blanks around it")
        << QStringLiteral(" 1e-5 ")
        << QByteArrayList{"Sequences producing significant alignments", "HBB_CALAR"};
    QTest::newRow("E-value with a switch")
        << QStringLiteral("10 -o x")
        << QByteArrayList{"The search did not run", "bad value &quot;10 -o x&quot; for -e"};
}

void SingleSearchTest::realSearch()
{
    QFETCH(QString, eValue);
    QFETCH(QByteArrayList, expected);
    TestAppFolder app(true);
    QVERIFY(app.write(QStringLiteral("data/db/globins.fa"),
                      TestAppFolder::read(
                          QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa"))));
    QProcess makedb;
    makedb.setWorkingDirectory(app.paths().dbPath);
    makedb.start(QStringLiteral("makeblastdb"),
                 {QStringLiteral("-in"), QStringLiteral("globins.fa"), QStringLiteral("-dbtype"),
                  QStringLiteral("prot"), QStringLiteral("-out"), QStringLiteral("globins")});
    QVERIFY2(makedb.waitForFinished(60000) && makedb.exitCode() == 0,
             makedb.readAllStandardError().constData());
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    startUpAndWait(w, {QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/HBB_HUMAN")});
    w.show();
    QCOMPARE(w.currentDatabase(), QStringLiteral("globins"));
    QLineEdit *e = w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"));
    e->clear();
    QTest::keyClicks(e, eValue);
    QSignalSpy ended(&w, &MainWindow::searchEnded);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast")), Qt::LeftButton);
    QVERIFY(ended.wait(60000));

    QCOMPARE(opener.opened.size(), 1);
    QCOMPARE(opener.opened.first().toLocalFile(), app.path(QStringLiteral("temp/blastp1.htm")));
    const QByteArray report = TestAppFolder::read(app.path(QStringLiteral("temp/blastp1.htm")));
    for (const QByteArray &text : expected)
        QVERIFY2(report.contains(text), text.constData());
    for (const char *stray : {"x", "temp/x"})
        QVERIFY2(!QFile::exists(app.path(QString::fromLatin1(stray))), stray);
    QVERIFY(prompter.shown.isEmpty());
}

QTEST_MAIN(SingleSearchTest)
#include "singlesearchtest.moc"
