// frmMain: the main window with the search bar, the sequence list, the sequence view and the
// status bar, and the start-up and shutdown of the program.
#pragma once

#include "app/apppaths.h"
#include "app/toolrunner.h"
#include "databases/catalogue.h"
#include "ui/common/appcontext.h"
#include "ui/common/commondialog.h"
#include "ui/main/frmseq.h"
#include "ui/common/workbench.h"
#include "workspace/fastareader.h"
#include "workspace/fileloader.h"
#include "workspace/workspace.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QQueue>
#include <atomic>
#include <deque>
#include <mutex>
#include <memory>

class Opener;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class SeqListModel;
class SeqListView;
class SeqView;

class frmMain : public QMainWindow, public Workbench
{
    Q_OBJECT
public:
    /// The window of a run, on the services made at start-up (which must outlive it).
    explicit frmMain(AppContext &context, QWidget *parent = nullptr);
    /// The window with services of its own on these folders, prompter and opener.
    frmMain(const AppPaths &paths, Prompter &prompter, Opener &opener, QWidget *parent = nullptr);
    ~frmMain() override;

    enum class StartupResult { Ok, AccessRefused };
    /// The start-up after the single-instance test: folders, catalogue, search bar defaults,
    /// UpdateMenus, then the files given (each one path). AccessRefused means the caller shows
    /// "Can't write data on this disk!" and ends the program; other failures end the start-up
    /// quietly at their step.
    StartupResult startUp(const QStringList &files);
    /// startUp, then for a refused access the message "Can't write data on this disk!".
    /// Returns false when the program must end.
    bool startUpOrRefuse(const QStringList &files);
    /// The start-up as the program runs it: the steps of startUp; then the window shows and
    /// the files are read from the event loop, with the progress and Cancel of the open
    /// command, so a file that never ends (a pipe nobody writes to) cannot keep the window
    /// away. A refused access shows "Can't write data on this disk!" and ends the program
    /// (exit code 1). Returns false when the program must end before the window shows.
    bool startUpAndShow(const QStringList &files);

    /// Reads one sequence file into the store and the list; the window stays responsive and
    /// shows progress while it reads. Returns how the read ended.
    FastaReader::Status OpenSeqFile(const QString &strFileOpen);

    /// Shows the record of CurSeqID (or "No Sequence.") and the counts in the status bar.
    void ShowCurrentSeq();
    /// Enables the commands that fit the number of selected entries.
    void UpdateMenus();
    /// Removes the entry at row and its record.
    void RemoveSeqAt(int row);
    /// Runs the kind selector (0 protein, 1 nucleotide): reloads the database box.
    void optBlast_d_Click(int index);
    /// Refreshes the position readout in status panel 4 from the caret and selection of
    /// txtSeq (run by mouse moves and arrow keys over the view, and by frmSetSelection).
    void txtSeq_MouseMove();
    /// Opens the sequence editor in the given mode (modal). Modify mode needs a current
    /// sequence; without one nothing opens.
    void openEditor(EditorMode mode);
    /// The open "Set Selection" dialog, or nullptr.
    QDialog *setSelectionDialog() const { return m_frmSetSelection; }

    /// The services handed to the dialogs.
    AppContext &context() { return m_context; }
    const AppPaths &paths() const { return m_paths; }
    Prompter &prompter() { return m_prompter; }
    Opener &opener() { return m_opener; }
    ToolRunner &runner() { return m_runner; }
    CommonDialog &commonDialog() { return m_commonDialog; }

    // What the dialogs see of this window.
    Workspace &workspace() override { return m_workspace; }
    QVector<qint32> selectedIds() const override;
    QString currentDatabase() const override;
    SeqListView *list() const { return lstSeqs; }
    SeqListModel *listModel() const { return m_listModel; }
    SeqView *sequenceView() const { return txtSeq; }
    QLabel *statusPanel(int number) const; // 1 to 4
    int dbKindIndex() const { return m_kindIndex; }
    QString currentProgram() const;
    QString currentMatrix() const;
    QString currentEValue() const;
    bool filterOn() const;

    /// Texts left by the last search for the batch search.
    QString ProgramArg;
    QString SearchArgs;

    /// Cancels a file read in progress; the records read so far stay.
    void cancelRead() { m_loader->cancel(); }
    bool isReading() const { return m_reading; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private Q_SLOTS:
    // File
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuGetSeqFrDB_Click();
    void mnuSaveSeq_Click();
    void mnuSaveSeqs_Click();
    void mnuEndProgram_Click();
    // Edit
    void mnuCopy_Click();
    void mnuDelete_Click();
    void mnuSelection_Click();
    // Blast
    void mnuBlast2seq_Click();
    void mnuBatchBlast_Click();
    void mnuHmmSearch_Click();
    void mnuResults_Click();
    void mnuPfamOnline_Click();
    void mnuWebBlast_Click(int index);
    // DataBase, SMS, Help
    void mnuDBM_Click();
    void mnuSMS_Click();
    void mnuHelpDoc_Click();
    void mnuAbout_Click();
    // Search bar
    void cmdDoBlast_Click();
    void cmbBlast_p_Click(int index);
    // List
    void lstSeqs_Click();
    void lstSeqs_DblClick();
    void lstSeqs_MouseUp(bool right, const QPoint &globalPos);

private:
    frmMain(std::unique_ptr<AppContext> ownContext, AppContext *context, QWidget *parent);
    void buildSearchBar(QWidget *bar);
    void buildMenus();
    void buildStatusBar();
    void onSeqsAdded();
    /// Lists the records stored during a read but not yet listed, and shows the last one.
    void listUnlisted();
    /// Steps 2 to 7 of the start-up; *complete tells whether the files are to be read.
    StartupResult startUpSteps(bool *complete);
    /// Reads the first ten files in order; a file that cannot be read ends the reading.
    StartupResult openStartupFiles(const QStringList &files);
    /// After a read: how many records beyond the first were refused without a box.
    void reportSkippedRecords();
    /// The message for a compressed file found damaged after read records were listed.
    static QString damagedFileMessage(const QString &path, const QString &reason, qsizetype read);
    void openFiles(const QStringList &paths);
    void runQueuedOpens();

    std::unique_ptr<AppContext> m_ownContext; // only when made without a context
    AppContext &m_context;
    const AppPaths &m_paths;
    Prompter &m_prompter;
    Opener &m_opener;
    ToolRunner &m_runner;
    CommonDialog &m_commonDialog;
    Workspace m_workspace;
    bool m_keepTemp = false;
    QQueue<QStringList> m_queuedOpens; // drops and opens asked for during a read
    int m_kindIndex = 0;

    // Search bar
    QPushButton *cmdDoBlast = nullptr;
    QComboBox *cmbBlast_p = nullptr;
    QLabel *lblDBName = nullptr;
    QComboBox *cmbBlast_d = nullptr;
    QComboBox *cmbBlast_M = nullptr;
    QLabel *lblBlast_e = nullptr;
    QLineEdit *txtBlast_e = nullptr;
    QPushButton *chkBlast_f = nullptr;
    QRadioButton *optBlast_d[2] = {nullptr, nullptr};
    // List and view
    SeqListView *lstSeqs = nullptr;
    SeqListModel *m_listModel = nullptr;
    QLabel *Label3 = nullptr;
    SeqView *txtSeq = nullptr;
    // Status bar
    QLabel *m_panels[4] = {nullptr, nullptr, nullptr, nullptr};
    QProgressBar *m_readProgress = nullptr;
    QToolButton *m_readCancel = nullptr;
    // Menus
    QMenu *mnuSeqPop = nullptr;
    QAction *mnuFileNew = nullptr, *mnuFileOpen = nullptr, *mnuGetSeqFrDB = nullptr,
            *mnuSaveSeq = nullptr, *mnuSaveSeqs = nullptr, *mnuEndProgram = nullptr;
    QAction *mnuCopy = nullptr, *mnuDelete = nullptr, *mnuSelection = nullptr;
    QAction *mnuResults = nullptr;
    QAction *mnuBlast2seq = nullptr, *mnuBatchBlast = nullptr, *mnuHmmSearch = nullptr,
            *mnuPfamOnline = nullptr;
    QAction *mnuWebBlast[6] = {};
    QAction *mnuDBM = nullptr, *mnuSMS = nullptr, *mnuHelpDoc = nullptr, *mnuAbout = nullptr;
    QAction *mnuCopy1 = nullptr, *mnuDelete1 = nullptr, *mnuBlast2seq1 = nullptr;

    // File reading: the loader reads and stores; the window shows it and tells the outcome.
    FileLoader *m_loader = nullptr;
    bool m_reading = false;     // a read and the telling of its outcome are under way
    qint64 m_refusedInRead = 0; // records refused during the read in progress
    // Records stored during a read are listed a few times a second: every change of the list
    // makes the view lay out all its entries again.
    QTimer *m_listTimer = nullptr;

    QPointer<QDialog> m_frmSetSelection;
};
