// The results window: a search's hits as a sortable, filterable table with a graphical
// overview and the alignments, and the ways to take chosen hits further (into the list, into
// a FASTA file, into an alignment, into a table, onto the clipboard).
#pragma once

#include "align/alignerjob.h"
#include "databases/fetchedrecord.h"
#include "search/blastresult.h"
#include "search/searchresult.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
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
class ShownResult;

class ResultsWindow : public QWidget
{
    Q_OBJECT
public:
    /// Shows @p result (a result of any kind, read already; never null).
    ResultsWindow(AppContext &context, Workspace &workspace, std::unique_ptr<ShownResult> result,
                  QWidget *parent = nullptr);
    ~ResultsWindow() override;

    /// Reads a kept result and shows it now. A result that cannot be read is said in a
    /// message, naming its page; nullptr then.
    static ResultsWindow *open(AppContext &context, Workspace &workspace,
                               const search::SearchResult &result, QWidget *parent);
    /// A search that just finished: reads its result, puts it into the search history on a
    /// worker thread and opens the window on @p parent when that is done (not when @p parent
    /// has gone meanwhile). False when there is nothing to show: no result file (a search that
    /// failed; its page says why) or one that cannot be read (said in a message).
    static bool showFinished(AppContext &context, Workspace &workspace,
                             const search::SearchResult &result, QWidget *parent);
    /// showFinished (or show, when not @p keep) for the JSON result of a BLAST+ search.
    static bool showFiles(AppContext &context, Workspace &workspace, const QString &resultFile,
                          const QString &page, const QString &database, QWidget *parent,
                          bool keep = true);

    /// Opens the results window of a batch that just finished: the queries whose reports are
    /// at @p reports (full paths, in the batch's order; empty, repeated and missing ones are
    /// left out), each with the result beside it. The results are read and the batch put
    /// into the search history on a worker thread; the window opens on @p parent when that
    /// is done, and not when @p parent has gone meanwhile or no query's search finished.
    static void showBatch(AppContext &context, Workspace &workspace, const QStringList &reports,
                          QWidget *parent);

    /// The name of the query shown, which titles its tab.
    QString queryName() const { return m_name; }
    /// The query shown, 0 for the first.
    void showQuery(int index);
    /// Source rows of the selected table rows, in the table's order.
    QList<int> selectedRows() const;

private:
    void buildWindow();
    QWidget *buildQueryList();
    QLayout *buildFilters();
    QWidget *buildPanes();
    QLayout *buildButtons();
    void onSelectionChanged();
    void onFilterChanged();
    void onAddToList();
    void onSaveFasta();
    void onAlign();
    /// Opens "Align Sequences" for @p sequences (two or more), its alignment in a window
    /// beside this one.
    void openAlignDialog(const QVector<AlignerInput> &sequences);
    void onSaveTable();
    void onCopy();
    void onOpenPage();
    /// What "Save table..." and "Copy" write for the selected rows.
    QString selectedTable() const;
    /// Starts fetching the hits of @p rows whole from the database, in that order, beside
    /// any search that runs; @p use gets them once every one is there. Says in a message why
    /// when any of them cannot be fetched.
    void fetch(const QList<int> &rows, std::function<void(const QList<FetchedRecord> &)> use);

    AppContext &m_context;
    Workspace &m_workspace;
    std::unique_ptr<ShownResult> m_result;
    int m_query = 0;
    QString m_name; ///< the shown query's name, for the title and the file names offered
    QString m_page; ///< the shown query's report page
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
    QCheckBox *m_includeQuery = nullptr;
};

} // namespace seqdock::ui
