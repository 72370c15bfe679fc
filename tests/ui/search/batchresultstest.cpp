// The results window of a batch, offscreen after a real batch (bin/blastchunk over BLAST+ on
// the tutorial globins): its list of queries, choosing one, the buttons acting on the chosen
// query, a query without a readable result, and the batch in the search history.
#include "../hardening/searchfixture.h"
#include "search/batchsearch.h"
#include "search/blastresult.h"
#include "search/resulthistory.h"
#include "tools/resultfiles.h"
#include "ui/search/batchsearchdialog.h"
#include "ui/search/resultshistorydialog.h"
#include "ui/search/resultswindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QThreadPool>
#include <QTreeWidget>

using namespace seqdock;

using seqdock::ui::ResultsWindow;

namespace
{

// How long a window test waits for a batch's results to be read (not a measure of speed).
constexpr int kWait = 60000;

// The whole suite runs on this one search: initTestCase hands it to the dialog, and the history
// test expects the same program and database names back from the stored entry.
const BatchSettings kSearch{QStringLiteral("blastp"), QStringLiteral("globins"),
                            QStringLiteral("BLOSUM62"), QStringLiteral("10.0"), false};

// Searches the whole tree below the given widget, so windows opened by earlier tests may still be
// counted. Callers therefore compare with a count taken beforehand, or pass an owner of their own.
QList<ResultsWindow *> resultWindows(QWidget &main)
{
    return main.findChildren<ResultsWindow *>();
}

QTableWidget *queryList(ResultsWindow *w)
{
    return w->findChild<QTableWidget *>(QStringLiteral("lstQueries"));
}

// Column 1 of this table's model holds the subject name of a hit; the tests read it through
// index(row, 1).
QTableView *hitTable(ResultsWindow *w)
{
    return w->findChild<QTableView *>(QStringLiteral("grdHits"));
}

// Every cell of row r needs an item, because item() returns null for a cell that was never filled
// and the text is read from it directly.
QStringList row(QTableWidget *list, int r)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells << list->item(r, c)->text();
    return cells;
}

// The name must be the object name of an existing QPushButton in that window, since the result of
// findChild is passed on without a check.
void click(ResultsWindow *w, const char *name)
{
    QTest::mouseClick(w->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

} // namespace

// Qt Test runs the slots in the order declared here, and they build on each other: initTestCase
// makes the batch and its window, and the history test deletes the batch's folder. Later tests can
// therefore take result files only from the history.
class BatchResultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void batchOpensWindowWithItsQueries();
    void choosingQueryShowsItsHits_data();
    void choosingQueryShowsItsHits();
    void missingOrDamagedResultSaysSo_data();
    void missingOrDamagedResultSaysSo();
    void historyKeepsBatchAcrossRestart();
    void largeBatchIsReadOffTheInterfaceThread_data();
    void largeBatchIsReadOffTheInterfaceThread();

private:
    std::unique_ptr<SearchFixture> m_f;
    // Not owned here: the window is a child of the fixture's main window. It stays open
    // throughout, so later tests can compare their rows with it even after the files it was read
    // from are gone.
    ResultsWindow *m_window = nullptr;
    // Folder the batch writes to. It exists only until historyKeepsBatchAcrossRestart removes it.
    QString m_out;
    // Names of the four queries in list order. Index r is also row r of the results window, and
    // the name is the base name of that query's files.
    QStringList m_names;
};

void BatchResultsTest::initTestCase()
{
    m_f = std::make_unique<SearchFixture>();
    // A skip in initTestCase skips all the tests of the class, so none of them has to check for
    // BLAST+ itself.
    if (!m_f->databaseReady)
        QSKIP("BLAST+ is not installed (Debian package ncbi-blast+)");
    QVERIFY(m_f->start({kGlobins}));
    // Select only adds to a selection, so whatever was selected before has to be cleared for the
    // batch to have exactly these four queries.
    m_f->w.list()->clearSelection();
    for (int r = 0; r < 4; ++r) {
        m_f->w.list()->selectionModel()->select(m_f->w.listModel()->index(r),
                                                QItemSelectionModel::Select);
        // Trimmed because the names are later joined into file paths and compared exactly with
        // subject names and window titles.
        m_names << m_f->w.listModel()
                       ->data(m_f->w.listModel()->index(r), Qt::DisplayRole)
                       .toString()
                       .trimmed();
    }
    // The folder name contains a space, and so does every page path built from it.
    m_out = m_f->app.path(QStringLiteral("batch out"));
    QVERIFY(QDir().mkpath(m_out));

    {
        // The unique_ptr deletes the dialog at the end of this block although it has a parent; a
        // deleted child takes itself off its parent, so it is not deleted twice.
        auto dlg = std::make_unique<BatchSearchDialog>(m_f->w.context(), m_f->w, kSearch, &m_f->w);
        dlg->show();
        dlg->findChild<QLineEdit *>(QStringLiteral("txtDestination"))->setText(m_out);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("cmdBatchBlast")),
                          Qt::LeftButton);
        // Compares the whole list, so a second message, such as a warning, fails the test too. The
        // message is already there when the click returns, so the batch itself has ended by then.
        QCOMPARE(m_f->prompter.messages(), QStringList{QStringLiteral("Finished!")});
        // The results are read on a worker; the dialog is closed and gone before they are.
        QCOMPARE(resultWindows(m_f->w).size(), 0);
        dlg->close();
    }
    // The window belongs to the main window, so it opens without the dialog.
    QTRY_COMPARE_WITH_TIMEOUT(resultWindows(m_f->w).size(), 1, kWait);
    m_window = resultWindows(m_f->w).first();
}

void BatchResultsTest::batchOpensWindowWithItsQueries()
{
    QVERIFY(m_window->isVisible());
    QTableWidget *list = queryList(m_window);
    QVERIFY(list->isVisible());
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c)
        headers << list->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{QStringLiteral("Query"), QStringLiteral("Hits"),
                                   QStringLiteral("Best hit"), QStringLiteral("Best E-value")}));
    QCOMPARE(list->rowCount(), 4);
    // The expected cells are built by reading each query's JSON file directly, so a row that
    // showed another query's result would not match.
    for (int r = 0; r < 4; ++r) {
        // Each row from its own result, as a search of that query alone finds it: a globin
        // finds itself first.
        const search::BlastResultRead read = search::readBlastJsonFile(
            tools::resultFilesFor(m_out + u'/' + m_names.at(r) + QStringLiteral(".htm")).json);
        QVERIFY2(read.ok(), qPrintable(read.error));
        const search::QueryResult &q = read.result.queries.first();
        QCOMPARE(row(list, r),
                 (QStringList{m_names.at(r), QString::number(q.hits.size()),
                              search::subjectName(q.hits.first()),
                              search::formatEValue(q.hits.first().hsps.first().evalue)}));
        QCOMPARE(search::subjectName(q.hits.first()), m_names.at(r));
    }
    // The first query is chosen on opening, without a click, and the title follows it.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Results - ") + m_names.first());
}

void BatchResultsTest::choosingQueryShowsItsHits_data()
{
    QTest::addColumn<int>("query");
    // Row 0 is already current when the window opens, so the data starts with row 2. That makes
    // "back to the first" a real change, from 2 to 0.
    QTest::newRow("third") << 2;
    QTest::newRow("back to the first") << 0;
    QTest::newRow("last") << 3;
}

void BatchResultsTest::choosingQueryShowsItsHits()
{
    QFETCH(int, query);
    QTableWidget *list = queryList(m_window);
    list->setCurrentCell(query, 1);
    const QString name = m_names.at(query);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Results - ") + name);
    QTableView *hits = hitTable(m_window);
    // The hits cell of the query list and the row count of the hit table must agree, and below,
    // the best hit must be the table's first row.
    QCOMPARE(QString::number(hits->model()->rowCount()), list->item(query, 1)->text());
    QCOMPARE(hits->model()->index(0, 1).data().toString(), list->item(query, 2)->text());
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("lblResultProblem"))->isVisible());

    // The buttons act on the chosen query: its rows with its name, its page.
    hits->selectAll();
    // The copied text starts with a header line. With 4 hits there are at least 4 rows below it,
    // so 5 lines or more, which is why the count must be strictly greater.
    click(m_window, "cmdCopy");
    const QStringList lines =
        QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line per segment pair, at least one per hit.
    QVERIFY(lines.size() > hits->model()->rowCount());
    QCOMPARE(lines.first(), search::tableHeader());
    for (const QString &line : lines.mid(1))
        QCOMPARE(line.section(QLatin1Char('\t'), 0, 0), name);
    click(m_window, "cmdOpenPage");
    QCOMPARE(m_f->opener.opened.last(),
             QUrl::fromLocalFile(m_out + u'/' + name + QStringLiteral(".htm")));
}

void BatchResultsTest::missingOrDamagedResultSaysSo_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("remove");
    // The content is not used for this row, because the file is removed instead of rewritten.
    QTest::newRow("missing") << QByteArray() << true;
    // The two damaged files differ in kind: this one breaks off and does not parse as JSON, while
    // the next is valid JSON without the expected structure.
    QTest::newRow("cut off") << QByteArray("{\"BlastOutput2\": [{\"report\": {") << false;
    QTest::newRow("not a result") << QByteArray("[1, 2, 3]") << false;
}

void BatchResultsTest::missingOrDamagedResultSaysSo()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, remove);
    // The second query's result is spoilt after the batch; the window is opened anew.
    QTemporaryDir dir;
    // Works on copies in a temporary folder, so the batch's own files stay whole for the history
    // test.
    QStringList pages;
    for (const QString &name : std::as_const(m_names)) {
        const QString from = m_out + u'/' + name + QStringLiteral(".htm");
        pages << dir.filePath(name + QStringLiteral(".htm"));
        QVERIFY(QFile::copy(from, pages.last()));
        QVERIFY(QFile::copy(tools::resultFilesFor(from).json,
                            tools::resultFilesFor(pages.last()).json));
    }
    const QString spoilt = tools::resultFilesFor(pages.at(1)).json;
    if (remove)
        QVERIFY(QFile::remove(spoilt));
    else {
        // The block matters: QFile flushes and closes when it goes out of scope, so the content is
        // on disk before showBatch reads it.
        QFile file(spoilt);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

    const qsizetype before = resultWindows(m_f->w).size();
    ResultsWindow::showBatch(m_f->w.context(), m_f->w.workspace(), pages, &m_f->w);
    QTRY_COMPARE_WITH_TIMEOUT(resultWindows(m_f->w).size(), before + 1, kWait);
    // findChildren lists children in the order they were added, so the newest window is the last.
    ResultsWindow *w = resultWindows(m_f->w).last();
    QTableWidget *list = queryList(w);
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("-"));
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("no result"));
    QVERIFY(!list->item(1, 0)->toolTip().isEmpty());
    auto *problem = w->findChild<QLabel *>(QStringLiteral("lblResultProblem"));
    // Row 0 is chosen on opening and its result is good, so the problem text must stay hidden
    // until row 1 is chosen.
    QVERIFY(!problem->isVisible());
    list->setCurrentCell(1, 0);
    QVERIFY(problem->isVisible());
    QVERIFY2(problem->text().startsWith(QStringLiteral("The hits of ") + m_names.at(1) +
                                        QStringLiteral(" cannot be shown: ")),
             qPrintable(problem->text()));
    QCOMPARE(hitTable(w)->model()->rowCount(), 0);
    // Only the JSON file was spoilt. The page is still there, and the button must open it even
    // though no hits can be shown.
    click(w, "cmdOpenPage");
    QCOMPARE(m_f->opener.opened.last(), QUrl::fromLocalFile(pages.at(1)));
    // The others still show theirs.
    list->setCurrentCell(2, 0);
    QVERIFY(!problem->isVisible());
    QVERIFY(hitTable(w)->model()->rowCount() > 0);
    w->close();
}

void BatchResultsTest::historyKeepsBatchAcrossRestart()
{
    // Read afresh from the data folder, as after a restart: the batch is listed with its
    // files under data/results/, and reopens with its queries even when the batch's own
    // folder is gone.
    const search::ResultHistory history(m_f->app.paths().dataPath);
    QString message;
    const QList<search::HistoryEntry> entries = history.load(&message);
    QVERIFY(message.isEmpty());
    // The loop does not stop at the first match, so the last one wins. Entries come newest first,
    // and the previous test showed batches with the same query names, so the last match is the
    // oldest such entry.
    qsizetype batchEntry = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).query == m_names.first() + QStringLiteral(" and 3 more"))
            batchEntry = i;
    }
    QVERIFY(batchEntry >= 0);
    const search::HistoryEntry &e = entries.at(batchEntry);
    QCOMPARE(e.program, QStringLiteral("blastp"));
    QCOMPARE(e.database, QStringLiteral("globins"));
    QVERIFY(!history.isMissing(e));
    QVERIFY(history.resultPath(e).startsWith(history.resultsFolder()));
    // From here on only the history's copies exist, so whatever the reopened window shows must
    // come from them.
    QVERIFY(QDir(m_out).removeRecursively());

    ui::ResultsHistoryDialog dialog(m_f->w.context(), m_f->w.workspace(), &m_f->w);
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lstHistory"));
    // Relies on the dialog listing entries in the order load() returns them, so the index found
    // above is also the row.
    list->setCurrentItem(list->topLevelItem(int(batchEntry)));
    QCOMPARE(list->currentItem()->text(5), QStringLiteral("kept"));
    const qsizetype before = resultWindows(m_f->w).size();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOpen")), Qt::LeftButton);
    // Compared without waiting: opening from the history has its window ready when the click
    // returns, unlike showBatch.
    QCOMPARE(resultWindows(m_f->w).size(), before + 1);
    ResultsWindow *w = resultWindows(m_f->w).last();
    QCOMPARE(queryList(w)->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        QCOMPARE(row(queryList(w), r), row(queryList(m_window), r));
    queryList(w)->setCurrentCell(3, 0);
    QVERIFY(hitTable(w)->model()->rowCount() > 0);
    click(w, "cmdOpenPage");
    QCOMPARE(m_f->opener.opened.last(),
             QUrl::fromLocalFile(history.resultsFolder() + e.folder + u'/' + m_names.at(3) +
                                 QStringLiteral(".htm")));
    // "Add to list" fetches the chosen query's selected hits from the searched database.
    QTableView *hits = hitTable(w);
    // Taken before the import, to check afterwards that these two hits were added, in this order.
    const QStringList ids{hits->model()->index(0, 1).data().toString(),
                          hits->model()->index(1, 1).data().toString()};
    hits->clearSelection();
    for (int r : {0, 1})
        hits->selectionModel()->select(hits->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const int listed = m_f->w.listModel()->rowCount();
    click(w, "cmdAddToList");
    // The sequences arrive after the click has returned, hence the wait. Two selected rows must
    // add exactly two entries.
    QTRY_COMPARE(m_f->w.listModel()->rowCount(), listed + 2);
    for (int i : {0, 1})
        QVERIFY(m_f->w.listModel()
                    ->data(m_f->w.listModel()->index(listed + i), Qt::DisplayRole)
                    .toString()
                    .startsWith(ids.at(i)));
}

void BatchResultsTest::largeBatchIsReadOffTheInterfaceThread_data()
{
    QTest::addColumn<bool>("closeOwner");
    QTest::newRow("window opens") << false;
    QTest::newRow("owner closed meanwhile") << true;
}

void BatchResultsTest::largeBatchIsReadOffTheInterfaceThread()
{
    QFETCH(bool, closeOwner);
    // A batch of 300 queries, each a copy of the first query's page and result as the
    // history keeps them (the batch's own folder is gone).
    constexpr int count = 300;
    const search::ResultHistory history(m_f->app.paths().dataPath);
    QString message;
    // As in the history test, a later match overwrites an earlier one, so the oldest matching
    // entry supplies the files.
    QString from;
    for (const search::HistoryEntry &e : history.load(&message)) {
        if (e.query == m_names.first() + QStringLiteral(" and 3 more"))
            from = history.resultsFolder() + e.folder + u'/' + m_names.first() +
                   QStringLiteral(".htm");
    }
    QVERIFY(!from.isEmpty());
    QTemporaryDir dir;
    QStringList pages;
    for (int i = 0; i < count; ++i) {
        // Padded to three digits: 7 gives q007.htm and the last, 299, gives q299.htm.
        pages << dir.filePath(QStringLiteral("q%1.htm").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(QFile::copy(from, pages.last()));
        QVERIFY(QFile::copy(tools::resultFilesFor(from).json,
                            tools::resultFilesFor(pages.last()).json));
    }
    const qsizetype kept = history.load(&message).size();
    // An owner of its own starts with no result windows, and it can be destroyed without touching
    // the main window.
    auto owner = std::make_unique<QWidget>();
    owner->show();

    // An event posted before the batch is handed over is delivered before its window opens.
    bool delivered = false;
    qsizetype windowsWhenDelivered = -1;
    QWidget *ownerWidget = owner.get();
    // The lambda captures locals by reference, so it must run before this function returns. The
    // wait for delivered below sees to that, while the owner still exists.
    QMetaObject::invokeMethod(
        this,
        [&] {
            delivered = true;
            windowsWhenDelivered = ownerWidget->findChildren<ResultsWindow *>().size();
        },
        Qt::QueuedConnection);
    ResultsWindow::showBatch(m_f->w.context(), m_f->w.workspace(), pages, owner.get());
    // showBatch must return before any window exists; a window here would mean the reading had
    // been done inside the call.
    QCOMPARE(owner->findChildren<ResultsWindow *>().size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(delivered, kWait);
    QCOMPARE(windowsWhenDelivered, 0);

    if (closeOwner) {
        // Destroys the owner without waiting for the read, so the work may still be running when
        // the widget it was started for disappears.
        owner.reset();
        // The copy into the history is finished all the same; nothing is left to open.
        QThreadPool::globalInstance()->waitForDone();
        // Delivers what the worker has posted to this thread, so a handler that still used the
        // destroyed owner would run here, within the test.
        QCoreApplication::processEvents();
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(owner->findChildren<ResultsWindow *>().size(), 1, kWait);
        QTableWidget *list = queryList(owner->findChild<ResultsWindow *>());
        QCOMPARE(list->rowCount(), count);
        // The first cell is left out because the names differ, q299 against the original query.
        // The other cells must match, as all the files are copies of the first query's result.
        QCOMPARE(row(list, count - 1).mid(1), row(queryList(m_window), 0).mid(1));
        // The window may open before the pool's work is over, and the history is read next, so
        // both branches wait for the pool first.
        QThreadPool::globalInstance()->waitForDone();
    }

    // Recorded once, with every file of the batch.
    const QList<search::HistoryEntry> entries = history.load(&message);
    // Exactly one more than before: 300 queries make one entry, whether or not the owner was
    // closed.
    QCOMPARE(entries.size(), kept + 1);
    const search::HistoryEntry &e = entries.first();
    // The label is the first query and the number of the others, here "q000 and 299 more".
    QCOMPARE(e.query, QStringLiteral("q000 and %1 more").arg(count - 1));
    QVERIFY(!history.isMissing(e));
    // For a batch, the entry's result path leads to a list of its queries, which is read back to
    // check each page.
    const search::BatchListRead read = search::readBatchList(history.resultPath(e));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.batch.queries.size(), count);
    for (const search::BatchQueryEntry &q : read.batch.queries) {
        QVERIFY2(q.problem.isEmpty(), qPrintable(q.problem));
        QVERIFY(QFileInfo::exists(q.page));
    }
}

QTEST_MAIN(BatchResultsTest)
#include "batchresultstest.moc"
