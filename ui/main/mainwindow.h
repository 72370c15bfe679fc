// MainWindow: the main window with the search bar, the sequence list, the sequence view and the
// status bar, and the start-up and shutdown of the program.
#pragma once

#include "align/alignment.h"
#include "app/apppaths.h"
#include "app/toolrunner.h"
#include "databases/catalogue.h"
#include "search/singlesearchjob.h"
#include "ui/common/appcontext.h"
#include "ui/common/commondialog.h"
#include "ui/common/workbench.h"
#include "ui/main/sequenceeditor.h"
#include "web/webforms.h"
#include "workspace/fastareader.h"
#include "workspace/fileloader.h"
#include "workspace/workspace.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QQueue>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace seqdock
{

class Opener;
class Prompter;
class SearchBarWidget;
class SequenceListModel;
class SequenceListView;
class SequenceView;

class MainWindow : public QMainWindow, public Workbench
{
    Q_OBJECT
public:
    /// The window of a run, on the services made at start-up (which must outlive it).
    explicit MainWindow(AppContext &context, QWidget *parent = nullptr);
    /// The window with services of its own on these folders, prompter and opener.
    MainWindow(const AppPaths &paths, Prompter &prompter, Opener &opener,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    enum class StartupResult { Ok, AccessRefused };
    Q_ENUM(StartupResult)
    /// The start-up after the single-instance test: folders, catalogue, search bar defaults,
    /// updateMenus, then the reading of the files given (each one path) starts. AccessRefused
    /// means the caller shows "Can't write data on this disk!" and ends the program; other
    /// failures end the start-up quietly at their step. A file's refused access comes later,
    /// by startupFilesRead(), once its reading has ended.
    StartupResult startUp(const QStringList &files);
    /// startUp, then for a refused access the message "Can't write data on this disk!".
    /// Returns false when the program must end; a file's refused access shows the message
    /// when its reading ends, before startupFilesRead().
    bool startUpOrRefuse(const QStringList &files);
    /// The start-up as the program runs it: the steps of startUp; then the window shows and
    /// the files are read from the event loop, with the progress and Cancel of the open
    /// command, so a file that never ends (a pipe nobody writes to) cannot keep the window
    /// away. A refused access shows "Can't write data on this disk!" and ends the program
    /// (exit code 1). Returns false when the program must end before the window shows.
    bool startUpAndShow(const QStringList &files);

    /// Starts reading one sequence file into the store and the list and returns at once; the
    /// window stays responsive and shows progress while it reads, and fileRead() tells how the
    /// read ended. Asked for during another read, it is read after it.
    void openSequenceFile(const QString &fileName);
    /// True while a read, the telling of its outcome or a read asked for meanwhile is under
    /// way; readingFinished() follows once none is.
    bool isReading() const;

Q_SIGNALS:
    /// A read has ended and its outcome has been told (messages shown).
    void fileRead(const QString &fileName, seqdock::FastaReader::Status status);
    /// The last read asked for has ended: nothing is being read or waits to be.
    void readingFinished();
    /// The files named at start-up have been read, up to the first that could not be;
    /// AccessRefused when that one's access was refused (its message shown, if any).
    void startupFilesRead(seqdock::MainWindow::StartupResult result);

public:
    /// Shows the record of currentId (or "No Sequence.") and the counts in the status bar.
    void showCurrentSequence();
    /// Enables the commands that fit the number of selected entries.
    void updateMenus();
    /// Removes the entry at row and its record.
    void removeSequenceAt(int row);
    /// Runs the kind selector (0 protein, 1 nucleotide): reloads the database box.
    void onDatabaseKindChosen(int index);
    /// Refreshes the position readout in status panel 4 from the caret and selection of
    /// m_sequenceView (run by mouse moves and arrow keys over the view, and by SetSelectionDialog).
    void updatePositionReadout();
    /// Opens the sequence editor in the given mode (modal). Modify mode needs a current
    /// sequence; without one nothing opens.
    void openEditor(EditorMode mode);
    /// Opens an alignment window reading path (one window an alignment); returns it.
    QMainWindow *openAlignmentFile(const QString &path);
    /// Opens an alignment window showing alignment, titled after title.
    QMainWindow *showAlignment(AlignmentPtr alignment, const QString &title);
    /// The open "Set Selection" dialog, or nullptr.
    QDialog *setSelectionDialog() const { return m_setSelectionDialog; }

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
    SequenceListView *list() const { return m_sequenceList; }
    SequenceListModel *listModel() const { return m_listModel; }
    SequenceView *sequenceView() const { return m_sequenceView; }
    QLabel *statusPanel(int number) const; // 1 to 4
    int dbKindIndex() const;
    QString currentProgram() const;
    QString currentMatrix() const;
    QString currentEValue() const;
    bool filterOn() const;

    /// Texts left by the last search for the batch search.
    QString m_programArg;
    QString m_searchArgs;

    /// Cancels a file read in progress; the records read so far stay.
    void cancelRead() { m_loader->cancel(); }

Q_SIGNALS:
    /// A search started by "&Blast" ended (shown, failed or ended by a newer tool).
    void searchEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    // File
    void onNewClicked();
    void onOpenClicked();
    void onRetrieveClicked();
    void onSaveSequenceClicked();
    void onSaveSequencesClicked();
    void onExitClicked();
    // Edit
    void onCopyClicked();
    void onDeleteClicked();
    void onSetSelectionClicked();
    // Blast
    void onTwoSequenceClicked();
    void onBatchClicked();
    void onHmmSearchClicked();
    void onResultsClicked();
    void onPfamOnlineClicked();
    void onWebBlastClicked(int index);
    // DataBase, Align, SMS, Help
    void onDatabaseManagerClicked();
    void onAlignSelectedClicked();
    void onOpenAlignmentClicked();
    void onSequenceToolsClicked();
    void onHelpClicked();
    void onAboutClicked();
    // Search bar
    void onBlastClicked();
    // List
    void onListSelectionChanged();
    void onListDoubleClicked();
    void onListMouseReleased(bool right, const QPoint &globalPos);

private:
    MainWindow(std::unique_ptr<AppContext> ownContext, AppContext *context, QWidget *parent);
    void buildMenus();
    void buildStatusBar();
    void onSeqsAdded();
    void onSearchEnded(const SingleSearchJob::Result &result);
    /// Lists the records stored during a read but not yet listed, and shows the last one.
    void listUnlisted();
    /// Steps 2 to 7 of the start-up; *complete tells whether the files are to be read.
    StartupResult startUpSteps(bool *complete);
    /// Who tells a start-up file's refused access: nobody (startUp's caller), a message, or
    /// a message and the end of the program.
    enum class StartupRefusal { Quiet, Message, MessageAndExit };
    /// Queues the first ten files in order; a file that cannot be read ends the reading.
    void openStartupFiles(const QStringList &files, StartupRefusal refusal);
    void endStartupFiles(StartupResult result);
    /// Files asked to be read together: a file that cannot be read ends the rest.
    struct OpenRequest {
        QStringList files;
        bool startup = false;
    };
    /// The loader's signals to the window: the progress bar and the end of each read.
    void connectReading();
    void queueOpen(OpenRequest request);
    /// Starts the next file of the current request, or of the next request queued.
    void startNextRead();
    void onReadFinished(const FastaReader::Result &result);
    void showReadProgress();
    /// After a read: how many records beyond the first were refused without a box.
    void reportRecordsWithoutSequence(const QString &path, const FastaReader::Result &result);
    void reportSkippedRecords();
    /// The message for a compressed file found damaged after read records were listed.
    static QString damagedFileMessage(const QString &path, const QString &reason, qsizetype read);
    void openFiles(const QStringList &paths);

    std::unique_ptr<AppContext> m_ownContext; // only when made without a context
    AppContext &m_context;
    const AppPaths &m_paths;
    Prompter &m_prompter;
    Opener &m_opener;
    ToolRunner &m_runner;
    CommonDialog &m_commonDialog;
    Workspace m_workspace;
    bool m_keepTemp = false;
    OpenRequest m_currentOpen;         // its first file is being read
    QQueue<OpenRequest> m_queuedOpens; // asked for during a read, read after it
    StartupRefusal m_startupRefusal = StartupRefusal::Quiet;

    SearchBarWidget *m_searchBar = nullptr;
    // List and view
    SequenceListView *m_sequenceList = nullptr;
    SequenceListModel *m_listModel = nullptr;
    QLabel *m_sequenceNameLabel = nullptr;
    SequenceView *m_sequenceView = nullptr;
    // Status bar
    QLabel *m_panels[4] = {nullptr, nullptr, nullptr, nullptr};
    QProgressBar *m_readProgress = nullptr;
    QToolButton *m_readCancel = nullptr;
    // Menus
    QMenu *m_listMenu = nullptr;
    QAction *m_newAction = nullptr, *m_openAction = nullptr, *m_retrieveAction = nullptr,
            *m_saveSequenceAction = nullptr, *m_saveSequencesAction = nullptr,
            *m_exitAction = nullptr;
    QAction *m_copyAction = nullptr, *m_deleteAction = nullptr, *m_setSelectionAction = nullptr;
    QAction *m_resultsAction = nullptr;
    QAction *m_twoSequenceAction = nullptr, *m_batchAction = nullptr, *m_hmmSearchAction = nullptr,
            *m_pfamOnlineAction = nullptr;
    QAction *m_webBlastActions[webFormCount] = {};
    QAction *m_databaseManagerAction = nullptr, *m_sequenceToolsAction = nullptr,
            *m_helpAction = nullptr, *m_aboutAction = nullptr;
    QAction *m_listCopyAction = nullptr, *m_listDeleteAction = nullptr,
            *m_listTwoSequenceAction = nullptr;
    QAction *m_alignSelectedAction = nullptr, *m_openAlignmentAction = nullptr,
            *m_listAlignAction = nullptr;

    // File reading: the loader reads and stores; the window shows it and tells the outcome.
    FileLoader *m_loader = nullptr;
    bool m_reading = false;        // a read and the telling of its outcome are under way
    qint64 m_refusedInRead = 0;    // records refused during the read in progress
    qsizetype m_entriesBefore = 0; // entries in the list when the read began
    qint64 m_readDone = 0;         // bytes of the read so far, of
    qint64 m_readTotal = 0;        // the file's size (0: not known)
    QTimer *m_showReadBar = nullptr;
    // Records stored during a read are listed a few times a second: every change of the list
    // makes the view lay out all its entries again.
    QTimer *m_listTimer = nullptr;

    QPointer<QDialog> m_setSelectionDialog;
};

} // namespace seqdock
