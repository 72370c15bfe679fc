// AlignmentWindow: one alignment in a window of its own ("Alignment - " and its first name or
// its file's name): names, ruler, grid, consensus and conservation, overview, colours, zoom,
// Find, Go to Column, selection, Copy, Add to List, Save As and pictures.
#pragma once

#include "align/alignmenteditor.h"
#include "align/alignmentformat.h"
#include "align/colourscheme.h"
#include "align/motiffinder.h"
#include "tree/phylotree.h"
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
class QMenu;
class QProgressBar;
class QSplitter;
class QTimer;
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
class TreePane;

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
    // Editing (alignmentwindow_edit.cpp); each is one step of Undo.
    AlignmentEditor *editor() const { return m_editor; }
    void undo();
    void redo();
    /// Space: a gap before the block (or the selected rows' first column); the block follows.
    void insertGap();
    /// Backspace: the gap just before the block taken out; the block follows.
    void deleteGap();
    /// The block one column left (-1) or right (+1) into gaps.
    void moveBlock(int offset);
    void deleteSelectedRows();
    void deleteSelectedColumns();
    void removeGappyColumns();
    void trimToSelection();
    void removeGapsInSelection();
    void renameRow();
    /// The selected rows (or block) realigned with the aligner chosen in "Align Sequences".
    void realignSelection();
    void sortRows(RowOrder order);
    void orderByTree();

    // Trees (alignmentwindow_tree.cpp).
    TreePane *treePane() const { return m_treePane; }
    void buildTree();
    void openTree();
    void saveTree();
    void exportTreePicture();
    void midpointRoot();
    /// Roots the tree on the branch above node.
    void rootHere(int node);
    /// Shows tree beside the rows, ordered as its leaves; a tree whose leaves are not the rows
    /// is refused with a message naming the names missing and extra. True when shown.
    bool showTree(const PhyloTree &tree);
    /// Writes the tree picture (PNG, or SVG by the suffix); empty on success, else the message.
    [[nodiscard]] QString writeTreePicture(const QString &path);

    /// The text of the readout for a cell (row -1: none).
    QString readoutText(qsizetype row, qsizetype column) const;

    /// True while Save As writes on its worker or Find looks on its worker: both read the
    /// alignment, which must not change meanwhile.
    bool isBusyWithAlignment() const;
    /// Waits for a running save to end and stops a running Find (its result is dropped): call
    /// before the alignment is changed in place.
    void finishAlignmentWork();

    /// Writes alignment to path in format, or the picture; empty on success, else the message.
    [[nodiscard]] QString writeTo(const QString &path, AlignmentFormat format);
    /// Asks for a picture file (PNG or SVG) under title; a name without either suffix gets
    /// the chosen type's. Empty when cancelled.
    [[nodiscard]] QString askPicturePath(const QString &title);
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
    /// A Save As ended (written, declined or failed; its message is shown first).
    void saveFinished(bool written);
    /// A Find ended and its hit (or its message) is shown.
    void findFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    /// Shift and a drag on the grid slide a row (or the picked rows) right, putting gaps in,
    /// or left, taking gaps out.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildEditMenu(QMenu *edit);
    void buildTreeMenu();
    // Stops the worker that reads the alignment, so an edit may change it.
    void stopProfile();
    // Everything that shows the alignment catches up with an edit.
    void alignmentEdited();
    // The Edit items that need a selection follow it.
    void updateEditActions();
    // The selected rows (ascending) and the block's columns (all without a block).
    EditBlock selectedBlock() const;
    void buildFindBar(QWidget *bar);
    void onRead(const AlignmentRead &read);
    void computeProfile();
    void updateTitle(const QString &title);
    QByteArray selectionAsFasta() const;
    // Save As and Find on workers (alignmentwindow_jobs.cpp).
    struct SaveOutcome {
        QString path;
        AlignmentFormat format = AlignmentFormat::Fasta;
        AlignmentText text; // kept only while strict PHYLIP's question is open
        QString error;
        bool written = false;
    };
    void connectJobs();
    // Writes text to path whole or not at all; empty on success, else the message.
    static QString writeAlignmentText(const QString &path, const QByteArray &text);
    void startSave(const QString &path, AlignmentFormat format);
    void onSaved(SaveOutcome outcome);
    void startFind(bool forward);
    void onFound();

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
    QFutureWatcher<SaveOutcome> m_saveWatcher;
    QAction *m_saveAction = nullptr;
    QFutureWatcher<MotifHit> m_findWatcher;
    std::shared_ptr<std::atomic_bool> m_findCancel;
    std::optional<bool> m_readNucleotide; // the kind the reader found, for setAlignment
    // Set from the start of a job to the window's handling of its end (a worker that is done
    // has not yet been handled).
    bool m_saving = false, m_finding = false;
    int m_findQueued = 0; // +1 / -1: one more Next / Previous asked while a Find runs
    AlignmentEditor *m_editor = nullptr;
    qsizetype m_shownRows = 0;      // rows when the selection was last sized
    QVector<qsizetype> m_slideRows; // the rows a Shift drag slides
    qsizetype m_slideColumn = -1;   // where the drag's residue stands now
    TreePane *m_treePane = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_orderByTree = nullptr;
    QTimer *m_profileSoon = nullptr;  // the profile again once the edits pause
    QList<QAction *> m_needSelection; // need some selected rows or a block
    QList<QAction *> m_needBlock;     // need a block of cells
    QAction *m_renameRow = nullptr;   // needs one row
    QAction *m_realign = nullptr;     // needs two rows or more
    QList<QAction *> m_treeActions;   // need a tree
    QString m_fileName;
    qsizetype m_findRow = -1, m_findColumn = -1;
};

} // namespace seqdock::ui
