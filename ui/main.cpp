// Seqdock: start-up of the program.
#include "app/apppaths.h"
#include "app/commandline.h"
#include "app/filesizelimit.h"
#include "app/startfolder.h"
#include "ui/common/appcontext.h"
#include "ui/common/closeonsignal.h"
#include "ui/common/desktopopener.h"
#include "ui/common/folderpickerdialog.h"
#include "ui/common/qtprompter.h"
#include "ui/common/singleinstance.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace seqdock;

namespace
{

// The arguments as the shell split them, before the toolkit takes its own options out.
QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// A system install started by a user who installed Seqdock in that same folder of their own:
// their install runs, so the menu entry (theirs shadows the system's) and PATH start one program
// on one data folder.
void runUserInstall(const StartFolder &start, std::vector<char *> arguments)
{
    const QByteArray program = QFile::encodeName(start.folder + QStringLiteral("/seqdock"));
    arguments.front() = const_cast<char *>(program.constData());
    ::execv(program.constData(), arguments.data());
    // Not reached unless that program cannot be started: this one runs on instead.
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything is written: the lock file, the catalogue, every save.
    seqdock::handleFileSizeLimit();
    // These need no window and no display.
    switch (parseCommandLine(rawArguments(argc, argv)).action) {
    case CommandLine::Action::Version:
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Help:
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Run:
        break;
    }
    std::vector<char *> original(argv, argv + argc);
    original.push_back(nullptr);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Seqdock"));
    QApplication::setApplicationVersion(QStringLiteral(SEQDOCK_VERSION));

    StartFolder start = locateStartFolder(QCoreApplication::applicationDirPath(), userDataHome());
    if (start.kind == StartFolder::Kind::UserInstall) {
        runUserInstall(start, original);
        start.kind = StartFolder::Kind::UserFolder;
    }
    const AppPaths paths = AppPaths::forAppDir(start.folder);
    SingleInstance instance(paths.appDir);
    if (!instance.isFirst())
        return 0; // a copy runs already: end silently

    QtPrompter prompter;
    if (start.kind == StartFolder::Kind::UserFolder && !seedUserFolder(start).ok()) {
        // Without its own folder the user can keep nothing: the start-up's message for a
        // folder that cannot be written, and the end.
        prompter.message(nullptr, QStringLiteral("Can't write data on this disk!"),
                         Prompter::Icon::None);
        return 1;
    }
    QtPrompter::setFolderPicker(
        [&prompter](QWidget *parent) { return FolderPickerDialog::pick(prompter, parent); });
    DesktopOpener opener;
    AppContext context(paths, prompter, opener);
    MainWindow window(context);
    // Each argument is one path, as the shell split it.
    const QStringList files = parseCommandLine(QCoreApplication::arguments().mid(1)).files;
    // A polite end closes the window from the first moment, during the files' reading too.
    closeOnSignal(&window);
    if (!window.startUpAndShow(files))
        return 1;
    return app.exec();
}
