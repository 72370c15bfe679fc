// seqdock-helpgrab: builds each window of Seqdock offscreen with sample sequences and saves a
// picture of it (QWidget::grab) for the help page.
// Usage: seqdock-helpgrab OUTPUT_FOLDER [DATA_FOLDER]; DATA_FOLDER (default: the built
// application folder's data/) gives the catalogues and databases the windows list.
#include "app/opener.h"
#include "ui/common/dlgselpath.h"
#include "ui/main/frmabout.h"
#include "ui/search/frmbatch.h"
#include "ui/search/frmbl2seq.h"
#include "ui/databases/frmdb.h"
#include "ui/databases/frmdbseq.h"
#include "ui/databases/frmgetseqfrdb.h"
#include "ui/databases/frmhmmsearch.h"
#include "ui/main/frmmain.h"
#include "ui/main/frmseq.h"
#include "ui/main/frmsetselection.h"
#include "ui/common/prompter.h"
#include "ui/common/unattended.h"
#include "ui/main/seqlistview.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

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
    const AppPaths paths = AppPaths::forAppDir(appDir.path());

    SilentPrompter prompter;
    NoOpener opener;
    frmMain main(paths, prompter, opener);
    main.startUp(QFile::exists(kSample) ? QStringList{kSample} : QStringList{});
    if (main.workspace().store().Count() == 0) {
        main.workspace().AddSeqToList(
            "MVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDGLAHLDNLKGTF"
            "ATLSELHCDKLHVDPENFRLLGNVLVCVLAHHFGKEFTPPVQAAYQKVVAGVANALAHKYH",
            "HBB_HUMAN");
    }
    SeqListView *list = main.list();
    list->selectionModel()->setCurrentIndex(
        list->model()->index(list->model()->rowCount() > 2 ? 2 : 0, 0),
        QItemSelectionModel::ClearAndSelect);
    main.show();

    bool ok = save(&main, out, QStringLiteral("frmMain.png"));
    // Each menu of the menu bar, as it drops down.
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

    // The windows and dialogs, each built as its command builds it, over the same list.
    const seq *current = main.workspace().store().GetSeq(main.workspace().CurSeqID());
    // An entry as retrieval shows it: the database's FASTA text, in lines of 80.
    seq fetched = current ? *current : seq{};
    QByteArray lines;
    for (qsizetype i = 0; i < fetched.seqSequence.size(); i += 80)
        lines += (i ? "\r\n" : "") + fetched.seqSequence.mid(i, 80);
    fetched.seqSequence = lines;
    const BatchSettings batch{main.currentProgram(), main.currentDatabase(), main.currentMatrix(),
                              main.currentEValue(), main.filterOn()};
    const std::vector<std::pair<QString, std::function<QWidget *()>>> dialogs = {
        {QStringLiteral("frmSeq_New"), [&] { return new frmSeq(main.prompter(), main.workspace(), EditorMode::New, &main); }},
        {QStringLiteral("frmSeq_Modify"),
         [&] { return new frmSeq(main.prompter(), main.workspace(), EditorMode::Modify, &main); }},
        {QStringLiteral("frmSetSelection"), [&] { return new frmSetSelection(main.prompter(), *main.sequenceView(), &main); }},
        {QStringLiteral("frmBl2seq"), [&] { return new frmBl2seq(main.context(), main, &main); }},
        {QStringLiteral("frmBatch"), [&] { return new frmBatch(main.context(), main, batch, &main); }},
        {QStringLiteral("dlgSelPath"),
         [&] {
             // Opened on a folder every machine with the sample has, not the grabber's own.
             auto *picker = new dlgSelPath(prompter, &main);
             picker->setOpenFolder(QFileInfo(kSample).absolutePath());
             return picker;
         }},
        {QStringLiteral("frmHmmSearch"), [&] { return frmHmmSearch::showFor(main.context(), main, &main); }},
        {QStringLiteral("frmDB"), [&] { return new frmDB(main.context(), &main); }},
        {QStringLiteral("frmGetSeqFrDB"), [&] { return new frmGetSeqFrDB(main.context(), main, &main); }},
        {QStringLiteral("frmDBSeq"),
         [&] { return new frmDBSeq(fetched, main.workspace(), &main); }},
        {QStringLiteral("frmAbout"), [&] { return new frmAbout(&main); }},
    };
    for (const auto &[name, make] : dialogs) {
        QWidget *dialog = make();
        dialog->show();
        ok = save(dialog, out, name + QStringLiteral(".png")) && ok;
        delete dialog;
    }
    return ok ? 0 : 1;
}
