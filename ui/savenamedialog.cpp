/*
 * Runs a save dialog and gives back one path, or an empty string after a cancel. accept() picks
 * one of two routes: a name without a double quote is left to QFileDialog, one with a quote is
 * resolved here and kept in m_typedPath, which chosenPath() then prefers.
 */
#include "ui/savenamedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace seqdock {

SaveNameDialog::SaveNameDialog(QWidget *parent, const QString &title, const QString &fileName,
                               const QString &filter)
    : QFileDialog(parent, title, fileName, filter)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

QString SaveNameDialog::ask(QWidget *parent, const QString &title, const QString &fileName,
                            const QString &filter, QString *selectedFilter, Options options)
{
    SaveNameDialog dialog(parent, title, fileName, filter);
    dialog.setOptions(options);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.chosenPath();
}

QString SaveNameDialog::chosenPath() const
{
    if (!m_typedPath.isEmpty())
        return m_typedPath;
    return selectedFiles().value(0);
}

void SaveNameDialog::accept()
{
    // A path kept from an earlier run of the dialog would otherwise win over selectedFiles().
    m_typedPath.clear();
    // The widget dialog's name box; a native dialog has none and gives the name whole.
    auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QString typed = edit ? edit->text() : QString();
    if (!typed.contains(u'"')) {
        QFileDialog::accept();
        return;
    }
    // mid(1) drops only the tilde, so ~/x becomes the home path followed by /x.
    if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
        typed = QDir::homePath() + typed.mid(1);
    const QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
    if (QFileInfo(path).isDir()) {
        // As for any name of a folder: the dialog goes into it.
        setDirectory(path);
        // edit cannot be null here: only its text can have held the quote.
        edit->clear();
        return;
    }
    m_typedPath = path;
    // QFileDialog::accept() is passed by, since it would split the name at its quotes.
    QDialog::accept();
}

} // namespace seqdock
