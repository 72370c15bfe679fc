// The alignment window offscreen: reading a file on its worker (and a damaged one), the grid's
// colours, the readout, selection, Copy, Add to List, Find, Go to Column, Save As in a format
// that changes names, strict PHYLIP's warning, pictures, zoom to one pixel, accessible names.
#include "ui/align/alignmentwindow.h"
#include "align/alignmentformat.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentnames.h"
#include "ui/align/alignmentoverview.h"
#include "ui/common/appcontext.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace seqdock;
using seqdock::ui::AlignmentWindow;

namespace
{
// Three rows of ten columns, with gaps placed so that column 2 (counted from 0) holds G, G and a
// gap. opensAFileByContent relies on these exact letters for its consensus and identity figures.
const QByteArray kClustal = "CLUSTAL W (1.83) multiple sequence alignment\n\n"
                            "first      ACGT-ACGTA\n"
                            "second     ACGTTAC-TA\n"
                            "third      AC--TACGTA\n\n";

// What a test needs around a window, destroyed with the test. The member order matters: context is
// built from app, prompter and opener, so they must be declared before it. A test declares its
// Desk before its window, so the window goes first and never outlives the context it was given.
struct Desk {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    AppContext context{app.paths(), prompter, opener};
    QTemporaryDir dir;

    // Puts a file into the temporary directory and returns its full path. The QFile goes out of
    // scope on return, which flushes and closes it, so a window can read the whole content at
    // once.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    /// A window that has read path (and is shown offscreen).
    AlignmentWindow *open(const QString &path)
    {
        // The window is on the heap and the caller gets the bare pointer, so the caller deletes
        // it. A null return means that one of the two signals did not come in time.
        auto *w = new AlignmentWindow(context);
        QSignalSpy shown(w, &AlignmentWindow::alignmentShown);
        QSignalSpy profile(w, &AlignmentWindow::profileReady);
        w->show();
        w->openFile(path);
        // QSignalSpy::wait counts only signals that arrive while it waits. The second wait
        // therefore relies on the profile being delivered after the wait for alignmentShown has
        // ended, and the two cannot be swapped.
        if (!shown.wait(10000) || !profile.wait(10000))
            return nullptr;
        return w;
    }
};

/// The window shows a protein alignment with names that hold spaces.
std::shared_ptr<Alignment> proteins()
{
    // The tests below count on these exact cells. V stands at column 3 in all three rows, and AG
    // at columns 6 and 7, while the gaps differ: the first row has them at columns 2 and 5, the
    // second at 8, the third at 2.
    return std::make_shared<Alignment>(
        Alignment::fromRows({"sp|P1| first protein", "second one", "third"},
                            {"MK-VL-AGWQ", "MKKVLLAG-Q", "MQ-VLAAGWQ"}));
}

/// Shows alignment in w (which the test owns) and waits for its consensus rows and for the
/// window on screen.
bool showAndWait(AlignmentWindow &w, AlignmentPtr alignment,
                 const QString &title = QStringLiteral("p"))
{
    // The window is a local variable of the test, so closing it must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // The spy has to exist before setAlignment, or a signal sent early would be missed.
    QSignalSpy profile(&w, &AlignmentWindow::profileReady);
    w.setAlignment(std::move(alignment), title);
    w.show();
    return profile.wait(10000) && QTest::qWaitForWindowExposed(&w);
}

/// Clicks button (Next or Previous) and waits for the Find it starts to show its result.
bool clickAndFind(AlignmentWindow &w, QAbstractButton *button)
{
    // The spy is made for this one click, so results of earlier searches do not count. The signal
    // also comes when nothing is found, so true means that the search ended, not that it had a
    // hit.
    QSignalSpy found(&w, &AlignmentWindow::findFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    return found.wait(10000);
}

/// Save As (its dialog answered first) and waits for the save to end; true when written.
bool saveAndWait(AlignmentWindow &w)
{
    // The prompter's answers must be queued before this call, because saveAs asks for them while
    // it runs. False covers a refused save as well as a wait that ran out, so a caller that
    // expects false should also check that no file was written.
    QSignalSpy ended(&w, &AlignmentWindow::saveFinished);
    w.saveAs();
    return ended.wait(10000) && ended.constFirst().constFirst().toBool();
}

/// rows x columns of protein cells, every row with its own name and gaps in other places.
std::shared_ptr<Alignment> largeProteins(int rows, int columns)
{
    // The content depends on rows and columns alone, so two calls with the same sizes give equal
    // alignments; anEditWaitsForARunningSave uses this to get an untouched copy.
    QVector<QByteArray> names;
    QVector<QByteArray> cells;
    for (int r = 0; r < rows; ++r) {
        names.append("row " + QByteArray::number(r));
        QByteArray row(columns, 'A');
        // A gap falls where column plus row divides by 7: columns 0, 7, 14 in row 0, but 6, 13, 20
        // in row 1. Elsewhere the letter moves three places per column through the twenty
        // residues, so row 0, column 1 takes index 3, an E. As 3 and 20 share no factor, a long
        // row meets all twenty.
        for (int c = 0; c < columns; ++c)
            row[c] = (c + r) % 7 == 0 ? '-' : "ACDEFGHIKLMNPQRSTVWY"[(c * 3 + r) % 20];
        cells.append(row);
    }
    return std::make_shared<Alignment>(Alignment::fromRows(names, cells));
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives empty bytes, so a comparison with the expected text fails
    // instead of stopping the test run.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives a point in the coordinates of the grid's viewport, for mouse events and for reading pixels
// of its grabbed image. Row and column count from 0 in the alignment, so the scroll position is
// subtracted first, and the ruler's height is added because the cells start below it. The cell
// must be in view.
QPoint cellCentre(AlignmentWindow &w, qsizetype row, qsizetype column)
{
    auto &p = w.painter();
    const int x = int(column - w.grid()->firstColumn()) * p.cellWidth() + p.cellWidth() / 2;
    const int y =
        p.rulerHeight() + int(row - w.grid()->firstRow()) * p.cellHeight() + p.cellHeight() / 2;
    return {x, y};
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table for the slot of the same name, which then runs once for each
// table row.
class AlignmentWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensAFileByContent();
    void damagedFileShowsItsLineAndNoWindow();
    void cancelledReadClosesQuietly();
    void gridIsColouredByScheme();
    void readoutNamesTheCell();
    void selectRowsCopyAndAddToList();
    void blockCopy();
    void findAndGoToColumn();
    void findStepsQueuedWhileOneRuns();
    void saveAsReportsChangedNames();
    void strictPhylipWarnsFirst();
    void savedFileIsTheWritersText_data();
    void savedFileIsTheWritersText();
    void saveEndsWholeWhenTheWindowCloses();
    void anEditWaitsForARunningSave();
    void pictures_data();
    void pictures();
    void zoomToOnePixel();
    void overviewClickJumps();
    void everyControlHasAnAccessibleName();
};

void AlignmentWindowTest::opensAFileByContent()
{
    Desk d;
    // The suffix says nothing: the content does.
    QPointer<AlignmentWindow> w = d.open(d.write(QStringLiteral("dna.txt"), kClustal));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Alignment - dna.txt"));
    QCOMPARE(w->alignment()->rowCount(), 3);
    QCOMPARE(w->alignment()->columnCount(), 10);
    QCOMPARE(w->alignment()->name(1), QByteArray("second"));
    QCOMPARE(w->painter().scheme(), ColourScheme::Nucleotide);
    QCOMPARE(w->painter().profile()->consensus(0), 'A');
    // Column 2 holds G, G and a gap. The gap row counts in the total, so identity is 2 of 3, which
    // is 66 percent after rounding down.
    QCOMPARE(w->painter().profile()->identity(2), 66);
    delete w;
}

void AlignmentWindowTest::damagedFileShowsItsLineAndNoWindow()
{
    Desk d;
    const QString path = d.write(QStringLiteral("bad.fasta"), ">a\nACGT\n>b\nACG\n");
    // This window keeps its delete-on-close behaviour, unlike those in showAndWait, because its
    // deletion is what the test watches for through the QPointer.
    QPointer<AlignmentWindow> w = new AlignmentWindow(d.context);
    w->show();
    w->openFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000); // closed and deleted: nothing shown half
    QCOMPARE(d.prompter.messages().size(), 1);
    QVERIFY2(d.prompter.messages().first().contains(QStringLiteral("Line 3: ")),
             qPrintable(d.prompter.messages().first()));
}

void AlignmentWindowTest::cancelledReadClosesQuietly()
{
    Desk d;
    // Large enough to be read on several threads, which look at Cancel before handing over.
    QByteArray text;
    // With 20000 such rows the file is about 20 MB, which gives the test time to press Cancel
    // before the read is over.
    const QByteArray row = QByteArray(1000, 'A') + '\n';
    for (int i = 0; i < 20000; ++i)
        text += ">r" + QByteArray::number(i) + '\n' + row;
    const QString path = d.write(QStringLiteral("large.fasta"), text);
    QPointer<AlignmentWindow> w = new AlignmentWindow(d.context);
    w->show();
    w->openFile(path);
    // The event loop has not run since openFile, so the worker's result cannot have been delivered
    // yet, and the window must still count as loading.
    QVERIFY(w->isLoading());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("alignmentProgress"))->isVisible());
    QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("alignmentCancel")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    // The check is on everything the prompter has shown, not just messages: a read that the user
    // cancelled must not be reported as an error.
    QVERIFY(d.prompter.shown.isEmpty());
}

void AlignmentWindowTest::gridIsColouredByScheme()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("sp|P1| first protein")));
    QCOMPARE(w.windowTitle(), QStringLiteral("Alignment - sp|P1| first protein"));
    // For protein letters the window picks ClustalX by itself, as it picks Nucleotide for the DNA
    // in opensAFileByContent. The test then changes to Zappo, where the expected colour comes from
    // residueColour.
    QCOMPARE(w.painter().scheme(), ColourScheme::ClustalX);
    w.setScheme(ColourScheme::Zappo);
    // The image is taken once, after the scheme has changed. The corner checks below read this
    // picture and not the live widget.
    const QImage image = w.grid()->viewport()->grab().toImage();
    // A corner of the cell, away from its letter.
    auto corner = [&](qsizetype row, qsizetype column) {
        const QPoint c = cellCentre(w, row, column);
        // Going back half a cell from the centre reaches the cell's top left edge, and one pixel
        // more steps inside it. The mask drops the alpha byte, so that the value can be compared
        // with a plain RGB colour.
        return image.pixel(c.x() - w.painter().cellWidth() / 2 + 1,
                           c.y() - w.painter().cellHeight() / 2 + 1) &
               0xffffff;
    };
    QCOMPARE(corner(0, 0), residueColour(ColourScheme::Zappo, 'M', *w.painter().profile(), 0));
    QCOMPARE(corner(0, 1), residueColour(ColourScheme::Zappo, 'K', *w.painter().profile(), 1));
    QCOMPARE(corner(0, 2), 0xffffffu); // a gap
}

void AlignmentWindowTest::readoutNamesTheCell()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    QTest::mouseMove(w.grid()->viewport(), cellCentre(w, 0, 4));
    // Column is counted from 1 over all cells, Residue from 1 over letters alone. In MK-VL the L
    // is the fifth cell, but the fourth letter because of the gap before V. The macro retries, so
    // the readout may follow the mouse move a little later.
    QTRY_COMPARE(w.readout()->text(), QStringLiteral("sp|P1| first protein  Column 5  Residue 4"));
    QTest::mouseMove(w.grid()->viewport(), cellCentre(w, 0, 2));
    QTRY_COMPARE(w.readout()->text(),
                 QStringLiteral("sp|P1| first protein  Column 3  Residue gap"));
}

void AlignmentWindowTest::selectRowsCopyAndAddToList()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    // Points into the names widget, a few pixels below the top of the row. The rows must line up
    // with the grid's, so the height comes from the viewport's offset and the shared painter.
    // Scrolling is left out, so this holds for an unscrolled window.
    auto nameAt = [&](qsizetype row) {
        return QPoint(10, w.grid()->viewport()->y() + w.painter().rulerHeight() +
                              int(row) * w.painter().cellHeight() + 3);
    };
    QTest::mouseClick(w.names(), Qt::LeftButton, {}, nameAt(0));
    // Control adds row 2 to the selection and leaves row 1 out, so what follows also tests a
    // selection with a hole in it.
    QTest::mouseClick(w.names(), Qt::LeftButton, Qt::ControlModifier, nameAt(2));
    QCOMPARE(w.selection().rows(), (std::vector<qsizetype>{0, 2}));
    w.findChild<QAction *>(QStringLiteral("actionCopy"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral(">sp|P1| first protein\nMK-VL-AGWQ\n>third\nMQ-VLAAGWQ\n"));
    QSignalSpy added(&w, &AlignmentWindow::addToList);
    w.findChild<QAction *>(QStringLiteral("actionAddToList"))->trigger();
    QCOMPARE(added.size(), 1);
    const auto seqs = added.first().first().value<QVector<IncomingSeq>>();
    QCOMPARE(seqs.size(), 2);
    QCOMPARE(seqs.at(0).name, QByteArray("sp|P1| first protein"));
    // Add to List takes the gaps out, so MK-VL-AGWQ arrives as eight letters, while Copy above
    // keeps the aligned text.
    QCOMPARE(seqs.at(0).sequence, QByteArray("MKVLAGWQ"));
    // Shift picks the range from the last click.
    QTest::mouseClick(w.names(), Qt::LeftButton, Qt::ShiftModifier, nameAt(0));
    // The last click was the Control click on row 2, so the range runs upwards from 2 to 0. It
    // takes in row 1, and the rows are listed in ascending order whichever way the range was made.
    QCOMPARE(w.selection().rows(), (std::vector<qsizetype>{0, 1, 2}));
}

void AlignmentWindowTest::blockCopy()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    QWidget *vp = w.grid()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, cellCentre(w, 1, 1));
    // The drag needs a move with the left button held down. The event is built by hand to say so:
    // the button argument is NoButton, as for any move, and the state of held buttons is
    // LeftButton.
    QMouseEvent move(QEvent::MouseMove, cellCentre(w, 2, 3), vp->mapToGlobal(cellCentre(w, 2, 3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCentre(w, 2, 3));
    // In the block, x is the column and y the row, and both corners belong to it: columns 1 to 3
    // of rows 1 and 2. In MKKVLLAG-Q that is KKV, and in MQ-VLAAGWQ it is Q-V, its gap kept by
    // Copy.
    QCOMPARE(w.selection().block(), QRect(QPoint(1, 1), QPoint(3, 2)));
    w.copySelection();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(">second one\nKKV\n>third\nQ-V\n"));
}

void AlignmentWindowTest::findAndGoToColumn()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    w.findChild<QAction *>(QStringLiteral("actionFind"))->trigger();
    auto *text = w.findChild<QLineEdit *>(QStringLiteral("findText"));
    QVERIFY(text->isVisible());
    // The pattern is in small letters and the cells in capitals, so this also checks that case is
    // ignored.
    QTest::keyClicks(text, QStringLiteral("vla+g"));
    QTest::mouseClick(w.findChild<QAbstractButton *>(QStringLiteral("findRegex")), Qt::LeftButton);
    auto *next = w.findChild<QAbstractButton *>(QStringLiteral("findNext"));
    QVERIFY(clickAndFind(w, next));
    // The search runs over the letters without gaps, and the hit is then given in alignment
    // columns. V, L, A, G stand at columns 3, 4, 6 and 7 of the first row, so the block spans 3 to
    // 7 with the gap at 5 inside.
    QCOMPARE(w.selection().block(), QRect(QPoint(3, 0), QPoint(7, 0))); // V-L-AG across gaps
    QVERIFY(clickAndFind(w, next));
    // The second row is passed over: it reads VLLAG, and the second L does not fit the pattern.
    QCOMPARE(w.selection().block(), QRect(QPoint(3, 2), QPoint(7, 2))); // VLAAG
    QVERIFY(clickAndFind(w, w.findChild<QAbstractButton *>(QStringLiteral("findPrevious"))));
    QCOMPARE(w.selection().block(), QRect(QPoint(3, 0), QPoint(7, 0)));
    text->clear();
    // A second click turns the regular expression off again, so WWW is searched for as plain text.
    QTest::mouseClick(w.findChild<QAbstractButton *>(QStringLiteral("findRegex")), Qt::LeftButton);
    QTest::keyClicks(text, QStringLiteral("WWW"));
    QVERIFY(clickAndFind(w, next));
    QCOMPARE(d.prompter.messages().last(), QStringLiteral("\"WWW\" is not in the alignment."));
    // The answer is queued before the action is triggered, because the prompter is asked during
    // the call and has no user to wait for.
    d.prompter.answers.enqueue(QStringLiteral("7"));
    w.findChild<QAction *>(QStringLiteral("actionGoToColumn"))->trigger();
    QCOMPARE(w.grid()->firstColumn(), 0); // all ten columns fit: nothing to scroll
    d.prompter.answers.enqueue(QStringLiteral("11"));
    w.goToColumn();
    // There are ten columns, counted from 1 for the user, so 11 is the first number past the end
    // and must be refused with a message.
    QCOMPARE(d.prompter.messages().last(), QStringLiteral("Type a column from 1 to 10."));
}

void AlignmentWindowTest::findStepsQueuedWhileOneRuns()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins()));
    w.showFindBar();
    QTest::keyClicks(w.findChild<QLineEdit *>(QStringLiteral("findText")), QStringLiteral("ag"));
    // Three Nexts before any result comes: each starts from the hit before it.
    QSignalSpy found(&w, &AlignmentWindow::findFinished);
    for (int i = 0; i < 3; ++i)
        w.findNext(true);
    // AG occurs once in each row, at columns 6 and 7, so three steps must end on row 2. One wait
    // is followed directly by the check, so findFinished must come when all queued steps are done,
    // not after the first.
    QVERIFY(found.wait(10000));
    QCOMPARE(w.selection().block(), QRect(QPoint(6, 2), QPoint(7, 2)));
    // Back twice to the first row, then once more round to the last.
    for (int i = 0; i < 2; ++i)
        w.findNext(false);
    QVERIFY(found.wait(10000));
    QCOMPARE(w.selection().block(), QRect(QPoint(6, 0), QPoint(7, 0)));
    // From the first row there is no earlier hit, so Previous wraps round to the last row.
    w.findNext(false);
    QVERIFY(found.wait(10000));
    QCOMPARE(w.selection().block(), QRect(QPoint(6, 2), QPoint(7, 2)));
}

void AlignmentWindowTest::saveAsReportsChangedNames()
{
    Desk d;
    AlignmentWindow w(d.context);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setAlignment(proteins(), QStringLiteral("p"));
    const QString path = d.dir.filePath(QStringLiteral("saved.sto"));
    // The typed suffix wins over the chosen type.
    d.prompter.answers.enqueue(QStringList{path, filterEntry(AlignmentFormat::Fasta)});
    QVERIFY(saveAndWait(w));
    const AlignmentRead back = readAlignmentFile(path);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.format, AlignmentFormat::Stockholm);
    // The spaces in the first two names are written as underscores. The name third has no space
    // and stays as it is, so the message must list the changed names and leave it out.
    QCOMPARE(back.alignment->name(0), QByteArray("sp|P1|_first_protein"));
    QCOMPARE(back.alignment->name(2), QByteArray("third"));
    const QString told = d.prompter.messages().last();
    QVERIFY2(told.contains(QStringLiteral("\"second one\" -> \"second_one\"")), qPrintable(told));
    QVERIFY(!told.contains(QStringLiteral("third")));
    // No suffix typed: the chosen type names the format and adds its suffix; FASTA keeps
    // every name and says nothing.
    const int before = int(d.prompter.shown.size());
    d.prompter.answers.enqueue(
        QStringList{d.dir.filePath(QStringLiteral("plain")), filterEntry(AlignmentFormat::Fasta)});
    QVERIFY(saveAndWait(w));
    QCOMPARE(d.prompter.shown.size(), before + 1); // the dialog, no message
    const AlignmentRead fasta = readAlignmentFile(d.dir.filePath(QStringLiteral("plain.fasta")));
    QVERIFY(fasta.ok());
    QCOMPARE(fasta.alignment->name(0), QByteArray("sp|P1| first protein"));
}

void AlignmentWindowTest::strictPhylipWarnsFirst()
{
    Desk d;
    AlignmentWindow w(d.context);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setAlignment(proteins(), QStringLiteral("p"));
    const QString path = d.dir.filePath(QStringLiteral("strict.phy"));
    d.prompter.answers.enqueue(QStringList{path, filterEntry(AlignmentFormat::PhylipStrict)});
    d.prompter.answers.enqueue(false); // "Save anyway?" No
    // The answer No ends the save with false, and the next check makes sure that no file, not even
    // an empty one, is left behind.
    QVERIFY(!saveAndWait(w));
    QVERIFY(!QFile::exists(path));
    const auto &asked = d.prompter.shown.last();
    QCOMPARE(asked.kind, QStringLiteral("question"));
    QCOMPARE(asked.icon, Prompter::Icon::Warning);
    // Strict PHYLIP has ten characters for a name, so the first one is cut after "sp|P1| fir", its
    // space included. The other two fit: "second one" is exactly ten long. The loss is shown as a
    // warning before anything is written, unlike the Stockholm message, which comes after the
    // save.
    QVERIFY2(asked.text.contains(QStringLiteral("\"sp|P1| first protein\" -> \"sp|P1| fir\"")),
             qPrintable(asked.text));
    d.prompter.answers.enqueue(QStringList{path, filterEntry(AlignmentFormat::PhylipStrict)});
    d.prompter.answers.enqueue(true);
    QVERIFY(saveAndWait(w));
    const AlignmentRead back = readAlignmentFile(path);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.alignment->name(0), QByteArray("sp|P1| fir"));
}

void AlignmentWindowTest::savedFileIsTheWritersText_data()
{
    QTest::addColumn<AlignmentFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    // The formats come from alignmentFormats, so a new one is tested without a change here. Each
    // is saved once with three rows and once with 3000, which covers a small and a large write.
    for (AlignmentFormat f : alignmentFormats()) {
        const QString entry = filterEntry(f);
        QTest::newRow(qPrintable(entry + QStringLiteral(", three"))) << f << QString() << 3;
        QTest::newRow(qPrintable(entry + QStringLiteral(", 3000")))
            << f << QStringLiteral("large") << 3000;
    }
}

void AlignmentWindowTest::savedFileIsTheWritersText()
{
    QFETCH(AlignmentFormat, format);
    QFETCH(QString, name);
    QFETCH(int, rows);
    Desk d;
    AlignmentWindow w(d.context);
    // The left branch is converted to AlignmentPtr so that both branches have a common type.
    const AlignmentPtr a = rows == 3 ? AlignmentPtr(proteins()) : largeProteins(rows, 400);
    QVERIFY(showAndWait(w, a));
    // No suffix typed: the chosen type names the format.
    d.prompter.answers.enqueue(
        QStringList{d.dir.filePath(QStringLiteral("saved")), filterEntry(format)});
    // The question comes only when names would be cut. The large alignment's names are at most
    // eight characters, as in "row 2999", so nothing is asked and no answer must be queued for it.
    if (format == AlignmentFormat::PhylipStrict && rows == 3)
        d.prompter.answers.enqueue(true); // "Save anyway?"
    QSignalSpy ended(&w, &AlignmentWindow::saveFinished);
    w.saveAs();
    // Until the worker is done, a second Save As cannot start.
    QVERIFY(!w.findChild<QAction *>(QStringLiteral("actionSaveAs"))->isEnabled());
    QVERIFY(ended.wait(10000));
    QVERIFY(ended.constFirst().constFirst().toBool());
    QVERIFY(w.findChild<QAction *>(QStringLiteral("actionSaveAs"))->isEnabled());
    const QString path = d.dir.filePath(QStringLiteral("saved.") + defaultSuffix(format));
    // The file must match the writer's text byte for byte, so this also catches a changed line end
    // or a missing last block.
    QCOMPARE(fileBytes(path), writeAlignment(*a, format).text);
    // This compares the pointers: saving must leave the same alignment object in the window, not a
    // copy.
    QCOMPARE(w.alignment(), a);
}

void AlignmentWindowTest::saveEndsWholeWhenTheWindowCloses()
{
    Desk d;
    const AlignmentPtr a = largeProteins(20000, 500);
    const QString path = d.dir.filePath(QStringLiteral("closed.aln"));
    QPointer<AlignmentWindow> w = new AlignmentWindow(d.context);
    w->setAlignment(a, QStringLiteral("large"));
    d.prompter.answers.enqueue(QStringList{path, filterEntry(AlignmentFormat::Clustal)});
    w->saveAs();
    w->close(); // deletes itself, most likely before the worker is done
    QTRY_VERIFY(!w);
    // The window is gone, but the save may still be running on the global thread pool. Without
    // this wait the file could be read before it is complete.
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(fileBytes(path), writeAlignment(*a, AlignmentFormat::Clustal).text);
}

void AlignmentWindowTest::anEditWaitsForARunningSave()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, largeProteins(20000, 500)));
    // The expected text comes from a second, equal alignment, because the window's own one loses a
    // row below.
    const QByteArray before = writeAlignment(*largeProteins(20000, 500), AlignmentFormat::Msf).text;
    const QString path = d.dir.filePath(QStringLiteral("edited.msf"));
    d.prompter.answers.enqueue(QStringList{path, filterEntry(AlignmentFormat::Msf)});
    QSignalSpy ended(&w, &AlignmentWindow::saveFinished);
    w.saveAs();
    // The edit changes the alignment in place: it must not start while the save reads it.
    w.selection().clickRow(0, false, false);
    w.deleteSelectedRows();
    // The row count is read straight after the call, so deleteSelectedRows must have waited for
    // the save and done the edit before it returned, rather than put it off.
    QCOMPARE(w.alignment()->rowCount(), 19999);
    // The save may already have ended inside deleteSelectedRows. Then wait sees no new signal and
    // returns false, and the spy's list shows that the signal did come.
    QVERIFY(ended.wait(10000) || !ended.isEmpty());
    // The file must hold all 20000 rows. With 19999, or a mixture, the edit would have reached the
    // alignment while it was being written.
    QCOMPARE(fileBytes(path), before);
}

void AlignmentWindowTest::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    QTest::newRow("png whole") << QStringLiteral("whole.png") << true;
    QTest::newRow("png in view") << QStringLiteral("view.png") << false;
    QTest::newRow("svg whole") << QStringLiteral("whole.svg") << true;
}

void AlignmentWindowTest::pictures()
{
    QFETCH(QString, name);
    QFETCH(bool, whole);
    Desk d;
    AlignmentWindow w(d.context);
    // The size is fixed before the window is shown, because the picture of the part in view
    // depends on it.
    w.resize(300, 300);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    const QString path = d.dir.filePath(name);
    // The type is PNG in all three cases, the SVG one too: there the suffix typed in the path
    // decides the format.
    d.prompter.answers.enqueue(QStringList{path, QStringLiteral("PNG image (*.png)")});
    d.prompter.answers.enqueue(whole);
    w.exportPicture();
    QCOMPARE(d.prompter.shown.last().kind, QStringLiteral("question")); // whole or in view
    // The question itself counts as one message, so a size of one means that nothing was reported
    // after it, neither an error nor a success.
    QCOMPARE(d.prompter.messages().size(), 1);                          // and no message after it
    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    const QImage image = reader.read();
    QVERIFY(!image.isNull());
    if (whole && name.endsWith(QLatin1String(".png"))) {
        // The names, then the ten columns, over the ruler, three rows and the footer.
        auto &p = w.painter();
        QCOMPARE(image.height(), p.rulerHeight() + 3 * p.cellHeight() + p.footerHeight());
        QCOMPARE(image.width(), 160 + 10 * p.cellWidth());
    }
    if (name.endsWith(QLatin1String(".svg"))) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray svg = f.readAll();
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("third")); // names are text
    }
}

void AlignmentWindowTest::zoomToOnePixel()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    // Twenty steps are more than are needed to reach one pixel. The surplus checks that the size
    // stops at 1 and never becomes 0.
    for (int i = 0; i < 20; ++i)
        w.findChild<QAction *>(QStringLiteral("actionZoomOut"))->trigger();
    QCOMPARE(w.painter().cellWidth(), 1);
    QCOMPARE(w.painter().cellHeight(), 1);
    const QImage image = w.grid()->viewport()->grab().toImage();
    const int top = w.painter().rulerHeight();
    // One pixel a residue, colours only: a residue is grey or coloured, a gap white.
    QCOMPARE(image.pixel(2, top) & 0xffffff, 0xffffffu);
    QVERIFY((image.pixel(0, top) & 0xffffff) != 0xffffffu);
    for (int i = 0; i < 20; ++i)
        w.zoomIn();
    QVERIFY(w.painter().showsLetters());
}

void AlignmentWindowTest::overviewClickJumps()
{
    Desk d;
    QVector<QByteArray> names, rows;
    for (int i = 0; i < 2000; ++i) {
        names.append("row" + QByteArray::number(i));
        rows.append(QByteArray(3000, i % 2 ? 'A' : 'C'));
    }
    AlignmentWindow w(d.context);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setAlignment(std::make_shared<Alignment>(Alignment::fromRows(names, rows)),
                   QStringLiteral("big"));
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *overview = w.overview();
    QTest::mouseClick(overview, Qt::LeftButton, {},
                      QPoint(overview->width() * 3 / 4, overview->height() / 2));
    const qsizetype column = w.grid()->firstColumn() + w.grid()->visibleColumns() / 2;
    const qsizetype row = w.grid()->firstRow() + w.grid()->visibleRows() / 2;
    // The middle of the view is compared, not its first cell, since the jump centres on the
    // clicked place. The slack of 30 is needed because the overview is at most as wide as the
    // window: with 600 pixels for 3000 columns, one pixel already stands for five or more columns.
    QVERIFY2(std::abs(column - 2250) < 30, qPrintable(QString::number(column)));
    QVERIFY2(std::abs(row - 1000) < 30, qPrintable(QString::number(row)));
}

void AlignmentWindowTest::everyControlHasAnAccessibleName()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    const QList<QWidget *> all = w.findChildren<QWidget *>();
    for (QWidget *c : all) {
        // Labels, containers and other plain widgets are passed over. The grid, the names and the
        // overview are named one by one because they are none of the standard control classes.
        const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) ||
                             qobject_cast<QComboBox *>(c) || c == w.grid() || c == w.names() ||
                             c == w.overview();
        // Object names that start with qt_ belong to widgets Qt creates inside its own controls,
        // which the window does not name.
        if (!control || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const auto *b = qobject_cast<QAbstractButton *>(c);
        // A button may go without an accessible name if it has text, because Qt then offers the
        // text to screen readers. The failure message gives the object name and class, so that the
        // control can be found.
        QVERIFY2(!c->accessibleName().isEmpty() || (b && !b->text().isEmpty()),
                 qPrintable(c->objectName() + QLatin1Char(' ') +
                            QLatin1String(c->metaObject()->className())));
    }
}

// Makes the QApplication that widgets need and runs the slots. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(AlignmentWindowTest)
#include "alignmentwindowtest.moc"
