#include "ui/common/typednamedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace seqdock
{

QString TypedNameDialog::chosenPath() const
{
    if (!m_typedPath.isEmpty())
        return m_typedPath;
    return selectedFiles().value(0);
}

void TypedNameDialog::accept()
{
    m_typedPath.clear();
    // The widget dialog's name box; a platform's own dialog has none and gives the name whole.
    auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QString typed = edit ? edit->text() : QString();
    if (!typed.contains(u'"')) {
        QFileDialog::accept();
        return;
    }
    if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
        typed = QDir::homePath() + typed.mid(1);
    const QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
    const QFileInfo info(path);
    if (info.isDir()) {
        // As for any name of a folder: the dialog goes into it.
        setDirectory(path);
        edit->clear();
        return;
    }
    if (acceptMode() == AcceptOpen && !info.isFile()) {
        QFileDialog::accept(); // says the file is not there, as for any other name
        return;
    }
    m_typedPath = path;
    QDialog::accept();
}

} // namespace seqdock
