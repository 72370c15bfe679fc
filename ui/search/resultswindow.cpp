/*
 * Shows the hits of a finished search, or of a batch of them, as a page with a query list, a
 * filtered hit table, a hit overview and the alignment text of one row. The static functions turn
 * result files into a ShownResult and hand the new page to ResultsTabs; showFinished and showBatch
 * do so only once the history copy is done. showQuery swaps the model behind the one filter proxy,
 * and selectedRows turns table rows back into rows of that model. Adding, saving and aligning
 * sequences all go through fetch, which answers later through a callback, so they settle their
 * inputs before calling it.
 */
#include "ui/search/resultswindow.h"

#include "app/opener.h"
#include "databases/recordfetchjob.h"
#include "search/historyrecorder.h"
#include "ui/align/alignmentwindow.h"
#include "ui/align/alignmentwindows.h"
#include "ui/align/alignsequencesdialog.h"
#include "ui/common/appcontext.h"
#include "ui/common/clipboardtext.h"
#include "ui/common/prompter.h"
#include "ui/search/hitoverview.h"
#include "ui/search/resultformats.h"
#include "ui/search/resultstabs.h"
#include "ui/search/resulttablemodel.h"

#include "workspace/workspace.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace seqdock::ui
{

namespace
{

// Writes text as the file at path, whole or not at all; the reason when not. A pipe, device
// or socket at path is refused: the replace would put a regular file in its place.
QString writeWhole(const QString &path, const QByteArray &text)
{
    // An empty return means the file was written; callers show a message for anything else. A
    // directory is let through here because QSaveFile refuses it with a reason of its own.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return QStringLiteral("not a regular file");
    // QSaveFile writes to a temporary file and only commit puts it at path. If open, write or
    // commit fails, the rest of the chain is skipped and a file already at path keeps its old
    // content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return {};
}

// These texts are both the filters of the save dialog and the answer that comes back from it:
// onSaveFasta compares the choice with kRegion, so the dialog and the test must use the same
// strings.
const QString kWhole = QStringLiteral("Whole sequences (*.fa *.fasta)");
const QString kRegion = QStringLiteral("Aligned region (*.fa *.fasta)");

// Region positions count residues, so line breaks and blanks have to go before a size or an offset
// is taken: "ACGT\nAC" has 6 residues, not 7 characters.
QByteArray residuesOnly(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            out += c;
    }
    return out;
}

// Each line, the last one too, ends in a newline, so records can be joined without a separator:
// 130 residues give lines of 60, 60 and 10. No residues give no line at all.
QByteArray wrapped(const QByteArray &residues)
{
    QByteArray out;
    for (qsizetype at = 0; at < residues.size(); at += 60)
        out += residues.mid(at, 60) + '\n';
    return out;
}

// The identifier a fetched record's header starts with, as the search named the hit.
QString headerId(const QByteArray &name)
{
    // Trimming comes first, so a leading blank cannot make the identifier empty. ">seq1 heat
    // shock" gives "seq1"; a name without a space is returned whole.
    QByteArray text = name.trimmed();
    if (text.startsWith('>'))
        text = text.mid(1);
    const qsizetype blank = text.indexOf(' ');
    return QString::fromUtf8(blank < 0 ? text : text.left(blank));
}

// The FASTA text of fetched records: whole, or with @p spans (one a record) the region each
// one's best match covers, widened by flank residues on each side.
QByteArray fastaText(const QList<FetchedRecord> &records,
                     const QList<std::optional<search::Hsp>> &spans, qint64 flank)
{
    QByteArray text;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QByteArray &named = records.at(i).name;
        // The leading '>' is dropped when the record brings one, since the header lines below add
        // their own.
        const QByteArray name = named.startsWith('>') ? named.mid(1) : named;
        const QByteArray residues = residuesOnly(records.at(i).residues);
        // An empty spans list asks for whole records under their full names. Otherwise spans must
        // hold an entry for each record, in the same order, because both are read with the same
        // index.
        if (spans.isEmpty()) {
            text += '>' + name + '\n' + wrapped(residues);
            continue;
        }
        // A record without a span keeps these bounds, so it is written in full but still gets the
        // region style of header, such as ">seq1:1-250".
        qint64 from = 1;
        qint64 to = residues.size();
        if (spans.at(i)) {
            const search::Region r = search::flankedRegion(*spans.at(i), residues.size(), flank);
            from = r.from;
            to = r.to;
        }
        // from and to count from 1 and include both ends, while mid counts from 0 and takes a
        // length. A region 11 to 70 is therefore mid(10, 60), headed ">seq1:11-70".
        text += '>' + headerId(name).toUtf8() + ':' + QByteArray::number(from) + '-' +
                QByteArray::number(to) + '\n' + wrapped(residues.mid(from - 1, to - from + 1));
    }
    return text;
}

// The query as the result holds it: every residue its matches show, from the first shown to
// the last. Empty when some residue between them is shown by no match (nothing is made up
// for it), and for a translated search, whose matches show another alphabet than the
// query's.
QByteArray shownQuery(const search::QueryResult &query)
{
    // One cell for each query position, with '\0' marking a position that no match has filled yet.
    // The trimming and the final test below both rest on that mark.
    QByteArray residues(query.queryLength, '\0');
    for (const search::Hit &hit : query.hits) {
        for (const search::Hsp &hsp : hit.hsps) {
            // One match that is translated, or whose range is not a forward one counted from 1,
            // gives up the whole query and not just that match.
            if (hsp.queryFrame != 0 || hsp.queryFrom < 1 || hsp.queryFrom > hsp.queryTo)
                return {};
            qint64 at = hsp.queryFrom - 1;
            for (const QChar c : hsp.querySequence) {
                // A gap in the aligned query stands for no query residue, so it must not move the
                // position on. With queryFrom 5, "AC-G" fills positions 5, 6 and 7.
                if (c == u'-')
                    continue;
                // A match that runs past the stated query length is cut there, which keeps the
                // write inside the buffer.
                if (at >= residues.size())
                    break;
                // Where matches overlap, the later one writes over the earlier one at the same
                // position.
                residues[at++] = c.toLatin1();
            }
        }
    }
    // Unfilled positions at the ends are trimmed, those in the middle are not. In a query of 10,
    // matches over 3-5 and 6-8 give the six residues 3 to 8; matches over 3-5 and 7-8 leave
    // position 6 unfilled and give an empty result. With no hits both ends meet and the result is
    // empty too.
    qsizetype first = 0;
    while (first < residues.size() && residues.at(first) == '\0')
        ++first;
    qsizetype last = residues.size();
    while (last > first && residues.at(last - 1) == '\0')
        --last;
    const QByteArray out = residues.mid(first, last - first);
    return out.contains('\0') ? QByteArray() : out;
}

// The residues are stripped here so that onAlign can use their size as the record's length when it
// works out a region.
AlignerInput alignerInput(const FetchedRecord &record)
{
    const QByteArray name = record.name.startsWith('>') ? record.name.mid(1) : record.name;
    return {name.trimmed(), residuesOnly(record.residues)};
}

} // namespace

// Takes over the result, which stays with the window for its whole life since showQuery asks it
// for each query. The widgets must be built before showQuery fills them. The window deletes itself
// when closed.
ResultsWindow::ResultsWindow(AppContext &context, Workspace &workspace,
                             std::unique_ptr<ShownResult> result, QWidget *parent)
    : QWidget(parent), m_context(context), m_workspace(workspace), m_result(std::move(result))
{
    setObjectName(QStringLiteral("frmResults"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    showQuery(0);
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildQueryList());
    // Stays hidden until showQuery meets a query whose hits cannot be shown.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblResultProblem"));
    m_problem->setWordWrap(true);
    m_problem->setVisible(false);
    layout->addWidget(m_problem);
    layout->addLayout(buildFilters());
    layout->addWidget(buildPanes(), 1);
    layout->addLayout(buildButtons());
}

// Filled once, from the whole result; later only the current row changes. The row number is the
// query index that showQuery takes, so the rows must stay in the order of queryList.
QWidget *ResultsWindow::buildQueryList()
{
    m_queries = new QTableWidget(this);
    m_queries->setObjectName(QStringLiteral("lstQueries"));
    m_queries->setAccessibleName(QStringLiteral("Queries"));
    m_queries->setColumnCount(4);
    m_queries->setHorizontalHeaderLabels({QStringLiteral("Query"), QStringLiteral("Hits"),
                                          QStringLiteral("Best hit"),
                                          QStringLiteral("Best E-value")});
    m_queries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_queries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_queries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_queries->verticalHeader()->hide();
    const QList<QueryListRow> rows = m_result->queryList();
    m_queries->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QueryListRow &q = rows.at(i);
        const QStringList texts{q.name, q.hits, q.bestHit, q.bestEvalue};
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(texts.at(column));
            // A query with a problem still has its row, with the reason as a tooltip on each of
            // its cells.
            if (!q.problem.isEmpty())
                item->setToolTip(q.problem);
            m_queries->setItem(i, column, item);
        }
    }
    // The table is filled even when it is hidden, so showQuery can set its current cell either
    // way.
    m_queries->setVisible(m_result->listsQueries());
    m_queries->setMaximumHeight(160);
    // showQuery sets the current cell itself, which comes back here. It has stored m_query by
    // then, so the comparison stops it from running a second time; a row of -1 means that no cell
    // is current.
    connect(m_queries, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row != m_query)
            showQuery(row);
    });
    return m_queries;
}

QLayout *ResultsWindow::buildFilters()
{
    auto *filters = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("Filter:"), this);
    filters->addWidget(filterLabel);
    m_filterText = new QLineEdit(this);
    filterLabel->setBuddy(m_filterText);
    m_filterText->setObjectName(QStringLiteral("txtFilter"));
    m_filterText->setPlaceholderText(QStringLiteral("ID or description"));
    filters->addWidget(m_filterText, 1);
    auto *evalueLabel = new QLabel(QStringLiteral("Max E-value:"), this);
    filters->addWidget(evalueLabel);
    m_maxEvalue = new QLineEdit(this);
    evalueLabel->setBuddy(m_maxEvalue);
    m_maxEvalue->setObjectName(QStringLiteral("txtMaxEvalue"));
    m_maxEvalue->setMaximumWidth(100);
    filters->addWidget(m_maxEvalue);
    // onFilterChanged uses m_filter, which buildPanes makes after this. Nothing may change the
    // text of either box before then.
    connect(m_filterText, &QLineEdit::textChanged, this, &ResultsWindow::onFilterChanged);
    connect(m_maxEvalue, &QLineEdit::textChanged, this, &ResultsWindow::onFilterChanged);
    return filters;
}

QWidget *ResultsWindow::buildPanes()
{
    auto *splitter = new QSplitter(Qt::Vertical, this);
    // The proxy stays for the life of the window and only its source model is exchanged. The table
    // sorts and filters through it, so a table row is not a model row and has to be mapped before
    // m_model is asked about it.
    m_filter = new ResultFilterModel(this);
    m_table = new QTableView(splitter);
    m_table->setObjectName(QStringLiteral("grdHits"));
    m_table->setAccessibleName(QStringLiteral("Hits"));
    m_table->setModel(m_filter);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Thousands of rows: fixed row heights, no measuring of every row.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->setWordWrap(false);
    // setModel gives the table its selection model, so this connection has to come after it. It
    // holds for later queries as well, because the table's own model is not replaced.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultsWindow::onSelectionChanged);

    auto *scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    scroll->setAccessibleName(QStringLiteral("Hit overview"));
    m_overview = new HitOverview(scroll);
    m_overview->setAccessibleName(QStringLiteral("Hit overview"));
    m_overview->setRows(m_filter);
    scroll->setWidget(m_overview);
    // The row clicked is a row of the proxy, as the overview was given m_filter, so it goes to the
    // table unmapped. Selecting it also brings up its alignment through onSelectionChanged.
    connect(m_overview, &HitOverview::rowClicked, this, [this](int row) {
        m_table->selectRow(row);
        m_table->scrollTo(m_filter->index(row, 0));
    });

    m_alignment = new QPlainTextEdit(splitter);
    m_alignment->setObjectName(QStringLiteral("txtAlignment"));
    m_alignment->setAccessibleName(QStringLiteral("Alignment"));
    m_alignment->setReadOnly(true);
    m_alignment->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_alignment->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Added in this order to fix the panes from top to bottom: table, overview, alignment.
    splitter->addWidget(m_table);
    splitter->addWidget(scroll);
    splitter->addWidget(m_alignment);
    return splitter;
}

QLayout *ResultsWindow::buildButtons()
{
    // Two rows: what fetches the chosen hits, then what takes the table, so the window stays
    // narrow enough to sit beside the main window.
    auto *rows = new QVBoxLayout;
    auto *fetching = new QHBoxLayout;
    auto *tabling = new QHBoxLayout;
    rows->addLayout(fetching);
    rows->addLayout(tabling);
    // Makes a button, names it and connects it to a slot of this window. It captures by reference,
    // so it may only be used while buildButtons runs.
    auto button = [&](QHBoxLayout *row, const char *name, const QString &text,
                      void (ResultsWindow::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    button(fetching, "cmdAddToList", QStringLiteral("Add to list"), &ResultsWindow::onAddToList);
    button(fetching, "cmdSaveFasta", QStringLiteral("Save FASTA..."), &ResultsWindow::onSaveFasta);
    button(fetching, "cmdAlign", QStringLiteral("Align..."), &ResultsWindow::onAlign);
    m_includeQuery = new QCheckBox(QStringLiteral("Include the query"), this);
    m_includeQuery->setObjectName(QStringLiteral("chkIncludeQuery"));
    m_includeQuery->setAccessibleName(QStringLiteral("Include the query"));
    m_includeQuery->setChecked(true);
    fetching->addWidget(m_includeQuery);
    auto *flankLabel = new QLabel(QStringLiteral("Flanking residues:"), this);
    fetching->addWidget(flankLabel);
    m_flank = new QSpinBox(this);
    m_flank->setObjectName(QStringLiteral("spnFlank"));
    // Residues to add on each side of a hit's region. It is read only when a region was asked for
    // in saving or aligning, and has no effect on whole sequences.
    m_flank->setRange(0, 1000000);
    flankLabel->setBuddy(m_flank);
    fetching->addWidget(m_flank);
    fetching->addStretch(1);
    button(tabling, "cmdSaveTable", QStringLiteral("Save table..."), &ResultsWindow::onSaveTable);
    button(tabling, "cmdCopy", QStringLiteral("Copy"), &ResultsWindow::onCopy);
    button(tabling, "cmdOpenPage", QStringLiteral("Open page"), &ResultsWindow::onOpenPage);
    tabling->addStretch(1);
    return rows;
}

// Swaps everything that belongs to one query: the model, the name used for titles and suggested
// file names, and the report page. A result without queries leaves the window as it was built. The
// filter boxes are not cleared.
void ResultsWindow::showQuery(int index)
{
    if (m_result->queryCount() == 0)
        return;
    // The index is held within the result: with 3 queries, -1 becomes 0 and 7 becomes 2. m_query
    // must be set before the cell below is made current, or the handler of the query list would
    // call back into this method.
    m_query = qBound(0, index, m_result->queryCount() - 1);
    ShownQuery shown = m_result->query(m_query);
    m_model = std::move(shown.model);
    m_name = shown.name;
    m_page = shown.page;
    m_problem->setText(shown.problem.isEmpty()
                           ? QString()
                           : QStringLiteral("The hits of %1 cannot be shown: %2\nIts report "
                                            "page opens with \"Open page\".")
                                 .arg(shown.name, shown.problem));
    m_problem->setVisible(!shown.problem.isEmpty());
    // The list may hold fewer rows than the result has queries, in which case no cell is made
    // current.
    if (m_query < m_queries->rowCount())
        m_queries->setCurrentCell(m_query, 0);
    m_filter->setSourceModel(m_model.get());
    // Column -1 takes off the sorting chosen for the previous query, so the hits come in the order
    // of their own model.
    m_table->sortByColumn(-1, Qt::AscendingOrder);
    m_overview->setRows(m_filter);
    // Cleared here because, with no row to select below, nothing else would remove the previous
    // query's alignment.
    m_alignment->clear();
    setWindowTitle(QStringLiteral("Results - ") + m_name);
    // Selecting the first row fills the alignment pane through onSelectionChanged.
    if (m_filter->rowCount() > 0)
        m_table->selectRow(0);
}

// Gives rows of m_model, not of the table, in the order the table shows them from top to bottom.
// Saved, fetched and aligned sequences take their order from this.
QList<int> ResultsWindow::selectedRows() const
{
    QList<int> proxyRows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        proxyRows << index.row();
    // The selection model promises no order and may follow the clicks: rows clicked as 4, 1, 2
    // become 1, 2, 4. The sort has to come before the mapping, since model rows do not follow the
    // sorting on screen.
    std::sort(proxyRows.begin(), proxyRows.end());
    QList<int> rows;
    for (const int row : proxyRows)
        rows << m_filter->mapToSource(m_filter->index(row, 0)).row();
    return rows;
}

// Several rows can be selected but one alignment is shown: that of the current row if it is
// selected, otherwise that of the topmost selected row. The second case comes up when Ctrl+click
// takes the current row out of the selection.
void ResultsWindow::onSelectionChanged()
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    QList<int> rows = selectedRows();
    if (current.isValid() && m_table->selectionModel()->isRowSelected(current.row(), {}))
        rows = {m_filter->mapToSource(m_filter->index(current.row(), 0)).row()};
    // With nothing selected the model is not touched, which matters when a query has no model to
    // show.
    m_alignment->setPlainText(rows.isEmpty() ? QString() : m_model->detailText(rows.first()));
}

void ResultsWindow::onFilterChanged()
{
    m_filter->setText(m_filterText->text());
    bool ok = false;
    // Text that is not a number, such as an empty box or a half-typed "1e-", goes to the filter as
    // -1, so the last valid limit does not linger while the user types.
    const double max = m_maxEvalue->text().trimmed().toDouble(&ok);
    m_filter->setMaxEvalue(ok ? max : -1);
}

// Fetches the records of these model rows and passes them to use once they have arrived. It
// returns before that, so use must hold its data by value. When nothing is selected, an ID is
// missing or the fetch fails, use is not called. Callers pair record i with row i, so the requests
// are made in the order of rows.
void ResultsWindow::fetch(const QList<int> &rows,
                          std::function<void(const QList<FetchedRecord> &)> use)
{
    Prompter &prompter = m_context.prompter();
    if (rows.isEmpty()) {
        prompter.message(this, QStringLiteral("Please select one or more hits first."));
        return;
    }
    const QString database = m_result->database;
    if (database.isEmpty()) {
        prompter.message(this, QStringLiteral("The hits of this search are not in a database, so "
                                              "they cannot be fetched."));
        return;
    }
    QList<RecordRequest> requests;
    for (const int row : rows) {
        const QString id = m_model->fetchId(row);
        // One hit without an ID stops the whole fetch. Skipping it would shift the later records
        // against the spans the callers have collected.
        if (id.isEmpty()) {
            prompter.message(this, QStringLiteral("The database %1 was built without identifier "
                                                  "indexes, so its entries cannot be fetched by "
                                                  "ID. Build it again in the database manager "
                                                  "(DataBase menu), which indexes identifiers, "
                                                  "and search again.")
                                       .arg(QFileInfo(database).fileName()));
            return;
        }
        requests.append({id});
    }
    // One job a fetch, so a second click does not wait for the first; it goes with the window.
    auto *job = new RecordFetchJob(m_context.paths(), this);
    connect(job, &RecordFetchJob::finished, this,
            [this, job, use = std::move(use)](const FetchedRecords &result) {
                // The job is the sender of the signal being handled, so it is deleted later and
                // not on the spot.
                job->deleteLater();
                if (!result.ok()) {
                    // A failure without an error text ends quietly.
                    if (!result.error.isEmpty())
                        m_context.prompter().message(this, result.error);
                    return;
                }
                use(result.records);
            });
    if (!job->start(database, requests))
        delete job;
}

void ResultsWindow::onAddToList()
{
    // Adds the whole records, whatever the flank says. The window is the receiver of the fetch, so
    // nothing is added if it is closed before the records arrive.
    fetch(selectedRows(), [this](const QList<FetchedRecord> &records) {
        for (const FetchedRecord &record : records)
            m_workspace.addSequence(record.residues, record.name);
    });
}

void ResultsWindow::onSaveFasta()
{
    const QList<int> rows = selectedRows();
    // fetch makes the same check, but making it here spares the user from naming a file first.
    if (rows.isEmpty()) {
        m_context.prompter().message(this, QStringLiteral("Please select one or more hits first."));
        return;
    }
    // Goes in as the filter to offer first and comes back as the one the user picked.
    QString choice = kWhole;
    const QString path = m_context.prompter().saveFileNameWithChoice(
        this, QStringLiteral("Save FASTA"), m_name + QStringLiteral(".fa"),
        kWhole + QStringLiteral(";;") + kRegion, &choice);
    if (path.isEmpty())
        return;
    // What the regions are is settled now: the table and the box may change during the fetch.
    QList<std::optional<search::Hsp>> spans;
    // One entry for each row, kept even when a hit has no span, so that the list stays in step
    // with the records. Left empty, it makes fastaText write whole sequences.
    if (choice == kRegion) {
        for (const int row : rows)
            spans << m_model->hitSpan(row);
    }
    const qint64 flank = m_flank->value();
    // The file is written only after the fetch has succeeded, so a failed fetch leaves a file
    // already at path alone.
    fetch(rows, [this, path, spans, flank](const QList<FetchedRecord> &records) {
        const QString error = writeWhole(path, fastaText(records, spans, flank));
        if (!error.isEmpty())
            m_context.prompter().message(
                this, QStringLiteral("%1 cannot be written: %2").arg(path, error));
    });
}

void ResultsWindow::onAlign()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        m_context.prompter().message(this, QStringLiteral("Please select one or more hits first."));
        return;
    }
    // The query, the regions and the flank are settled now: the table and the boxes may
    // change during the fetch.
    std::optional<AlignerInput> query;
    if (m_includeQuery->isChecked()) {
        // Only a BLAST model carries the query and its matches. With any other model the query
        // stays unset and the message below is shown.
        if (const auto *blast = dynamic_cast<const BlastHitModel *>(m_model.get())) {
            const search::QueryResult &q = blast->query();
            const QString title = q.queryTitle.trimmed();
            const QByteArray residues = shownQuery(q);
            // The title names the query; when it is blank, queryName supplies a name instead.
            if (!residues.isEmpty())
                query = AlignerInput{(title.isEmpty() ? search::queryName(q) : title).toUtf8(),
                                     residues};
        }
        // Leaving out the query does not stop the alignment, which goes on with the hits alone.
        if (!query)
            m_context.prompter().message(
                this, QStringLiteral("The query is left out: this result does not hold its "
                                     "whole sequence."));
    }
    const bool region = m_context.prompter().question(
        this, QStringLiteral("Align only the aligned region of each hit, with the flanking "
                             "residues? No aligns the whole sequences."));
    QList<std::optional<search::Hsp>> spans;
    // Answering No leaves spans empty, which the callback reads as whole sequences.
    if (region) {
        for (const int row : rows)
            spans << m_model->hitSpan(row);
    }
    const qint64 flank = m_flank->value();
    fetch(rows, [this, query, spans, flank](const QList<FetchedRecord> &records) {
        QVector<AlignerInput> sequences;
        // The query goes first, and openAlignDialog passes the name of the first sequence to the
        // dialog.
        if (query)
            sequences.append(*query);
        for (qsizetype i = 0; i < records.size(); ++i) {
            AlignerInput input = alignerInput(records.at(i));
            // The empty test must come first, as at(i) may not be called on an empty list. A hit
            // without a span is aligned whole.
            if (!spans.isEmpty() && spans.at(i)) {
                const search::Region r =
                    search::flankedRegion(*spans.at(i), input.residues.size(), flank);
                // The same step from 1-based inclusive bounds to mid as in fastaText, but here the
                // name is kept without the range.
                input.residues = input.residues.mid(r.from - 1, r.to - r.from + 1);
            }
            sequences.append(input);
        }
        openAlignDialog(sequences);
    });
}

void ResultsWindow::openAlignDialog(const QVector<AlignerInput> &sequences)
{
    // The count is taken here, after the fetch, because it includes the query: one hit with its
    // query is enough, one hit alone is not.
    if (sequences.size() < 2) {
        m_context.prompter().message(this, QStringLiteral("Choose two or more sequences to align."),
                                     Prompter::Icon::Warning);
        return;
    }
    auto *dialog = new AlignSequencesDialog(m_context, sequences,
                                            QString::fromUtf8(sequences.first().name), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The alignment window outlives this tab: it goes with the window the tab is in.
    const QPointer<QWidget> owner(window());
    connect(dialog, &AlignSequencesDialog::aligned, this,
            [this, owner](std::shared_ptr<Alignment> alignment, const QString &title) {
                AlignmentWindow *shown = newAlignmentWindow(m_context, m_workspace, owner);
                shown->setAlignment(std::move(alignment), title);
                shown->show();
            });
    dialog->show();
}

// The check for a model is needed because onCopy calls this without testing for a selection, so it
// can run when the query shown has no model.
QString ResultsWindow::selectedTable() const
{
    return m_model ? m_model->savedTable(selectedRows()) : QString();
}

void ResultsWindow::onSaveTable()
{
    if (selectedRows().isEmpty()) {
        m_context.prompter().message(this, QStringLiteral("Please select one or more hits first."));
        return;
    }
    const QString path = m_context.prompter().saveFileName(
        this, QStringLiteral("Save table"), m_name + QStringLiteral(".tsv"),
        QStringLiteral("Tab-separated text (*.tsv *.txt)"));
    if (path.isEmpty())
        return;
    const QByteArray text = selectedTable().toUtf8();
    const QString error = writeWhole(path, text);
    if (!error.isEmpty())
        m_context.prompter().message(this,
                                     QStringLiteral("%1 cannot be written: %2").arg(path, error));
}

void ResultsWindow::onCopy()
{
    // The text is made now and the function handed over holds its own copy, so it does not depend
    // on this window or on a later change of selection.
    const QByteArray text = selectedTable().toUtf8();
    ClipboardText::put([text] { return text; });
}

void ResultsWindow::onOpenPage()
{
    // showQuery sets m_page, so this opens the page of the query now shown, even when its hits
    // could not be.
    m_context.opener().open(QUrl::fromLocalFile(m_page));
}

// Shows a result at once and without a history copy. An unreadable result gives a message and
// null.
ResultsWindow *ResultsWindow::open(AppContext &context, Workspace &workspace,
                                   const search::SearchResult &result, QWidget *parent)
{
    QString error;
    std::unique_ptr<ShownResult> shown = readShownResult(result, &error);
    if (!shown) {
        context.prompter().message(parent, error);
        return nullptr;
    }
    // Made without a parent; ResultsTabs::add then puts it into the results window that belongs to
    // parent.
    auto *window = new ResultsWindow(context, workspace, std::move(shown));
    ResultsTabs::add(context, window, parent);
    return window;
}

// True means that the result was read and will be shown once the history copy has finished, not
// that it is on screen. False comes without a message when the result file does not exist, and
// after one when it cannot be read. context and workspace are held by reference until then, so
// they must outlive the wait.
bool ResultsWindow::showFinished(AppContext &context, Workspace &workspace,
                                 const search::SearchResult &result, QWidget *parent)
{
    // A search that failed leaves no result, and its page says why.
    if (!QFileInfo::exists(result.file))
        return false;
    QString error;
    // Shared by the watcher's handler, which hands it on to the window.
    auto shown = std::make_shared<std::unique_ptr<ShownResult>>(readShownResult(result, &error));
    if (!*shown) {
        context.prompter().message(parent, error);
        return false;
    }
    // The watcher goes with the parent, so a window closed meanwhile gets no result; the
    // worker finishes the history copy all the same (the application waits for it on quit).
    auto *watcher = new QFutureWatcher<search::KeepReport>(parent ? static_cast<QObject *>(parent)
                                                                  : QCoreApplication::instance());
    const QPointer<QWidget> owner(parent);
    connect(watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, owner, parent, shown, &context, &workspace] {
                watcher->deleteLater();
                // The raw pointer is only tested for null here. It tells a call made without a
                // parent, which still shows its window, from one whose parent has since been
                // destroyed.
                if (parent && !owner)
                    return;
                const search::KeepReport kept = watcher->result();
                // A problem with the history copy is reported, but the result is shown all the
                // same.
                if (!kept.error.isEmpty())
                    context.prompter().message(owner, kept.error, Prompter::Icon::Warning);
                else if (!kept.notice.isEmpty())
                    context.prompter().message(owner, kept.notice, Prompter::Icon::Warning);
                // Moves the result out of the shared holder, which is empty afterwards, so this
                // may run only once.
                ResultsTabs::add(context, new ResultsWindow(context, workspace, std::move(*shown)),
                                 owner);
            });
    // The future is set after the connection, so that a copy which finishes quickly cannot be
    // missed. historyEntry is read here while the holder still has the result.
    watcher->setFuture(
        search::keepSearch(context.paths().dataPath, (*shown)->historyEntry(), result));
    return true;
}

// Wraps the files as a BLAST result. With keep it is copied to the history and shown afterwards,
// as in showFinished; without keep it opens at once. In both cases a missing result file gives
// false and no message.
bool ResultsWindow::showFiles(AppContext &context, Workspace &workspace, const QString &resultFile,
                              const QString &page, const QString &database, QWidget *parent,
                              bool keep)
{
    search::SearchResult result = search::SearchResult::blastHits(page, resultFile);
    result.database = database;
    if (keep)
        return showFinished(context, workspace, result, parent);
    return QFileInfo::exists(resultFile) && open(context, workspace, result, parent);
}

// The reports are read by keepBatch, so here the result to show comes from the finished future,
// whereas showFinished reads it beforehand.
void ResultsWindow::showBatch(AppContext &context, Workspace &workspace, const QStringList &reports,
                              QWidget *parent)
{
    // As showFinished: the window goes with the parent, the history copy does not.
    auto *watcher = new QFutureWatcher<search::KeptBatch>(parent ? static_cast<QObject *>(parent)
                                                                 : QCoreApplication::instance());
    const QPointer<QWidget> owner(parent);
    connect(watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, owner, parent, &context, &workspace] {
                watcher->deleteLater();
                if (parent && !owner)
                    return;
                search::KeptBatch kept = watcher->result();
                if (kept.batch.queries.isEmpty())
                    return;
                // Error and notice are both shown when both are set, unlike in showFinished, where
                // an error hides the notice.
                for (const QString &said : {kept.report.error, kept.report.notice})
                    if (!said.isEmpty())
                        context.prompter().message(owner, said, Prompter::Icon::Warning);
                ResultsTabs::add(
                    context,
                    new ResultsWindow(context, workspace, shownBatch(std::move(kept.batch))),
                    owner);
            });
    watcher->setFuture(search::keepBatch(context.paths().dataPath, reports));
}

} // namespace seqdock::ui
