// The results window: a search's hits as a sortable, filterable table with a graphical
// overview and the alignments, and the ways to take chosen hits further (into the list, into
// a FASTA file, into a table, onto the clipboard).
#pragma once

#include "search/batchresult.h"
#include "search/blastresult.h"
#include "search/hmmresult.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace seqdock
{
class AppContext;
class Workspace;
} // namespace seqdock

namespace seqdock::ui
{

class HitOverview;
class ResultFilterModel;
class ResultTableModel;

class ResultsWindow : public QWidget
{
    Q_OBJECT
public:
    /// What the window shows: a BLAST+ result (one query or a batch's) or an HMM result,
    /// the page it came with and the database its hits are fetched from ("data/db/" + name,
    /// relative to the application folder; empty when the hits have no database).
    struct Source {
        search::BlastResult blast;
        std::optional<search::HmmResult> hmm;
        QString page;     ///< full path of the report page
        QString database; ///< relative to the application folder
        /// A batch: its queries, each with its own page and result, listed in the window;
        /// blast and page are then those of the query chosen.
        std::optional<search::BatchResults> batch;
    };

    ResultsWindow(AppContext &context, Workspace &workspace, Source source,
                  QWidget *parent = nullptr);
    ~ResultsWindow() override;

    /// Reads the result kept beside @p pageRelative (a report path relative to the
    /// application folder) and shows it. A result that cannot be read is said in a message,
    /// naming the page, which was shown already; nullptr then.
    static ResultsWindow *showBlast(AppContext &context, Workspace &workspace,
                                    const QString &pageRelative, QWidget *parent);
    /// The same for a profile HMM search against the database @p database (its name).
    static ResultsWindow *showHmm(AppContext &context, Workspace &workspace,
                                  const QString &pageRelative, const QString &database,
                                  QWidget *parent);
    /// Opens the result files of a kept search: a JSON or domain table file and its page.
    /// A search that just finished (@p keep) is put into the search history first.
    static ResultsWindow *showFiles(AppContext &context, Workspace &workspace,
                                    const QString &resultFile, const QString &page,
                                    const QString &database, QWidget *parent, bool keep = true);

    /// Opens the results window of a batch that just finished: the queries whose reports are
    /// at @p reports (full paths, in the batch's order; empty, repeated and missing ones are
    /// left out), each with the result beside it. The results are read and the batch put
    /// into the search history on a worker thread; the window opens on @p parent when that
    /// is done, and not when @p parent has gone meanwhile or no query's search finished.
    static void showBatch(AppContext &context, Workspace &workspace, const QStringList &reports,
                          QWidget *parent);

    /// The query shown, 0 for the first.
    void showQuery(int index);
    /// Source rows of the selected table rows, in the table's order.
    QList<int> selectedRows() const;

private:
    void buildWindow();
    void onSelectionChanged();
    void onFilterChanged();
    void onAddToList();
    void onSaveFasta();
    void onSaveTable();
    void onCopy();
    void onOpenPage();
    QString selectedTable() const;
    /// The query whose hits are shown, in m_source.blast.
    const search::QueryResult &shownQuery() const;
    /// The shown query's name, for the title and the file names offered.
    QString shownName() const;
    /// Reads the chosen batch query's result into m_source.blast; its problem when it cannot.
    void loadBatchQuery(int index);
    /// Fetches the hits of @p rows whole from the database, in that order; empty with a
    /// message shown when any of them cannot be fetched.
    std::optional<QList<QPair<QByteArray, QByteArray>>> fetch(const QList<int> &rows);

    AppContext &m_context;
    Workspace &m_workspace;
    Source m_source;
    int m_query = 0;
    std::unique_ptr<ResultTableModel> m_model;
    ResultFilterModel *m_filter = nullptr;
    QTableWidget *m_queries = nullptr;
    QLabel *m_problem = nullptr;
    QLineEdit *m_filterText = nullptr;
    QLineEdit *m_maxEvalue = nullptr;
    QTableView *m_table = nullptr;
    HitOverview *m_overview = nullptr;
    QPlainTextEdit *m_alignment = nullptr;
    QSpinBox *m_flank = nullptr;
};

} // namespace seqdock::ui
