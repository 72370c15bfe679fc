// The local databases end to end with the real tools: the manager builds databases from
// packaged sequence files with bin/formatdb over makeblastdb, the main window searches them at
// once, retrieval fetches entries with bin/fastacmd, bin/hmmsearch.sh runs HMMER, and the
// manager renames and deletes them.
#include "childwidget.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "ui/databases/databasemanagerdialog.h"
#include "ui/databases/fetchedsequencedialog.h"
#include "ui/databases/hmmsearchdialog.h"
#include "ui/databases/retrievaldialog.h"
#include "ui/main/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace seqdock;

namespace
{

// Returns once the build a click on "&Build" started has ended (at once when none started).
void waitForBuild(DatabaseManagerDialog &dialog)
{
    // When isBuilding() is false there is no end to wait for, and the spy below would sit out its
    // full 30 seconds and fail. When it is true, no event has been handled since the click
    // returned, so buildEnded cannot have gone by before the spy listens.
    if (!dialog.isBuilding())
        return;
    QSignalSpy ended(&dialog, &DatabaseManagerDialog::buildEnded);
    // A failed QVERIFY returns from this helper alone; build() still goes on to collect its
    // messages, with the test already marked as failed.
    QVERIFY(ended.wait(30000));
}

// Both folders end in a slash, so a file name is appended directly.
const QString kTutorial = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/");
const QString kEmboss = QStringLiteral("/usr/share/EMBOSS/test/data/");

// Texts in row order, so comparing them with an expected list checks the order and the absence of
// extra entries as well.
QStringList entries(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Each test makes its own, which gives it a new application folder and main window: no database
// built in one test shows up in another.
struct Fixture {
    Fixture()
    {
        main.startUp({});
        main.show();
    }

    // Copies a packaged file to seqs/<name> in the application folder.
    QString source(const QString &packaged, const QString &name) const
    {
        // The file name matters beyond the path, since the manager derives the database name from
        // it: "globins 45.fa" becomes globins45 and awkward.fa becomes awkward.
        const QString to = app.path(QStringLiteral("seqs/") + name);
        app.write(QStringLiteral("seqs/") + name, TestAppFolder::read(packaged));
        return to;
    }

    // Builds through the manager; returns the messages the build showed.
    QStringList build(DatabaseManagerDialog &dialog, const QString &sourcePath, bool protein)
    {
        // Messages pile up over the whole test, so the earlier ones are dropped first; otherwise a
        // caller expecting just "Finished!" would also get those of former steps.
        prompter.shown.clear();
        child<QLineEdit>(&dialog, "txtMFAFile")->setText(sourcePath);
        child<QRadioButton>(&dialog, protein ? "optDBTypeA" : "optDBTypeN")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdNewDB"), Qt::LeftButton);
        // The messages are read after the build has ended, because its result is reported then and
        // not at the click.
        waitForBuild(dialog);
        return prompter.messages();
    }

    // What the main window offers depends on the program chosen there: under blastp a nucleotide
    // database is absent, under blastn it is listed.
    QStringList mainDatabases()
    {
        auto *box = child<QComboBox>(&main, "cmbBlast_d");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // Selects a BLAST program as a user would, so that the main window refills its database list.
    void chooseProgram(const QString &program)
    {
        auto *box = child<QComboBox>(&main, "cmbBlast_p");
        const int row = box->findText(program);
        box->setCurrentIndex(row);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        Q_EMIT box->activated(row);
    }

    // Fetches id through the retrieval dialog; returns what the viewer showed (empty when no
    // viewer came up). act runs on the viewer before it is closed.
    QString fetch(const QString &id, const std::function<void(FetchedSequenceDialog *)> &act = {})
    {
        // A new dialog for each fetch, working on the database that is current in the main window
        // at that moment.
        RetrievalDialog dialog(main.context(), main, &main);
        dialog.show();
        QString shown;
        // Lives only as long as this fetch: the viewer runs its own modal loop.
        QTimer poll;
        // When the viewer comes up depends on how long the real tool takes, so the timer looks for
        // it every 10 ms; a tick without a viewer does nothing.
        poll.setInterval(10);
        // The lambda holds local variables by reference. They outlive the timer, which is declared
        // after them and so destroyed first.
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            auto *viewer = qobject_cast<FetchedSequenceDialog *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            // Stopped before act and the click, either of which may let events through: a further
            // tick with the viewer still open would run act a second time.
            poll.stop();
            // Read before act runs, so the returned text is what the viewer first showed even if
            // act changes the box.
            shown = child<QPlainTextEdit>(viewer, "txtSeq")->toPlainText();
            if (act)
                act(viewer);
            // The viewer's modal loop runs inside the fetch, so fetchEnded can come only after
            // this click has closed the viewer.
            QTest::mouseClick(child<QPushButton>(viewer, "Command2"), Qt::LeftButton);
        });
        poll.start();
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtIDinDB"), id);
        QSignalSpy ended(&dialog, &RetrievalDialog::fetchEnded);
        QTest::mouseClick(child<QPushButton>(&dialog, "Command1"), Qt::LeftButton);
        // wait() counts signals that arrive while it runs, so this relies on the fetch ending
        // after the click has returned. A time-out gives the same empty result as a fetch without
        // a viewer.
        if (!ended.wait(30000))
            return {};
        return shown;
    }

    // Runs the HMM search with a profile; returns the report it opened (empty when none).
    QByteArray hmmSearch(const QString &profile)
    {
        // Reports opened by earlier searches, BLAST ones included, would break the count of one
        // below.
        opener.opened.clear();
        // The menu action creates or shows the dialog itself, so the dialog has to be looked up
        // among the main window's children afterwards.
        main.findChild<QAction *>(QStringLiteral("mnuHmmSearch"))->trigger();
        HmmSearchDialog *dialog = nullptr;
        // A dialog from an earlier search in the same test may still be a child of the main
        // window, hence the test for visibility.
        for (HmmSearchDialog *d : main.findChildren<HmmSearchDialog *>(Qt::FindDirectChildrenOnly))
            if (d->isVisible())
                dialog = d;
        if (!dialog)
            return {};
        child<QLineEdit>(dialog, "txtHmmFile")->setText(profile);
        QSignalSpy ended(dialog, &HmmSearchDialog::searchEnded);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdHmmSearch"), Qt::LeftButton);
        // Exactly one report must have been opened; none, several or a time-out all give an empty
        // result, which the callers' contains() checks then reject.
        if (!ended.wait(30000) || opener.opened.size() != 1)
            return {};
        return TestAppFolder::read(opener.opened.first().toLocalFile());
    }

    // Hidden entries are included because some patterns look for leftovers whose names start with
    // a dot. A pattern without a wildcard, such as "globins45", matches the sequence copy alone,
    // while "globins45.*" matches the files with a suffix.
    QStringList dbFiles(const QString &pattern) const
    {
        return QDir(app.paths().dbPath)
            .entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // The order of these members matters: main is built from the paths, the prompter and the
    // opener, so it comes last and is destroyed first.
    TestAppFolder app{true};
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow main{app.paths(), prompter, opener};
};

// Clicks the entry at its place on screen. The list must be laid out for that, so callers show the
// manager and wait until it is exposed.
void clickEntry(QListWidget *list, const QString &text)
{
    // The check for a single match also guards first(), which must not be called on an empty list.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(found.size() == 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
}

} // namespace

// Qt Test runs initTestCase() first and then the slots in the order declared; awkwardFiles() runs
// once for each row of awkwardFiles_data().
class LocalDatabasesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void proteinDatabaseFromBuildToDelete();
    void nucleotideDatabase();
    void awkwardFiles_data();
    void awkwardFiles();
};

// A failure here makes Qt Test skip the other tests, so a missing package shows as one message
// saying what to install and not as a string of odd failures.
void LocalDatabasesTest::initTestCase()
{
    for (const char *tool : {"makeblastdb", "blastdbcmd", "blastp", "hmmsearch"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 not on PATH: install ncbi-blast+ and hmmer")
                                .arg(QLatin1String(tool))));
    for (const QString &file :
         {kTutorial + QStringLiteral("globins45.fa"), kTutorial + QStringLiteral("globins4.hmm"),
          kEmboss + QStringLiteral("pax6_cdna.fasta")})
        QVERIFY2(QFile::exists(file), qPrintable(file + QStringLiteral(" missing: install "
                                                                       "hmmer-examples and "
                                                                       "emboss-test")));
}

// One database goes through its whole life here. Each step works on what the former one left, so
// their order is fixed, and the first failed check ends the test.
void LocalDatabasesTest::proteinDatabaseFromBuildToDelete()
{
    Fixture f;
    // The blank in the file name goes from the database name.
    const QString source =
        f.source(kTutorial + QStringLiteral("globins45.fa"), QStringLiteral("globins 45.fa"));
    {
        // The manager lives in its own block and is gone before the main window is used, so the
        // checks below see what the main window holds by itself.
        DatabaseManagerDialog manager(f.main.context(), &f.main);
        QCOMPARE(f.build(manager, source, true), QStringList{QStringLiteral("Finished!")});
        QCOMPARE(entries(child<QListWidget>(&manager, "lstDB")),
                 QStringList{QStringLiteral("globins45")});
    }
    // Next to the BLAST files the folder holds a byte-for-byte copy of the source, named like the
    // database without a suffix. The HMM search reads sequences from it, so a change to it would
    // alter those results.
    QCOMPARE(TestAppFolder::read(f.app.paths().dbPath + QStringLiteral("globins45")),
             TestAppFolder::read(source));
    QVERIFY(f.dbFiles(QStringLiteral(".formatdb*")).isEmpty());

    // Searchable at once from the main window's search bar.
    QCOMPARE(f.mainDatabases(), QStringList{QStringLiteral("globins45")});
    // The new database has become the current one without anybody choosing it.
    QCOMPARE(f.main.currentDatabase(), QStringLiteral("globins45"));
    // The search needs a query, and the opened HBB_HUMAN record becomes it.
    QCOMPARE(openAndWait(f.main, kTutorial + QStringLiteral("HBB_HUMAN")), FastaReader::Status::Ok);
    QSignalSpy searched(&f.main, &MainWindow::searchEnded);
    QTest::mouseClick(child<QPushButton>(&f.main, "cmdDoBlast"), Qt::LeftButton);
    QVERIFY(searched.wait(60000));
    QCOMPARE(f.opener.opened.size(), 1);
    const QByteArray report = TestAppFolder::read(f.opener.opened.first().toLocalFile());
    QVERIFY(report.contains("Sequences producing significant alignments"));
    // The query is HBB_HUMAN, so the name of another globin in the report can only come from the
    // database.
    QVERIFY(report.contains("HBB_CALAR"));

    // An entry fetched by its identifier, then added to the list as fetched.
    const QString shown = f.fetch(QStringLiteral("MYG_ESCGI"), [](FetchedSequenceDialog *viewer) {
        // Runs while the viewer is open; fetch() closes the viewer afterwards.
        QTest::mouseClick(child<QPushButton>(viewer, "Command3"), Qt::LeftButton);
    });
    const QStringList lines = shown.split(u'\n');
    // The tool wrote ">lcl|MYG_ESCGI": the name is the identifier (the entry has no title).
    QCOMPARE(lines.value(0), QStringLiteral(">MYG_ESCGI"));
    // value() gives an empty string for a line that is not there, so a short answer fails the
    // comparison instead of stopping the program.
    QCOMPARE(lines.value(1),
             QStringLiteral("VLSDAEWQLVLNIWAKVEADVAGHGQDILIRLFKGHPETLEKFDKFKHLKTEAEMKASED"));
    // Adding a record also makes it the current one, so currentId() leads to the entry just
    // fetched.
    const RecordView added = f.main.workspace().store().find(f.main.workspace().currentId());
    QVERIFY(added);
    QCOMPARE(added->name, QByteArray("MYG_ESCGI"));
    // The viewer's first line ends after 60 residues, at KASED. This prefix is 65 long and runs on
    // with LKKHG, which shows that the lines were joined across the break.
    QVERIFY(added->residues.startsWith(
        "VLSDAEWQLVLNIWAKVEADVAGHGQDILIRLFKGHPETLEKFDKFKHLKTEAEMKASEDLKKHG"));
    QVERIFY(!added->residues.contains('\n'));
    // The one message is still that of the build: search, fetch and adding had nothing to say.
    QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("Finished!")});

    // An identifier the database does not hold.
    f.prompter.shown.clear();
    QVERIFY(f.fetch(QStringLiteral("NO_SUCH_GLOBIN")).isEmpty());
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Sorry,no such a sequence in current database!")});

    // The profile HMM search over the database's sequence copy finds the globins.
    const QByteArray hmm = f.hmmSearch(kTutorial + QStringLiteral("globins4.hmm"));
    // The start of the report goes into the failure message, since a report without this heading
    // usually tells there what went wrong.
    QVERIFY2(hmm.contains("Scores for complete sequences"), hmm.left(400).constData());
    for (const char *hit : {"MYG_ESCGI", "HBB_CALAR", "HBA_MACFA"})
        QVERIFY2(hmm.contains(hit), hit);

    // Renamed: every file of the database and the copy of its source follow, and the renamed
    // database still answers, to BLAST retrieval and to the profile HMM search.
    f.prompter.shown.clear();
    {
        DatabaseManagerDialog manager(f.main.context(), &f.main);
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        auto *list = child<QListWidget>(&manager, "lstDB");
        clickEntry(list, QStringLiteral("globins45"));
        // Queued before the click, because the manager asks for the new name while the click is
        // being handled.
        f.prompter.answers.enqueue(QStringLiteral("globx"));
        QTest::mouseClick(child<QPushButton>(&manager, "cmdModifyDB"), Qt::LeftButton);
        // Read straight after the click: renaming, unlike building, is finished when the click
        // returns.
        QCOMPARE(entries(list), QStringList{QStringLiteral("globx")});
    }
    // Three patterns cover the rename: no old file with a suffix, a sequence file under the new
    // name, and no old copy without a suffix.
    QVERIFY(f.dbFiles(QStringLiteral("globins45.*")).isEmpty());
    QVERIFY(f.dbFiles(QStringLiteral("globx.psq")).size() == 1);
    QVERIFY(f.dbFiles(QStringLiteral("globins45")).isEmpty());
    QCOMPARE(TestAppFolder::read(f.app.paths().dbPath + QStringLiteral("globx")),
             TestAppFolder::read(source));
    QCOMPARE(f.mainDatabases(), QStringList{QStringLiteral("globx")});
    // The line break right after the identifier shows that the header holds nothing else, such as
    // the old or new database name.
    QVERIFY(f.fetch(QStringLiteral("HBB_RABIT")).startsWith(QStringLiteral(">HBB_RABIT\n")));
    f.prompter.shown.clear();
    const QByteArray renamedHmm = f.hmmSearch(kTutorial + QStringLiteral("globins4.hmm"));
    QVERIFY2(renamedHmm.contains("Scores for complete sequences"),
             renamedHmm.left(400).constData());
    for (const char *hit : {"MYG_ESCGI", "HBB_CALAR", "HBA_MACFA"})
        QVERIFY2(renamedHmm.contains(hit), hit);
    // Cleared just before the search, so this speaks for the HMM search on the renamed database
    // alone.
    QVERIFY(f.prompter.shown.isEmpty());

    // Deleted: its files go, the main window's list forgets it.
    {
        DatabaseManagerDialog manager(f.main.context(), &f.main);
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        auto *list = child<QListWidget>(&manager, "lstDB");
        clickEntry(list, QStringLiteral("globx"));
        QTest::mouseClick(child<QPushButton>(&manager, "cmdDeleteDB"), Qt::LeftButton);
        QVERIFY(entries(list).isEmpty());
    }
    // Without a dot before the star the pattern also takes in the sequence copy, which has no
    // suffix.
    QVERIFY(f.dbFiles(QStringLiteral("globx*")).isEmpty());
    QVERIFY(f.mainDatabases().isEmpty());
    // pdb.des lists the protein databases, one name to a line; once the last is deleted no line
    // may remain.
    QCOMPARE(TestAppFolder::read(f.app.paths().dataPath + QStringLiteral("pdb.des")), QByteArray());
}

// The same path for the other kind of database, where the lists in the manager and in the main
// window must keep the two kinds apart.
void LocalDatabasesTest::nucleotideDatabase()
{
    Fixture f;
    const QString source =
        f.source(kEmboss + QStringLiteral("pax6_cdna.fasta"), QStringLiteral("pax6_cdna.fasta"));
    DatabaseManagerDialog manager(f.main.context(), &f.main);
    QCOMPARE(f.build(manager, source, false), QStringList{QStringLiteral("Finished!")});
    // Shown under its own kind only; the main window on blastp lists no nucleotide database.
    QVERIFY(entries(child<QListWidget>(&manager, "lstDB")).isEmpty());
    // Row 1 stands for nucleotide databases. The row travels with the signal, so emitting it is
    // enough to refill the list.
    Q_EMIT child<QComboBox>(&manager, "cmbDBtype")->activated(1);
    QCOMPARE(entries(child<QListWidget>(&manager, "lstDB")),
             QStringList{QStringLiteral("pax6_cdna")});
    QVERIFY(f.mainDatabases().isEmpty());
    // Nucleotide sequences are stored in a .nsq file, protein ones in a .psq file, so the suffix
    // proves which kind was built.
    QVERIFY(f.dbFiles(QStringLiteral("pax6_cdna.nsq")).size() == 1);
    manager.reject();

    // Changing to a program that searches nucleotides brings the new database into the main
    // window's list and makes it the one fetch() asks.
    f.chooseProgram(QStringLiteral("blastn"));
    QCOMPARE(f.mainDatabases(), QStringList{QStringLiteral("pax6_cdna")});
    const QStringList lines = f.fetch(QStringLiteral("pax6")).split(u'\n');
    // This entry has a title, so the header goes on after the identifier, unlike that of the
    // globins above.
    QCOMPARE(lines.value(0), QStringLiteral(">pax6 cDNA sequence"));
    // The tool's lines of 60 residues.
    QCOMPARE(lines.value(1),
             QStringLiteral("CAGAGGTCAGGCTTCGCTAATGGGCCAGTGAGGAGCGGTGGAGGCGAGGCCGGCGCCGCA"));
}

// The first three rows still give a database, with a second message about what was unusual; the
// last two give none and a single message with the reason.
void LocalDatabasesTest::awkwardFiles_data()
{
    QTest::addColumn<QByteArray>("fasta");
    QTest::addColumn<bool>("protein");
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("said"); // in the message after "Finished!" or in the failure's

    const QByteArray globins = TestAppFolder::read(kTutorial + QStringLiteral("globins45.fa"));
    QByteArray longIds = globins;
    // Every identifier grows by 51 characters: MYG_ESCGI, 9 long, becomes one of 60 and so passes
    // the limit of 50.
    longIds.replace(">", ">" + QByteArray(50, 'X') + "_");
    QTest::newRow("identifiers over 50 characters")
        << longIds << true << true << QStringLiteral("without -parse_seqids");
    // The file follows itself, so each identifier occurs twice.
    QTest::newRow("duplicate identifiers")
        << globins + globins << true << true << QStringLiteral("without -parse_seqids");
    // Many protein letters are no nucleotide codes. The tool builds a database all the same, so
    // this row expects a remark and not a failure.
    QTest::newRow("protein built as nucleotide")
        << globins << false << true << QStringLiteral("invalid residues");
    QTest::newRow("not FASTA for makeblastdb")
        << TestAppFolder::read(kEmboss + QStringLiteral("ecoli6s.fasta")) << false << false
        << QStringLiteral("does not match input format type");
    QTest::newRow("empty file") << QByteArray() << true << false << QStringLiteral("is empty");
}

void LocalDatabasesTest::awkwardFiles()
{
    QFETCH(QByteArray, fasta);
    QFETCH(bool, protein);
    QFETCH(bool, built);
    QFETCH(QString, said);
    Fixture f;
    // Checked because the row with the empty file must really find a file there, and not a missing
    // one.
    QVERIFY(f.app.write(QStringLiteral("seqs/awkward.fa"), fasta));
    DatabaseManagerDialog manager(f.main.context(), &f.main);
    const QStringList messages =
        f.build(manager, f.app.path(QStringLiteral("seqs/awkward.fa")), protein);
    // The count comes first: first() and last() below need at least one message, and with two they
    // are different ones.
    QCOMPARE(messages.size(), built ? 2 : 1);
    if (built) {
        QCOMPARE(messages.first(), QStringLiteral("Finished!"));
        QVERIFY2(messages.last().contains(said), qPrintable(messages.last()));
        const QString kind = protein ? QStringLiteral("pdb.des") : QStringLiteral("ndb.des");
        // The whole file is compared, so the name must be listed once, in the list of the right
        // kind and with its CR LF ending.
        QCOMPARE(TestAppFolder::read(f.app.paths().dataPath + kind), QByteArray("awkward\r\n"));
        // The question mark stands for p or n, so one pattern serves both kinds, and a size of 1
        // rules out files of both.
        QVERIFY(f.dbFiles(QStringLiteral("awkward.?sq")).size() == 1);
    } else {
        QVERIFY2(
            messages.first().startsWith(QStringLiteral("The database awkward was not built.\n")),
            qPrintable(messages.first()));
        QVERIFY2(messages.first().contains(said), qPrintable(messages.first()));
        // Never half a database: no file of it is left, not even its sequence copy.
        QCOMPARE(f.dbFiles(QStringLiteral("awkward*")), QStringList());
    }
    // Holds after success and failure alike: no hidden working file of the build may stay in the
    // database folder.
    QCOMPARE(f.dbFiles(QStringLiteral(".*")), QStringList());
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(LocalDatabasesTest)
#include "localdatabasestest.moc"
