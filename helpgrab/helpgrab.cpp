// seqdock-helpgrab: builds each window of Seqdock offscreen with sample sequences and saves a
// picture of it (QWidget::grab) for the help page.
// Usage: seqdock-helpgrab OUTPUT_FOLDER [DATA_FOLDER]; DATA_FOLDER (default: the built
// application folder's data/) gives the catalogues and databases the windows list.
#include "app/opener.h"
#include "ui/common/folderpickerdialog.h"
#include "ui/common/prompter.h"
#include "ui/common/unattended.h"
#include "ui/databases/databasemanagerdialog.h"
#include "ui/databases/fetchedsequencedialog.h"
#include "ui/databases/hmmsearchdialog.h"
#include "ui/databases/retrievaldialog.h"
#include "ui/main/aboutdialog.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequenceeditor.h"
#include "ui/main/sequencelistview.h"
#include "ui/main/setselectiondialog.h"
#include "ui/search/batchsearchdialog.h"
#include "ui/search/resultswindow.h"
#include "ui/search/twosequencedialog.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

using namespace seqdock;

namespace
{

const QString kSample = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// The sample as a protein database, built as the database manager builds one (a copy under
// the bare name, then bin/formatdb), unless the data folder brought it along.
void buildSampleDatabase(const AppPaths &paths)
{
    const QString name = QStringLiteral("globins45");
    if (!QFile::exists(kSample) || QFile::exists(paths.dbPath + name + QStringLiteral(".pin")))
        return;
    QDir().mkpath(paths.dbPath);
    QFile::remove(paths.dbPath + name);
    QFile::copy(kSample, paths.dbPath + name);
    QProcess formatdb;
    formatdb.setWorkingDirectory(paths.appDir);
    formatdb.setProcessChannelMode(QProcess::ForwardedChannels);
    formatdb.start(paths.appDir + QStringLiteral("/bin/formatdb"),
                   {QStringLiteral("-i"), QStringLiteral("data/db/") + name, QStringLiteral("-p"),
                    QStringLiteral("T"), QStringLiteral("-o"), QStringLiteral("T")});
    if (!formatdb.waitForFinished(60000) || formatdb.exitCode() != 0)
        QTextStream(stderr) << "cannot build the sample database\n";
}

// The window's start-up with the sample read: the window reads it from the event loop, so this
// program waits for the end of the reading.
void startUpWithSample(MainWindow &main)
{
    QEventLoop loop;
    QObject::connect(&main, &MainWindow::readingFinished, &loop, &QEventLoop::quit);
    main.startUp(QFile::exists(kSample) ? QStringList{kSample} : QStringList{});
    if (main.isReading())
        loop.exec();
}

bool save(QWidget *widget, const QString &folder, const QString &name)
{
    widget->adjustSize();
    QCoreApplication::processEvents();
    const QString path = folder + u'/' + name;
    if (!widget->grab().save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

// Each menu of the menu bar as it drops down, and the two pop-up menus.
bool saveMenus(MainWindow &main, const QString &out)
{
    bool ok = true;
    for (QAction *action : main.menuBar()->actions()) {
        QMenu *menu = action->menu();
        if (!menu || menu->objectName().isEmpty())
            continue;
        ok = save(menu, out, menu->objectName() + QStringLiteral(".png")) && ok;
    }
    for (const char *name : {"mnuWebB", "mnuSeqPop"}) {
        if (QMenu *menu = main.findChild<QMenu *>(QLatin1String(name)))
            ok = save(menu, out, menu->objectName() + QStringLiteral(".png")) && ok;
    }
    return ok;
}

// The current entry as retrieval shows it: the database's FASTA text, in lines of 80.
SequenceRecord fetchedRecord(MainWindow &main)
{
    const RecordView current = main.workspace().store().find(main.workspace().currentId());
    SequenceRecord fetched;
    if (current) {
        fetched.id = current.id;
        fetched.name = current.name;
        fetched.residues = current.residues;
    }
    QByteArray lines;
    for (qsizetype i = 0; i < fetched.residues.size(); i += 80)
        lines += (i ? "\r\n" : "") + fetched.residues.mid(i, 80);
    fetched.residues = lines;
    return fetched;
}

// The windows and dialogs, each built as its command builds it, over the same list.
bool saveDialogs(MainWindow &main, Prompter &prompter, const QString &out)
{
    const SequenceRecord fetched = fetchedRecord(main);
    const BatchSettings batch{main.currentProgram(), main.currentDatabase(), main.currentMatrix(),
                              main.currentEValue(), main.filterOn()};
    const std::vector<std::pair<QString, std::function<QWidget *()>>> dialogs = {
        {QStringLiteral("frmSeq_New"),
         [&] {
             return new SequenceEditor(main.prompter(), main.workspace(), EditorMode::New, &main);
         }},
        {QStringLiteral("frmSeq_Modify"),
         [&] {
             return new SequenceEditor(main.prompter(), main.workspace(), EditorMode::Modify,
                                       &main);
         }},
        {QStringLiteral("frmSetSelection"),
         [&] { return new SetSelectionDialog(main.prompter(), *main.sequenceView(), &main); }},
        {QStringLiteral("frmBl2seq"),
         [&] { return new TwoSequenceDialog(main.context(), main, &main); }},
        {QStringLiteral("frmBatch"),
         [&] { return new BatchSearchDialog(main.context(), main, batch, &main); }},
        {QStringLiteral("dlgSelPath"),
         [&] {
             // Opened on a folder every machine with the sample has, not the grabber's own.
             auto *picker = new FolderPickerDialog(prompter, &main);
             picker->setOpenFolder(QFileInfo(kSample).absolutePath());
             return picker;
         }},
        {QStringLiteral("frmHmmSearch"),
         [&] { return HmmSearchDialog::showFor(main.context(), main, &main); }},
        {QStringLiteral("frmDB"), [&] { return new DatabaseManagerDialog(main.context(), &main); }},
        {QStringLiteral("frmGetSeqFrDB"),
         [&] { return new RetrievalDialog(main.context(), main, &main); }},
        {QStringLiteral("frmDBSeq"),
         [&] { return new FetchedSequenceDialog(fetched, main.workspace(), &main); }},
        {QStringLiteral("frmAbout"), [&] { return new AboutDialog(&main); }},
    };
    bool ok = true;
    for (const auto &[name, make] : dialogs) {
        QWidget *dialog = make();
        dialog->show();
        ok = save(dialog, out, name + QStringLiteral(".png")) && ok;
        delete dialog;
    }
    return ok;
}

// The results window after a real search of the current sequence (BLAST+ through bin/).
bool saveResultsWindow(MainWindow &main, const QString &out)
{
    main.findChild<QPushButton *>(QStringLiteral("cmdDoBlast"))->click();
    QElapsedTimer waited;
    waited.start();
    while (main.findChildren<ui::ResultsWindow *>().isEmpty() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QList<ui::ResultsWindow *> results = main.findChildren<ui::ResultsWindow *>();
    if (results.isEmpty()) {
        QTextStream(stderr) << "the search opened no results window\n";
        return false;
    }
    ui::ResultsWindow *page = results.last();
    QWidget *window = page->window();
    window->resize(980, 720);
    if (auto *splitter = page->findChild<QSplitter *>())
        splitter->setSizes({230, 200, 230});
    // A hit other than the query itself, for an alignment with differences.
    if (auto *table = page->findChild<QTableView *>(QStringLiteral("grdHits"));
        table && table->model()->rowCount() > 4)
        table->selectRow(4);
    QCoreApplication::processEvents();
    const QString path = out + QStringLiteral("/frmResults.png");
    if (!window->grab().save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && args.size() != 3) {
        QTextStream(stderr) << "usage: seqdock-helpgrab OUTPUT_FOLDER [DATA_FOLDER]\n";
        return 2;
    }
    const QString out = QDir(args[1]).absolutePath();
    QDir().mkpath(out);

    // A scratch application folder with a copy of the data (catalogues, sample database).
    QTemporaryDir appDir;
    copyTree(args.size() == 3 ? args[2] : QStringLiteral(SEQDOCK_APP_DIR "/data"),
             appDir.path() + QStringLiteral("/data"));
    QDir().mkpath(appDir.path() + QStringLiteral("/data"));
    // The built programs, so that the results window shows a real search.
    QFile::link(QStringLiteral(SEQDOCK_APP_DIR "/bin"), appDir.path() + QStringLiteral("/bin"));
    const AppPaths paths = AppPaths::forAppDir(appDir.path());
    buildSampleDatabase(paths);

    SilentPrompter prompter;
    NoOpener opener;
    MainWindow main(paths, prompter, opener);
    startUpWithSample(main);
    if (main.workspace().store().count() == 0) {
        main.workspace().addSequence(
            "MVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDGLAHLDNLKGTF"
            "ATLSELHCDKLHVDPENFRLLGNVLVCVLAHHFGKEFTPPVQAAYQKVVAGVANALAHKYH",
            "HBB_HUMAN");
    }
    SequenceListView *list = main.list();
    list->selectionModel()->setCurrentIndex(
        list->model()->index(list->model()->rowCount() > 2 ? 2 : 0, 0),
        QItemSelectionModel::ClearAndSelect);
    main.show();

    bool ok = save(&main, out, QStringLiteral("frmMain.png"));
    ok = saveMenus(main, out) && ok;
    ok = saveDialogs(main, prompter, out) && ok;
    ok = saveResultsWindow(main, out) && ok;
    return ok ? 0 : 1;
}
