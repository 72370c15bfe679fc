// Alignment windows wired to the list.
#include "ui/align/alignmentwindows.h"

#include "ui/align/alignmentwindow.h"
#include "workspace/workspace.h"

#include <QPointer>

namespace seqdock::ui
{

// Both connections use the window as context, so they end with it. The lambdas hold context and
// workspace by reference, which is why context must outlive the window too.
AlignmentWindow *newAlignmentWindow(AppContext &context, Workspace &workspace, QWidget *owner)
{
    auto *window = new AlignmentWindow(context, owner);
    // The flag makes it a window of its own even though it has an owner.
    window->setWindowFlag(Qt::Window);
    QObject::connect(window, &AlignmentWindow::addToList, window,
                     [&workspace](const QVector<IncomingSeq> &sequences) {
                         for (const IncomingSeq &s : sequences)
                             (void)workspace.addSequence(s.sequence, s.name);
                     });
    // A QPointer turns null when the owner is destroyed, so the lambda cannot pass on a dangling
    // pointer.
    const QPointer<QWidget> kept(owner);
    QObject::connect(window, &AlignmentWindow::openAlignmentRequested, window,
                     [&context, &workspace, kept](const QString &path) {
                         AlignmentWindow *opened = newAlignmentWindow(context, workspace, kept);
                         opened->show();
                         opened->openFile(path);
                     });
    return window;
}

} // namespace seqdock::ui
