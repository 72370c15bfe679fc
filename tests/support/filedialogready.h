// Waits until a file dialog under test would take Enter for its name.
#pragma once

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTest>

namespace seqdock
{

/// The dialog learns of a folder's files on a thread of its own and enables its Open or Save
/// button only once it sees the typed file; an Enter before that does nothing, as for a user
/// who types faster than the folder is read. Returns false when the button stays off for 5 s.
inline bool waitUntilAcceptable(QFileDialog *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!buttons)
        return true;
    QPushButton *accept =
        buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                        : QDialogButtonBox::Save);
    return !accept || QTest::qWaitFor([accept] { return accept->isEnabled(); }, 5000);
}

/// Waits until the dialog has listed its folder (it does so on a thread of its own), at most
/// 5 s; false when it has not by then.
inline bool waitUntilFolderRead(QFileDialog *dialog)
{
    auto *model = dialog->findChild<QFileSystemModel *>();
    if (!model)
        return true;
    const QString folder = dialog->directory().absolutePath();
    return QTest::qWaitFor(
        [&] {
            const QModelIndex root = model->index(folder);
            return !model->canFetchMore(root) && model->rowCount(root) > 0;
        },
        5000);
}

} // namespace seqdock
