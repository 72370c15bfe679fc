// The results window offscreen after real searches (bin/blastall, bin/bl2seq and
// bin/hmmsearch.sh over BLAST+ and HMMER on the tutorial globins).
#include "ui/search/resultswindow.h"
#include "../hardening/searchfixture.h"
#include "accessiblenames.h"
#include "search/blastresult.h"
#include "search/resulthistory.h"
#include "ui/align/alignmentwindow.h"
#include "ui/align/alignsequencesdialog.h"
#include "ui/search/hitoverview.h"
#include "ui/search/resultshistorydialog.h"
#include "ui/search/resultstabs.h"

#include <QAction>
#include <QStandardPaths>
#include <QTreeWidget>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace seqdock;

using seqdock::ui::ResultsWindow;

namespace
{

// Searches all descendants and takes the last in child order, which the tests treat as the most
// recent one. Gives null while no results window exists, so callers can poll it with QTRY_VERIFY.
ResultsWindow *resultsOf(QWidget &main)
{
    const QList<ResultsWindow *> all = main.findChildren<ResultsWindow *>();
    return all.isEmpty() ? nullptr : all.last();
}

// Finds the hit table by object name. The helpers below dereference the result unchecked, so w
// must be a results window that has its table.
QTableView *table(ResultsWindow *w)
{
    return w->findChild<QTableView *>(QStringLiteral("grdHits"));
}

// Reads from the model the view itself uses, so the texts come in displayed order, with the
// current sorting and filter applied.
QStringList column(ResultsWindow *w, int c)
{
    QStringList out;
    const QAbstractItemModel *m = table(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}

// Replaces the selection with the given rows. They are row numbers as displayed, so they mean
// other hits after a sort or a filter.
void selectRows(ResultsWindow *w, const QList<int> &rows)
{
    QTableView *t = table(w);
    t->clearSelection();
    // Select without a clear flag adds to what is selected, so the rows accumulate and the
    // clearSelection() above is what drops the old ones. Rows widens the one index of column 0 to
    // the whole row.
    for (const int r : rows)
        t->selectionModel()->select(t->model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QAction *action(QWidget &w, const char *name)
{
    return w.findChild<QAction *>(QLatin1String(name));
}

// Opens the history's entry at row (the last one when there are fewer) in the results window.
ResultsWindow *reopen(seqdock::ui::ResultsHistoryDialog &dialog, QWidget &main, int row)
{
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstHistory"));
    // With a single entry, row 1 becomes qMin(1, 0) = 0, so asking for an older entry still opens
    // something. The same entry is then opened twice, which gives two separate windows.
    list->setCurrentItem(list->topLevelItem(qMin(row, list->topLevelItemCount() - 1)));
    // The window is looked up right after the click with no waiting, so opening from the history
    // has to finish within the click.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOpen")), Qt::LeftButton);
    return resultsOf(main);
}

// Gives the first tab window under main, or null. The tabs tests check separately that there is
// just one.
seqdock::ui::ResultsTabs *tabsOf(QWidget &main)
{
    return main.findChild<seqdock::ui::ResultsTabs *>();
}

} // namespace

// Qt Test runs the slots in the order declared here, and they share one fixture, so the order
// matters. The first search and the one in pageTurnedOff leave the two history entries that
// historyReopensSearches needs, and hmmSearchShowsTargets leaves the window that the test after it
// looks for. Tests therefore put back what they change (sorting, the query check box, the settings
// file, the prompter's messages) and compare counts with a value taken just before the action.
class ResultsWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void searchOpensWindowBesidePage();
    void everyControlHasAName();
    void columnsSortAsNumbers_data();
    void columnsSortAsNumbers();
    void filterAndMaxEvalue();
    void addToListTakesSelectedInTableOrder();
    void failedFetchChangesNothing();
    void saveTableAndCopy();
    void saveFastaWholeAndRegion();
    void alignSelectedHits_data();
    void alignSelectedHits();
    void alignOneHitWithoutQueryRefused();
    void overviewClickSelectsHit();
    void damagedResultSaysSoAndPageStillOpens();
    void pageTurnedOff();
    void historyReopensSearches();
    void hmmSearchShowsTargets();
    void historyReopensHmmSearchAsTargets();
    void tabsNewestFirstEachClosable();
    void oldestTabBeyondLimitCloses();
    void windowBesideMainRemembersPlace();
    void historyOpensPageOfUnreadableResult_data();
    void historyOpensPageOfUnreadableResult();

private:
    void search();
    void openedAlignmentAddsToList(seqdock::ui::AlignmentWindow *made);
    // Lives from initTestCase to the end of the run. Its list, opened pages and recorded messages
    // carry over from one test to the next.
    std::unique_ptr<SearchFixture> m_f;
    // The window of the latest search(), not owned here. It is valid until a test deletes the
    // results windows; from historyReopensSearches on, tests ask resultsOf() instead.
    ResultsWindow *m_window = nullptr;
};

// A QSKIP here skips the whole class, not just one test, because every test needs the window made
// by the search at the end.
void ResultsWindowTest::initTestCase()
{
    m_f = std::make_unique<SearchFixture>();
    if (!m_f->databaseReady)
        QSKIP("BLAST+ is not installed (Debian package ncbi-blast+)");
    QVERIFY(m_f->start());
    search();
}

// Searches with the first sequence of the main list and waits for the window. The wait ends as
// soon as any results window exists, so old ones must be deleted before calling this again, or
// m_window could be set to one of them.
void ResultsWindowTest::search()
{
    m_f->selectRow(0);
    m_f->clickBlast();
    QTRY_VERIFY(resultsOf(m_f->w) != nullptr);
    m_window = resultsOf(m_f->w);
}

void ResultsWindowTest::searchOpensWindowBesidePage()
{
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Results - HBB_HUMAN"));
    // An exact count works only here, right after the first search. Later tests compare with the
    // number of pages opened before their own step.
    QCOMPARE(m_f->opener.opened.size(), 1);
    QTableView *t = table(m_window);
    QStringList headers;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        headers << t->model()->headerData(c, Qt::Horizontal).toString();
    // Fixes the column order that the other tests rely on when they use bare numbers: 0 is the
    // rank, 1 the ID, 2 the description, 5 the E-value.
    QCOMPARE(headers, QString::fromLatin1("Rank|ID|Description|Length|Bits|E-value|Identity %|"
                                          "Coverage %|HSPs")
                          .split(QLatin1Char('|')));
    // Later tests select rows by number, up to row 4, and the last two rows as distant hits, so
    // they need a table of some length.
    QVERIFY(t->model()->rowCount() > 20);
    QCOMPARE(t->model()->index(0, 0).data().toInt(), 1);
    // The first hit's alignment is shown.
    const QString alignment =
        m_window->findChild<QPlainTextEdit *>(QStringLiteral("txtAlignment"))->toPlainText();
    QVERIFY(alignment.contains(QStringLiteral("Identities = ")));
    QVERIFY(alignment.contains(QStringLiteral("Query  1 ")));
}

// Each row gives a column number in the header order checked above and the direction to sort in.
void ResultsWindowTest::columnsSortAsNumbers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::newRow("E-value") << 5 << true;
    QTest::newRow("Bits") << 4 << false;
    QTest::newRow("Length") << 3 << true;
    QTest::newRow("Identity %") << 6 << false;
    QTest::newRow("Rank") << 0 << true;
}

// Sorts through the view, reads the numeric keys from Qt::UserRole and compares them with a copy
// sorted here. The first and last key must also differ, since a column of equal values would pass
// in any order.
void ResultsWindowTest::columnsSortAsNumbers()
{
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QTableView *t = table(m_window);
    t->sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QList<double> keys;
    for (int r = 0; r < t->model()->rowCount(); ++r)
        keys << t->model()->index(r, column).data(Qt::UserRole).toDouble();
    QList<double> sorted = keys;
    // Only key values are compared, so it does not matter how rows with equal keys are arranged
    // among themselves, nor that reversing turns the ties around.
    std::stable_sort(sorted.begin(), sorted.end());
    if (!ascending)
        std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(keys, sorted);
    // Texts would sort "10" before "9" and "1.2e-05" before "3.4e-100".
    QVERIFY(keys.first() != keys.last());
    // Back to rank order, because later tests take row 0 as the best hit.
    t->sortByColumn(0, Qt::AscendingOrder);
}

// Types into each field in turn and clears it again. The full row count must come back each time,
// which shows that filtering hides hits and does not drop them.
void ResultsWindowTest::filterAndMaxEvalue()
{
    auto *filter = m_window->findChild<QLineEdit *>(QStringLiteral("txtFilter"));
    auto *maxE = m_window->findChild<QLineEdit *>(QStringLiteral("txtMaxEvalue"));
    const int all = table(m_window)->model()->rowCount();
    // Typed in lower case while the IDs are in upper case, so the match has to ignore case.
    QTest::keyClicks(filter, QStringLiteral("myg_"));
    // Without this check an empty table would pass the loop below, which would have nothing to
    // look at.
    QVERIFY(!column(m_window, 1).isEmpty());
    for (const QString &id : column(m_window, 1))
        QVERIFY2(id.startsWith(QStringLiteral("MYG_")), qPrintable(id));
    filter->clear();
    QCOMPARE(table(m_window)->model()->rowCount(), all);
    // The keys arrive one at a time, so the field passes through unfinished texts such as "1e-"
    // before it holds the number that is checked.
    QTest::keyClicks(maxE, QStringLiteral("1e-50"));
    const int strong = table(m_window)->model()->rowCount();
    // Strictly between none and all: the limit must have hidden some hits and kept others, or the
    // loop below would prove little.
    QVERIFY(strong > 0 && strong < all);
    for (int r = 0; r < strong; ++r)
        QVERIFY(table(m_window)->model()->index(r, 5).data(Qt::UserRole).toDouble() <= 1e-50);
    maxE->clear();
    QCOMPARE(table(m_window)->model()->rowCount(), all);
}

void ResultsWindowTest::addToListTakesSelectedInTableOrder()
{
    // Sorting by ID, descending, makes the table order differ from the rank order, so the test can
    // tell which of the two the button follows.
    table(m_window)->sortByColumn(1, Qt::DescendingOrder);
    const QStringList ids = column(m_window, 1);
    // Selected as 4, 1, 2 but expected in the list as 1, 2, 4: the order of the table counts, not
    // the order of selection.
    selectRows(m_window, {4, 1, 2});
    const qsizetype before = m_f->w.listModel()->rowCount();
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAddToList")),
                      Qt::LeftButton);
    // The sequences are fetched after the click returns, so the row count is polled.
    QTRY_COMPARE(m_f->w.listModel()->rowCount(), before + 3);
    QCOMPARE(m_f->prompter.messages(), QStringList());
    QStringList added;
    // New records are appended, so they occupy the rows from the old count on. The text before the
    // first space of a list row is the identifier.
    for (qsizetype r = before; r < before + 3; ++r)
        added << m_f->w.listModel()->index(int(r)).data().toString().section(QLatin1Char(' '), 0,
                                                                             0);
    QCOMPARE(added, (QStringList{ids.at(1), ids.at(2), ids.at(4)}));
    table(m_window)->sortByColumn(0, Qt::AscendingOrder);
}

void ResultsWindowTest::failedFetchChangesNothing()
{
    // The database's files are gone: the fetch fails and the list stays as it was.
    QTemporaryDir aside;
    QStringList moved;
    // Moves the matching database files into a temporary folder and notes their names, so that
    // exactly these can be put back. The folder path and the name are joined without a separator,
    // so dbPath has to end in one.
    for (const QString &name :
         QDir(m_f->app.paths().dbPath).entryList({QStringLiteral("globins.p*")})) {
        QVERIFY(QFile::rename(m_f->app.paths().dbPath + name, aside.filePath(name)));
        moved << name;
    }
    selectRows(m_window, {0, 1});
    const qsizetype before = m_f->w.listModel()->rowCount();
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAddToList")),
                      Qt::LeftButton);
    // Waits for the failure message first. Putting the files back earlier could let the fetch
    // succeed.
    QTRY_COMPARE(m_f->prompter.messages().size(), 1);
    // Put back before the remaining checks. A failing check leaves the function at once, and the
    // temporary folder would then take the files with it and break the later tests that fetch.
    for (const QString &name : moved)
        QVERIFY(QFile::rename(aside.filePath(name), m_f->app.paths().dbPath + name));
    QCOMPARE(m_f->w.listModel()->rowCount(), before);
    QCOMPARE(m_f->prompter.messages().size(), 1);
    QVERIFY2(m_f->prompter.messages().first().contains(QStringLiteral("could not be fetched")),
             qPrintable(m_f->prompter.messages().first()));
    // Later tests count messages from zero.
    m_f->prompter.shown.clear();
}

void ResultsWindowTest::saveTableAndCopy()
{
    // Row 2 is named before row 0, yet the first line after the header must be the hit of row 0:
    // the table is saved in displayed order.
    selectRows(m_window, {2, 0});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hits.tsv"));
    // The answer is queued before the click, because the file question is asked while the click is
    // being handled.
    m_f->prompter.answers.enqueue(path);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdSaveTable")),
                      Qt::LeftButton);
    const QStringList lines =
        QString::fromUtf8(TestAppFolder::read(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One header line and at least one line for each of the two selected hits.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.first(), seqdock::search::tableHeader());
    QVERIFY(
        lines.at(1).startsWith(QStringLiteral("HBB_HUMAN\t") + column(m_window, 1).at(0) + u'\t'));
    QCOMPARE(lines.at(1).split(QLatin1Char('\t')).size(), 13);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdCopy")),
                      Qt::LeftButton);
    // Copying must give the same lines as the saved file, header included. Empty lines are dropped
    // on both sides, so a trailing line break makes no difference.
    QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
}

// Saves the same hit twice, whole and as its aligned region, then uses the whole sequence to check
// both the coordinates in the region's title and its letters.
void ResultsWindowTest::saveFastaWholeAndRegion()
{
    selectRows(m_window, {1});
    const QString id = column(m_window, 1).at(1);
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.fa"));
    // The answer holds the path and the chosen file type. The file type is what selects whole
    // sequences or the aligned region.
    m_f->prompter.answers.enqueue(
        QStringList{whole, QStringLiteral("Whole sequences (*.fa *.fasta)")});
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdSaveFasta")),
                      Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(whole));
    const QList<QByteArray> wholeLines = TestAppFolder::read(whole).split('\n');
    QVERIFY2(wholeLines.first().startsWith(">" + id.toUtf8()), wholeLines.first().constData());
    // Skips the title and its line break, then joins the wrapped lines into one sequence.
    const QByteArray sequence =
        TestAppFolder::read(whole).mid(wholeLines.first().size() + 1).replace("\n", "");

    const QString region = dir.filePath(QStringLiteral("region.fa"));
    m_window->findChild<QSpinBox *>(QStringLiteral("spnFlank"))->setValue(5);
    m_f->prompter.answers.enqueue(
        QStringList{region, QStringLiteral("Aligned region (*.fa *.fasta)")});
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdSaveFasta")),
                      Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(region));
    const QList<QByteArray> lines = TestAppFolder::read(region).split('\n');
    // The title must be the ID followed by start and end. The ID is escaped because characters in
    // it could otherwise act as pattern syntax.
    const QRegularExpression title(
        QStringLiteral("^>%1:(\\d+)-(\\d+)$").arg(QRegularExpression::escape(id)));
    const QRegularExpressionMatch m = title.match(QString::fromUtf8(lines.first()));
    QVERIFY2(m.hasMatch(), lines.first().constData());
    const int from = m.captured(1).toInt();
    const int to = m.captured(2).toInt();
    // Positions count from 1 and include both ends. The added flank must not push them outside the
    // sequence.
    QVERIFY(from >= 1 && to <= sequence.size() && from <= to);
    // Turns 1-based inclusive positions into an offset and a length: 3 to 7 becomes mid(2, 5).
    QCOMPARE(TestAppFolder::read(region).mid(lines.first().size() + 1).replace("\n", ""),
             sequence.mid(from - 1, to - from + 1));
    // The flank is a setting of the shared window, so it goes back to 0 for later tests.
    m_window->findChild<QSpinBox *>(QStringLiteral("spnFlank"))->setValue(0);
}

void ResultsWindowTest::alignSelectedHits_data()
{
    QTest::addColumn<bool>("withQuery");
    QTest::addColumn<bool>("region");
    QTest::newRow("query, whole") << true << false;
    QTest::newRow("query, regions") << true << true;
    QTest::newRow("no query, whole") << false << false;
}

// Goes the whole way from selected hits through the aligner dialog to the alignment window, then
// checks names and letters of each row against the table and the query's own file.
void ResultsWindowTest::alignSelectedHits()
{
    QFETCH(bool, withQuery);
    QFETCH(bool, region);
    m_f->prompter.shown.clear();
    if (QStandardPaths::findExecutable(QStringLiteral("kalign")).isEmpty())
        QSKIP("kalign is not installed (Debian package kalign)");
    auto *include = m_window->findChild<QCheckBox *>(QStringLiteral("chkIncludeQuery"));
    // Including the query is the default. Tests that switch it off switch it on again at the end,
    // and this check depends on that.
    QVERIFY(include->isChecked());
    include->setChecked(withQuery);
    // Rank order puts the weakest hits at the bottom, where the two rows below are taken from.
    table(m_window)->sortByColumn(0, Qt::AscendingOrder);
    // The last, most distant hits align over part of their length only.
    const int n = table(m_window)->model()->rowCount();
    selectRows(m_window, {n - 2, n - 1});
    const QStringList ids = column(m_window, 1).mid(n - 2, 2);
    const QStringList descriptions = column(m_window, 2).mid(n - 2, 2);
    const QAbstractItemModel *hits = table(m_window)->model();
    // Finds the column by its title, walking the headers until "Length" turns up.
    int lengthColumn = 0;
    while (lengthColumn < hits->columnCount() &&
           hits->headerData(lengthColumn, Qt::Horizontal).toString() != QStringLiteral("Length"))
        ++lengthColumn;
    const QStringList lengths = column(m_window, lengthColumn).mid(n - 2, 2);
    // Answers the question about whole sequences or regions: true takes the aligned regions.
    m_f->prompter.answers.enqueue(region);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAlign")),
                      Qt::LeftButton);
    seqdock::ui::AlignSequencesDialog *dialog = nullptr;
    // The dialog appears some time after the click. The assignment sits inside the condition, so
    // each poll looks again and the pointer is set once the dialog is there.
    QTRY_VERIFY((dialog = m_window->findChild<seqdock::ui::AlignSequencesDialog *>()) != nullptr);
    QCOMPARE(m_f->prompter.messages().size(), 1); // the whole-or-region question only
    dialog->alignerBox()->setCurrentText(QStringLiteral("Kalign"));
    // Remembers the alignment windows already there, so that the new one can be told apart. The
    // search starts at the top-level window, because m_window itself is a tab page inside it.
    const QList<seqdock::ui::AlignmentWindow *> before =
        m_window->window()->findChildren<seqdock::ui::AlignmentWindow *>();
    QTest::mouseClick(dialog->alignButton(), Qt::LeftButton);
    seqdock::ui::AlignmentWindow *shown = nullptr;
    // The lambda runs again at each poll and picks a window that was not in the earlier list.
    QTRY_VERIFY([&] {
        for (auto *w : m_window->window()->findChildren<seqdock::ui::AlignmentWindow *>())
            if (!before.contains(w))
                shown = w;
        return shown != nullptr;
    }());
    QVERIFY(shown->isVisible());
    const seqdock::AlignmentPtr alignment = shown->alignment();
    // Two hits, plus one row for the query when it is included.
    QCOMPARE(alignment->rowCount(), withQuery ? 3 : 2);
    QStringList names;
    for (const QByteArray &name : alignment->names())
        names << QString::fromUtf8(name);
    // The query is the first row. Taking its name off the list makes names.at(i) line up with
    // ids.at(i) below, while the alignment's own rows stay shifted by one.
    if (withQuery) {
        const QString query = names.takeFirst();
        QVERIFY2(query.startsWith(m_window->queryName()) && query.contains(u' '),
                 qPrintable(query));
        // The query whole, as the file it was read from holds it (its self-match covers it).
        QList<QByteArray> file = TestAppFolder::read(kHbb).split('\n');
        // Drops the title line, so that the joined rest is the bare sequence.
        file.removeFirst();
        QCOMPARE(alignment->ungapped(0), file.join().trimmed());
    }
    qsizetype regionLetters = 0, wholeLetters = 0;
    for (int i = 0; i < 2; ++i) {
        // The full definition line: the identifier, then the description the table shows.
        QVERIFY2(names.at(i).section(u' ', 0, 0) == ids.at(i), qPrintable(names.at(i)));
        QVERIFY2(names.at(i).contains(descriptions.at(i)), qPrintable(names.at(i)));
        // Whole hits are as long as the table says; regions no longer.
        const qsizetype letters = alignment->ungapped(i + (withQuery ? 1 : 0)).size();
        // A single region may cover its whole hit, so each one is only required not to be longer.
        // The totals are compared after the loop, where at least one of the two must be shorter.
        if (region)
            QVERIFY(letters <= lengths.at(i).toLongLong());
        else
            QCOMPARE(letters, lengths.at(i).toLongLong());
        regionLetters += letters;
        wholeLetters += lengths.at(i).toLongLong();
    }
    // Their alignments leave part of them out: the regions are shorter.
    if (region)
        QVERIFY2(regionLetters < wholeLetters, qPrintable(lengths.join(u' ')));
    // Only the data row without the query takes this extra step. The window must still be open for
    // it, so it comes before close().
    if (!withQuery)
        openedAlignmentAddsToList(shown);
    shown->close();
    include->setChecked(true);
    m_f->prompter.shown.clear();
}

// An alignment opened from a window the results made adds to the main list as that one does.
void ResultsWindowTest::openedAlignmentAddsToList(seqdock::ui::AlignmentWindow *made)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.sto"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A small Stockholm alignment of two rows, with a gap in the first and none in the second.
    file.write("# STOCKHOLM 1.0\nalpha MKV-L\nbeta  MKVQL\n//\n");
    file.close();
    const QList<seqdock::ui::AlignmentWindow *> before =
        m_window->window()->findChildren<seqdock::ui::AlignmentWindow *>();
    m_f->prompter.answers.enqueue(path);
    made->findChild<QAction *>(QStringLiteral("actionOpenAlignment"))->trigger();
    seqdock::ui::AlignmentWindow *opened = nullptr;
    // The window must exist as soon as the action returns. Its alignment is read later, so that is
    // waited for separately below.
    for (auto *w : m_window->window()->findChildren<seqdock::ui::AlignmentWindow *>())
        if (!before.contains(w))
            opened = w;
    QVERIFY(opened);
    QTRY_VERIFY_WITH_TIMEOUT(opened->alignment() != nullptr, 10000);
    const int rows = m_f->w.listModel()->rowCount();
    // Rows count from 0, so this selects beta.
    opened->selection().clickRow(1, false, false);
    opened->findChild<QAction *>(QStringLiteral("actionAddToList"))->trigger();
    QCOMPARE(m_f->w.listModel()->rowCount(), rows + 1);
    // The record was appended, so the old row count is its index: with 5 rows before, it is at
    // index 5.
    const RecordView r = m_f->w.workspace().store().find(m_f->w.workspace().idAt(rows));
    QCOMPARE(r.name, QByteArray("beta"));
    QCOMPARE(r.residues, QByteArray("MKVQL"));
    opened->close();
}

void ResultsWindowTest::alignOneHitWithoutQueryRefused()
{
    auto *include = m_window->findChild<QCheckBox *>(QStringLiteral("chkIncludeQuery"));
    m_f->prompter.shown.clear();
    include->setChecked(false);
    selectRows(m_window, {0});
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAlign")),
                      Qt::LeftButton);
    // Two messages: first the question about whole sequences or regions, which alignSelectedHits
    // counts as well, then the refusal. One hit without the query is a single sequence.
    QTRY_COMPARE(m_f->prompter.messages().size(), 2);
    QCOMPARE(m_f->prompter.messages().at(1),
             QStringLiteral("Choose two or more sequences to align."));
    // Holds only if the dialogs from alignSelectedHits are gone by now, since any one still under
    // the window would be found.
    QVERIFY(m_window->findChild<seqdock::ui::AlignSequencesDialog *>() == nullptr);
    include->setChecked(true);
    m_f->prompter.shown.clear();
}

void ResultsWindowTest::overviewClickSelectsHit()
{
    auto *overview = m_window->findChild<seqdock::ui::HitOverview *>();
    QVERIFY(overview);
    // Below the header, past three full rows and 2 pixels into the next, which is the row with
    // index 3.
    const int y =
        seqdock::ui::HitOverview::kHeaderHeight + 3 * seqdock::ui::HitOverview::kRowHeight + 2;
    QCOMPARE(overview->rowAt(y), 3);
    QTest::mouseClick(overview, Qt::LeftButton, {}, QPoint(overview->width() / 2, y));
    // The click must replace the selection and not add to it: the test before left row 0 selected.
    QCOMPARE(m_window->selectedRows(), QList<int>{3});
}

void ResultsWindowTest::damagedResultSaysSoAndPageStillOpens()
{
    const QString page = m_f->app.path(QStringLiteral("temp/blastp1.htm"));
    const QString json = m_f->app.path(QStringLiteral("temp/blastp1.json"));
    QByteArray text = TestAppFolder::read(json);
    // Half of the text leaves the JSON cut off in the middle, so it cannot be parsed as a whole.
    QVERIFY(m_f->app.write(QStringLiteral("temp/blastp1.json"), text.left(text.size() / 2)));
    m_f->prompter.shown.clear();
    const qsizetype windows = m_f->w.findChildren<ResultsWindow *>().size();
    // Must report failure and add no window. The one message has to name the page, which remains
    // readable on its own.
    QVERIFY(!ResultsWindow::showFiles(m_f->w.context(), m_f->w.workspace(), json, page, QString(),
                                      &m_f->w));
    QCOMPARE(m_f->w.findChildren<ResultsWindow *>().size(), windows);
    QCOMPARE(m_f->prompter.messages().size(), 1);
    QVERIFY(m_f->prompter.messages().first().contains(QStringLiteral("damaged or incomplete")));
    QVERIFY(m_f->prompter.messages().first().contains(page));
}

void ResultsWindowTest::pageTurnedOff()
{
    QVERIFY(m_f->app.write(QStringLiteral("data/seqdock.ini"), "[Results]\nShowPage=false\n"));
    const qsizetype pages = m_f->opener.opened.size();
    // Clears the way for search(), which would otherwise stop waiting at a window that is already
    // open. The loop runs over a list of its own, so deleting the windows does not disturb it.
    for (ResultsWindow *w : m_f->w.findChildren<ResultsWindow *>())
        delete w;
    search();
    // The search finished without opening the page, while the button below must still open it on
    // request.
    QCOMPARE(m_f->opener.opened.size(), pages);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdOpenPage")),
                      Qt::LeftButton);
    QCOMPARE(m_f->opener.opened.size(), pages + 1);
    QVERIFY(m_f->opener.opened.last().toLocalFile().endsWith(QStringLiteral("temp/blastp1.htm")));
    // Removes the setting again, so that later tests run with the defaults.
    QVERIFY(QFile::remove(m_f->app.path(QStringLiteral("data/seqdock.ini"))));
}

void ResultsWindowTest::historyReopensSearches()
{
    auto *menu = m_f->w.findChild<QAction *>(QStringLiteral("mnuResults"));
    QVERIFY(menu);
    QCOMPARE(menu->text(), QStringLiteral("Results..."));
    QCOMPARE(menu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    seqdock::ui::ResultsHistoryDialog dialog(m_f->w.context(), m_f->w.workspace(), &m_f->w);
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstHistory"));
    // The searches of initTestCase and pageTurnedOff are both kept, the newest at the top.
    QVERIFY(list->topLevelItemCount() >= 2);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("blastp"));
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("HBB_HUMAN"));
    QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("kept"));
    // Ensures that the window found after the click was opened from the history. After this loop
    // m_window no longer points at a live window.
    for (ResultsWindow *w : m_f->w.findChildren<ResultsWindow *>())
        delete w;
    // No entry is chosen first, so the dialog must start with one already current.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOpen")), Qt::LeftButton);
    QVERIFY(resultsOf(m_f->w));
    QCOMPARE(resultsOf(m_f->w)->windowTitle(), QStringLiteral("Results - HBB_HUMAN"));
    // Counted after opening, so the difference below comes from the removal alone.
    const int before = list->topLevelItemCount();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdRemove")), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), before - 1);
}

void ResultsWindowTest::hmmSearchShowsTargets()
{
    const QString profile = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins4.hmm");
    if (!QFile::exists(profile) ||
        QStandardPaths::findExecutable(QStringLiteral("hmmsearch")).isEmpty())
        QSKIP("HMMER is not installed (Debian packages hmmer, hmmer-examples)");
    // Leaves no BLAST results that the wait below could mistake for those of the profile search.
    for (ResultsWindow *w : m_f->w.findChildren<ResultsWindow *>())
        delete w;
    // The dialog is looked up right after the trigger, so the action must return while the dialog
    // stays open.
    action(m_f->w, "mnuHmmSearch")->trigger();
    QWidget *dialog = m_f->w.findChild<QWidget *>(QStringLiteral("frmHmmSearch"));
    QVERIFY(dialog);
    dialog->findChild<QLineEdit *>(QStringLiteral("txtHmmFile"))->setText(profile);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdHmmSearch")),
                      Qt::LeftButton);
    QTRY_VERIFY(resultsOf(m_f->w) != nullptr);
    ResultsWindow *w = resultsOf(m_f->w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Results - globins4"));
    QTableView *t = table(w);
    // A profile search has its own columns, so the BLAST column numbers used by the earlier tests
    // do not apply here.
    QCOMPARE(t->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Target"));
    QCOMPARE(t->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Domains"));
    QVERIFY(t->model()->rowCount() > 10);
    // Targets are fetched from the database the profile searched.
    selectRows(w, {0});
    const qsizetype before = m_f->w.listModel()->rowCount();
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAddToList")), Qt::LeftButton);
    QTRY_COMPARE(m_f->w.listModel()->rowCount(), before + 1);
}

void ResultsWindowTest::historyReopensHmmSearchAsTargets()
{
    // The profile search just kept is reopened from the history as targets again, fetched
    // from the database it searched.
    if (!resultsOf(m_f->w) ||
        resultsOf(m_f->w)->windowTitle() != QStringLiteral("Results - globins4"))
        QSKIP("needs the profile search of hmmSearchShowsTargets");
    // The window found after reopening must come from the history and not be the one left by the
    // search.
    for (ResultsWindow *w : m_f->w.findChildren<ResultsWindow *>())
        delete w;
    seqdock::ui::ResultsHistoryDialog dialog(m_f->w.context(), m_f->w.workspace(), &m_f->w);
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstHistory"));
    QTRY_VERIFY(list->topLevelItemCount() > 0);
    // The newest search is listed first, and the profile search was the last one run.
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("hmmsearch"));
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOpen")), Qt::LeftButton);
    ResultsWindow *w = resultsOf(m_f->w);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Results - globins4"));
    QCOMPARE(table(w)->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Target"));
    selectRows(w, {0});
    const qsizetype before = m_f->w.listModel()->rowCount();
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAddToList")), Qt::LeftButton);
    QTRY_COMPARE(m_f->w.listModel()->rowCount(), before + 1);
}

void ResultsWindowTest::tabsNewestFirstEachClosable()
{
    for (ResultsWindow *w : m_f->w.findChildren<ResultsWindow *>())
        delete w;
    seqdock::ui::ResultsHistoryDialog dialog(m_f->w.context(), m_f->w.workspace(), &m_f->w);
    // Row 1 is opened before row 0. A tab's place follows the order of opening, so the one opened
    // second must come first.
    ResultsWindow *older = reopen(dialog, m_f->w, 1);
    ResultsWindow *newer = reopen(dialog, m_f->w, 0);
    QVERIFY(older && newer && older != newer);
    // One window for both, the newest first and shown, each tab titled by its query.
    QCOMPARE(m_f->w.findChildren<seqdock::ui::ResultsTabs *>().size(), 1);
    // Kept for the rest of the test: closing the last tab hides the window but does not destroy
    // it, so the pointer is used again at the end.
    QTabWidget *tabs = tabsOf(m_f->w)->tabs();
    QVERIFY(tabsOf(m_f->w)->isVisible());
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(0), newer);
    QCOMPARE(tabs->widget(1), older);
    QCOMPARE(tabs->currentWidget(), newer);
    QCOMPARE(tabs->tabText(0), newer->queryName());
    QCOMPARE(tabs->tabText(1), older->queryName());
    QCOMPARE(tabsOf(m_f->w)->windowTitle(), QStringLiteral("Results - ") + newer->queryName());
    // The close button of a tab closes that result only; the last one closes the window.
    auto *close = tabs->tabBar()->tabButton(1, QTabBar::RightSide);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->widget(0), newer);
    QTest::mouseClick(tabs->tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton);
    QCOMPARE(tabs->count(), 0);
    QVERIFY(!tabsOf(m_f->w)->isVisible());
    // The next result opens in the same window again.
    QVERIFY(reopen(dialog, m_f->w, 0));
    QCOMPARE(m_f->w.findChildren<seqdock::ui::ResultsTabs *>().size(), 1);
    QVERIFY(tabsOf(m_f->w)->isVisible());
    QCOMPARE(tabs->count(), 1);
}

void ResultsWindowTest::oldestTabBeyondLimitCloses()
{
    // With a limit of two tabs, the third result opened below must push out the first.
    QVERIFY(m_f->app.write(QStringLiteral("data/seqdock.ini"), "[Results]\nOpenTabs=2\n"));
    for (ResultsWindow *w : m_f->w.findChildren<ResultsWindow *>())
        delete w;
    seqdock::ui::ResultsHistoryDialog dialog(m_f->w.context(), m_f->w.workspace(), &m_f->w);
    // A QPointer becomes null when its window is destroyed, so the test can watch for that without
    // touching a deleted object.
    const QPointer<ResultsWindow> first = reopen(dialog, m_f->w, 0);
    ResultsWindow *second = reopen(dialog, m_f->w, 1);
    // The same entry as the first. It still gets a window of its own, which is why the first can
    // go while this one is shown.
    ResultsWindow *third = reopen(dialog, m_f->w, 0);
    QTabWidget *tabs = tabsOf(m_f->w)->tabs();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(0), third);
    QCOMPARE(tabs->widget(1), second);
    // The tab is gone at once, but the window behind it may be destroyed only when the event loop
    // runs, so this is polled.
    QTRY_VERIFY(!first);
    // What closed is still in the history.
    QVERIFY(dialog.findChild<QTreeWidget *>(QStringLiteral("lstHistory"))->topLevelItemCount() > 0);
    QVERIFY(QFile::remove(m_f->app.path(QStringLiteral("data/seqdock.ini"))));
}

void ResultsWindowTest::windowBesideMainRemembersPlace()
{
    // A window made afresh, with no place kept yet.
    delete tabsOf(m_f->w);
    // The place is kept in the settings file. It is removed after the old window is gone, and the
    // result is not checked because the file may not exist.
    QFile::remove(m_f->app.path(QStringLiteral("data/seqdock.ini")));
    seqdock::ui::ResultsHistoryDialog dialog(m_f->w.context(), m_f->w.workspace(), &m_f->w);
    QVERIFY(reopen(dialog, m_f->w, 0));
    seqdock::ui::ResultsTabs *window = tabsOf(m_f->w);
    // Window geometry is dependable only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *bar = m_f->w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"))->parentWidget();
    // The bar's position is relative to its parent, while frameGeometry() of a window is in screen
    // coordinates, so the bar is mapped to the screen before the two are compared.
    const QRect searchBar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY(!window->frameGeometry().intersects(searchBar));
    // Moved and resized, closed, and opened again: where it was left.
    const QRect placed(20, 30, 700, 500);
    window->setGeometry(placed);
    window->close();
    QVERIFY(!window->isVisible());
    // Without this the same object would be shown again and would still have its geometry. Only a
    // new window proves that the place was stored and read back.
    delete window;
    QVERIFY(reopen(dialog, m_f->w, 0));
    QVERIFY(QTest::qWaitForWindowExposed(tabsOf(m_f->w)));
    QCOMPARE(tabsOf(m_f->w)->geometry(), placed);
    QFile::remove(m_f->app.path(QStringLiteral("data/seqdock.ini")));
}

void ResultsWindowTest::historyOpensPageOfUnreadableResult_data()
{
    QTest::addColumn<bool>("missing");
    QTest::newRow("damaged") << false;
    QTest::newRow("missing") << true;
}

// Spoils the stored result of a history entry and opens it: there must be a message and the kept
// page, but no results window.
void ResultsWindowTest::historyOpensPageOfUnreadableResult()
{
    QFETCH(bool, missing);
    seqdock::ui::ResultsHistoryDialog dialog(m_f->w.context(), m_f->w.workspace(), &m_f->w);
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstHistory"));
    // Looks for the first BLAST entry, since a profile search may be listed above it.
    int row = 0;
    while (row < list->topLevelItemCount() &&
           list->topLevelItem(row)->text(1) != QStringLiteral("blastp"))
        ++row;
    QVERIFY(row < list->topLevelItemCount());
    // A second reader of the same history folder, used to find the files behind the entry. It
    // lists entries in the same order as the dialog, so the row number fits both.
    const seqdock::search::ResultHistory history(m_f->w.context().paths().dataPath);
    QString notice;
    const QList<seqdock::search::HistoryEntry> entries = history.load(&notice);
    const QString result = history.resultPath(entries.at(row));
    const QString page = history.pagePath(entries.at(row));
    // The dialog's list was filled before the file is touched, so the trouble comes to light only
    // on opening.
    if (missing) {
        QFile::remove(result);
    } else {
        QFile file(result);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The start of a BLAST result with its brackets left open, so reading it fails.
        QVERIFY(file.write("{\"BlastOutput2\": [") > 0);
    }
    for (ResultsWindow *w : m_f->w.findChildren<ResultsWindow *>())
        delete w;
    m_f->prompter.shown.clear();
    const qsizetype pages = m_f->opener.opened.size();
    list->setCurrentItem(list->topLevelItem(row));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOpen")), Qt::LeftButton);
    QVERIFY(!resultsOf(m_f->w));
    QCOMPARE(m_f->prompter.messages().size(), 1);
    QVERIFY(m_f->prompter.messages().first().contains(QStringLiteral("cannot be shown")));
    // Exactly one page is opened, in place of the results window.
    QCOMPARE(m_f->opener.opened.size(), pages + 1);
    QCOMPARE(m_f->opener.opened.last().toLocalFile(), page);
}

// Runs early, as declared in the class, while m_window is still the first window. It checks the
// whole top-level window around the tab and lists the offending controls in the failure text.
void ResultsWindowTest::everyControlHasAName()
{
    QVERIFY(m_window);
    const QStringList unnamed = seqdock::unnamedControls(m_window->window());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

// Provides main() with a QApplication, which the widgets need. The .moc include below is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ResultsWindowTest)
#include "resultswindowtest.moc"
