/*
 * Builds the main window and joins the workspace, the file loader, the sequence list and the
 * sequence view. Requests to open files go into a queue and are read one file at a time; the
 * loader stores records in the workspace, whose signals bring them into the list and the view. The
 * end of one read starts the next, so opening returns before the file is read and the outcome
 * comes later by signal. m_reading, m_currentOpen and m_queuedOpens together hold the state of the
 * reading. The start-up prepares the folders and the catalogue first and then uses the same queue.
 */
#include "ui/main/mainwindow.h"

#include "app/fsutil.h"
#include "databases/catalogue.h"
#include "databases/dbmanager.h"
#include "search/searchbar.h"
#include "ui/common/filedrops.h"
#include "ui/common/prompter.h"
#include "ui/common/sequenceview.h"
#include "ui/main/searchbarwidget.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"
#include "web/webforms.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace seqdock
{

// Passes no context of its own, so the shared constructor works on the caller's services, which
// must outlive the window.
MainWindow::MainWindow(AppContext &context, QWidget *parent) : MainWindow(nullptr, &context, parent)
{
}

MainWindow::MainWindow(const AppPaths &paths, Prompter &prompter, Opener &opener, QWidget *parent)
    : MainWindow(std::make_unique<AppContext>(paths, prompter, opener), nullptr, parent)
{
}

// Exactly one of ownContext and context is set. The choice has to test m_ownContext, since the
// parameter is empty after the move, and m_ownContext must be declared before m_context because
// members are initialised in the order of their declaration.
MainWindow::MainWindow(std::unique_ptr<AppContext> ownContext, AppContext *context, QWidget *parent)
    : QMainWindow(parent), m_ownContext(std::move(ownContext)),
      m_context(m_ownContext ? *m_ownContext : *context), m_paths(m_context.paths()),
      m_prompter(m_context.prompter()), m_opener(m_context.opener()), m_runner(m_context.runner()),
      m_commonDialog(m_context.commonDialog())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Seqdock"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Drops on the window, the list and the sequence view all end in openFiles, so they share the
    // queue and its order.
    connect(new FileDrops(this), &FileDrops::filesDropped, this, &MainWindow::openFiles);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 0);
    m_searchBar = new SearchBarWidget(m_paths.dataPath, central);
    connect(m_searchBar, &SearchBarWidget::blastClicked, this, &MainWindow::onBlastClicked);
    outer->addWidget(m_searchBar);

    auto *panes = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *listLabel = new QLabel(QStringLiteral("Sequence List:"), central);
    // FASTQ qualities are kept in a scratch file in temp/, which goes with the workspace.
    m_workspace.setScratchFolder(m_paths.tempPath);
    m_loader = new FileLoader(m_workspace, this);
    // The handlers connected here use the progress bar and its button, which buildStatusBar makes
    // later. That works because they run only once a read is under way, after the constructor has
    // finished.
    connectReading();
    m_listModel = new SequenceListModel(m_workspace, this);
    m_sequenceList = new SequenceListView(central);
    m_sequenceList->setModel(m_listModel);
    m_sequenceList->setMinimumSize(161, 280);
    m_sequenceList->setMaximumWidth(161);
    listLabel->setBuddy(m_sequenceList);
    left->addWidget(listLabel);
    left->addWidget(m_sequenceList);
    auto *right = new QVBoxLayout;
    m_sequenceNameLabel = new QLabel(central);
    m_sequenceNameLabel->setObjectName(QStringLiteral("Label3"));
    m_sequenceNameLabel->setTextFormat(Qt::PlainText);
    m_sequenceView = new SequenceView(central);
    m_sequenceView->setMinimumSize(385, 281);
    m_sequenceNameLabel->setBuddy(m_sequenceView);
    right->addWidget(m_sequenceNameLabel);
    right->addWidget(m_sequenceView);
    panes->addLayout(left);
    panes->addLayout(right, 1);
    outer->addLayout(panes, 1);
    setCentralWidget(central);

    buildMenus();
    buildStatusBar();

    connect(&m_workspace, &Workspace::seqsAdded, this, &MainWindow::onSeqsAdded);
    // A change to a record that is not on show needs no redraw; the view is refilled only when the
    // current one changed.
    connect(&m_workspace, &Workspace::seqChanged, this, [this](qint32 id) {
        if (id == m_workspace.currentId())
            showCurrentSequence();
    });
    connect(&m_context.catalogue(), &CatalogueNotifier::changed, m_searchBar,
            &SearchBarWidget::reloadDatabasesForProgram);
    // Gathers the batches of a read into one list update. The 100 ms are a starting value:
    // listUnlisted sets the interval anew after each update.
    m_listTimer = new QTimer(this);
    m_listTimer->setSingleShot(true);
    m_listTimer->setInterval(100);
    connect(m_listTimer, &QTimer::timeout, this, &MainWindow::listUnlisted);
    // During a read the first refusal finds the counter at 0, raises it to 1 and shows the box;
    // the second finds 1 and returns with the counter at 2. Outside a read the counter is not
    // touched, because the test stops at isStoring, and the box is shown for each refusal.
    connect(&m_workspace, &Workspace::seqRefused, this, [this] {
        // One box a read: a file of thousands of such records would hold the user in boxes
        // one after the other. The others are counted and told once when the read ends.
        if (m_loader->isStoring() && m_refusedInRead++ > 0)
            return;
        listUnlisted(); // the records before the refused one are seen first
        m_prompter.message(this, QStringLiteral("Error! Please check your sequence!"));
    });
    // The stored records are listed before the box opens, so the user sees behind it what still
    // found room.
    connect(&m_workspace, &Workspace::storeFull, this, [this] {
        listUnlisted();
        m_prompter.message(this,
                           QStringLiteral("The list is full: no more sequences can be added."),
                           Prompter::Icon::Warning);
    });
    connect(m_sequenceList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::onListSelectionChanged);
    connect(m_sequenceList, &QAbstractItemView::doubleClicked, this,
            &MainWindow::onListDoubleClicked);
    connect(m_sequenceList, &SequenceListView::mouseReleased, this,
            &MainWindow::onListMouseReleased);
    // A request for the pop-up menu is treated as the release of the right button at that point,
    // so the menu entries are brought up to date in the same way.
    connect(m_sequenceList, &SequenceListView::popupRequested, this,
            [this](const QPoint &at) { onListMouseReleased(true, at); });
    connect(m_sequenceList, &SequenceListView::filesDropped, this, &MainWindow::openFiles);
    connect(m_sequenceView, &SequenceView::filesDropped, this, &MainWindow::openFiles);
    connect(m_sequenceView, &SequenceView::mouseMoved, this, &MainWindow::updatePositionReadout);
    connect(m_sequenceView, &SequenceView::arrowKeyPressed, this,
            &MainWindow::updatePositionReadout);

    // With no record yet this shows "No Sequence." and leaves the third panel alone, so the text
    // set there next stays until a record is shown.
    showCurrentSequence();
    m_panels[2]->setText(QStringLiteral("length of current sequence."));
    updateMenus();
    // A fixed-size frame, as large as its contents need at this font.
    const QSize hint = sizeHint().expandedTo(QSize(604, 397));
    // The hint is taken after the panes, menus and status bar are built, so that it counts them
    // all; widgets added later would not enlarge the window.
    setFixedSize(hint);
}

// A read still running is told to stop before the workspace it stores into is destroyed.
MainWindow::~MainWindow()
{
    m_loader->cancel();
}

void MainWindow::buildMenus()
{
    // Makes one menu entry and ties it to a slot without arguments. The name becomes the object
    // name, by which the entry can be found, and an empty shortcut leaves the entry without a key.
    auto action = [this](QMenu *menu, const char *name, const QString &caption,
                         const QKeySequence &shortcut, void (MainWindow::*slot)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_newAction = action(file, "mnuFileNew", QStringLiteral("NewSeq"),
                         QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::onNewClicked);
    m_openAction = action(file, "mnuFileOpen", QStringLiteral("Open"),
                          QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::onOpenClicked);
    m_retrieveAction = action(file, "mnuGetSeqFrDB", QStringLiteral("Seq In DB"), {},
                              &MainWindow::onRetrieveClicked);
    m_saveSequenceAction =
        action(file, "mnuSaveSeq", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &MainWindow::onSaveSequenceClicked);
    m_saveSequencesAction =
        action(file, "mnuSaveSeqs", QStringLiteral("SaveSeqs"), QKeySequence(Qt::CTRL | Qt::Key_W),
               &MainWindow::onSaveSequencesClicked);
    file->addSeparator();
    m_exitAction =
        action(file, "mnuEndProgram", QStringLiteral("Exit"), {}, &MainWindow::onExitClicked);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    m_copyAction = action(edit, "mnuCopy", QStringLiteral("CopySeq"),
                          QKeySequence(Qt::CTRL | Qt::Key_C), &MainWindow::onCopyClicked);
    m_deleteAction = action(edit, "mnuDelete", QStringLiteral("DeleteSeq"),
                            QKeySequence(Qt::CTRL | Qt::Key_D), &MainWindow::onDeleteClicked);
    m_setSelectionAction =
        action(edit, "mnuSelection", QStringLiteral("Set Selection..."),
               QKeySequence(Qt::CTRL | Qt::Key_H), &MainWindow::onSetSelectionClicked);

    QMenu *blast = menuBar()->addMenu(QStringLiteral("Blast"));
    blast->setObjectName(QStringLiteral("mnuBlast"));
    m_twoSequenceAction = action(blast, "mnuBlast2seq", QStringLiteral("Bl2Seq"), {},
                                 &MainWindow::onTwoSequenceClicked);
    m_batchAction = action(blast, "mnuBatchBlast", QStringLiteral("BatchBlast"), {},
                           &MainWindow::onBatchClicked);
    m_hmmSearchAction = action(blast, "mnuHmmSearch", QStringLiteral("HMM Search"), {},
                               &MainWindow::onHmmSearchClicked);
    m_pfamOnlineAction = action(blast, "mnuPfamOnline", QStringLiteral("Pfam Online"), {},
                                &MainWindow::onPfamOnlineClicked);
    blast->addSeparator();
    QMenu *web = blast->addMenu(QStringLiteral("WebBlast"));
    web->setObjectName(QStringLiteral("mnuWebB"));
    // The index is captured by value, so each entry keeps its own form number after the loop has
    // ended. m_webBlastActions must have room for webFormCount entries.
    for (int i = 0; i < webFormCount; ++i) {
        m_webBlastActions[i] = web->addAction(webFormCaption(i));
        m_webBlastActions[i]->setObjectName(QStringLiteral("mnuWebBlast_%1").arg(i));
        connect(m_webBlastActions[i], &QAction::triggered, this,
                [this, i] { onWebBlastClicked(i); });
    }

    // Past searches, after the items the program always had.
    blast->addSeparator();
    m_resultsAction = action(blast, "mnuResults", QStringLiteral("Results..."),
                             QKeySequence(Qt::CTRL | Qt::Key_R), &MainWindow::onResultsClicked);
    QMenu *db = menuBar()->addMenu(QStringLiteral("DataBase"));
    db->setObjectName(QStringLiteral("mnuDataBase"));
    m_databaseManagerAction = action(db, "mnuDBM", QStringLiteral("DB Manager"), {},
                                     &MainWindow::onDatabaseManagerClicked);

    QMenu *align = menuBar()->addMenu(QStringLiteral("Align"));
    align->setObjectName(QStringLiteral("mnuAlign"));
    m_alignSelectedAction =
        action(align, "mnuAlignSelected", QStringLiteral("Align Selected..."),
               QKeySequence(Qt::CTRL | Qt::Key_L), &MainWindow::onAlignSelectedClicked);
    m_openAlignmentAction =
        action(align, "mnuOpenAlignment", QStringLiteral("Open Alignment..."),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &MainWindow::onOpenAlignmentClicked);

    m_sequenceToolsAction = menuBar()->addAction(QStringLiteral("SMS"));
    m_sequenceToolsAction->setObjectName(QStringLiteral("mnuSMS"));
    connect(m_sequenceToolsAction, &QAction::triggered, this, &MainWindow::onSequenceToolsClicked);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    m_helpAction = action(help, "mnuHelpDoc", QStringLiteral("Help"), QKeySequence(Qt::Key_F1),
                          &MainWindow::onHelpClicked);
    m_aboutAction =
        action(help, "mnuAbout", QStringLiteral("About..."), {}, &MainWindow::onAboutClicked);

    // The pop-up has actions of its own on the same slots as the menu bar, so updateMenus has to
    // switch both of a pair. They get no shortcut, since Qt treats a key shared by two active
    // actions as ambiguous and triggers neither.
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("mnuSeqPop"));
    m_listCopyAction =
        action(m_listMenu, "mnuCopy1", QStringLiteral("Copy"), {}, &MainWindow::onCopyClicked);
    m_listDeleteAction = action(m_listMenu, "mnuDelete1", QStringLiteral("Delete"), {},
                                &MainWindow::onDeleteClicked);
    m_listTwoSequenceAction = action(m_listMenu, "mnuBlast2seq1", QStringLiteral("Bl2Seq"), {},
                                     &MainWindow::onTwoSequenceClicked);
    m_listAlignAction = action(m_listMenu, "mnuAlignSelected1", QStringLiteral("Align Selected..."),
                               {}, &MainWindow::onAlignSelectedClicked);
}

// Panels are numbered 1 to 4 in object names and in statusPanel, but 0 to 3 in m_panels. The
// progress bar and the Cancel button start hidden and are shown by the timer made in
// connectReading.
void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[4] = {170, 35, 180, 230};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        m_panels[i]->setTextFormat(Qt::PlainText);
        // Three quarters of the nominal width is enough as a minimum, for instance 127 for 170;
        // the narrow second panel keeps its full 35.
        m_panels[i]->setMinimumWidth(i == 1 ? widths[i] : widths[i] * 3 / 4);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        // Only the last panel stretches, so it takes the width the others leave.
        bar->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }
    m_readProgress = new QProgressBar(bar);
    m_readProgress->setObjectName(QStringLiteral("readProgress"));
    m_readProgress->setMaximumWidth(160);
    m_readProgress->setTextVisible(true);
    m_readProgress->setVisible(false);
    m_readCancel = new QToolButton(bar);
    m_readCancel->setObjectName(QStringLiteral("readCancel"));
    m_readCancel->setText(QStringLiteral("Cancel"));
    m_readCancel->setToolTip(QStringLiteral("Stop reading; the sequences read so far stay."));
    m_readCancel->setVisible(false);
    connect(m_readCancel, &QToolButton::clicked, this, [this] { cancelRead(); });
    bar->addPermanentWidget(m_readProgress);
    bar->addPermanentWidget(m_readCancel);
}

// A number outside 1 to 4 gives nullptr, so callers must be ready for it.
QLabel *MainWindow::statusPanel(int number) const
{
    return number >= 1 && number <= 4 ? m_panels[number - 1] : nullptr;
}

int MainWindow::dbKindIndex() const
{
    return m_searchBar->kindIndex();
}
QString MainWindow::currentProgram() const
{
    return m_searchBar->program();
}
QString MainWindow::currentDatabase() const
{
    return m_searchBar->database();
}

// The ids come in list order whatever order the entries were selected in; no selection gives an
// empty vector.
QVector<qint32> MainWindow::selectedIds() const
{
    QVector<qint32> ids;
    for (int row : m_sequenceList->selectedRowsAscending())
        ids.append(m_listModel->idAt(row));
    return ids;
}
QString MainWindow::currentMatrix() const
{
    return m_searchBar->matrix();
}
QString MainWindow::currentEValue() const
{
    return m_searchBar->eValue();
}
bool MainWindow::filterOn() const
{
    return m_searchBar->filterOn();
}

// The result covers the folders and the catalogue only. The files are merely queued here, and
// their outcome comes later through startupFilesRead, without a box because of
// StartupRefusal::Quiet.
MainWindow::StartupResult MainWindow::startUp(const QStringList &files)
{
    bool complete = false;
    const StartupResult steps = startUpSteps(&complete);
    if (steps == StartupResult::Ok && complete)
        openStartupFiles(files, StartupRefusal::Quiet);
    return steps;
}

// There are three outcomes: AccessRefused, Ok with *complete true, and Ok with *complete false.
// The last means that a step failed for a reason other than access: if the database folder cannot
// be made because of some other error, the search bar gets no defaults and the caller reads no
// files, yet the program goes on.
MainWindow::StartupResult MainWindow::startUpSteps(bool *complete)
{
    *complete = false;
    // Each step runs only when the one before it worked; a refused access ends the program.
    auto refused = [](FsStatus s) { return s == FsStatus::PermissionDenied; };
    FsStatus s = makeFolder(m_paths.tempPath);
    if (refused(s))
        return StartupResult::AccessRefused;
    if (s != FsStatus::Ok)
        return StartupResult::Ok;
    s = makeFolder(m_paths.dbPath);
    if (refused(s))
        return StartupResult::AccessRefused;
    if (s != FsStatus::Ok)
        return StartupResult::Ok;
    // Runs after both folders are known to exist, and before the search bar picks its defaults.
    const CatalogueResult neat = neatenDatabases(m_paths.dataPath, m_paths.dbPath);
    if (refused(neat.status))
        return StartupResult::AccessRefused;
    if (neat.status != FsStatus::Ok)
        return StartupResult::Ok;

    m_searchBar->chooseDefaults();
    updateMenus();
    *complete = true;
    return StartupResult::Ok;
}

// All start-up files form one request, so a file that cannot be read also drops those after it. Of
// twelve files the first ten are read. An empty list queues nothing, and then startupFilesRead is
// not emitted.
void MainWindow::openStartupFiles(const QStringList &files, StartupRefusal refusal)
{
    // Kept in a member because the answer to a refused file is due only when the request ends,
    // long after this call has returned.
    m_startupRefusal = refusal;
    queueOpen({files.mid(0, 10), true});
}

// Runs once for a start-up request, after its last file or the one that failed. StartupRefusal
// decides between silence, a box, and a box followed by the end of the program.
void MainWindow::endStartupFiles(StartupResult result)
{
    if (result == StartupResult::AccessRefused && m_startupRefusal != StartupRefusal::Quiet) {
        // The program's start shows it over its window; startUpOrRefuse has none to show yet.
        QWidget *over = m_startupRefusal == StartupRefusal::MessageAndExit ? this : nullptr;
        m_prompter.message(over, QStringLiteral("Can't write data on this disk!"),
                           Prompter::Icon::None);
        // QApplication::exit works only while the event loop runs. This mode is asked for by
        // startUpAndShow alone, which starts its reads from the loop.
        if (m_startupRefusal == StartupRefusal::MessageAndExit)
            QApplication::exit(1);
    }
    Q_EMIT startupFilesRead(result);
}

// False stands for a refused folder or catalogue only. A start-up file refused later shows its box
// from endStartupFiles, when true has already been returned.
bool MainWindow::startUpOrRefuse(const QStringList &files)
{
    bool complete = false;
    if (startUpSteps(&complete) == StartupResult::AccessRefused) {
        m_prompter.message(nullptr, QStringLiteral("Can't write data on this disk!"),
                           Prompter::Icon::None);
        return false;
    }
    if (complete)
        openStartupFiles(files, StartupRefusal::Message);
    return true;
}

bool MainWindow::startUpAndShow(const QStringList &files)
{
    bool complete = false;
    if (startUpSteps(&complete) == StartupResult::AccessRefused) {
        m_prompter.message(nullptr, QStringLiteral("Can't write data on this disk!"),
                           Prompter::Icon::None);
        return false;
    }
    // Shown before any file is queued, so a slow or endless file cannot hold the window back. The
    // zero timer starts the reading from the event loop, and with this window as its context the
    // call is dropped if the window is gone by then.
    show();
    if (complete && !files.isEmpty())
        QTimer::singleShot(
            0, this, [this, files] { openStartupFiles(files, StartupRefusal::MessageAndExit); });
    return true;
}

void MainWindow::onDatabaseKindChosen(int index)
{
    m_searchBar->chooseKind(index);
}

// Outside a read, new records are listed at once. During a read they wait for the timer.
void MainWindow::onSeqsAdded()
{
    if (!m_reading) {
        listUnlisted();
        return;
    }
    // A running timer is left alone: starting it again at each batch would put the update off for
    // as long as batches came faster than the interval.
    if (!m_listTimer->isActive())
        m_listTimer->start();
}

// Brings the list up to date with the store, then selects and shows the newest entry. It is called
// by the timer and also directly before boxes and at the end of a read, so it first stops a timer
// that would only repeat the work.
void MainWindow::listUnlisted()
{
    m_listTimer->stop();
    // Besides saving work, this keeps the last row below valid: with something to show, the list
    // has at least one entry after showAll.
    if (!m_listModel->hasUnshown())
        return;
    // The time taken sets the next interval: an update of 300 ms gives 1200 ms, so 300 of every
    // 1500 ms go into the list. One of 10 ms stays at the lower bound of 100 ms, and from 1250 ms
    // on the upper bound of 5000 ms holds.
    QElapsedTimer took;
    took.start();
    m_listModel->showAll();
    const QModelIndex entry = m_listModel->index(m_listModel->rowCount() - 1);
    // Selecting from code raises the click handling, as a user's click does.
    m_sequenceList->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the keyboard position to the entry without touching the selection just made.
    m_sequenceList->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::NoUpdate);
    m_sequenceList->scrollTo(entry);
    m_workspace.setCurrentId(m_listModel->idAt(entry.row()));
    showCurrentSequence();
    updateMenus();
    // Should an update ever take long, a read updates the list less often: the window spends
    // at most about a fifth of its time on it.
    m_listTimer->setInterval(int(qBound(qint64(100), took.elapsed() * 4, qint64(5000))));
}

// Redraws from the workspace's current record, so callers set the current id first. The total in
// the first panel is refreshed with or without a record.
void MainWindow::showCurrentSequence()
{
    if (const RecordView record = m_workspace.current()) {
        m_sequenceView->setText(record->residues);
        m_sequenceNameLabel->setText(QString::fromUtf8(record->name));
        m_panels[2]->setText(QStringLiteral("Sequence Length:") +
                             QString::number(record->residues.size()));
    } else {
        m_sequenceView->setText(QByteArrayLiteral("No Sequence."));
        m_sequenceNameLabel->clear();
    }
    m_panels[0]->setText(QStringLiteral("Total Sequences:") +
                         QString::number(m_workspace.entryCount()));
}

// Switches everything off and then enables by the number of selected entries, so no command keeps
// its state from an earlier selection. With two selected, for instance, Delete, SaveSeqs, Bl2Seq
// and Align Selected are on, while CopySeq, Save and the Blast button are off.
void MainWindow::updateMenus()
{
    QAction *all[] = {m_twoSequenceAction,  m_listTwoSequenceAction, m_copyAction,
                      m_listCopyAction,     m_deleteAction,          m_listDeleteAction,
                      m_saveSequenceAction, m_saveSequencesAction,   m_alignSelectedAction,
                      m_listAlignAction};
    for (QAction *a : all)
        a->setEnabled(false);
    m_searchBar->setBlastEnabled(false);
    const int selected = m_sequenceList->selectedCount();
    if (selected >= 1) {
        m_deleteAction->setEnabled(true);
        m_listDeleteAction->setEnabled(true);
        m_saveSequencesAction->setEnabled(true);
    }
    if (selected == 1) {
        m_copyAction->setEnabled(true);
        m_listCopyAction->setEnabled(true);
        m_saveSequenceAction->setEnabled(true);
        m_searchBar->setBlastEnabled(true);
    }
    if (selected == 2) {
        m_twoSequenceAction->setEnabled(true);
        m_listTwoSequenceAction->setEnabled(true);
    }
    if (selected >= 2) {
        m_alignSelectedAction->setEnabled(true);
        m_listAlignAction->setEnabled(true);
    }
}

// Updates the store and the total only. The caller still has to choose the next selection and
// current record, as onDeleteClicked does.
void MainWindow::removeSequenceAt(int row)
{
    m_workspace.removeRows({row});
    m_panels[0]->setText(QStringLiteral("Total Sequences:") +
                         QString::number(m_workspace.entryCount()));
}

// Follows the selection only when a single entry is chosen. While several are selected the view
// keeps the record it had, and onListMouseReleased updates the menus.
void MainWindow::onListSelectionChanged()
{
    if (m_sequenceList->selectedCount() != 1)
        return;
    const QModelIndexList rows = m_sequenceList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    m_workspace.setCurrentId(m_listModel->idAt(rows.front().row()));
    showCurrentSequence();
    updateMenus();
}

void MainWindow::onListDoubleClicked()
{
    openEditor(EditorMode::Modify);
}

void MainWindow::onListMouseReleased(bool right, const QPoint &globalPos)
{
    // Done before the pop-up opens, so that its entries fit the selection the click has just made.
    updateMenus();
    if (right)
        m_listMenu->popup(globalPos);
}

// Removes the selected entries and chooses which one is current afterwards; current stays -1 only
// when the list has become empty.
void MainWindow::onDeleteClicked()
{
    const QVector<int> rows = m_sequenceList->selectedRowsAscending();
    if (rows.isEmpty())
        return;
    int current = -1;
    if (rows.size() > 1) {
        // The end state of removing each selected entry from the last to the first, in one
        // pass over the store and one change of the list.
        m_workspace.removeRows(rows);
        m_panels[0]->setText(QStringLiteral("Total Sequences:") +
                             QString::number(m_workspace.entryCount()));
        if (m_listModel->rowCount() > 0)
            current = 0;
    } else {
        // The entry that moves up into the gap becomes current, or the one before it if the last
        // was removed. With three entries, removing row 1 selects the new row 1, and removing row
        // 2 selects row 1.
        const int p = rows.front();
        removeSequenceAt(p);
        if (p < m_listModel->rowCount())
            current = p;
        else if (p > 0)
            current = p - 1;
    }
    // The selection is changed with its signals on, so the view repaints and tells assistive
    // technology; the click handling it raises does what step 3 does.
    if (current >= 0) {
        const QModelIndex entry = m_listModel->index(current);
        m_sequenceList->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::NoUpdate);
        m_sequenceList->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    } else {
        m_sequenceList->selectionModel()->clearSelection();
    }
    // With an empty list the id 0 is set instead of asking the model for a row that does not
    // exist.
    m_workspace.setCurrentId(current >= 0 ? m_listModel->idAt(current) : 0);
    showCurrentSequence();
    updateMenus();
}

void MainWindow::onOpenClicked()
{
    // The dialog's filter alternates captions and patterns, split by a bar, with the patterns of
    // one type split by semicolons: a caption X with *.a and *.b becomes X|*.a;*.b.
    QStringList filter;
    for (const SequenceFileType &type : sequenceFileTypes())
        filter << type.caption << type.patterns.join(u';');
    m_commonDialog.setFilter(filter.join(u'|'));
    const QString path = m_commonDialog.showOpen(this);
    if (!path.isEmpty())
        openSequenceFile(path);
}

void MainWindow::openFiles(const QStringList &paths)
{
    // One drop is one request, so a file that cannot be read ends this drop and leaves other
    // queued requests alone.
    queueOpen({paths, false});
}

void MainWindow::queueOpen(OpenRequest request)
{
    // Requests without files are turned away here, because startNextRead takes the first file of a
    // dequeued request without looking.
    if (request.files.isEmpty())
        return;
    // One read at a time: what is asked for during a read (a drop, the open command, a drop
    // while a read's message is up) is read after it, in the order asked.
    m_queuedOpens.enqueue(std::move(request));
    // During a read the request just waits, since onReadFinished calls startNextRead. If the read
    // before has just ended, the remaining files of its request still go first.
    if (!m_reading)
        startNextRead();
}

void MainWindow::connectReading()
{
    connect(m_loader, &FileLoader::finished, this, &MainWindow::onReadFinished);
    // The counts are kept even while the bar is hidden, so the timer below can show the right
    // state the moment the bar appears.
    connect(m_loader, &FileLoader::progressed, this, [this](qint64 done, qint64 total) {
        m_readDone = done;
        m_readTotal = total;
        if (m_reading && m_readProgress->isVisible())
            showReadProgress();
    });
    m_showReadBar = new QTimer(this);
    m_showReadBar->setSingleShot(true);
    connect(m_showReadBar, &QTimer::timeout, this, [this] {
        m_readProgress->setVisible(true);
        m_readCancel->setVisible(true);
        showReadProgress();
    });
}

// Returns as soon as the file is queued; its outcome is told by fileRead.
void MainWindow::openSequenceFile(const QString &fileName)
{
    queueOpen({{fileName}, false});
}

// Wider than m_reading, which is false for a moment between two files. Files left in the current
// request or in the queue still count as reading.
bool MainWindow::isReading() const
{
    return m_reading || !m_currentOpen.files.isEmpty() || !m_queuedOpens.isEmpty();
}

// Takes the next file of the current request, or else the next request from the queue, and emits
// readingFinished when both are used up.
void MainWindow::startNextRead()
{
    // A listener of fileRead() may have asked for a read, which started the next one already.
    if (m_reading)
        return;
    if (m_currentOpen.files.isEmpty()) {
        if (m_queuedOpens.isEmpty()) {
            Q_EMIT readingFinished();
            return;
        }
        m_currentOpen = m_queuedOpens.dequeue();
    }
    // Set before the loader starts, so records arriving from it are already handled as part of a
    // read. The counters that follow belong to one file and start afresh for each.
    m_reading = true;
    m_refusedInRead = 0;
    // Subtracted from the count after the read, this gives the number of sequences named in the
    // message about a damaged file.
    m_entriesBefore = m_workspace.entryCount();
    m_readDone = 0;
    m_readTotal = 0;
    // The bar and its Cancel button show once a read has taken a moment (a file read in a
    // blink shows nothing that flashes on and off), then follow the bytes read.
    m_showReadBar->start(200);
    // The file is read on a worker thread; records come back in batches and are stored and
    // listed here, in file order, while the window keeps handling its events.
    m_loader->start(m_currentOpen.files.front());
}

void MainWindow::showReadProgress()
{
    if (m_readTotal > 0) {
        // The bar works in thousandths because QProgressBar takes int values, which the bytes of a
        // large file would overflow. At 5 MB of 20 MB the value is 250 and the text "5 of 20 MB".
        // The value is capped at 1000 should more bytes arrive than the total said.
        m_readProgress->setRange(0, 1000);
        m_readProgress->setValue(int(qMin<qint64>(1000, m_readDone * 1000 / m_readTotal)));
        m_readProgress->setFormat(
            QStringLiteral("%1 of %2 MB").arg(m_readDone >> 20).arg(m_readTotal >> 20));
    } else {
        // A pipe or a device: no size to measure against, only what came so far.
        m_readProgress->setRange(0, 0);
        m_readProgress->setFormat(QStringLiteral("%1 MB").arg(m_readDone >> 20));
    }
    m_readProgress->setToolTip(QStringLiteral("%1 bytes read").arg(m_readDone));
}

// Ends one read: lists what is left, hides the progress, tells the outcome and goes on to the next
// file. m_reading stays true while the boxes are up, so a new request cannot start a read
// underneath them.
void MainWindow::onReadFinished(const FastaReader::Result &result)
{
    // The file stayed at the front of the request while it was read, so the list must not be
    // emptied before this point; closeEvent keeps its first entry for that reason.
    const QString fileName = m_currentOpen.files.takeFirst();
    const bool startup = m_currentOpen.startup;
    // As the open command: a file that cannot be read ends its drop or its start-up files;
    // what was read stays.
    if (result.status != FastaReader::Status::Ok)
        m_currentOpen.files.clear();
    const bool requestEnded = m_currentOpen.files.isEmpty();
    // Stops a timer that has not fired yet, as it would otherwise show the bar after a short read
    // had ended.
    m_showReadBar->stop();
    listUnlisted();
    m_readProgress->setVisible(false);
    m_readCancel->setVisible(false);
    // Still reading for the boxes' sake: a drop while one is up waits as during the read.
    reportSkippedRecords();
    reportRecordsWithoutSequence(fileName, result);
    if (!result.qualityError.isEmpty())
        m_prompter.message(this,
                           QStringLiteral("The qualities of \"%1\" could not be kept: %2. Its "
                                          "sequences are in the list; they can be saved as "
                                          "FASTA only.")
                               .arg(QDir::toNativeSeparators(fileName), result.qualityError),
                           Prompter::Icon::Warning);
    // A status not named in this chain gets no box here. PermissionDenied is one: for start-up
    // files endStartupFiles answers it, and for others the status goes out with fileRead.
    if (result.status == FastaReader::Status::NotAFile ||
        result.status == FastaReader::Status::UnknownFormat)
        m_prompter.message(this, result.error, Prompter::Icon::Warning);
    else if (result.status == FastaReader::Status::Damaged)
        m_prompter.message(
            this,
            damagedFileMessage(fileName, result.error, m_workspace.entryCount() - m_entriesBefore),
            Prompter::Icon::Warning);
    else if (result.status == FastaReader::Status::MemoryCeiling)
        m_prompter.message(this,
                           result.error +
                               QStringLiteral(" The sequences read before it stopped stay in "
                                              "the list."),
                           Prompter::Icon::Warning);
    if (startup && requestEnded)
        endStartupFiles(result.status == FastaReader::Status::PermissionDenied
                            ? StartupResult::AccessRefused
                            : StartupResult::Ok);
    // Cleared before the signal, so a listener that opens a file can start it at once. The call of
    // startNextRead after it then finds a read under way and returns.
    m_reading = false;
    Q_EMIT fileRead(fileName, result.status);
    startNextRead();
}

// Handles one sequence apart from the other counts: 1 gives "1 sequence read before the damage
// stays", 1234 gives "1,234 sequences read before the damage stay".
QString MainWindow::damagedFileMessage(const QString &path, const QString &reason, qsizetype read)
{
    const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(read));
    // The texts go into a single arg call, which fills the places in one pass. With chained calls,
    // a path containing %2 would have that part replaced too.
    return QStringLiteral("\"%1\" is damaged: %2. %3 read before the damage %4 in the list; "
                          "the one it cut off was left out.")
        .arg(QDir::toNativeSeparators(path), reason,
             read == 1 ? QStringLiteral("1 sequence") : count + QStringLiteral(" sequences"),
             read == 1 ? QStringLiteral("stays") : QStringLiteral("stay"));
}

// Tells how many records were left out for having no sequence, with the reader's reason. A count
// of zero shows nothing, and the wording changes between one record and several.
void MainWindow::reportRecordsWithoutSequence(const QString &path,
                                              const FastaReader::Result &result)
{
    if (result.withoutSequence <= 0)
        return;
    const QString count =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(result.withoutSequence);
    const bool one = result.withoutSequence == 1;
    m_prompter.message(
        this, QStringLiteral("%1 of \"%2\" %3 left out: %4 no sequence (%5).")
                  .arg(one ? QStringLiteral("1 record") : count + QStringLiteral(" records"),
                       QDir::toNativeSeparators(path),
                       one ? QStringLiteral("was") : QStringLiteral("were"),
                       one ? QStringLiteral("it holds") : QStringLiteral("they hold"),
                       result.withoutSequenceReason));
}

void MainWindow::reportSkippedRecords()
{
    // Takes the count and resets it in one step. One is subtracted because the first refusal had
    // its own box: four refusals report 3 more, while one or none gives 0 or -1 and no message.
    const qint64 skipped = std::exchange(m_refusedInRead, 0) - 1;
    if (skipped <= 0)
        return;
    const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(skipped);
    m_prompter.message(
        this, skipped == 1
                  ? QStringLiteral("1 more record was skipped for the same reason.")
                  : QStringLiteral("%1 more records were skipped for the same reason.").arg(count));
}

// Stops the current read and drops whatever was waiting, so that nothing new starts while the
// program ends.
void MainWindow::closeEvent(QCloseEvent *event)
{
    m_loader->cancel();
    m_queuedOpens.clear();
    // Only the file being read stays in the request, because onReadFinished still takes it from
    // the front when the loader reports its end.
    if (!m_currentOpen.files.isEmpty())
        m_currentOpen.files = {m_currentOpen.files.front()};
    // The result is ignored on purpose: a temp folder that cannot be removed does not keep the
    // window from closing.
    if (!m_keepTemp)
        (void)removeTree(m_paths.appDir + QStringLiteral("/temp"));
    event->accept();
    QApplication::quit();
}

void MainWindow::onExitClicked()
{
    // Exit leaves temp/ in place for the next run.
    m_keepTemp = true;
    // Should the window still receive a close event on the way out, closeEvent finds m_keepTemp
    // set and leaves the folder alone.
    m_loader->cancel();
    QApplication::exit(0);
}

} // namespace seqdock
