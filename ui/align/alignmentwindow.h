// AlignmentWindow: one alignment in a window of its own ("Alignment - " and its first name or
// its file's name): names, ruler, grid, consensus and conservation, overview, colours, zoom,
// Find, Go to Column, selection, Copy, Add to List, Save As and pictures.
#pragma once

#include "align/alignmentformat.h"
#include "align/colourscheme.h"
#include "ui/align/alignmentpainter.h"
#include "ui/align/alignmentselection.h"
#include "workspace/workspace.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QVector>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QToolButton;

namespace seqdock
{
class AlignmentLoader;
class AppContext;
} // namespace seqdock

namespace seqdock::ui
{

class AlignmentGrid;
class AlignmentNames;
class AlignmentOverview;

class AlignmentWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit AlignmentWindow(AppContext &context, QWidget *parent = nullptr);
    ~AlignmentWindow() override;

    /// Shows alignment, titled "Alignment - " + title.
    void setAlignment(AlignmentPtr alignment, const QString &title);
    /// Reads path on a worker with progress and Cancel; the window shows the alignment when
    /// the whole file is read. A damaged file shows its message and closes the window; so
    /// does a cancel.
    void openFile(const QString &path);

    AlignmentPtr alignment() const { return m_painter.alignment(); }
    AlignmentGrid *grid() const { return m_grid; }
    AlignmentNames *names() const { return m_names; }
    AlignmentOverview *overview() const { return m_overview; }
    AlignmentSelection &selection() { return m_selection; }
    AlignmentPainter &painter() { return m_painter; }
    /// True once the consensus and conservation are known.
    bool hasProfile() const { return m_painter.profile() != nullptr; }
    bool isLoading() const;
    QLabel *readout() const { return m_readout; }

    /// The commands, for the menus and for tests.
    void saveAs();
    void exportPicture();
    void copySelection();
    void addSelectionToList();
    void findNext(bool forward);
    void goToColumn();
    void askThreshold();
    void setScheme(ColourScheme scheme);
    void zoomIn();
    void zoomOut();
    void showFindBar();
    /// The text of the readout for a cell (row -1: none).
    QString readoutText(qsizetype row, qsizetype column) const;

    /// Writes alignment to path in format, or the picture; empty on success, else the message.
    [[nodiscard]] QString writeTo(const QString &path, AlignmentFormat format);
    [[nodiscard]] QString writePicture(const QString &path, bool whole);

Q_SIGNALS:
    /// Edit > Add to List: these sequences, gaps removed, go into the main list.
    void addToList(const QVector<seqdock::IncomingSeq> &sequences);
    /// File > Open Alignment... chose this file: another window is to read it.
    void openAlignmentRequested(const QString &path);
    /// The alignment is shown (after a read, once the whole file is in).
    void alignmentShown();
    /// The consensus and conservation rows are ready.
    void profileReady();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildFindBar(QWidget *bar);
    void onRead(const AlignmentRead &read);
    void computeProfile();
    void updateTitle(const QString &title);
    QByteArray selectionAsFasta() const;

    AppContext &m_context;
    AlignmentPainter m_painter;
    AlignmentSelection m_selection;
    AlignmentGrid *m_grid = nullptr;
    AlignmentNames *m_names = nullptr;
    AlignmentOverview *m_overview = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_findBar = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QCheckBox *m_findRegex = nullptr;
    QLabel *m_readout = nullptr;
    QLabel *m_size = nullptr;
    QProgressBar *m_progress = nullptr;
    QToolButton *m_cancel = nullptr;
    QActionGroup *m_schemes = nullptr;
    AlignmentLoader *m_loader = nullptr;
    QFutureWatcher<std::shared_ptr<const ColumnProfile>> m_profileWatcher;
    std::shared_ptr<std::atomic_bool> m_profileCancel;
    QString m_fileName;
    qsizetype m_findRow = -1, m_findColumn = -1;
};

} // namespace seqdock::ui
