#include "ui/search/resultswindow.h"

#include "app/opener.h"
#include "databases/fetchedrecord.h"
#include "search/resulthistory.h"
#include "tools/resultfiles.h"
#include "ui/common/appcontext.h"
#include "ui/common/clipboardtext.h"
#include "ui/common/prompter.h"
#include "ui/search/hitoverview.h"
#include "ui/search/resulttablemodel.h"

#include "workspace/workspace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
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
#include <QtConcurrent/QtConcurrentRun>

namespace seqdock::ui
{

namespace
{

// Writes text as the file at path, whole or not at all; the reason when not. A pipe, device
// or socket at path is refused: the replace would put a regular file in its place.
QString writeWhole(const QString &path, const QByteArray &text)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return QStringLiteral("not a regular file");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return {};
}

const QString kWhole = QStringLiteral("Whole sequences (*.fa *.fasta)");
const QString kRegion = QStringLiteral("Aligned region (*.fa *.fasta)");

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
    QByteArray text = name.trimmed();
    if (text.startsWith('>'))
        text = text.mid(1);
    const qsizetype blank = text.indexOf(' ');
    return QString::fromUtf8(blank < 0 ? text : text.left(blank));
}

QString titleOf(const ResultsWindow::Source &source, int query)
{
    if (source.hmm)
        return source.hmm->profileName;
    if (source.blast.queries.isEmpty())
        return QString();
    return search::queryName(
        source.blast.queries.at(qBound(0, query, int(source.blast.queries.size()) - 1)));
}

} // namespace

ResultsWindow::ResultsWindow(AppContext &context, Workspace &workspace, Source source,
                             QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_workspace(workspace),
      m_source(std::move(source))
{
    setObjectName(QStringLiteral("frmResults"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    showQuery(0);
    resize(900, 700);
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    m_queries = new QTableWidget(this);
    m_queries->setObjectName(QStringLiteral("lstQueries"));
    m_queries->setColumnCount(4);
    m_queries->setHorizontalHeaderLabels({QStringLiteral("Query"), QStringLiteral("Hits"),
                                          QStringLiteral("Best hit"),
                                          QStringLiteral("Best E-value")});
    m_queries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_queries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_queries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_queries->verticalHeader()->hide();
    if (m_source.batch) {
        // A batch: each query with its own result, read when it is chosen.
        const QList<search::BatchQueryEntry> &queries = m_source.batch->queries;
        m_queries->setRowCount(static_cast<int>(queries.size()));
        for (int i = 0; i < queries.size(); ++i) {
            const search::BatchQueryEntry &q = queries.at(i);
            const bool shown = q.problem.isEmpty();
            m_queries->setItem(i, 0, new QTableWidgetItem(q.name));
            m_queries->setItem(
                i, 1, new QTableWidgetItem(shown ? QString::number(q.hits) : QStringLiteral("-")));
            m_queries->setItem(
                i, 2, new QTableWidgetItem(shown ? q.bestHit : QStringLiteral("no result")));
            m_queries->setItem(i, 3,
                               new QTableWidgetItem(shown && !q.bestHit.isEmpty()
                                                        ? search::formatEValue(q.bestEvalue)
                                                        : QString()));
            for (int column = 0; column < 4 && !shown; ++column)
                m_queries->item(i, column)->setToolTip(q.problem);
        }
        m_queries->setVisible(true);
    } else {
        const QList<search::QueryResult> &queries = m_source.blast.queries;
        m_queries->setRowCount(static_cast<int>(queries.size()));
        for (int i = 0; i < queries.size(); ++i) {
            const search::QueryResult &q = queries.at(i);
            const bool any = !q.hits.isEmpty() && !q.hits.first().hsps.isEmpty();
            m_queries->setItem(i, 0, new QTableWidgetItem(search::queryName(q)));
            m_queries->setItem(i, 1, new QTableWidgetItem(QString::number(q.hits.size())));
            m_queries->setItem(
                i, 2, new QTableWidgetItem(any ? search::subjectName(q.hits.first()) : QString()));
            m_queries->setItem(
                i, 3,
                new QTableWidgetItem(any ? search::formatEValue(q.hits.first().hsps.first().evalue)
                                         : QString()));
        }
        m_queries->setVisible(!m_source.hmm && queries.size() > 1);
    }
    m_queries->setMaximumHeight(160);
    connect(m_queries, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row != m_query)
            showQuery(row);
    });
    layout->addWidget(m_queries);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblResultProblem"));
    m_problem->setWordWrap(true);
    m_problem->setVisible(false);
    layout->addWidget(m_problem);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filter:"), this));
    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("txtFilter"));
    m_filterText->setPlaceholderText(QStringLiteral("ID or description"));
    filters->addWidget(m_filterText, 1);
    filters->addWidget(new QLabel(QStringLiteral("Max E-value:"), this));
    m_maxEvalue = new QLineEdit(this);
    m_maxEvalue->setObjectName(QStringLiteral("txtMaxEvalue"));
    m_maxEvalue->setMaximumWidth(100);
    filters->addWidget(m_maxEvalue);
    layout->addLayout(filters);
    connect(m_filterText, &QLineEdit::textChanged, this, &ResultsWindow::onFilterChanged);
    connect(m_maxEvalue, &QLineEdit::textChanged, this, &ResultsWindow::onFilterChanged);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_filter = new ResultFilterModel(this);
    m_table = new QTableView(splitter);
    m_table->setObjectName(QStringLiteral("grdHits"));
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
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultsWindow::onSelectionChanged);

    auto *scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    m_overview = new HitOverview(scroll);
    m_overview->setRows(m_filter);
    scroll->setWidget(m_overview);
    connect(m_overview, &HitOverview::rowClicked, this, [this](int row) {
        m_table->selectRow(row);
        m_table->scrollTo(m_filter->index(row, 0));
    });

    m_alignment = new QPlainTextEdit(splitter);
    m_alignment->setObjectName(QStringLiteral("txtAlignment"));
    m_alignment->setReadOnly(true);
    m_alignment->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_alignment->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    splitter->addWidget(m_table);
    splitter->addWidget(scroll);
    splitter->addWidget(m_alignment);
    layout->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &text, void (ResultsWindow::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("cmdAddToList", QStringLiteral("Add to list"), &ResultsWindow::onAddToList);
    button("cmdSaveFasta", QStringLiteral("Save FASTA..."), &ResultsWindow::onSaveFasta);
    buttons->addWidget(new QLabel(QStringLiteral("Flanking residues:"), this));
    m_flank = new QSpinBox(this);
    m_flank->setObjectName(QStringLiteral("spnFlank"));
    m_flank->setRange(0, 1000000);
    buttons->addWidget(m_flank);
    button("cmdSaveTable", QStringLiteral("Save table..."), &ResultsWindow::onSaveTable);
    button("cmdCopy", QStringLiteral("Copy"), &ResultsWindow::onCopy);
    button("cmdOpenPage", QStringLiteral("Open page"), &ResultsWindow::onOpenPage);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void ResultsWindow::showQuery(int index)
{
    if (m_source.hmm) {
        m_model = std::make_unique<HmmTargetModel>(*m_source.hmm);
    } else if (m_source.batch) {
        if (m_source.batch->queries.isEmpty())
            return;
        m_query = qBound(0, index, int(m_source.batch->queries.size()) - 1);
        loadBatchQuery(m_query);
        m_model = std::make_unique<BlastHitModel>(shownQuery());
        m_queries->setCurrentCell(m_query, 0);
    } else {
        if (m_source.blast.queries.isEmpty())
            return;
        m_query = qBound(0, index, int(m_source.blast.queries.size()) - 1);
        m_model = std::make_unique<BlastHitModel>(m_source.blast.queries.at(m_query));
        m_queries->setCurrentCell(m_query, 0);
    }
    m_filter->setSourceModel(m_model.get());
    m_table->sortByColumn(-1, Qt::AscendingOrder);
    m_overview->setRows(m_filter);
    m_alignment->clear();
    setWindowTitle(QStringLiteral("Results - ") + shownName());
    if (m_filter->rowCount() > 0)
        m_table->selectRow(0);
}

const search::QueryResult &ResultsWindow::shownQuery() const
{
    // A batch query's result holds its own queries only: one, or more for a query file
    // with several records, whose first is shown.
    static const search::QueryResult none;
    if (m_source.blast.queries.isEmpty())
        return none;
    const int at = m_source.batch ? 0 : m_query;
    return m_source.blast.queries.at(qBound(0, at, int(m_source.blast.queries.size()) - 1));
}

QString ResultsWindow::shownName() const
{
    if (m_source.batch && m_query < m_source.batch->queries.size())
        return m_source.batch->queries.at(m_query).name;
    return titleOf(m_source, m_query);
}

void ResultsWindow::loadBatchQuery(int index)
{
    search::BatchQueryEntry &entry = m_source.batch->queries[index];
    m_source.page = entry.page;
    m_source.blast = search::BlastResult{};
    QString problem = entry.problem;
    if (problem.isEmpty()) {
        search::BlastResultRead read = search::readBlastJsonFile(entry.result);
        if (read.ok())
            m_source.blast = std::move(read.result);
        else
            problem = read.error;
    }
    if (m_source.blast.queries.isEmpty()) {
        search::QueryResult empty;
        empty.queryTitle = entry.name;
        m_source.blast.queries.append(empty);
    }
    m_problem->setText(problem.isEmpty()
                           ? QString()
                           : QStringLiteral("The hits of %1 cannot be shown: %2\nIts report "
                                            "page opens with \"Open page\".")
                                 .arg(entry.name, problem));
    m_problem->setVisible(!problem.isEmpty());
}

QList<int> ResultsWindow::selectedRows() const
{
    QList<int> proxyRows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        proxyRows << index.row();
    std::sort(proxyRows.begin(), proxyRows.end());
    QList<int> rows;
    for (const int row : proxyRows)
        rows << m_filter->mapToSource(m_filter->index(row, 0)).row();
    return rows;
}

void ResultsWindow::onSelectionChanged()
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    QList<int> rows = selectedRows();
    if (current.isValid() && m_table->selectionModel()->isRowSelected(current.row(), {}))
        rows = {m_filter->mapToSource(m_filter->index(current.row(), 0)).row()};
    m_alignment->setPlainText(rows.isEmpty() ? QString() : m_model->detailText(rows.first()));
}

void ResultsWindow::onFilterChanged()
{
    m_filter->setText(m_filterText->text());
    bool ok = false;
    const double max = m_maxEvalue->text().trimmed().toDouble(&ok);
    m_filter->setMaxEvalue(ok ? max : -1);
}

std::optional<QList<QPair<QByteArray, QByteArray>>> ResultsWindow::fetch(const QList<int> &rows)
{
    Prompter &prompter = m_context.prompter();
    if (rows.isEmpty()) {
        prompter.message(this, QStringLiteral("Please select one or more hits first."));
        return std::nullopt;
    }
    if (m_source.database.isEmpty()) {
        prompter.message(this, QStringLiteral("The hits of this search are not in a database, so "
                                              "they cannot be fetched."));
        return std::nullopt;
    }
    QStringList ids;
    for (const int row : rows) {
        const QString id = m_source.hmm ? m_source.hmm->targets.at(row).name
                                        : search::fetchId(shownQuery().hits.at(row));
        if (id.isEmpty()) {
            prompter.message(this, QStringLiteral("The database %1 was built without identifier "
                                                  "indexes, so its entries cannot be fetched by "
                                                  "ID. Build it again in the database manager "
                                                  "(DataBase menu), which indexes identifiers, "
                                                  "and search again.")
                                       .arg(QFileInfo(m_source.database).fileName()));
            return std::nullopt;
        }
        ids << id;
    }
    const AppPaths &paths = m_context.paths();
    const QString idsFile = QStringLiteral("temp/results.ids");
    const QString outFile = QStringLiteral("temp/results.fa");
    {
        QSaveFile file(paths.absolute(idsFile));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write((ids.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 ||
            !file.commit()) {
            prompter.message(
                this,
                QStringLiteral("The list of hits cannot be written: %1").arg(file.errorString()));
            return std::nullopt;
        }
    }
    const ToolCommand command{QStringLiteral("bin/fastacmd"),
                              {QStringLiteral("-d"), m_source.database, QStringLiteral("-i"),
                               idsFile, QStringLiteral("-l"), QStringLiteral("60"),
                               QStringLiteral("-o"), outFile}};
    const ToolRunner::Outcome outcome = m_context.runner().runAndWait(command);
    QFile out(paths.absolute(outFile));
    const QByteArray bytes = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    out.close();
    QFile::remove(paths.absolute(outFile));
    QFile::remove(paths.absolute(idsFile));
    if (!ranToEnd(outcome))
        return std::nullopt;
    // Records by identifier: blastdbcmd gives them in the list's order but skips unknown ones.
    QHash<QString, QPair<QByteArray, QByteArray>> found;
    qsizetype at = bytes.startsWith('>') ? 0 : bytes.indexOf("\n>");
    while (at >= 0 && at < bytes.size()) {
        if (bytes.at(at) == '\n')
            ++at;
        const qsizetype next = bytes.indexOf("\n>", at);
        const FetchedRecord record =
            parseFetchedRecord(bytes.mid(at, next < 0 ? -1 : next + 1 - at));
        const QString id = headerId(record.name);
        found.insert(id, {record.name, record.residues});
        at = next;
    }
    QList<QPair<QByteArray, QByteArray>> records;
    QStringList missing;
    for (const QString &id : std::as_const(ids)) {
        const QString plain = id.startsWith(QLatin1String("lcl|")) ? id.mid(4) : id;
        if (found.contains(plain))
            records << found.value(plain);
        else if (found.contains(id))
            records << found.value(id);
        else
            missing << id;
    }
    if (!missing.isEmpty()) {
        prompter.message(this, QStringLiteral("These hits could not be fetched from the database "
                                              "%1; nothing was taken: %2")
                                   .arg(QFileInfo(m_source.database).fileName(),
                                        missing.mid(0, 10).join(QStringLiteral(", "))));
        return std::nullopt;
    }
    return records;
}

void ResultsWindow::onAddToList()
{
    const auto records = fetch(selectedRows());
    if (!records)
        return;
    for (const auto &record : *records)
        m_workspace.addSequence(record.second, record.first);
}

void ResultsWindow::onSaveFasta()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        m_context.prompter().message(this, QStringLiteral("Please select one or more hits first."));
        return;
    }
    QString choice = kWhole;
    const QString path = m_context.prompter().saveFileNameWithChoice(
        this, QStringLiteral("Save FASTA"), shownName() + QStringLiteral(".fa"),
        kWhole + QStringLiteral(";;") + kRegion, &choice);
    if (path.isEmpty())
        return;
    const auto records = fetch(rows);
    if (!records)
        return;
    QByteArray text;
    for (qsizetype i = 0; i < records->size(); ++i) {
        const QByteArray name = records->at(i).first.startsWith('>') ? records->at(i).first.mid(1)
                                                                     : records->at(i).first;
        const QByteArray residues = residuesOnly(records->at(i).second);
        if (choice != kRegion) {
            text += '>' + name + '\n' + wrapped(residues);
            continue;
        }
        const int row = rows.at(i);
        qint64 from = 1;
        qint64 to = residues.size();
        if (m_source.hmm) {
            const search::HmmTarget &t = m_source.hmm->targets.at(row);
            if (!t.domains.isEmpty()) {
                search::Hsp span;
                span.hitFrom = t.domains.first().alignmentFrom;
                span.hitTo = t.domains.first().alignmentTo;
                const search::Region r =
                    search::flankedRegion(span, residues.size(), m_flank->value());
                from = r.from;
                to = r.to;
            }
        } else {
            const search::Hit &hit = shownQuery().hits.at(row);
            if (!hit.hsps.isEmpty()) {
                const search::Region r =
                    search::flankedRegion(hit.hsps.first(), residues.size(), m_flank->value());
                from = r.from;
                to = r.to;
            }
        }
        text += '>' + headerId(name).toUtf8() + ':' + QByteArray::number(from) + '-' +
                QByteArray::number(to) + '\n' + wrapped(residues.mid(from - 1, to - from + 1));
    }
    const QString error = writeWhole(path, text);
    if (!error.isEmpty())
        m_context.prompter().message(this,
                                     QStringLiteral("%1 cannot be written: %2").arg(path, error));
}

QString ResultsWindow::selectedTable() const
{
    const QList<int> rows = selectedRows();
    if (m_source.hmm) {
        QString text =
            QStringLiteral("target\taccession\tdescription\tevalue\tscore\tbias\tdomains\n");
        for (const int row : rows) {
            const search::HmmTarget &t = m_source.hmm->targets.at(row);
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                        .arg(t.name, t.accession, t.description, QString::number(t.evalue, 'g', 2))
                        .arg(t.score, 0, 'f', 1)
                        .arg(t.bias, 0, 'f', 1)
                        .arg(t.domainCount);
        }
        return text;
    }
    const search::QueryResult &query = shownQuery();
    QList<const search::Hit *> hits;
    for (const int row : rows)
        hits << &query.hits.at(row);
    return search::tableText(query, hits);
}

void ResultsWindow::onSaveTable()
{
    if (selectedRows().isEmpty()) {
        m_context.prompter().message(this, QStringLiteral("Please select one or more hits first."));
        return;
    }
    const QString path = m_context.prompter().saveFileName(
        this, QStringLiteral("Save table"), shownName() + QStringLiteral(".tsv"),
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
    const QByteArray text = selectedTable().toUtf8();
    ClipboardText::put([text] { return text; });
}

void ResultsWindow::onOpenPage()
{
    m_context.opener().open(QUrl::fromLocalFile(m_source.page));
}

ResultsWindow *ResultsWindow::showFiles(AppContext &context, Workspace &workspace,
                                        const QString &resultFile, const QString &page,
                                        const QString &database, QWidget *parent, bool keep)
{
    Source source;
    source.page = page;
    source.database = database;
    if (resultFile.endsWith(QLatin1String(".domtbl")) && !database.isEmpty() &&
        !database.contains(QLatin1Char('/')))
        source.database = QStringLiteral("data/db/") + database;
    QString error;
    // A search that failed leaves no result, and its page says why.
    if (!QFileInfo::exists(resultFile))
        return nullptr;
    if (QFileInfo(resultFile).fileName() == search::batchListFileName()) {
        search::BatchListRead read = search::readBatchList(resultFile);
        if (!read.ok() || read.batch.queries.isEmpty()) {
            context.prompter().message(
                parent, read.ok() ? QStringLiteral("The batch %1 lists no queries.").arg(resultFile)
                                  : read.error);
            return nullptr;
        }
        source.batch = std::move(read.batch);
        if (source.database.isEmpty() || !source.database.contains(QLatin1Char('/')))
            source.database = source.batch->database;
        auto *window = new ResultsWindow(context, workspace, std::move(source), parent);
        window->show();
        return window;
    }
    if (resultFile.endsWith(QLatin1String(".domtbl"))) {
        search::HmmResultRead read = search::readDomainTableFile(resultFile);
        error = read.error;
        source.hmm = std::move(read.result);
    } else {
        search::BlastResultRead read = search::readBlastJsonFile(resultFile);
        error = read.error;
        source.blast = std::move(read.result);
        if (source.database.isEmpty() && !source.blast.database.isEmpty())
            source.database = source.blast.database;
    }
    if (!error.isEmpty()) {
        context.prompter().message(parent, QStringLiteral("The results of this search cannot be "
                                                          "shown in the results window: %1\n\nThe "
                                                          "report page is %2.")
                                               .arg(error, page));
        return nullptr;
    }
    if (keep) {
        search::HistoryEntry entry;
        entry.time = QDateTime::currentDateTimeUtc();
        entry.database =
            QFileInfo(source.database.isEmpty() ? source.blast.database : source.database)
                .fileName();
        if (source.hmm) {
            entry.program = QStringLiteral("hmmsearch");
            entry.query = source.hmm->profileName;
            entry.hits = static_cast<int>(source.hmm->targets.size());
        } else {
            entry.program = source.blast.program;
            for (const search::QueryResult &q : std::as_const(source.blast.queries))
                entry.hits += static_cast<int>(q.hits.size());
            entry.query = titleOf(source, 0);
        }
        QString error;
        QString notice;
        if (!search::ResultHistory(context.paths().dataPath)
                 .record(entry, page, resultFile, &error, &notice))
            context.prompter().message(parent, error, Prompter::Icon::Warning);
        else if (!notice.isEmpty())
            context.prompter().message(parent, notice, Prompter::Icon::Warning);
    }
    auto *window = new ResultsWindow(context, workspace, std::move(source), parent);
    window->show();
    return window;
}

namespace
{

// A finished batch read and kept in the history, off the interface thread.
struct KeptBatch {
    search::BatchResults batch;
    QString error;  ///< why it could not be put into the history; empty when it was
    QString notice; ///< the damaged history set aside on the way, when one was
};

// Runs on a worker: touches files and the history only, no window or context.
KeptBatch keepBatch(const QStringList &reports, const QString &dataPath)
{
    KeptBatch kept;
    kept.batch = search::summarizeBatch(search::existingReports(reports));
    if (!search::anyFinished(kept.batch)) {
        kept.batch.queries.clear();
        return kept;
    }
    const search::BatchResults &batch = kept.batch;
    search::HistoryEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.program = batch.program;
    entry.database = QFileInfo(batch.database).fileName();
    entry.hits = batch.totalHits();
    const qsizetype count = batch.queries.size();
    entry.query =
        count == 1
            ? batch.queries.first().name
            : QStringLiteral("%1 and %2 more").arg(batch.queries.first().name).arg(count - 1);
    if (!search::ResultHistory(dataPath).recordBatch(entry, batch, &kept.error, &kept.notice))
        return kept;
    kept.error.clear();
    return kept;
}

} // namespace

void ResultsWindow::showBatch(AppContext &context, Workspace &workspace, const QStringList &reports,
                              QWidget *parent)
{
    // The watcher goes with the parent, so a window closed meanwhile gets no result; the
    // worker finishes the history copy all the same (the application waits for it on quit).
    auto *watcher = new QFutureWatcher<KeptBatch>(parent ? static_cast<QObject *>(parent)
                                                         : QCoreApplication::instance());
    const QPointer<QWidget> owner(parent);
    connect(watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, owner, parent, &context, &workspace] {
                watcher->deleteLater();
                if (parent && !owner)
                    return;
                KeptBatch kept = watcher->result();
                if (kept.batch.queries.isEmpty())
                    return;
                for (const QString &said : {kept.error, kept.notice})
                    if (!said.isEmpty())
                        context.prompter().message(owner, said, Prompter::Icon::Warning);
                Source source;
                source.database = kept.batch.database;
                source.batch = std::move(kept.batch);
                auto *window = new ResultsWindow(context, workspace, std::move(source), owner);
                window->show();
            });
    watcher->setFuture(QtConcurrent::run(keepBatch, reports, context.paths().dataPath));
}

ResultsWindow *ResultsWindow::showBlast(AppContext &context, Workspace &workspace,
                                        const QString &pageRelative, QWidget *parent)
{
    const QString page = context.paths().absolute(pageRelative);
    return showFiles(context, workspace, tools::resultFilesFor(page).json, page, QString(), parent);
}

ResultsWindow *ResultsWindow::showHmm(AppContext &context, Workspace &workspace,
                                      const QString &pageRelative, const QString &database,
                                      QWidget *parent)
{
    const QString page = context.paths().absolute(pageRelative);
    return showFiles(context, workspace, tools::resultFilesFor(page).domains, page, database,
                     parent);
}

} // namespace seqdock::ui
