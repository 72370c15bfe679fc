/*
 * Shows one alignment as a grid with names, a tree pane and an overview, and carries out the
 * commands on it. The views draw through m_painter, which holds the alignment, profile, scheme and
 * zoom; the grid, names and tree also share m_selection. A file goes from openFile through the
 * loader to onRead and then setAlignment, which resets the editor, tree, selection and search.
 * computeProfile then starts a worker whose result comes back through m_profileWatcher. That
 * worker must be stopped before the alignment is changed in place.
 */
#include "ui/align/alignmentwindow.h"

#include "align/alignmentloader.h"
#include "align/motiffinder.h"
#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentnames.h"
#include "ui/align/alignmentoverview.h"
#include "ui/align/treepane.h"
#include "ui/common/appcontext.h"
#include "ui/common/clipboardtext.h"
#include "ui/common/prompter.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace seqdock::ui
{

namespace
{
// Serves twice: as the starting width of the names column in the splitter and as the width of the
// names strip in an exported picture.
constexpr int kNamesWidth = 160;
// A picture larger than this many pixels would not fit in memory: the whole alignment is
// drawn one pixel a residue then, or refused.
constexpr qint64 kMostPicturePixels = qint64(400) << 20;
} // namespace

// The order of construction matters: the names, the tree pane and the overview are each given a
// reference to the grid, so the grid has to exist first. From top to bottom the window holds the
// hidden find bar, the splitter and the overview.
AlignmentWindow::AlignmentWindow(AppContext &context, QWidget *parent)
    : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAlignment"));
    // An accepted close also deletes the window, so nothing may go on using a plain pointer to it
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Alignment - "));
    resize(900, 560);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    m_findBar = new QWidget(central);
    buildFindBar(m_findBar);
    m_findBar->setVisible(false);
    layout->addWidget(m_findBar);

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setObjectName(QStringLiteral("alignmentSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_grid = new AlignmentGrid(m_painter, m_selection);
    m_names = new AlignmentNames(m_painter, m_selection, *m_grid);
    m_grid->viewport()->installEventFilter(this);
    m_treePane = new TreePane(m_painter, m_selection, *m_grid);
    m_treePane->setVisible(false);
    connect(m_treePane, &TreePane::rootHereRequested, this, &AlignmentWindow::rootHere);
    m_splitter->addWidget(m_treePane);
    m_splitter->addWidget(m_names);
    m_splitter->addWidget(m_grid);
    // Index 2 is the grid, after the tree (0) and the names (1), so the grid takes up the extra
    // width when the window grows. The order of the addWidget calls and of the sizes below must
    // stay in step with it.
    m_splitter->setStretchFactor(2, 1);
    m_splitter->setSizes({220, kNamesWidth, 700});
    layout->addWidget(m_splitter, 1);
    m_overview = new AlignmentOverview(m_painter, *m_grid, central);
    layout->addWidget(m_overview);
    setCentralWidget(central);

    m_readout = new QLabel(statusBar());
    m_readout->setObjectName(QStringLiteral("alignmentReadout"));
    m_readout->setAccessibleName(QStringLiteral("Cell under the pointer"));
    m_readout->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_readout, 1);
    m_size = new QLabel(statusBar());
    m_size->setObjectName(QStringLiteral("alignmentSize"));
    m_size->setAccessibleName(QStringLiteral("Size of the alignment"));
    statusBar()->addPermanentWidget(m_size);
    m_progress = new QProgressBar(statusBar());
    m_progress->setObjectName(QStringLiteral("alignmentProgress"));
    m_progress->setAccessibleName(QStringLiteral("Reading progress"));
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(160);
    m_progress->setVisible(false);
    m_cancel = new QToolButton(statusBar());
    m_cancel->setObjectName(QStringLiteral("alignmentCancel"));
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_cancel->setVisible(false);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancel);

    connect(m_grid, &AlignmentGrid::cellHovered, this, [this](qsizetype row, qsizetype column) {
        m_readout->setText(readoutText(row, column));
    });
    // Runs in the window's thread once the worker is done, so the painter can be changed here
    // without a lock. The grid and the overview both draw from the painter and have to be told
    // that its profile is new.
    connect(&m_profileWatcher, &QFutureWatcher<std::shared_ptr<const ColumnProfile>>::finished,
            this, [this] {
                auto profile = m_profileWatcher.result();
                // A null or empty profile is dropped, and the painter keeps what it had.
                if (!profile || profile->isEmpty())
                    return;
                m_painter.setProfile(std::move(profile));
                m_grid->viewport()->update();
                m_overview->refresh();
                Q_EMIT profileReady();
            });
    buildMenus();
    connectJobs();
}

// Stops the background work in order: flags are raised first, then the watchers are cut off from
// this window, and only the profile worker is waited for. Raising its flag before waitForFinished
// asks it to end early, which keeps the wait short.
AlignmentWindow::~AlignmentWindow()
{
    // A running save goes on to its end on its own copy of the alignment; a Find just stops.
    if (m_findCancel)
        m_findCancel->store(true);
    // Once disconnected, a job that ends later can no longer call into a window that is being
    // taken apart.
    m_saveWatcher.disconnect(this);
    m_findWatcher.disconnect(this);
    if (m_profileCancel)
        m_profileCancel->store(true);
    m_profileWatcher.disconnect(this);
    m_profileWatcher.waitForFinished();
    // Giving back a large alignment's memory (a name at a time) is left to a worker.
    AlignmentPtr alignment = m_painter.alignment();
    // The painter lets go of its reference first; the local one is then moved into the task, so
    // that neither is left behind in this thread.
    m_painter.setAlignment(nullptr);
    if (alignment)
        QThreadPool::globalInstance()->start([a = std::move(alignment)]() mutable { a.reset(); });
}

void AlignmentWindow::buildFindBar(QWidget *bar)
{
    bar->setObjectName(QStringLiteral("findBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Find:"), bar);
    m_findEdit = new QLineEdit(bar);
    m_findEdit->setObjectName(QStringLiteral("findText"));
    m_findEdit->setAccessibleName(QStringLiteral("Find"));
    label->setBuddy(m_findEdit);
    m_findRegex = new QCheckBox(QStringLiteral("Regular expression"), bar);
    m_findRegex->setObjectName(QStringLiteral("findRegex"));
    m_findRegex->setAccessibleName(QStringLiteral("Regular expression"));
    auto *next = new QPushButton(QStringLiteral("Next"), bar);
    next->setObjectName(QStringLiteral("findNext"));
    next->setAccessibleName(QStringLiteral("Find next"));
    auto *previous = new QPushButton(QStringLiteral("Previous"), bar);
    previous->setObjectName(QStringLiteral("findPrevious"));
    previous->setAccessibleName(QStringLiteral("Find previous"));
    auto *close = new QToolButton(bar);
    close->setText(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close the find bar"));
    row->addWidget(label);
    row->addWidget(m_findEdit, 1);
    row->addWidget(m_findRegex);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(close);
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(true); });
    connect(next, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(previous, &QPushButton::clicked, this, [this] { findNext(false); });
    // Closing only hides the bar. The typed text stays in m_findEdit, so Find Next and Find
    // Previous go on working from the menu with the bar out of sight.
    connect(close, &QToolButton::clicked, bar, &QWidget::hide);
}

void AlignmentWindow::buildMenus()
{
    // Makes a menu entry with its object name, shortcut and slot. The window is the context of the
    // connection, so the slot cannot run after the window is gone. The action is returned for
    // callers that keep it in order to enable or disable it later.
    auto add = [this](QMenu *menu, const char *name, const QString &text, const QKeySequence &key,
                      auto slot) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    add(file, "actionOpenAlignment", QStringLiteral("Open Alignment..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [this] {
            const QString path = m_context.prompter().openFileName(
                this, QStringLiteral("Open Alignment"), QString(),
                QStringLiteral("Alignments (*.fasta *.fa *.afa *.fas *.aln *.sto *.sth *.phy "
                               "*.nex *.msf);;All files (*)"));
            if (!path.isEmpty())
                Q_EMIT openAlignmentRequested(path);
        });
    m_saveAction = add(file, "actionSaveAs", QStringLiteral("Save As..."),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAs(); });
    add(file, "actionExportPicture", QStringLiteral("Export Picture..."), {},
        [this] { exportPicture(); });
    file->addSeparator();
    add(file, "actionClose", QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edit"));
    // Actions in m_needSelection are the ones that make sense only with something selected; a new
    // command of that kind belongs in this list too.
    m_needSelection.append(add(edit, "actionCopy", QStringLiteral("Copy"),
                               QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copySelection(); }));
    m_needSelection.append(add(edit, "actionAddToList", QStringLiteral("Add to List"), {},
                               [this] { addSelectionToList(); }));
    buildEditMenu(edit);

    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    QMenu *colour = view->addMenu(QStringLiteral("Colour"));
    colour->setObjectName(QStringLiteral("menuColour"));
    // setScheme walks this group to move the check mark, so the menus must be built before the
    // first alignment is set. The constructor sees to that.
    m_schemes = new QActionGroup(this);
    for (ColourScheme s : colourSchemes()) {
        QAction *a = colour->addAction(colourSchemeName(s));
        a->setObjectName(QStringLiteral("colour_%1").arg(int(s)));
        a->setCheckable(true);
        a->setData(int(s));
        m_schemes->addAction(a);
        // Connected to triggered rather than toggled: setScheme calls setChecked on these actions,
        // which does not emit triggered, so the two do not call each other in a loop.
        connect(a, &QAction::triggered, this, [this, s] { setScheme(s); });
    }
    add(view, "actionColourAbove", QStringLiteral("Colour above identity..."), {},
        [this] { askThreshold(); });
    view->addSeparator();
    add(view, "actionZoomIn", QStringLiteral("Zoom In"), QKeySequence(QKeySequence::ZoomIn),
        [this] { zoomIn(); });
    add(view, "actionZoomOut", QStringLiteral("Zoom Out"), QKeySequence(QKeySequence::ZoomOut),
        [this] { zoomOut(); });
    view->addSeparator();
    add(view, "actionFind", QStringLiteral("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { showFindBar(); });
    add(view, "actionFindNext", QStringLiteral("Find Next"), QKeySequence(Qt::Key_F3),
        [this] { findNext(true); });
    add(view, "actionFindPrevious", QStringLiteral("Find Previous"),
        QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findNext(false); });
    add(view, "actionGoToColumn", QStringLiteral("Go to Column..."),
        QKeySequence(Qt::CTRL | Qt::Key_G), [this] { goToColumn(); });
    view->addSeparator();
    add(view, "actionSortByName", QStringLiteral("Sort by Name"), {},
        [this] { sortRows(RowOrder::Name); });
    add(view, "actionSortByIdentity", QStringLiteral("Sort by Identity to the First Row"), {},
        [this] { sortRows(RowOrder::IdentityToFirst); });
    add(view, "actionSortByLength", QStringLiteral("Sort by Length without gaps"), {},
        [this] { sortRows(RowOrder::UngappedLength); });
    m_orderByTree = add(view, "actionOrderByTree", QStringLiteral("Order by Tree"), {},
                        [this] { orderByTree(); });
    m_treeActions.append(m_orderByTree);
    buildTreeMenu();
    // setRowCount also emits changed(), so setting another alignment brings the actions up to date
    // as well as a click or a drag does.
    connect(&m_selection, &AlignmentSelection::changed, this, &AlignmentWindow::updateEditActions);
    // No selection change has been signalled yet, so the first state of the actions is set by
    // hand.
    updateEditActions();
}

void AlignmentWindow::updateTitle(const QString &title)
{
    setWindowTitle(QStringLiteral("Alignment - ") + title);
}

// Swaps in another alignment, or none when given null, and resets what belonged to the old one.
// The profile worker is stopped and the old editor deleted before anything new is set. The painter
// gets the alignment before the scheme, the grid layout and the profile, since those steps work
// from the painter.
void AlignmentWindow::setAlignment(AlignmentPtr alignment, const QString &title)
{
    stopProfile();
    delete m_editor;
    m_editor = nullptr;
    // The window's alignment was made for it alone (read or aligned): the editor changes it
    // in place, with the profile worker stopped first.
    if (alignment) {
        m_editor = new AlignmentEditor(std::const_pointer_cast<Alignment>(alignment), this);
        connect(m_editor, &AlignmentEditor::changed, this, &AlignmentWindow::alignmentEdited);
    }
    m_treePane->clearTree();
    m_treePane->setVisible(false);
    m_painter.setAlignment(alignment);
    m_selection.setRowCount(alignment ? alignment->rowCount() : 0);
    m_shownRows = alignment ? alignment->rowCount() : 0;
    // What the reader found out about the kind of sequence counts for one call only: exchange
    // empties it, so a later alignment from elsewhere is examined by isNucleotide instead of
    // taking over the answer for an earlier file.
    const std::optional<bool> known = std::exchange(m_readNucleotide, std::nullopt);
    const bool nucleotide = alignment && (known ? *known : alignment->isNucleotide());
    setScheme(defaultColourScheme(nucleotide));
    updateTitle(title);
    m_size->setText(alignment ? QStringLiteral("%1 sequences, %2 columns")
                                    .arg(alignment->rowCount())
                                    .arg(alignment->columnCount())
                              : QString());
    // A hit in the old alignment means nothing in the new one, so the search position goes back to
    // -1 and a search still running is told to stop.
    m_findRow = m_findColumn = -1;
    if (m_findCancel)
        m_findCancel->store(true);
    m_grid->relayout();
    m_names->update();
    computeProfile();
    Q_EMIT alignmentShown();
}

// Starts a new profile in a worker after ending the one before it. Without an alignment nothing is
// started.
void AlignmentWindow::computeProfile()
{
    const AlignmentPtr a = m_painter.alignment();
    if (!a)
        return;
    if (m_profileCancel)
        m_profileCancel->store(true);
    m_profileWatcher.waitForFinished();
    // Each run gets a flag of its own, because the previous one stays true once raised and would
    // stop the new run at once.
    m_profileCancel = std::make_shared<std::atomic_bool>(false);
    auto cancel = m_profileCancel;
    // The lambda holds its own shared pointers to the alignment and the flag, so both outlive the
    // worker even if the window moves on to another alignment.
    m_profileWatcher.setFuture(QtConcurrent::run([a, cancel] {
        return std::make_shared<const ColumnProfile>(ColumnProfile::compute(*a, 0, cancel.get()));
    }));
}

// Begins reading and returns at once; the outcome arrives in onRead. m_fileName is set here
// already because onRead needs it for the title and the error message, and saveAs offers it as the
// first name.
void AlignmentWindow::openFile(const QString &path)
{
    m_fileName = path;
    updateTitle(QFileInfo(path).fileName());
    m_loader = new AlignmentLoader(this);
    m_progress->setValue(0);
    m_progress->setVisible(true);
    m_cancel->setVisible(true);
    connect(m_cancel, &QToolButton::clicked, m_loader, &AlignmentLoader::cancel);
    connect(m_loader, &AlignmentLoader::progress, m_progress, &QProgressBar::setValue);
    connect(m_loader, &AlignmentLoader::finished, this, &AlignmentWindow::onRead);
    m_loader->start(path);
}

bool AlignmentWindow::isLoading() const
{
    // A window that was handed its alignment through setAlignment never made a loader, hence the
    // test of the pointer first.
    return m_loader && m_loader->isRunning();
}

// Ends a read in one of three ways: a cancelled one closes the window without a word, a failed one
// shows the error and then closes, and a good one goes on to setAlignment.
void AlignmentWindow::onRead(const AlignmentRead &read)
{
    m_progress->setVisible(false);
    m_cancel->setVisible(false);
    if (read.cancelled) {
        close();
        return;
    }
    if (!read.ok()) {
        m_context.prompter().message(this,
                                     QStringLiteral("%1 cannot be shown.\n%2")
                                         .arg(QFileInfo(m_fileName).fileName(), read.error),
                                     Prompter::Icon::Warning);
        close();
        return;
    }
    // Must be set before setAlignment, which uses it up when choosing the colour scheme.
    m_readNucleotide = read.nucleotide;
    setAlignment(read.alignment, QFileInfo(m_fileName).fileName());
}

// Unsaved edits are asked about first, and a No ignores the event, so the window and a read in
// progress carry on untouched. Only when the close goes ahead is the loader cancelled.
void AlignmentWindow::closeEvent(QCloseEvent *event)
{
    if (m_editor && m_editor->isModified() &&
        !m_context.prompter().question(
            this, QStringLiteral("The alignment has changes that are not saved. Close it anyway?"),
            Prompter::Icon::Warning)) {
        event->ignore();
        return;
    }
    if (m_loader)
        m_loader->cancel();
    event->accept();
}

// Turns zero-based grid indices into text for people. Column index 11 with a residue position of 9
// reads "Column 12  Residue 9"; a position of 0 or less reads "gap". A cell outside the alignment
// gives an empty string, which clears the label in the status bar.
QString AlignmentWindow::readoutText(qsizetype row, qsizetype column) const
{
    const AlignmentPtr &a = m_painter.alignment();
    if (!a || row < 0 || row >= a->rowCount() || column < 0 || column >= a->columnCount())
        return {};
    const qsizetype position = a->residuePosition(row, column);
    return QStringLiteral("%1  Column %2  Residue %3")
        .arg(QString::fromUtf8(a->name(row)))
        .arg(column + 1)
        .arg(position > 0 ? QString::number(position) : QStringLiteral("gap"));
}

// Changes the scheme but keeps the identity threshold; askThreshold does the reverse. The painter
// only stores the settings for the next paint, so each view that uses them is asked to draw again.
void AlignmentWindow::setScheme(ColourScheme scheme)
{
    m_painter.setScheme(scheme, m_painter.threshold());
    for (QAction *a : m_schemes->actions())
        a->setChecked(a->data().toInt() == int(scheme));
    m_grid->viewport()->update();
    m_names->update();
    m_overview->refresh();
}

void AlignmentWindow::askThreshold()
{
    const std::optional<QString> typed = m_context.prompter().input(
        this, QStringLiteral("Colour above identity:"), QStringLiteral("Colour"),
        QString::number(m_painter.threshold()));
    if (!typed)
        return;
    bool ok = false;
    // A percent sign is accepted, so "70%" and "70" both give 70. Empty text fails the conversion
    // and gets the message, while a cancelled prompt has already returned above.
    const int percent = typed->trimmed().remove(QLatin1Char('%')).toInt(&ok);
    if (!ok || percent < 0 || percent > 100) {
        m_context.prompter().message(this, QStringLiteral("Type a percent from 0 to 100."));
        return;
    }
    m_painter.setScheme(m_painter.scheme(), percent);
    m_grid->viewport()->update();
    m_overview->refresh();
}

void AlignmentWindow::zoomIn()
{
    // The zoom is an index into the painter's kWidths, not a factor: from level 6 to 7 a cell
    // grows from 10 to 12 pixels. A new cell width changes what fits in the view, so the grid is
    // laid out again and not just repainted.
    m_painter.setZoom(m_painter.zoom() + 1);
    m_grid->relayout();
    m_names->update();
}

void AlignmentWindow::zoomOut()
{
    m_painter.setZoom(m_painter.zoom() - 1);
    m_grid->relayout();
    m_names->update();
}

void AlignmentWindow::showFindBar()
{
    m_findBar->setVisible(true);
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

// With nothing to search for, this opens the find bar instead, so F3 is useful even before the
// first search.
void AlignmentWindow::findNext(bool forward)
{
    const AlignmentPtr &a = m_painter.alignment();
    if (!a || m_findEdit->text().isEmpty()) {
        showFindBar();
        return;
    }
    startFind(forward);
}

void AlignmentWindow::goToColumn()
{
    const AlignmentPtr &a = m_painter.alignment();
    if (!a)
        return;
    const std::optional<QString> typed = m_context.prompter().input(
        this, QStringLiteral("Go to column (1 to %1):").arg(a->columnCount()),
        QStringLiteral("Go to Column"), QString::number(m_grid->firstColumn() + 1));
    if (!typed)
        return;
    bool ok = false;
    const qlonglong column = typed->trimmed().toLongLong(&ok);
    if (!ok || column < 1 || column > a->columnCount()) {
        m_context.prompter().message(
            this, QStringLiteral("Type a column from 1 to %1.").arg(a->columnCount()));
        return;
    }
    // Columns are numbered from 1 in the prompt and from 0 in the grid, so typing 1 scrolls to
    // column 0.
    m_grid->scrollToColumn(column - 1);
}

// Writes the selected rows as FASTA with their gaps, so the copied rows stay aligned with each
// other. Picked rows are written in full, a block only in its own columns. Nothing selected or no
// alignment gives empty text.
QByteArray AlignmentWindow::selectionAsFasta() const
{
    const AlignmentPtr &a = m_painter.alignment();
    QByteArray out;
    if (!a)
        return out;
    const QRect block = m_selection.block();
    // block() is a null QRect when no block is set. A real block spans at least one cell, so
    // isNull tells the two cases apart.
    const qsizetype from = block.isNull() ? 0 : block.left();
    const qsizetype length = block.isNull() ? a->columnCount() : block.width();
    for (qsizetype r : m_selection.rows()) {
        out.append('>').append(a->name(r)).append('\n');
        const QByteArrayView cells = a->rowView(r).sliced(from, length);
        // Lines hold up to 60 cells: 130 columns become lines of 60, 60 and 10, with min keeping
        // the last slice inside the row.
        for (qsizetype c = 0; c < cells.size(); c += 60)
            out.append(cells.sliced(c, std::min<qsizetype>(60, cells.size() - c))).append('\n');
    }
    return out;
}

void AlignmentWindow::copySelection()
{
    if (m_selection.isEmpty())
        return;
    // The text is made now and captured by value, so later edits or another selection cannot
    // change what was copied.
    const QByteArray text = selectionAsFasta();
    ClipboardText::put([text] { return text; });
}

// Sends the selected rows, or their part inside the block, as plain sequences through the
// addToList signal. Gaps are left out here, unlike in selectionAsFasta. A row with only gaps in
// the block is still sent, with its name and an empty sequence.
void AlignmentWindow::addSelectionToList()
{
    const AlignmentPtr &a = m_painter.alignment();
    if (!a || m_selection.isEmpty())
        return;
    const QRect block = m_selection.block();
    QVector<IncomingSeq> sequences;
    for (qsizetype r : m_selection.rows()) {
        IncomingSeq s;
        s.name = a->name(r);
        const QByteArrayView cells =
            block.isNull() ? a->rowView(r) : a->rowView(r).sliced(block.left(), block.width());
        for (char c : cells)
            if (!Alignment::isGap(c))
                s.sequence.append(c);
        sequences.append(std::move(s));
    }
    Q_EMIT addToList(sequences);
}

// Needs an alignment to be set, since the pointer is used without a test.
QString AlignmentWindow::writeTo(const QString &path, AlignmentFormat format)
{
    return writeAlignmentText(path, writeAlignment(*m_painter.alignment(), format).text);
}

void AlignmentWindow::saveAs()
{
    const AlignmentPtr &a = m_painter.alignment();
    // One save at a time: while m_saving is set, another request is ignored.
    if (!a || m_saving)
        return;
    QString choice;
    QString path = m_context.prompter().saveFileNameWithChoice(
        this, QStringLiteral("Save As"), m_fileName, alignmentFileFilter(), &choice);
    if (path.isEmpty())
        return;
    // The typed suffix names the format; without one the chosen type does and adds its own.
    AlignmentFormat format = AlignmentFormat::Fasta;
    for (AlignmentFormat f : alignmentFormats())
        if (filterEntry(f) == choice)
            format = f;
    if (const std::optional<AlignmentFormat> bySuffix = formatForFileName(path)) {
        // A suffix read as Phylip does not override a choice of PhylipStrict, or the strict form
        // could not be picked for such a name. In the other cases the suffix wins over the chosen
        // type.
        if (!(*bySuffix == AlignmentFormat::Phylip && format == AlignmentFormat::PhylipStrict))
            format = *bySuffix;
    } else {
        path += QLatin1Char('.') + defaultSuffix(format);
    }
    startSave(path, format);
}

// Draws the whole alignment or the part in view to an SVG or PNG file. An empty result means
// success, or no alignment to draw; anything else is a message for the user. Row and column ranges
// are half-open, as the painter expects.
QString AlignmentWindow::writePicture(const QString &path, bool whole)
{
    const AlignmentPtr &a = m_painter.alignment();
    if (!a)
        return {};
    qsizetype row0 = 0, col0 = 0, row1 = a->rowCount(), col1 = a->columnCount();
    if (!whole) {
        row0 = m_grid->firstRow();
        col0 = m_grid->firstColumn();
        // The last row and column that the grid counts as visible are left out: first row 10 with
        // 21 visible gives row1 = 30, so rows 10 to 29 are drawn.
        row1 = std::min(a->rowCount(), row0 + m_grid->visibleRows() - 1);
        col1 = std::min(a->columnCount(), col0 + m_grid->visibleColumns() - 1);
    }
    // A whole alignment too large at this zoom is drawn one pixel a residue.
    AlignmentPainter painter;
    // A painter of its own takes over the settings on screen, so lowering the zoom for a large
    // picture does not disturb the window.
    painter.setAlignment(a);
    painter.setProfile(m_painter.profile());
    painter.setScheme(m_painter.scheme(), m_painter.threshold());
    painter.setZoom(m_painter.zoom());
    // Computed in 64 bits, as the product can pass the range of int. 5000 columns by 1000 rows at
    // 10 by 16 pixels a cell make 800,000,000, above the limit of 419,430,400, so the loop below
    // steps the zoom down and measures again.
    auto pixels = [&] {
        return qint64(col1 - col0) * painter.cellWidth() * qint64(row1 - row0) *
               painter.cellHeight();
    };
    while (pixels() > kMostPicturePixels && painter.zoom() > 0)
        painter.setZoom(painter.zoom() - 1);
    if (pixels() > kMostPicturePixels)
        return QStringLiteral("The whole alignment is too large for a picture; export the "
                              "part in view.");
    // Decided after the zoom has settled: once the cells are too narrow for letters, the names
    // strip is left out as well and the cells start at x = 0.
    const int names = painter.showsLetters() ? kNamesWidth : 0;
    const QSize size(names + int(col1 - col0) * painter.cellWidth(),
                     painter.rulerHeight() + int(row1 - row0) * painter.cellHeight() +
                         painter.footerHeight());
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    // Shared by both formats, so their layout cannot drift apart: ruler on top, cells below it,
    // footer last, all shifted right by the names strip. The null selection keeps the highlight on
    // screen out of the picture.
    auto paint = [&](QPainter &p) {
        p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        const int top = painter.rulerHeight();
        if (names > 0) {
            p.setPen(Qt::black);
            for (qsizetype r = row0; r < row1; ++r)
                p.drawText(QRect(4, top + int(r - row0) * painter.cellHeight(), names - 6,
                                 painter.cellHeight()),
                           Qt::AlignVCenter, QString::fromUtf8(a->name(r)));
        }
        painter.paintRuler(p, QPoint(names, 0), col0, col1);
        painter.paintCells(p, QPoint(names, top), row0, row1, col0, col1, nullptr, svg);
        painter.paintFooter(p, QPoint(names, top + int(row1 - row0) * painter.cellHeight()), col0,
                            col1, svg);
    };
    if (svg) {
        QSvgGenerator generator;
        generator.setFileName(path);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(windowTitle());
        QPainter p;
        if (!p.begin(&generator))
            return QStringLiteral("%1 could not be written.").arg(QFileInfo(path).fileName());
        paint(p);
        // The painter has to end before the file size is read, because the generator completes its
        // output then. An empty file counts as a failed write.
        p.end();
        return QFileInfo(path).size() > 0
                   ? QString()
                   : QStringLiteral("%1 could not be written.").arg(QFileInfo(path).fileName());
    }
    QImage image(size, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        paint(p);
    }
    if (!image.save(path, "PNG"))
        return QStringLiteral("%1 could not be written.").arg(QFileInfo(path).fileName());
    return {};
}

// Returns a path that ends in .png or .svg, or an empty one if the prompt was cancelled. Other
// endings are kept and the chosen type is added: "figure.v2" with SVG chosen becomes
// "figure.v2.svg". writePicture picks the format from this ending alone.
QString AlignmentWindow::askPicturePath(const QString &title)
{
    QString choice;
    QString path = m_context.prompter().saveFileNameWithChoice(
        this, title, QString(), QStringLiteral("PNG image (*.png);;SVG image (*.svg)"), &choice);
    if (path.isEmpty())
        return {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        path += choice.startsWith(QLatin1String("SVG")) ? QStringLiteral(".svg")
                                                        : QStringLiteral(".png");
    return path;
}

void AlignmentWindow::exportPicture()
{
    if (!m_painter.alignment())
        return;
    const QString path = askPicturePath(QStringLiteral("Export Picture"));
    if (path.isEmpty())
        return;
    const bool whole = m_context.prompter().question(
        this, QStringLiteral("Export the whole alignment?\nNo exports the part in view."),
        Prompter::Icon::Question);
    // Answering No is not a cancel: whole is then false and the part in view is written.
    const QString error = writePicture(path, whole);
    if (!error.isEmpty())
        m_context.prompter().message(this, error, Prompter::Icon::Warning);
}

} // namespace seqdock::ui
