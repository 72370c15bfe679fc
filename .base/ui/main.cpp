// Seqdock: start-up of the program.
#include "app/apppaths.h"
#include "app/filesizelimit.h"
#include "ui/common/appcontext.h"
#include "ui/common/closeonsignal.h"
#include "ui/common/desktopopener.h"
#include "ui/common/folderpickerdialog.h"
#include "ui/common/qtprompter.h"
#include "ui/common/singleinstance.h"
#include "ui/main/mainwindow.h"

#include <QApplication>

using namespace seqdock;

int main(int argc, char *argv[])
{
    // Before anything is written: the lock file, the catalogue, every save.
    seqdock::handleFileSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Seqdock"));
    QApplication::setApplicationVersion(QStringLiteral(SEQDOCK_VERSION));

    const AppPaths paths = AppPaths::forAppDir(QCoreApplication::applicationDirPath());
    SingleInstance instance(paths.appDir);
    if (!instance.isFirst())
        return 0; // a copy runs already: end silently

    QtPrompter prompter;
    QtPrompter::setFolderPicker(
        [&prompter](QWidget *parent) { return FolderPickerDialog::pick(prompter, parent); });
    DesktopOpener opener;
    AppContext context(paths, prompter, opener);
    MainWindow window(context);
    // Each argument is one path, as the shell split it.
    const QStringList files = QCoreApplication::arguments().mid(1);
    // A polite end closes the window from the first moment, during the files' reading too.
    closeOnSignal(&window);
    if (!window.startUpAndShow(files))
        return 1;
    return app.exec();
}
