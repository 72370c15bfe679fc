/*
 * Builds the main window and ties its sequence list, text view and search bar to one workspace of
 * records. The constructor lays out the widgets and connects the signals; start-up then makes the
 * folders, tidies the catalogue and fills the search bar before it opens files. A file goes
 * through OpenSeqFile to the loader, and the workspace's signals bring the new records into the
 * list, at once or by timer during a read. The m_reading flag allows one read at a time, and later
 * requests wait in m_queuedOpens. Selection changes, whether from the user or from code, pass
 * through lstSeqs_Click, which sets the current record.
 */
#include "ui/main/frmmain.h"

#include "app/fsutil.h"
#include "databases/catalogue.h"
#include "databases/dbmanager.h"
#include "search/searchbar.h"
#include "ui/common/filedrops.h"
#include "ui/common/prompter.h"
#include "ui/main/seqlistmodel.h"
#include "ui/main/seqlistview.h"
#include "ui/common/seqview.h"
#include "web/webforms.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Enter in the program box would make a typed name a choice from the list; typing never is.
class TypingIsNoChoice : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press, so the line edit never reports Enter to its combo
    // box. Both the main Return key and the keypad Enter are caught; other events go on to the
    // base class.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The context is borrowed here, so the caller must keep it alive for as long as the window lives.
frmMain::frmMain(AppContext &context, QWidget *parent) : frmMain(nullptr, &context, parent) {}

// Without a shared context the window makes its own and keeps it in m_ownContext.
frmMain::frmMain(const AppPaths &paths, Prompter &prompter, Opener &opener, QWidget *parent)
    : frmMain(std::make_unique<AppContext>(paths, prompter, opener), nullptr, parent)
{
}

// Exactly one of ownContext and context is expected to be set. The parameter is empty once it has
// been moved, so the choice tests the member m_ownContext. The references that follow are taken
// from m_context, so in the class m_ownContext has to be declared before m_context, and m_context
// before them.
frmMain::frmMain(std::unique_ptr<AppContext> ownContext, AppContext *context, QWidget *parent)
    : QMainWindow(parent), m_ownContext(std::move(ownContext)),
      m_context(m_ownContext ? *m_ownContext : *context), m_paths(m_context.paths()),
      m_prompter(m_context.prompter()), m_opener(m_context.opener()),
      m_runner(m_context.runner()), m_commonDialog(m_context.commonDialog())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Seqdock"));
    // Naming the flags one by one leaves out the maximize button, which goes with the fixed size
    // set at the end of this constructor.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // This covers drops on the window's own area; the list and the text view report theirs through
    // their filesDropped signals.
    setAcceptDrops(true);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 0);
    auto *bar = new QFrame(central);
    bar->setObjectName(QStringLiteral("searchBar"));
    buildSearchBar(bar);
    outer->addWidget(bar);

    auto *panes = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *listLabel = new QLabel(QStringLiteral("Sequence List:"), central);
    m_loader = new FileLoader(m_workspace, this);
    m_listModel = new SeqListModel(m_workspace, this);
    lstSeqs = new SeqListView(central);
    // The model has to be set before the selectionChanged connection further down, because
    // setModel gives the view a new selection model.
    lstSeqs->setModel(m_listModel);
    // The minimum and maximum widths are both 161, so the list keeps its width and the text view,
    // with its stretch of 1, takes the rest.
    lstSeqs->setMinimumSize(161, 280);
    lstSeqs->setMaximumWidth(161);
    listLabel->setBuddy(lstSeqs);
    left->addWidget(listLabel);
    left->addWidget(lstSeqs);
    auto *right = new QVBoxLayout;
    Label3 = new QLabel(central);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Record names come from files. As plain text, a name holding something like "<b>" is shown as
    // it stands and not rendered as markup.
    Label3->setTextFormat(Qt::PlainText);
    txtSeq = new SeqView(central);
    txtSeq->setMinimumSize(385, 281);
    Label3->setBuddy(txtSeq);
    right->addWidget(Label3);
    right->addWidget(txtSeq);
    panes->addLayout(left);
    panes->addLayout(right, 1);
    outer->addLayout(panes, 1);
    setCentralWidget(central);

    buildMenus();
    // The panels must exist before ShowCurrentSeq runs below, and the actions before UpdateMenus
    // does, since both write through these pointers.
    buildStatusBar();

    connect(&m_workspace, &Workspace::seqsAdded, this, &frmMain::onSeqsAdded);
    // A change to a record that is not on display needs no redraw.
    connect(&m_workspace, &Workspace::seqChanged, this, [this](qint32 id) {
        if (id == m_workspace.CurSeqID())
            ShowCurrentSeq();
    });
    // Reloading by the current program's kind also puts the database box back on its first entry.
    connect(&m_context.catalogue(), &CatalogueNotifier::changed, this,
            [this] { optBlast_d_Click(mainKindIndexForProgram(currentProgram())); });
    m_listTimer = new QTimer(this);
    m_listTimer->setSingleShot(true);
    m_listTimer->setInterval(100);
    connect(m_listTimer, &QTimer::timeout, this, &frmMain::listUnlisted);
    // The counter goes up only while the loader is storing, because the test of isStoring comes
    // first. The first refusal finds 0, shows the box and leaves 1; later ones find 1 or more and
    // just count. Five refusals in a read thus give one box here and a count of 5 for
    // reportSkippedRecords.
    connect(&m_workspace, &Workspace::seqRefused, this, [this] {
        // One box a read: a file of thousands of such records would hold the user in boxes
        // one after the other. The others are counted and told once when the read ends.
        if (m_loader->isStoring() && m_refusedInRead++ > 0)
            return;
        listUnlisted(); // the records before the refused one are seen first
        m_prompter.message(this, QStringLiteral("Error! Please check your sequence!"));
    });
    connect(&m_workspace, &Workspace::storeFull, this, [this] {
        // Listing first lets the user see behind the box which records still found room.
        listUnlisted();
        m_prompter.message(this, QStringLiteral("The list is full: no more sequences can be added."),
                           Prompter::Icon::Warning);
    });
    connect(lstSeqs->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmMain::lstSeqs_Click);
    connect(lstSeqs, &QAbstractItemView::doubleClicked, this, &frmMain::lstSeqs_DblClick);
    connect(lstSeqs, &SeqListView::mouseReleased, this, &frmMain::lstSeqs_MouseUp);
    // A popup request is handled as a release of the right button, so the menu entries are brought
    // up to date before the menu opens.
    connect(lstSeqs, &SeqListView::popupRequested, this,
            [this](const QPoint &at) { lstSeqs_MouseUp(true, at); });
    connect(lstSeqs, &SeqListView::filesDropped, this, &frmMain::openFiles);
    connect(txtSeq, &SeqView::filesDropped, this, &frmMain::openFiles);
    connect(txtSeq, &SeqView::mouseMoved, this, &frmMain::txtSeq_MouseMove);
    connect(txtSeq, &SeqView::arrowKeyPressed, this, &frmMain::txtSeq_MouseMove);

    ShowCurrentSeq();
    // ShowCurrentSeq writes this panel only when there is a current record, so the opening text is
    // set separately, after that call.
    m_panels[2]->setText(QStringLiteral("length of current sequence."));
    UpdateMenus();
    // A fixed-size frame, as large as its contents need at this font.
    const QSize hint = sizeHint().expandedTo(QSize(604, 397));
    // Each side takes the larger of the two values: a hint of 580 by 420 would give a window of
    // 604 by 420.
    setFixedSize(hint);
}

frmMain::~frmMain()
{
    // The loader is a child object, deleted by the base class after this class's own members are
    // gone. A read still under way is therefore cancelled here, while those members exist.
    m_loader->cancel();
}

void frmMain::buildSearchBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    cmdDoBlast = new QPushButton(QStringLiteral("&Blast"), bar);
    cmdDoBlast->setObjectName(QStringLiteral("cmdDoBlast"));
    QFont bold = cmdDoBlast->font();
    bold.setBold(true);
    cmdDoBlast->setFont(bold);
    cmdDoBlast->setToolTip(QStringLiteral("Do Blast."));
    // The button stays off until UpdateMenus finds exactly one selected entry.
    cmdDoBlast->setEnabled(false);
    connect(cmdDoBlast, &QPushButton::clicked, this, &frmMain::cmdDoBlast_Click);

    cmbBlast_p = new QComboBox(bar);
    cmbBlast_p->setObjectName(QStringLiteral("cmbBlast_p"));
    cmbBlast_p->setEditable(true);
    // Text typed into the box is not added to the list of programs.
    cmbBlast_p->setInsertPolicy(QComboBox::NoInsert);
    cmbBlast_p->addItems(searchPrograms());
    cmbBlast_p->setAccessibleName(QStringLiteral("Program"));
    connect(cmbBlast_p, &QComboBox::activated, this, &frmMain::cmbBlast_p_Click);
    // The line edit exists only once the box is editable, so this comes after setEditable. The
    // filter is a child of the box and is deleted with it.
    cmbBlast_p->lineEdit()->installEventFilter(new TypingIsNoChoice(cmbBlast_p));
    // The box takes a typed name that matches an entry as a choice when it loses the focus
    // or its completion accepts a match; only the list chooses.
    disconnect(cmbBlast_p->lineEdit(), &QLineEdit::editingFinished, cmbBlast_p, nullptr);
    if (QCompleter *completer = cmbBlast_p->completer())
        disconnect(completer, nullptr, cmbBlast_p, nullptr);

    lblDBName = new QLabel(QStringLiteral("DataBase(P):"), bar);
    lblDBName->setObjectName(QStringLiteral("lblDBName"));
    cmbBlast_d = new QComboBox(bar);
    cmbBlast_d->setObjectName(QStringLiteral("cmbBlast_d"));
    cmbBlast_d->setMinimumWidth(90);
    // The width follows the minimum of eight characters and not the longest entry, so a long
    // database name does not widen the window.
    cmbBlast_d->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbBlast_d->setMinimumContentsLength(8);
    lblDBName->setBuddy(cmbBlast_d);

    auto *lblMatrix = new QLabel(QStringLiteral("Matrix:"), bar);
    cmbBlast_M = new QComboBox(bar);
    cmbBlast_M->setObjectName(QStringLiteral("cmbBlast_M"));
    cmbBlast_M->addItems(searchMatrices());
    lblMatrix->setBuddy(cmbBlast_M);

    lblBlast_e = new QLabel(QStringLiteral("E-Value:"), bar);
    lblBlast_e->setObjectName(QStringLiteral("lblBlast_e"));
    txtBlast_e = new QLineEdit(QStringLiteral("10.0"), bar);
    txtBlast_e->setObjectName(QStringLiteral("txtBlast_e"));
    txtBlast_e->setMaximumWidth(60);
    lblBlast_e->setBuddy(txtBlast_e);

    chkBlast_f = new QPushButton(QStringLiteral("&Filter"), bar);
    chkBlast_f->setObjectName(QStringLiteral("chkBlast_f"));
    chkBlast_f->setCheckable(true);
    chkBlast_f->setToolTip(QStringLiteral("Use sequence filter or not."));

    // The two buttons stay hidden and out of the layout; they mirror the kind of database in use,
    // 0 for P and 1 for N. They share a parent, so checking one unchecks the other.
    for (int i = 0; i < 2; ++i) {
        optBlast_d[i] = new QRadioButton(i == 0 ? QStringLiteral("P") : QStringLiteral("N"), bar);
        optBlast_d[i]->setObjectName(QStringLiteral("optBlast_d_%1").arg(i));
        optBlast_d[i]->setVisible(false);
    }
    optBlast_d[0]->setChecked(true);

    row->addWidget(cmdDoBlast);
    row->addWidget(cmbBlast_p);
    row->addWidget(lblDBName);
    row->addWidget(cmbBlast_d, 1);
    row->addWidget(lblMatrix);
    row->addWidget(cmbBlast_M);
    row->addWidget(lblBlast_e);
    row->addWidget(txtBlast_e);
    row->addWidget(chkBlast_f);
}

void frmMain::buildMenus()
{
    // Makes one menu entry, names it for lookup, connects it and returns it, so that a member can
    // keep it for enabling and disabling. An empty key sequence leaves the entry without a
    // shortcut.
    auto action = [this](QMenu *menu, const char *name, const QString &caption,
                         const QKeySequence &shortcut, void (frmMain::*slot)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = action(file, "mnuFileNew", QStringLiteral("NewSeq"), QKeySequence(Qt::CTRL | Qt::Key_N),
                        &frmMain::mnuFileNew_Click);
    mnuFileOpen = action(file, "mnuFileOpen", QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
                         &frmMain::mnuFileOpen_Click);
    mnuGetSeqFrDB = action(file, "mnuGetSeqFrDB", QStringLiteral("Seq In DB"), {},
                           &frmMain::mnuGetSeqFrDB_Click);
    mnuSaveSeq = action(file, "mnuSaveSeq", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                        &frmMain::mnuSaveSeq_Click);
    mnuSaveSeqs = action(file, "mnuSaveSeqs", QStringLiteral("SaveSeqs"),
                         QKeySequence(Qt::CTRL | Qt::Key_W), &frmMain::mnuSaveSeqs_Click);
    file->addSeparator();
    mnuEndProgram = action(file, "mnuEndProgram", QStringLiteral("Exit"), {},
                           &frmMain::mnuEndProgram_Click);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    mnuCopy = action(edit, "mnuCopy", QStringLiteral("CopySeq"), QKeySequence(Qt::CTRL | Qt::Key_C),
                     &frmMain::mnuCopy_Click);
    mnuDelete = action(edit, "mnuDelete", QStringLiteral("DeleteSeq"),
                       QKeySequence(Qt::CTRL | Qt::Key_D), &frmMain::mnuDelete_Click);
    mnuSelection = action(edit, "mnuSelection", QStringLiteral("Set Selection..."),
                          QKeySequence(Qt::CTRL | Qt::Key_H), &frmMain::mnuSelection_Click);

    QMenu *blast = menuBar()->addMenu(QStringLiteral("Blast"));
    blast->setObjectName(QStringLiteral("mnuBlast"));
    mnuBlast2seq = action(blast, "mnuBlast2seq", QStringLiteral("Bl2Seq"), {},
                          &frmMain::mnuBlast2seq_Click);
    mnuBatchBlast = action(blast, "mnuBatchBlast", QStringLiteral("BatchBlast"), {},
                           &frmMain::mnuBatchBlast_Click);
    mnuHmmSearch = action(blast, "mnuHmmSearch", QStringLiteral("HMM Search"), {},
                          &frmMain::mnuHmmSearch_Click);
    mnuPfamOnline = action(blast, "mnuPfamOnline", QStringLiteral("Pfam Online"), {},
                           &frmMain::mnuPfamOnline_Click);
    blast->addSeparator();
    QMenu *web = blast->addMenu(QStringLiteral("WebBlast"));
    web->setObjectName(QStringLiteral("mnuWebB"));
    for (int i = 0; i < webFormCount; ++i) {
        mnuWebBlast[i] = web->addAction(webFormCaption(i));
        mnuWebBlast[i]->setObjectName(QStringLiteral("mnuWebBlast_%1").arg(i));
        // The index is captured by value, so each entry passes on its own number and not the
        // loop's last one.
        connect(mnuWebBlast[i], &QAction::triggered, this, [this, i] { mnuWebBlast_Click(i); });
    }

    // Past searches, after the items the program always had.
    blast->addSeparator();
    mnuResults = action(blast, "mnuResults", QStringLiteral("Results..."),
                        QKeySequence(Qt::CTRL | Qt::Key_R), &frmMain::mnuResults_Click);
    QMenu *db = menuBar()->addMenu(QStringLiteral("DataBase"));
    db->setObjectName(QStringLiteral("mnuDataBase"));
    mnuDBM = action(db, "mnuDBM", QStringLiteral("DB Manager"), {}, &frmMain::mnuDBM_Click);

    // This action sits directly on the menu bar, so a click triggers it without opening a menu.
    mnuSMS = menuBar()->addAction(QStringLiteral("SMS"));
    mnuSMS->setObjectName(QStringLiteral("mnuSMS"));
    connect(mnuSMS, &QAction::triggered, this, &frmMain::mnuSMS_Click);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpDoc = action(help, "mnuHelpDoc", QStringLiteral("Help"), QKeySequence(Qt::Key_F1),
                        &frmMain::mnuHelpDoc_Click);
    mnuAbout = action(help, "mnuAbout", QStringLiteral("About..."), {}, &frmMain::mnuAbout_Click);

    // The context menu has actions of its own that share the slots of the main menu. They carry no
    // shortcut, since Qt treats one key on two active actions as ambiguous and triggers neither.
    // UpdateMenus has to switch both copies.
    mnuSeqPop = new QMenu(this);
    mnuSeqPop->setObjectName(QStringLiteral("mnuSeqPop"));
    mnuCopy1 = action(mnuSeqPop, "mnuCopy1", QStringLiteral("Copy"), {}, &frmMain::mnuCopy_Click);
    mnuDelete1 = action(mnuSeqPop, "mnuDelete1", QStringLiteral("Delete"), {},
                        &frmMain::mnuDelete_Click);
    mnuBlast2seq1 = action(mnuSeqPop, "mnuBlast2seq1", QStringLiteral("Bl2Seq"), {},
                           &frmMain::mnuBlast2seq_Click);
}

void frmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[4] = {170, 35, 180, 230};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        m_panels[i]->setTextFormat(Qt::PlainText);
        // Three quarters of the nominal width is the least a panel gets, except the second, which
        // keeps its full 35. In whole numbers the minimums are 127, 35, 135 and 172; the last
        // panel also takes the spare room.
        m_panels[i]->setMinimumWidth(i == 1 ? widths[i] : widths[i] * 3 / 4);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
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
    // Permanent widgets sit at the right end of the bar, after the panels. Both stay hidden until
    // a read in OpenSeqFile has lasted long enough to show them.
    bar->addPermanentWidget(m_readProgress);
    bar->addPermanentWidget(m_readCancel);
}

QLabel *frmMain::statusPanel(int number) const
{
    // Numbers run from 1 to 4 while the array starts at 0: number 3 is m_panels[2], the sequence
    // length. A number outside the range gives null, which the caller must test for.
    return number >= 1 && number <= 4 ? m_panels[number - 1] : nullptr;
}

QString frmMain::currentProgram() const { return cmbBlast_p->currentText(); }
QString frmMain::currentDatabase() const { return cmbBlast_d->currentText(); }

QVector<qint32> frmMain::selectedIds() const
{
    QVector<qint32> ids;
    // The ids come out in the order of the list, whatever order the entries were clicked in; with
    // nothing selected the result is empty.
    for (int row : lstSeqs->selectedRowsAscending())
        ids.append(m_listModel->idAt(row));
    return ids;
}
QString frmMain::currentMatrix() const { return cmbBlast_M->currentText(); }
QString frmMain::currentEValue() const { return txtBlast_e->text(); }
bool frmMain::filterOn() const { return chkBlast_f->isChecked(); }

frmMain::StartupResult frmMain::startUp(const QStringList &files)
{
    bool complete = false;
    const StartupResult steps = startUpSteps(&complete);
    // An Ok with complete still false means that a step failed without a refused access. The
    // program goes on, but the files are not opened.
    if (steps != StartupResult::Ok || !complete)
        return steps;
    return openStartupFiles(files);
}

frmMain::StartupResult frmMain::startUpSteps(bool *complete)
{
    *complete = false;
    // Each step runs only when the one before it worked; a refused access ends the program.
    auto refused = [](FsStatus s) { return s == FsStatus::PermissionDenied; };
    // An early Ok below means "carry on", not "done": *complete stays false, and the default
    // choices at the end are not made. Callers need both values to tell the cases apart.
    FsStatus s = makeFolder(m_paths.TempPath);
    if (refused(s))
        return StartupResult::AccessRefused;
    if (s != FsStatus::Ok)
        return StartupResult::Ok;
    s = makeFolder(m_paths.DBPath);
    if (refused(s))
        return StartupResult::AccessRefused;
    if (s != FsStatus::Ok)
        return StartupResult::Ok;
    const CatalogueResult neat = NeatenDB(m_paths.DataPath, m_paths.DBPath);
    if (refused(neat.status))
        return StartupResult::AccessRefused;
    if (neat.status != FsStatus::Ok)
        return StartupResult::Ok;

    // Setting an index from code does not raise the activated signal, so cmbBlast_p_Click does not
    // run; optBlast_d_Click is called directly to load the databases. That has to follow NeatenDB,
    // which works on the catalogue it reads.
    cmbBlast_p->setCurrentIndex(0);
    cmbBlast_M->setCurrentIndex(1);
    optBlast_d_Click(0);
    UpdateMenus();
    *complete = true;
    return StartupResult::Ok;
}

frmMain::StartupResult frmMain::openStartupFiles(const QStringList &files)
{
    // At most the first ten files are opened: of twelve the last two are ignored, of three all are
    // tried. The first status other than Ok ends the loop, and only a refused access is passed up
    // as a failure.
    for (const QString &file : files.mid(0, 10)) {
        const FastaReader::Status status = OpenSeqFile(file);
        if (status == FastaReader::Status::PermissionDenied)
            return StartupResult::AccessRefused;
        if (status != FastaReader::Status::Ok)
            break;
    }
    return StartupResult::Ok;
}

bool frmMain::startUpOrRefuse(const QStringList &files)
{
    // Here the files are read before the call returns, unlike in startUpAndShow, which shows the
    // window first.
    if (startUp(files) != StartupResult::AccessRefused)
        return true;
    m_prompter.message(nullptr, QStringLiteral("Can't write data on this disk!"), Prompter::Icon::None);
    return false;
}

bool frmMain::startUpAndShow(const QStringList &files)
{
    bool complete = false;
    if (startUpSteps(&complete) == StartupResult::AccessRefused) {
        m_prompter.message(nullptr, QStringLiteral("Can't write data on this disk!"),
                           Prompter::Icon::None);
        return false;
    }
    show();
    // The zero timer lets this call return and the event loop start, so the window is up before
    // the first file is read. The list is captured by value because the caller's copy need not
    // live that long, and with this as context the call is dropped if the window is gone.
    if (complete && !files.isEmpty())
        QTimer::singleShot(0, this, [this, files] {
            if (openStartupFiles(files) != StartupResult::AccessRefused)
                return;
            m_prompter.message(this, QStringLiteral("Can't write data on this disk!"),
                               Prompter::Icon::None);
            // The caller was given true long before this point, so the failure can reach the
            // system only as the exit code of the event loop.
            QApplication::exit(1);
        });
    return true;
}

void frmMain::optBlast_d_Click(int index)
{
    // Any index other than 0 counts as 1, which keeps m_kindIndex within the two buttons.
    m_kindIndex = index == 0 ? 0 : 1;
    optBlast_d[m_kindIndex]->setChecked(true);
    const DbKind kind = kindOfIndex(m_kindIndex);
    lblDBName->setText(dbNameLabel(kind));
    // The box is refilled from the catalogue, so an earlier choice is lost and the first entry
    // becomes current. With no database of this kind the box stays empty, and currentDatabase
    // returns an empty text.
    cmbBlast_d->clear();
    cmbBlast_d->addItems(ReadCatalogue(m_paths.DataPath, kind));
    if (cmbBlast_d->count() > 0)
        cmbBlast_d->setCurrentIndex(0);
}

void frmMain::cmbBlast_p_Click(int index)
{
    // The comparison below relies on DbKind having the same values, 0 and 1, as the button
    // indexes.
    const DbKind kind = programKind(cmbBlast_p->itemText(index));
    lblDBName->setText(dbNameLabel(kind));
    // Switching the kind on reloads the box; the kind already on keeps its choice.
    if (int(kind) != m_kindIndex)
        optBlast_d_Click(int(kind));
}

void frmMain::onSeqsAdded()
{
    if (!m_reading) {
        listUnlisted();
        return;
    }
    // A running timer is left alone. Restarting it for each batch would push the update back again
    // and again while batches keep coming, and the list would not grow until the read paused.
    if (!m_listTimer->isActive())
        m_listTimer->start();
}

void frmMain::listUnlisted()
{
    // This is also called directly, before a box or at the end of a read, so a pending tick is
    // dropped as no longer needed.
    m_listTimer->stop();
    // With nothing new to show, the user's selection and the current record are left as they are.
    if (!m_listModel->hasUnshown())
        return;
    // The time measured here sets the timer's next interval: four times as long, but at least 100
    // and at most 5000 ms. An update of 10 ms gives 100, one of 300 gives 1200, and one of 2000
    // gives 5000 instead of 8000.
    QElapsedTimer took;
    took.start();
    m_listModel->showAll();
    const QModelIndex entry = m_listModel->index(m_listModel->rowCount() - 1);
    // Selecting from code raises the click handling, as a user's click does.
    lstSeqs->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the keyboard position to the entry without touching the selection just made.
    lstSeqs->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::NoUpdate);
    lstSeqs->scrollTo(entry);
    m_workspace.setCurSeqID(m_listModel->idAt(entry.row()));
    ShowCurrentSeq();
    UpdateMenus();
    // Should an update ever take long, a read updates the list less often: the window spends
    // at most about a fifth of its time on it.
    m_listTimer->setInterval(int(qBound(qint64(100), took.elapsed() * 4, qint64(5000))));
}

void frmMain::ShowCurrentSeq()
{
    if (const seq *record = m_workspace.current()) {
        txtSeq->setText(record->seqSequence);
        Label3->setText(QString::fromUtf8(record->seqSeqname));
        m_panels[2]->setText(QStringLiteral("Sequence Length:")
                             + QString::number(record->seqSequence.size()));
    } else {
        txtSeq->setText(QByteArrayLiteral("No Sequence."));
        Label3->clear();
    }
    // The total counts the records in the workspace; during a read it can be ahead of the rows
    // listed so far.
    m_panels[0]->setText(QStringLiteral("Total Sequences:")
                         + QString::number(m_workspace.entryCount()));
}

void frmMain::UpdateMenus()
{
    // Everything is switched off first, then switched on by the number of selected entries. One
    // entry allows delete, both saves, copy and Blast; two allow delete, SaveSeqs and Bl2Seq;
    // three or more allow delete and SaveSeqs. A disabled action's shortcut does nothing either.
    QAction *all[] = {mnuBlast2seq, mnuBlast2seq1, mnuCopy, mnuCopy1, mnuDelete,
                      mnuDelete1, mnuSaveSeq, mnuSaveSeqs};
    for (QAction *a : all)
        a->setEnabled(false);
    cmdDoBlast->setEnabled(false);
    const int selected = lstSeqs->selectedCount();
    if (selected >= 1) {
        mnuDelete->setEnabled(true);
        mnuDelete1->setEnabled(true);
        mnuSaveSeqs->setEnabled(true);
    }
    if (selected == 1) {
        mnuCopy->setEnabled(true);
        mnuCopy1->setEnabled(true);
        mnuSaveSeq->setEnabled(true);
        cmdDoBlast->setEnabled(true);
    }
    if (selected == 2) {
        mnuBlast2seq->setEnabled(true);
        mnuBlast2seq1->setEnabled(true);
    }
}

void frmMain::RemoveSeqAt(int row)
{
    // Only the store and the total are dealt with here. The caller has to choose the next entry
    // and set the current id, as mnuDelete_Click does.
    m_workspace.removeRows({row});
    m_panels[0]->setText(QStringLiteral("Total Sequences:")
                         + QString::number(m_workspace.entryCount()));
}

void frmMain::lstSeqs_Click()
{
    // With no entry or several selected, the record shown last stays the current one.
    if (lstSeqs->selectedCount() != 1)
        return;
    const QModelIndexList rows = lstSeqs->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    m_workspace.setCurSeqID(m_listModel->idAt(rows.front().row()));
    ShowCurrentSeq();
    UpdateMenus();
}

void frmMain::lstSeqs_DblClick()
{
    openEditor(EditorMode::Modify);
}

void frmMain::lstSeqs_MouseUp(bool right, const QPoint &globalPos)
{
    // The actions are updated before the menu pops up, so it opens with the states that fit the
    // selection.
    UpdateMenus();
    if (right)
        mnuSeqPop->popup(globalPos);
}

void frmMain::mnuDelete_Click()
{
    const QVector<int> rows = lstSeqs->selectedRowsAscending();
    if (rows.isEmpty())
        return;
    int current = -1;
    if (rows.size() > 1) {
        // The end state of removing each selected entry from the last to the first, in one
        // pass over the store and one change of the list.
        m_workspace.removeRows(rows);
        // After removing several entries the first remaining one becomes current; if none remains,
        // current stays -1.
        m_panels[0]->setText(QStringLiteral("Total Sequences:")
                             + QString::number(m_workspace.entryCount()));
        if (m_listModel->rowCount() > 0)
            current = 0;
    } else {
        // The entry that moves up into the gap becomes current, or the new last one if the end was
        // removed. With five rows, removing row 2 selects row 2, formerly row 3; removing row 4
        // leaves four rows and selects row 3. Removing the only row leaves -1.
        const int p = rows.front();
        RemoveSeqAt(p);
        if (p < m_listModel->rowCount())
            current = p;
        else if (p > 0)
            current = p - 1;
    }
    // The selection is changed with its signals on, so the view repaints and tells assistive
    // technology; the click handling it raises does what step 3 does.
    if (current >= 0) {
        const QModelIndex entry = m_listModel->index(current);
        lstSeqs->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::NoUpdate);
        lstSeqs->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    } else {
        lstSeqs->selectionModel()->clearSelection();
    }
    // Id 0 stands for no current record. The id is set before ShowCurrentSeq, which draws whatever
    // record is current.
    m_workspace.setCurSeqID(current >= 0 ? m_listModel->idAt(current) : 0);
    ShowCurrentSeq();
    UpdateMenus();
}

void frmMain::mnuFileOpen_Click()
{
    m_commonDialog.setFilter(QStringLiteral("*.*|*.*|*.txt|*.txt"));
    // An empty path means that no file was chosen, and nothing is read.
    const QString path = m_commonDialog.showOpen(this);
    if (!path.isEmpty())
        OpenSeqFile(path);
}

void frmMain::openFiles(const QStringList &paths)
{
    // The whole drop is queued as one item, so its order and its stop at the first failing file
    // still hold when its turn comes.
    if (m_reading) {
        // The read in progress is further down this call's stack; this drop comes after it.
        m_queuedOpens.enqueue(paths);
        return;
    }
    // As the open command: a file that cannot be read ends the drop; what was read stays.
    for (const QString &path : paths)
        if (OpenSeqFile(path) != FastaReader::Status::Ok)
            break;
}

void frmMain::runQueuedOpens()
{
    // Still inside a read: the end of that read posts this again.
    while (!m_reading && !m_queuedOpens.isEmpty())
        openFiles(m_queuedOpens.dequeue());
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends the drop only if the drag was accepted here, so a drag without files is turned away
    // on entry.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    openFiles(files);
}

FastaReader::Status frmMain::OpenSeqFile(const QString &strFileOpen)
{
    // One read at a time. A read asked for during another (a drop, the open command) cannot
    // wait for it here: that read only ends after this call returns. It is queued instead.
    if (m_reading) {
        // Ok here means "taken for later", not "read", so a caller's loop over several files goes
        // on.
        m_queuedOpens.enqueue({strFileOpen});
        return FastaReader::Status::Ok;
    }
    // Set before the loader starts, since events handled during the read can call this method
    // again. Whatever is added between here and the reset near the end must not return early, or
    // later requests would only pile up in the queue.
    m_reading = true;
    m_refusedInRead = 0;
    // The growth from this count is what the message for a damaged file reports: 120 entries
    // before and 150 after make 30 sequences read.
    const qsizetype entriesBefore = m_workspace.entryCount();
    // The file is read on a worker thread; records come back in batches and are stored and
    // listed here, in file order, while the window keeps handling its events.
    // The bar and its Cancel button show once a read has taken a moment (a file read in a
    // blink shows nothing that flashes on and off), then follow the bytes read.
    struct Read
    {
        qint64 done = 0;
        qint64 total = 0;
    };
    // The lambdas share this record, so byte counts that arrive while the bar is still hidden are
    // at hand when it first shows.
    auto read = std::make_shared<Read>();
    auto showProgress = [this, read] {
        if (read->total > 0) {
            m_readProgress->setRange(0, 1000);
            // Byte counts can exceed the int range of the bar, so it runs from 0 to 1000: 3 MB of
            // 12 gives 250. The cap covers a file that yields more bytes than the total. Shifting
            // by 20 bits turns bytes into whole megabytes, rounded down.
            m_readProgress->setValue(int(qMin<qint64>(1000, read->done * 1000 / read->total)));
            m_readProgress->setFormat(
                QStringLiteral("%1 of %2 MB").arg(read->done >> 20).arg(read->total >> 20));
        } else {
            // A pipe or a device: no size to measure against, only what came so far.
            m_readProgress->setRange(0, 0);
            // With a range of 0 to 0 the bar becomes Qt's busy indicator, without a percentage.
            m_readProgress->setFormat(QStringLiteral("%1 MB").arg(read->done >> 20));
        }
        m_readProgress->setToolTip(QStringLiteral("%1 bytes read").arg(read->done));
    };
    // The connection is kept so that it can be cut after the read. The loader and the window
    // outlive this call, so otherwise each read would leave one more handler behind.
    const QMetaObject::Connection following = connect(
        m_loader, &FileLoader::progressed, this, [this, read, showProgress](qint64 done, qint64 total) {
            read->done = done;
            read->total = total;
            if (m_reading && m_readProgress->isVisible())
                showProgress();
        });
    QTimer showBar;
    showBar.setSingleShot(true);
    connect(&showBar, &QTimer::timeout, this, [this, showProgress] {
        m_readProgress->setVisible(true);
        m_readCancel->setVisible(true);
        showProgress();
    });
    // The timer can fire because the loader lets events through while it reads. A read that ends
    // within 200 ms reaches the stop below first, and the bar never appears.
    showBar.start(200);
    // This call returns when the read has ended, but clicks, drops and even the closing of the
    // window are handled meanwhile. Code after it cannot assume that the list or the selection is
    // as it was.
    const FastaReader::Result result = m_loader->read(strFileOpen);
    disconnect(following);
    showBar.stop();
    // Records from the last batches may still be waiting for the timer; they are listed before any
    // box comes up.
    listUnlisted();
    m_readProgress->setVisible(false);
    m_readCancel->setVisible(false);
    // Still reading for the boxes' sake: a drop while one is up waits as during the read.
    reportSkippedRecords();
    // A refused access gets no box here. It goes back in the returned status, which start-up turns
    // into its own message.
    if (result.status == FastaReader::Status::NotAFile)
        m_prompter.message(this, result.error, Prompter::Icon::Warning);
    else if (result.status == FastaReader::Status::Damaged)
        m_prompter.message(this, damagedFileMessage(strFileOpen, result.error,
                                                    m_workspace.entryCount() - entriesBefore),
                           Prompter::Icon::Warning);
    else if (result.status == FastaReader::Status::MemoryCeiling)
        m_prompter.message(this,
                           result.error
                               + QStringLiteral(" The sequences read before it stopped stay in "
                                                "the list."),
                           Prompter::Icon::Warning);
    m_reading = false;
    // Posted instead of called, so this call ends first and the remaining files of the current
    // drop go ahead of the queued ones.
    if (!m_queuedOpens.isEmpty())
        QTimer::singleShot(0, this, &frmMain::runQueuedOpens);
    return result.status;
}

QString frmMain::damagedFileMessage(const QString &path, const QString &reason, qsizetype read)
{
    // The fixed locale groups digits as the English text expects, 1,234 for example, whatever the
    // user's settings.
    const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(read));
    // The four values are filled in by one arg call, so a "%2" inside a path is left as it is and
    // not taken for a placeholder.
    return QStringLiteral("\"%1\" is damaged: %2. %3 read before the damage %4 in the list; "
                          "the one it cut off was left out.")
        .arg(QDir::toNativeSeparators(path), reason,
             read == 1 ? QStringLiteral("1 sequence") : count + QStringLiteral(" sequences"),
             read == 1 ? QStringLiteral("stays") : QStringLiteral("stay"));
}

void frmMain::reportSkippedRecords()
{
    // The first refused record had its own box, so it is taken off: 5 refusals report 4 more, 1
    // reports nothing, and 0 gives -1 and reports nothing either. The exchange also sets the
    // counter back to zero.
    const qint64 skipped = std::exchange(m_refusedInRead, 0) - 1;
    if (skipped <= 0)
        return;
    const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(skipped);
    m_prompter.message(this, skipped == 1
                                 ? QStringLiteral("1 more record was skipped for the same reason.")
                                 : QStringLiteral("%1 more records were skipped for the same reason.")
                                       .arg(count));
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The read is cancelled and the queue emptied before the temporary folder goes, so the end of
    // the cancelled read finds nothing further to open. The result of the removal is ignored: the
    // window closes even if files stay behind.
    m_loader->cancel();
    m_queuedOpens.clear();
    if (!m_keepTemp)
        (void)removeTree(m_paths.appDir + QStringLiteral("/temp"));
    event->accept();
    // Asks the application to end explicitly, without relying on this being the last open window.
    QApplication::quit();
}

void frmMain::mnuEndProgram_Click()
{
    // Exit leaves temp/ in place for the next run.
    m_keepTemp = true;
    // Leaving the event loop does not by itself close the window through closeEvent, so the read
    // is cancelled here as well.
    m_loader->cancel();
    QApplication::exit(0);
}
