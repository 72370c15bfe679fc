// Waits until a file dialog under test would take Enter for its name.
#pragma once

#include <QDialogButtonBox>
#include <QFileDialog>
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

} // namespace seqdock
