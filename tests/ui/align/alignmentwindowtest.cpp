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

using namespace seqdock;
using seqdock::ui::AlignmentWindow;

namespace
{
const QByteArray kClustal = "CLUSTAL W (1.83) multiple sequence alignment\n\n"
                            "first      ACGT-ACGTA\n"
                            "second     ACGTTAC-TA\n"
                            "third      AC--TACGTA\n\n";

struct Desk {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    AppContext context{app.paths(), prompter, opener};
    QTemporaryDir dir;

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
        auto *w = new AlignmentWindow(context);
        QSignalSpy shown(w, &AlignmentWindow::alignmentShown);
        QSignalSpy profile(w, &AlignmentWindow::profileReady);
        w->show();
        w->openFile(path);
        if (!shown.wait(10000) || !profile.wait(10000))
            return nullptr;
        return w;
    }
};

/// The window shows a protein alignment with names that hold spaces.
std::shared_ptr<Alignment> proteins()
{
    return std::make_shared<Alignment>(
        Alignment::fromRows({"sp|P1| first protein", "second one", "third"},
                            {"MK-VL-AGWQ", "MKKVLLAG-Q", "MQ-VLAAGWQ"}));
}

/// Shows alignment in w (which the test owns) and waits for its consensus rows and for the
/// window on screen.
bool showAndWait(AlignmentWindow &w, AlignmentPtr alignment,
                 const QString &title = QStringLiteral("p"))
{
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy profile(&w, &AlignmentWindow::profileReady);
    w.setAlignment(std::move(alignment), title);
    w.show();
    return profile.wait(10000) && QTest::qWaitForWindowExposed(&w);
}

QPoint cellCentre(AlignmentWindow &w, qsizetype row, qsizetype column)
{
    auto &p = w.painter();
    const int x = int(column - w.grid()->firstColumn()) * p.cellWidth() + p.cellWidth() / 2;
    const int y =
        p.rulerHeight() + int(row - w.grid()->firstRow()) * p.cellHeight() + p.cellHeight() / 2;
    return {x, y};
}
} // namespace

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
    void saveAsReportsChangedNames();
    void strictPhylipWarnsFirst();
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
    QCOMPARE(w->painter().profile()->identity(2), 66);
    delete w;
}

void AlignmentWindowTest::damagedFileShowsItsLineAndNoWindow()
{
    Desk d;
    const QString path = d.write(QStringLiteral("bad.fasta"), ">a\nACGT\n>b\nACG\n");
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
    const QByteArray row = QByteArray(1000, 'A') + '\n';
    for (int i = 0; i < 20000; ++i)
        text += ">r" + QByteArray::number(i) + '\n' + row;
    const QString path = d.write(QStringLiteral("large.fasta"), text);
    QPointer<AlignmentWindow> w = new AlignmentWindow(d.context);
    w->show();
    w->openFile(path);
    QVERIFY(w->isLoading());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("alignmentProgress"))->isVisible());
    QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("alignmentCancel")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    QVERIFY(d.prompter.shown.isEmpty());
}

void AlignmentWindowTest::gridIsColouredByScheme()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("sp|P1| first protein")));
    QCOMPARE(w.windowTitle(), QStringLiteral("Alignment - sp|P1| first protein"));
    QCOMPARE(w.painter().scheme(), ColourScheme::ClustalX);
    w.setScheme(ColourScheme::Zappo);
    const QImage image = w.grid()->viewport()->grab().toImage();
    // A corner of the cell, away from its letter.
    auto corner = [&](qsizetype row, qsizetype column) {
        const QPoint c = cellCentre(w, row, column);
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
    auto nameAt = [&](qsizetype row) {
        return QPoint(10, w.grid()->viewport()->y() + w.painter().rulerHeight() +
                              int(row) * w.painter().cellHeight() + 3);
    };
    QTest::mouseClick(w.names(), Qt::LeftButton, {}, nameAt(0));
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
    QCOMPARE(seqs.at(0).sequence, QByteArray("MKVLAGWQ"));
    // Shift picks the range from the last click.
    QTest::mouseClick(w.names(), Qt::LeftButton, Qt::ShiftModifier, nameAt(0));
    QCOMPARE(w.selection().rows(), (std::vector<qsizetype>{0, 1, 2}));
}

void AlignmentWindowTest::blockCopy()
{
    Desk d;
    AlignmentWindow w(d.context);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    QWidget *vp = w.grid()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, cellCentre(w, 1, 1));
    QMouseEvent move(QEvent::MouseMove, cellCentre(w, 2, 3), vp->mapToGlobal(cellCentre(w, 2, 3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCentre(w, 2, 3));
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
    QTest::keyClicks(text, QStringLiteral("vla+g"));
    QTest::mouseClick(w.findChild<QAbstractButton *>(QStringLiteral("findRegex")), Qt::LeftButton);
    auto *next = w.findChild<QAbstractButton *>(QStringLiteral("findNext"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(w.selection().block(), QRect(QPoint(3, 0), QPoint(7, 0))); // V-L-AG across gaps
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(w.selection().block(), QRect(QPoint(3, 2), QPoint(7, 2))); // VLAAG
    QTest::mouseClick(w.findChild<QAbstractButton *>(QStringLiteral("findPrevious")),
                      Qt::LeftButton);
    QCOMPARE(w.selection().block(), QRect(QPoint(3, 0), QPoint(7, 0)));
    text->clear();
    QTest::mouseClick(w.findChild<QAbstractButton *>(QStringLiteral("findRegex")), Qt::LeftButton);
    QTest::keyClicks(text, QStringLiteral("WWW"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(d.prompter.messages().last(), QStringLiteral("\"WWW\" is not in the alignment."));
    d.prompter.answers.enqueue(QStringLiteral("7"));
    w.findChild<QAction *>(QStringLiteral("actionGoToColumn"))->trigger();
    QCOMPARE(w.grid()->firstColumn(), 0); // all ten columns fit: nothing to scroll
    d.prompter.answers.enqueue(QStringLiteral("11"));
    w.goToColumn();
    QCOMPARE(d.prompter.messages().last(), QStringLiteral("Type a column from 1 to 10."));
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
    w.saveAs();
    const AlignmentRead back = readAlignmentFile(path);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.format, AlignmentFormat::Stockholm);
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
    w.saveAs();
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
    w.saveAs();
    QVERIFY(!QFile::exists(path));
    const auto &asked = d.prompter.shown.last();
    QCOMPARE(asked.kind, QStringLiteral("question"));
    QCOMPARE(asked.icon, Prompter::Icon::Warning);
    QVERIFY2(asked.text.contains(QStringLiteral("\"sp|P1| first protein\" -> \"sp|P1| fir\"")),
             qPrintable(asked.text));
    d.prompter.answers.enqueue(QStringList{path, filterEntry(AlignmentFormat::PhylipStrict)});
    d.prompter.answers.enqueue(true);
    w.saveAs();
    const AlignmentRead back = readAlignmentFile(path);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.alignment->name(0), QByteArray("sp|P1| fir"));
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
    w.resize(300, 300);
    QVERIFY(showAndWait(w, proteins(), QStringLiteral("p")));
    const QString path = d.dir.filePath(name);
    d.prompter.answers.enqueue(QStringList{path, QStringLiteral("PNG image (*.png)")});
    d.prompter.answers.enqueue(whole);
    w.exportPicture();
    QCOMPARE(d.prompter.shown.last().kind, QStringLiteral("question")); // whole or in view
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
        const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) ||
                             qobject_cast<QComboBox *>(c) || c == w.grid() || c == w.names() ||
                             c == w.overview();
        if (!control || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const auto *b = qobject_cast<QAbstractButton *>(c);
        QVERIFY2(!c->accessibleName().isEmpty() || (b && !b->text().isEmpty()),
                 qPrintable(c->objectName() + QLatin1Char(' ') +
                            QLatin1String(c->metaObject()->className())));
    }
}

QTEST_MAIN(AlignmentWindowTest)
#include "alignmentwindowtest.moc"
