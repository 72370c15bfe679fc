/*
 * Puts messages and questions to the user through Qt dialogs and turns the answers into plain
 * values: a bool, an optional string or a path. A call returns once its dialog is closed. The
 * message boxes share one icon mapping and the application title, both save calls go through
 * SaveNameDialog, and the folder call first looks for a replacement picker that is shared by the
 * whole process.
 */
#include "ui/qtprompter.h"

#include "ui/savenamedialog.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QMessageBox::Icon toQt(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The picker is built on first use, so it exists however early it is asked for. The reference
// returned lets setFolderPicker() replace the stored function.
std::function<QString(QWidget *)> &folderPicker()
{
    static std::function<QString(QWidget *)> picker;
    return picker;
}
} // namespace

void QtPrompter::message(QWidget *parent, const QString &text, Icon icon)
{
    QMessageBox box(toQt(icon), appTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtPrompter::question(QWidget *parent, const QString &text, Icon icon)
{
    QMessageBox box(toQt(icon), appTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
    // Anything but Yes counts as a no, Escape included.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::input(QWidget *parent, const QString &prompt,
                                         const QString &title, const QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title.isEmpty() ? appTitle() : title, prompt,
                                               QLineEdit::Normal, value, &ok);
    // Cancel gives nullopt, while OK on an empty field gives an empty string, so a caller can tell
    // the two apart.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompter::openFileName(QWidget *parent, const QString &title, const QString &fileName,
                                 const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, fileName, filter);
}

QString QtPrompter::saveFileName(QWidget *parent, const QString &title, const QString &fileName,
                                 const QString &filter)
{
    return seqdock::SaveNameDialog::ask(parent, title, fileName, filter, nullptr, {});
}

QString QtPrompter::saveFileNameWithChoice(QWidget *parent, const QString &title,
                                           const QString &fileName, const QString &filter,
                                           QString *selectedFilter)
{
    // The shared dialog replaces an existing file without asking, as its callers expect.
    return seqdock::SaveNameDialog::ask(parent, title, fileName, filter, selectedFilter,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtPrompter::selectFolder(QWidget *parent)
{
    // An empty std::function tests false, so setting one brings back Qt's own folder dialog.
    if (folderPicker())
        return folderPicker()(parent);
    return QFileDialog::getExistingDirectory(parent);
}

void QtPrompter::setFolderPicker(std::function<QString(QWidget *)> picker)
{
    folderPicker() = std::move(picker);
}
