#include "ui/common/qtprompter.h"

#include "ui/common/typednamedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace seqdock
{

namespace
{
QMessageBox::Icon toQt(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box asked for while its window is still being placed (the files read at start-up) would
// land in the screen's corner and leave the keyboard focus nowhere. It is centred on the window
// it belongs to, and the focus goes back to that window when the box closes.
int execOn(QMessageBox &box, QWidget *window)
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    if (window) {
        box.adjustSize();
        QRect placed = box.frameGeometry();
        placed.moveCenter(window->frameGeometry().center());
        box.move(placed.topLeft());
    }
    const int answer = box.exec();
    if (window && window->isVisible()) {
        window->activateWindow();
        if (focus && focus->window() == window)
            focus->setFocus(Qt::ActiveWindowFocusReason);
        else
            window->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

// Qt's own file dialog gives the name the suffix of the file type chosen ("x.fa" becomes
// "x.txt" on "*.txt"). The shared dialog keeps the name the user sees or typed: the name as it
// stood when the user went to the file-type box comes back once a type is chosen.
class NameKeeper : public QObject
{
public:
    NameKeeper(QFileDialog &dialog, QComboBox *types, QLineEdit *name)
        : QObject(&dialog), m_name(name)
    {
        types->installEventFilter(this);
        connect(&dialog, &QFileDialog::filterSelected, this, [this] {
            if (m_name->text() != m_before)
                m_name->setText(m_before);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every way to choose a type starts with one of these at the box.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            m_before = m_name->text();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_name;
    QString m_before;
};

// The one file dialog: offers fileName exactly (its folder, its name, its suffix), whatever
// file type is chosen first or later, and takes a typed name as typed.
QString runFileDialog(QWidget *parent, const QString &title, const QString &fileName,
                      const QString &filter, QFileDialog::AcceptMode mode, QString *selectedFilter,
                      QFileDialog::Options options)
{
    seqdock::TypedNameDialog dialog(parent, title);
    dialog.setOptions(options);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // The name after the type: choosing the type gives the name the type's suffix.
    if (!fileName.isEmpty()) {
        const QFileInfo offered(fileName);
        dialog.setDirectory(offered.absolutePath());
        dialog.selectFile(offered.fileName());
    }
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (types && name) // none in a platform's own dialog
        new NameKeeper(dialog, types, name);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.chosenPath();
}

std::function<QString(QWidget *)> &folderPicker()
{
    static std::function<QString(QWidget *)> picker;
    return picker;
}
} // namespace

void QtPrompter::message(QWidget *parent, const QString &text, Icon icon)
{
    QWidget *window = parent ? parent->window() : nullptr;
    QMessageBox box(toQt(icon), appTitle(), text, QMessageBox::Ok, window);
    execOn(box, window);
}

bool QtPrompter::question(QWidget *parent, const QString &text, Icon icon)
{
    QWidget *window = parent ? parent->window() : nullptr;
    QMessageBox box(toQt(icon), appTitle(), text, QMessageBox::Yes | QMessageBox::No, window);
    return execOn(box, window) == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::input(QWidget *parent, const QString &prompt,
                                         const QString &title, const QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title.isEmpty() ? appTitle() : title, prompt,
                                               QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompter::openFileName(QWidget *parent, const QString &title, const QString &fileName,
                                 const QString &filter)
{
    return runFileDialog(parent, title, fileName, filter, QFileDialog::AcceptOpen, nullptr, {});
}

QString QtPrompter::saveFileName(QWidget *parent, const QString &title, const QString &fileName,
                                 const QString &filter)
{
    return runFileDialog(parent, title, fileName, filter, QFileDialog::AcceptSave, nullptr, {});
}

QString QtPrompter::saveFileNameWithChoice(QWidget *parent, const QString &title,
                                           const QString &fileName, const QString &filter,
                                           QString *selectedFilter)
{
    // The shared dialog replaces an existing file without asking, as its callers expect.
    return runFileDialog(parent, title, fileName, filter, QFileDialog::AcceptSave, selectedFilter,
                         QFileDialog::DontConfirmOverwrite);
}

QString QtPrompter::selectFolder(QWidget *parent)
{
    if (folderPicker())
        return folderPicker()(parent);
    return QFileDialog::getExistingDirectory(parent);
}

void QtPrompter::setFolderPicker(std::function<QString(QWidget *)> picker)
{
    folderPicker() = std::move(picker);
}

} // namespace seqdock
