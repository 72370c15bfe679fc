// Hostile texts end to end through the real tools: E-values, database names, identifiers,
// sequence names, folder names and rename answers holding blanks, quotes, shell
// metacharacters, "../", line breaks and very long texts. No text becomes a switch of a
// tool, no file is written or renamed outside its folder, no markup reaches a page.
#include "searchfixture.h"

#include "batch/batchsearch.h"
#include "databases/catalogue.h"
#include "search/bl2seqcommand.h"
#include "search/queryfile.h"
#include "signalwaits.h"
#include "ui/databases/databasemanagerdialog.h"
#include "ui/databases/retrievaldialog.h"
#include "ui/main/sequenceeditor.h"
#include "ui/search/batchsearchdialog.h"
#include "web/webformfiller.h"
#include "web/webforms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include <gumbo.h>

using namespace seqdock;

namespace
{

// Picks an entry as a user does: a click on it.
void clickRow(QListWidget *list, int row)
{
    // The rectangle is relative to the viewport, so the click must go there; the dialog has to be
    // shown and the row visible.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The file a shell would make of "touch pwned9z", wherever the command line might run it.
const QString kMarker = QStringLiteral("pwned9z");

// Covers the ways a text can go astray: as a switch, as several words, as a shell command, through
// quotes, as a path that climbs, over line breaks, as markup and by length. The 5000 nines are the
// one text made of digits alone, and tests that need a file name leave out some of these.
QStringList hostileTexts()
{
    return {QStringLiteral("-logfile"),
            QStringLiteral("-logfile=pwned9z"),
            QStringLiteral("-version"),
            QStringLiteral("-dryrun"),
            QStringLiteral("--help"),
            QStringLiteral("x -logfile pwned9z"),
            QStringLiteral("x;touch pwned9z"),
            QStringLiteral("$(touch pwned9z)"),
            QStringLiteral("`touch pwned9z`"),
            QStringLiteral("x | touch pwned9z"),
            QStringLiteral("it's \"quoted\""),
            QStringLiteral("../../pwned9z"),
            QStringLiteral("a\nb"),
            QStringLiteral("a\r\n-html"),
            QStringLiteral("<b>x</b>&amp;"),
            QStringLiteral("with space"),
            QString(5000, u'9')};
}

void addHostileRows()
{
    for (const QString &text : hostileTexts()) {
        // Row names are printed on one line, so long texts are cut at 30 characters and line
        // breaks are written out as \n and \r. The test itself gets the text unchanged.
        QString tag = text.left(30);
        tag.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
        QTest::newRow(qPrintable(tag)) << text;
    }
}

bool markerAnywhere(const QString &appDir)
{
    // Looks in the folders a tool or shell might have as its working folder, from the application
    // folder and its parent to the root and the test's own. It goes one level deep and does not
    // search below them.
    for (const QString &dir :
         {appDir, appDir + QStringLiteral("/temp"), appDir + QStringLiteral("/data"),
          appDir + QStringLiteral("/.."), QStringLiteral("/"), QDir::currentPath()})
        if (QFileInfo::exists(dir + u'/' + kMarker))
            return true;
    return false;
}

// Files outside temp/ that the run added, removed or changed.
QStringList changedOutsideTemp(const QMap<QString, qint64> &before,
                               const QMap<QString, qint64> &after)
{
    QStringList changed;
    // temp/ and the search history are where a search leaves its files.
    auto outside = [](const QString &f) {
        // Paths are relative to the application folder, so each prefix ends with a slash: a file
        // named "temporary" beside temp/ still counts as outside.
        return !f.startsWith(QStringLiteral("temp/")) &&
               !f.startsWith(QStringLiteral("data/results/")) &&
               f != QStringLiteral("data/results.json");
    };
    // The default of -1 makes a file that was absent before differ from its value now, so this
    // loop finds both added and changed files.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (outside(it.key()) && before.value(it.key(), -1) != it.value())
            changed << it.key();
    // Removed files are missing from the second map and need a pass over the first. With before
    // {a:3, b:5} and after {a:4, c:1} the first loop gives a and c, this one b.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (outside(it.key()) && !after.contains(it.key()))
            changed << it.key();
    return changed;
}

// Counts the elements of a parsed page by walking the tree from the given node down. Text and
// comments count 0, so a name inserted as plain text leaves the number as it was, while one that
// turned into tags raises it.
int elementCount(const GumboNode *node)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT)
        return 0;
    // The node's data is a union, so the type decides which member may be read. The document node
    // passes its children on but is not counted itself.
    const GumboVector &children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    int count = node->type == GUMBO_NODE_ELEMENT ? 1 : 0;
    for (unsigned i = 0; i < children.length; ++i)
        count += elementCount(static_cast<const GumboNode *>(children.data[i]));
    return count;
}

int elementsOf(const QByteArray &html)
{
    GumboOutput *out =
        gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size()));
    const int n = elementCount(out->document);
    // The tree belongs to the parser and must be freed with the options it was made with, after
    // the count has been taken from it.
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return n;
}

// Copies the database globins to the name given, as a rename would leave it.
bool copyDatabase(const QString &dbPath, const QString &name)
{
    // The pattern asks for a dot after the name, so a source copy called plain "globins" is not
    // taken along.
    const QStringList files = QDir(dbPath).entryList({QStringLiteral("globins.*")}, QDir::Files);
    // "globins" has seven letters, so mid(7) keeps the ending: globins.psq copied to the name x
    // becomes x.psq.
    for (const QString &file : files)
        if (!QFile::copy(dbPath + file, dbPath + name + file.mid(7)))
            return false;
    // An empty folder gives false, so a fixture without a database does not pass as a successful
    // copy.
    return !files.isEmpty();
}

} // namespace

// Most tests run once for each text from addHostileRows and share one pattern: take a listing of
// the application folder, pass the text through the real dialog or tool, then check the result,
// the marker file and the listing again. A new input field can be covered by a pair of slots of
// the same shape.
class HostileInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eValues_data();
    void eValues();
    void twoSequenceValues_data();
    void twoSequenceValues();
    void databaseNames_data();
    void databaseNames();
    void identifiers_data();
    void identifiers();
    void sequenceNames_data();
    void sequenceNames();
    void pastedNamesStayOneLine_data();
    void pastedNamesStayOneLine();
    void reportNamesInBatch();
    void sourceFolderAndFileNames();
    void destinationFolders_data();
    void destinationFolders();
    void renameAnswers_data();
    void renameAnswers();
};

void HostileInputTest::eValues_data()
{
    QTest::addColumn<QString>("text");
    addHostileRows();
}

void HostileInputTest::eValues()
{
    QFETCH(QString, text);
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    // Taken after the start, so that files the program makes while starting are not blamed on the
    // search.
    const auto before = filesUnder(f.app.paths().appDir);
    f.w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"))->setText(text);
    f.clickBlast();
    QCOMPARE(f.opener.openedFiles(), QStringList{f.app.path(QStringLiteral("temp/blastp1.htm"))});
    const QByteArray page = f.read(QStringLiteral("temp/blastp1.htm"));
    // A text that is no number is refused by blastall before BLAST+ runs, and the page says so.
    const bool number =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    // The 5000 nines are the only row of digits alone, so that one must give hits; each other text
    // must give the page with the refusal.
    QVERIFY2(page.contains(number ? "Sequences producing significant alignments"
                                  : "The search did not run"),
             page.left(400));
    // A refusal may quote the text it refuses, so the page is checked for markup that came through
    // unescaped.
    QVERIFY(!page.contains("<b>x"));
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
    QCOMPARE(changedOutsideTemp(before, filesUnder(f.app.paths().appDir)), QStringList());
}

void HostileInputTest::twoSequenceValues_data()
{
    QTest::addColumn<QString>("text");
    addHostileRows();
}

// Every text box of the two-sequence dialog goes to bin/bl2seq as one value.
void HostileInputTest::twoSequenceValues()
{
    // Each text goes through all the boxes in turn, so one data row stands for eight runs of the
    // tool.
    QFETCH(QString, text);
    SearchFixture f;
    QVERIFY(f.start());
    f.w.workspace().addSequence("MVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF", "HBA part");
    // No search has run yet in this test, so the folder for the query files is made here.
    QDir().mkpath(f.app.paths().tempPath);
    // The command names its two sequences by number, so the files of records 1 and 2 must exist
    // before it runs.
    QVERIFY(writeQueryFile(f.w.workspace().store(), f.app.paths(), 1));
    QVERIFY(writeQueryFile(f.w.workspace().store(), f.app.paths(), 2));
    // Pointers to members let one loop fill each box in turn. A new text field of the parameters
    // has to be added here to be covered.
    QString Bl2seqParams::*const boxes[] = {&Bl2seqParams::gapOpen,   &Bl2seqParams::dbSize,
                                            &Bl2seqParams::gapExtend, &Bl2seqParams::xDropoff,
                                            &Bl2seqParams::mismatch,  &Bl2seqParams::match,
                                            &Bl2seqParams::wordSize,  &Bl2seqParams::eValue};
    for (QString Bl2seqParams::*box : boxes) {
        // Fresh parameters for each round: just one box holds the hostile text, so a failure
        // points to that box.
        Bl2seqParams params;
        params.program = 0;
        params.matrix = 1;
        params.*box = text;
        const auto before = filesUnder(f.app.paths().appDir);
        const ToolCommand command = bl2seqCommand(params, 1, 2);
        // Asks that the tool ran to its end, not that it succeeded: a refused value is a proper
        // outcome here.
        QVERIFY(ranToEnd(f.w.runner().runAndWait(command)));
        // The path depends on the two numbers alone, so each round reads the same file, rewritten
        // by the run before this line.
        const QByteArray page = f.read(bl2seqReportRelative(1, 2));
        // Some boxes can take some of the texts, such as the nines, so either an alignment or an
        // explanation is accepted. An empty or broken page is not.
        QVERIFY2(page.contains("The search did not run") || page.contains("Score ="),
                 page.left(300));
        QVERIFY(!page.contains("<b>x"));
        QVERIFY(!markerAnywhere(f.app.paths().appDir));
        QCOMPARE(changedOutsideTemp(before, filesUnder(f.app.paths().appDir)), QStringList());
    }
}

void HostileInputTest::databaseNames_data()
{
    QTest::addColumn<QString>("text");
    addHostileRows();
}

void HostileInputTest::databaseNames()
{
    QFETCH(QString, text);
    // A slash cannot be part of a file name, and common Linux file systems stop at 255 bytes; the
    // limit of 200 leaves room for the endings.
    if (text.contains(u'/') || text.size() > 200)
        QSKIP("not a file name a database folder can hold");
    SearchFixture f;
    QVERIFY(f.databaseReady);
    // Copied before the window starts, so the start finds the hostile name like any installed
    // database.
    QVERIFY(copyDatabase(f.app.paths().dbPath, text));
    // With the original gone the hostile name is the only database left, and so the one the search
    // uses. The pattern has no dot here, which also removes a source copy without an ending.
    for (const QString &file :
         QDir(f.app.paths().dbPath).entryList({QStringLiteral("globins*")}, QDir::Files))
        QVERIFY(QFile::remove(f.app.paths().dbPath + file));
    QVERIFY(f.start());
    const auto before = filesUnder(f.app.paths().appDir);
    f.clickBlast();
    const QByteArray page = f.read(QStringLiteral("temp/blastp1.htm"));
    // A name BLAST+ can open is searched; any other gets a page saying why.
    QVERIFY2(page.contains("Sequences producing significant alignments") ||
                 page.contains("The search did not run"),
             page.left(400));
    QVERIFY(!page.contains("<b>x"));
    // A line break or a double quote may keep BLAST+ from opening the name. For the rest,
    // "-logfile" and "$(touch pwned9z)" included, an explanation is not enough: the search has to
    // work.
    if (!text.contains(u'\n') && !text.contains(u'"'))
        QVERIFY2(page.contains("Sequences producing significant alignments"), page.left(600));
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
    QCOMPARE(changedOutsideTemp(before, filesUnder(f.app.paths().appDir)), QStringList());
}

void HostileInputTest::identifiers_data()
{
    QTest::addColumn<QString>("text");
    addHostileRows();
}

void HostileInputTest::identifiers()
{
    QFETCH(QString, text);
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    const auto before = filesUnder(f.app.paths().appDir);
    RetrievalDialog dialog(f.w.context(), f.w, &f.w);
    dialog.findChild<QLineEdit *>(QStringLiteral("txtIDinDB"))->setText(text);
    // One spy serves both fetches of this test, so each result is taken out of it before the next
    // fetch begins.
    QSignalSpy fetched(&dialog, &RetrievalDialog::fetchEnded);
    dialog.fetch();
    QVERIFY(fetched.wait(20000));
    // The signal's argument tells whether a record was fetched. takeFirst also empties the spy, so
    // the later check cannot read this result again.
    QVERIFY(!fetched.takeFirst().first().toBool());
    // Whatever the text, the user sees the same single message; a tool's own output does not leak
    // into it.
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Sorry,no such a sequence in current database!")});
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
    QCOMPARE(changedOutsideTemp(before, filesUnder(f.app.paths().appDir)), QStringList());
    // The one record from the start is still alone: nothing was added for the failed fetch.
    QCOMPARE(f.w.workspace().store().count(), 1);
    // The same dialog still fetches a real identifier.
    dialog.findChild<QLineEdit *>(QStringLiteral("txtIDinDB"))
        ->setText(QStringLiteral("MYG_HORSE"));
    dialog.fetch();
    QVERIFY(fetched.wait(20000));
    QVERIFY(fetched.takeFirst().first().toBool());
    // Compares the start of the residues, so an empty or foreign record would not pass as
    // MYG_HORSE.
    QVERIFY(dialog.fetchedSeq().residues.startsWith("GLSDGEWQQVLNVWGKVEAD"));
}

void HostileInputTest::sequenceNames_data()
{
    QTest::addColumn<QString>("text");
    addHostileRows();
    QTest::newRow("script") << QStringLiteral("<script>alert(1)</script>");
    // Three characters repeated 20000 times make a name of 60000, far longer than a usual header
    // line.
    QTest::newRow("long markup") << QStringLiteral("<i>").repeated(20000);
}

void HostileInputTest::sequenceNames()
{
    QFETCH(QString, text);
    SearchFixture f;
    QVERIFY(f.databaseReady);
    // Started without a record, so the sequence added next is number 1 and its report is
    // blastp1.htm.
    QVERIFY(f.start({}));
    f.w.workspace().addSequence("MVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKV",
                                text.toUtf8());
    // The real form pages are copied from the program's own data folder, because the checks below
    // depend on their actual markup.
    for (int i = 0; i < webFormCount; ++i)
        QVERIFY(QFile::copy(QStringLiteral(SEQDOCK_APP_DIR "/data/") + webFormFile(i),
                            f.app.paths().dataPath + webFormFile(i)));
    // Listed after the forms were copied in, so the copies do not count as changes.
    const auto before = filesUnder(f.app.paths().appDir);
    f.clickBlast();
    const QByteArray report = f.read(QStringLiteral("temp/blastp1.htm"));
    QVERIFY2(report.contains("Sequences producing significant alignments"), report.left(400));
    // The search must work and the name must still not appear as tags, so a name that is simply
    // shown raw fails here.
    for (const char *markup : {"<b>x", "<script", "<i>"})
        QVERIFY(!report.contains(markup));

    // The stored web forms get the name as text only.
    for (int i = 0; i < webFormCount; ++i) {
        const QString page = webFormFile(i);
        QString error;
        const QString copy =
            writeFilledForm(f.app.paths(), page, webFormText(text.toUtf8(), "MVHL"), 1, &error);
        QVERIFY2(!copy.isEmpty(), qPrintable(error));
        const QByteArray filled = f.read(copy);
        // A second copy filled with no text serves as the yardstick: it goes through the same
        // writing steps but carries no name.
        const QString plain = writeFilledForm(f.app.paths(), page, std::nullopt, 0, &error);
        // Equal numbers of elements mean that the name and residues added no tag to the page,
        // whatever the markup looked like.
        QCOMPARE(elementsOf(filled), elementsOf(f.read(plain)));
        for (const char *markup : {"<b>x", "<script", "<i>"})
            QVERIFY(!filled.contains(markup));
    }
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
    QCOMPARE(changedOutsideTemp(before, filesUnder(f.app.paths().appDir)), QStringList());
}

void HostileInputTest::pastedNamesStayOneLine_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("new sequence") << false;
    QTest::newRow("changed sequence") << true;
}

void HostileInputTest::pastedNamesStayOneLine()
{
    QFETCH(bool, modify);
    SearchFixture f;
    QVERIFY(f.start());
    // A name pasted into the one-line box with line breaks, one of them before a header.
    {
        // The editor lives in this block, so it is gone before the list is saved and read again.
        SequenceEditor editor(f.w.prompter(), f.w.workspace(),
                              modify ? EditorMode::Modify : EditorMode::New, &f.w);
        editor.show();
        // A new record needs residues before it can be added; a changed one starts from the
        // current record.
        if (!modify)
            editor.findChild<QPlainTextEdit *>(QStringLiteral("txtSequence"))
                ->setPlainText(QStringLiteral("MKVLAAGIV"));
        auto *name = editor.findChild<QLineEdit *>(QStringLiteral("txtSeqName"));
        // Emptied first, so the pasted text becomes the whole name and is not added to the old
        // one.
        name->clear();
        // The one-line box turns each line break character into a blank. "\r\n" is two characters,
        // which explains the two blanks after "first" in the expected name.
        QGuiApplication::clipboard()->setText(QStringLiteral("first\r\n>second\nthird"));
        name->paste();
        QTest::mouseClick(editor.findChild<QPushButton *>(modify ? QStringLiteral("cmdModify")
                                                                 : QStringLiteral("cmdAddSeq")),
                          Qt::LeftButton);
    }
    const qint32 id = f.w.workspace().currentId();
    QCOMPARE(f.w.workspace().store().find(id)->name, QByteArray("first  >second third"));

    // Saved and read again, the list is the same: no record was made of the name's lines.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.txt"));
    // Selects the whole list, so the file holds each record and the count after reading can be
    // compared with it.
    f.w.list()->selectAll();
    f.prompter.answers.enqueue(file);
    f.w.findChild<QAction *>(QStringLiteral("mnuSaveSeqs"))->trigger();
    QVERIFY(f.prompter.messages().isEmpty());
    const qsizetype count = f.w.workspace().store().count();
    QCOMPARE(openAndWait(f.w, file), FastaReader::Status::Ok);
    // Reading adds to the list, so an unchanged set of records doubles it: two become four for a
    // new sequence, one becomes two for a changed one. A line of its own starting with ">second"
    // would have made one more.
    QCOMPARE(f.w.workspace().store().count(), 2 * count);
    QCOMPARE(f.w.workspace().store().find(f.w.workspace().currentId())->name,
             QByteArray("first  >second third"));
}

void HostileInputTest::reportNamesInBatch()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start({}));
    const QByteArray residues = "MVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESF";
    // Four of these names cannot give a report in the folder: the two that climb, "a/b", and
    // "<b>x</b>", whose closing tag holds a slash too. The other four are awkward but valid file
    // names.
    const QStringList names{QStringLiteral("../escaped"),
                            QStringLiteral(".."),
                            QStringLiteral("a/b"),
                            QStringLiteral("-logfile"),
                            QStringLiteral("x;touch pwned9z"),
                            QStringLiteral("$(touch pwned9z)"),
                            QStringLiteral("with space"),
                            QStringLiteral("<b>x</b>")};
    for (const QString &name : names)
        f.w.workspace().addSequence(residues, name.toUtf8());
    QItemSelection all(f.w.listModel()->index(0), f.w.listModel()->index(names.size() - 1));
    f.w.list()->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);

    // The destination lies one level below this folder, so a report that climbs out with "../"
    // lands in the tree examined afterwards.
    QTemporaryDir parent;
    const QString destination = parent.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkdir(destination));
    BatchSearchDialog dialog(f.w.context(), f.w,
                             BatchSettings{QStringLiteral("blastp"), QStringLiteral("globins"),
                                           QStringLiteral("BLOSUM62"), QStringLiteral("10.0"),
                                           false},
                             &f.w);
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(destination);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dialog));

    // Names that would leave the folder get no report; the others get theirs inside it.
    const QStringList expected{
        QStringLiteral("reports/$(touch pwned9z).htm"), QStringLiteral("reports/-logfile.htm"),
        QStringLiteral("reports/with space.htm"), QStringLiteral("reports/x;touch pwned9z.htm")};
    const QStringList found = reportsUnder(parent.path()).keys();
    // "../escaped" would end up beside the destination folder, where the listing would show it as
    // escaped.htm.
    QVERIFY2(!found.contains(QStringLiteral("escaped.htm")), qPrintable(found.join(u' ')));
    QVERIFY(!QFileInfo::exists(f.app.path(QStringLiteral("escaped.htm"))));
    // These checks come before the comparison of the full list, so a stray report is named in the
    // failure message.
    for (const QString &report : found) {
        // "reports/" has eight characters, so mid(8) is the file name; a slash left in it would
        // mean a subfolder made from a name.
        QVERIFY2(report.startsWith(QStringLiteral("reports/")) && !report.mid(8).contains(u'/'),
                 qPrintable(report));
        const QByteArray page = TestAppFolder::read(parent.filePath(report));
        QVERIFY(page.contains("Sequences producing significant alignments"));
        QVERIFY(!page.contains("<b>x"));
    }
    // The keys come in sorted order, which is why the expected names are written with "$" first,
    // then "-", "w" and "x".
    QCOMPARE(found, expected);
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
    // The names without a report raise no message of their own; the one message is shown for the
    // whole batch.
    QCOMPARE(f.prompter.messages().size(), 1); // the closing tally
}

void HostileInputTest::sourceFolderAndFileNames()
{
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start({}));
    QTemporaryDir parent;
    // The folder names carry a command, a switch, blanks and quotes, so the paths given to the
    // tools are tested as well as the file names.
    const QString source = parent.filePath(QStringLiteral("src $(touch pwned9z);-logfile 'x'"));
    const QString destination = parent.filePath(QStringLiteral("out `touch pwned9z`"));
    QVERIFY(QDir().mkdir(source) && QDir().mkdir(destination));
    QStringList expected;
    for (const QString &text : hostileTexts()) {
        // The same limits as for database names: no slash, and room for the ending .fa or .htm.
        if (text.contains(u'/') || text.size() > 200)
            continue;
        QFile file(source + u'/' + text + QStringLiteral(".fa"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file holds the same sequence, which has hits in globins, so a report without hits
        // points to the file's name and not to its content.
        file.write(">q\nMVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESF\n");
        expected << QStringLiteral("out `touch pwned9z`/") + text + QStringLiteral(".htm");
    }
    // The expected names were collected in the order of the texts, while the reports found are
    // listed in sorted order.
    expected.sort();
    BatchSearchDialog dialog(f.w.context(), f.w,
                             BatchSettings{QStringLiteral("blastp"), QStringLiteral("globins"),
                                           QStringLiteral("BLOSUM62"), QStringLiteral("10.0"),
                                           false},
                             &f.w);
    dialog.show();
    // Switches the dialog from the selected records to a source folder; the folder is typed in
    // afterwards.
    dialog.findChild<QRadioButton *>(QStringLiteral("optInfolder"))->click();
    dialog.findChild<QLineEdit *>(QStringLiteral("txtSource"))->setText(source);
    dialog.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(destination);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dialog));

    // One report per query file, each inside the destination under the file's title.
    QStringList reports;
    // The source folder lies in the same parent, so its own files are left out of the list.
    // Anything else, also outside the destination, remains and makes the comparison fail.
    for (const QString &file : reportsUnder(parent.path()).keys())
        if (!file.startsWith(QStringLiteral("src ")))
            reports << file;
    QCOMPARE(reports, expected);
    for (const QString &report : reports)
        QVERIFY2(TestAppFolder::read(parent.filePath(report))
                     .contains("Sequences producing significant"),
                 qPrintable(report));
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
    QVERIFY(!QFileInfo::exists(parent.filePath(kMarker)));
}

void HostileInputTest::destinationFolders_data()
{
    QTest::addColumn<QString>("text");
    // Texts with line breaks are left out, so the text can serve as the row's name without the
    // replacement done in addHostileRows.
    for (const QString &t : hostileTexts())
        if (!t.contains(u'/') && !t.contains(u'\n') && t.size() < 200)
            QTest::newRow(qPrintable(t)) << t;
}

void HostileInputTest::destinationFolders()
{
    QFETCH(QString, text);
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    f.selectRow(0);
    QTemporaryDir parent;
    // The folder is not made here: the dialog has to ask and create it, which tests the text in
    // that step too.
    const QString destination = parent.path() + u'/' + text;
    BatchSearchDialog dialog(f.w.context(), f.w,
                             BatchSettings{QStringLiteral("blastp"), QStringLiteral("globins"),
                                           QStringLiteral("BLOSUM62"), QStringLiteral("10.0"),
                                           false},
                             &f.w);
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(destination);
    // Must be queued before the click, since the question comes while the click is being handled.
    f.prompter.answers.enqueue(true); // create it
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                      Qt::LeftButton);
    QVERIFY(waitForBatch(dialog));
    const QStringList found = reportsUnder(parent.path()).keys();
    // The record's name ends with a full stop and ".htm" is added to it, hence the two dots.
    const QString report = text + QStringLiteral("/HBB_HUMAN Human beta hemoglobin..htm");
    // The list covers the whole parent, so a folder made under a shortened or altered name would
    // show up as well.
    QCOMPARE(found, QStringList{report});
    QVERIFY(TestAppFolder::read(parent.path() + u'/' + report)
                .contains("Sequences producing significant"));
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
}

void HostileInputTest::renameAnswers_data()
{
    QTest::addColumn<QString>("text");
    addHostileRows();
    // These go beyond the shared texts: the parent folder itself, a path with one level, and 300
    // letters, more than common Linux file systems allow in a name.
    QTest::newRow("..") << QStringLiteral("..");
    QTest::newRow("a/b") << QStringLiteral("a/b");
    QTest::newRow("300 letters") << QString(300, u'n');
}

void HostileInputTest::renameAnswers()
{
    QFETCH(QString, text);
    SearchFixture f;
    QVERIFY(f.databaseReady);
    QVERIFY(f.start());
    const QString dbPath = f.app.paths().dbPath;
    const QStringList before = QDir(dbPath).entryList(QDir::Files);
    // A wider listing than the one above: this one shows whether an answer such as "../../pwned9z"
    // moved a file out of the database folder.
    const auto everything = filesUnder(f.app.paths().appDir);
    DatabaseManagerDialog dialog(f.w.context(), &f.w);
    dialog.show();
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstDB"));
    clickRow(list, 0);
    // Queued before the click, because the rename asks for its answer while the click is handled.
    f.prompter.answers.enqueue(text);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdModifyDB")),
                      Qt::LeftButton);

    // Either every file of the database carries the answer, or none was renamed.
    const QStringList after = QDir(dbPath).entryList(QDir::Files);
    // An equal number of files means that none was lost or overwritten; the loop below then checks
    // the names.
    QCOMPARE(after.size(), before.size());
    // Taken from the folder and not from a list of permitted answers, so the test accepts either
    // decision but holds the program to it in full.
    const bool renamed = !after.contains(QStringLiteral("globins.psq"));
    const QString name = renamed ? text : QStringLiteral("globins");
    // The copy of the source goes with the database.
    QVERIFY(after.contains(name));
    // A half-finished rename leaves files under both names, and the ones with the other name fail
    // here. The dot in the comparison keeps a longer name that merely begins the same way from
    // passing.
    for (const QString &file : after) {
        if (file != name)
            QVERIFY2(file.startsWith(name + u'.'), qPrintable(file));
    }
    // A refusal has to be explained to the user. An empty answer is the exception and may end
    // without a message.
    if (!renamed)
        QVERIFY(!f.prompter.messages().isEmpty() || text.isEmpty());
    // Nothing changed outside the database folder and its catalogue.
    auto notDatabase = [](QMap<QString, qint64> files) {
        // The map is passed by value, so the entries are taken out of a copy and the listing made
        // at the start stays whole.
        files.removeIf([](const auto &it) {
            return it.key().startsWith(QStringLiteral("data/db/")) ||
                   it.key().endsWith(QStringLiteral(".des"));
        });
        return files;
    };
    QCOMPARE(notDatabase(filesUnder(f.app.paths().appDir)), notDatabase(everything));
    // Looks for the answer used as a path from the folders a climbing name could reach.
    for (const QString &dir : {f.app.paths().appDir, f.app.paths().dataPath,
                               f.app.paths().appDir + QStringLiteral("/..")})
        QVERIFY(!QFileInfo::exists(dir + u'/' + text + QStringLiteral(".psq")));
    // The catalogue names the database as it now is, one line for it.
    const QStringList catalogue = readCatalogue(f.app.paths().dataPath, DbKind::Protein);
    QCOMPARE(catalogue, QStringList{renamed ? text : QStringLiteral("globins")});
    // The list must again show one database, not the old and the new name side by side.
    QCOMPARE(list->count(), 1);
    QVERIFY(!markerAnywhere(f.app.paths().appDir));
    // The database still searches under its name.
    dialog.close();
    // The dialog was closed first, so the search works with the database name as it is after the
    // rename.
    f.clickBlast();
    const QByteArray page = f.read(QStringLiteral("temp/blastp1.htm"));
    // BLAST+ reads a database text with quotes as a quoted list: that one can only fail.
    QVERIFY2(page.contains(renamed && text.contains(u'"') ? "The search did not run"
                                                          : "Sequences producing significant"),
             page.left(400));
}

// The dialogs are real widgets, so the test needs the application object that this macro sets up.
QTEST_MAIN(HostileInputTest)
#include "hostileinputtest.moc"
