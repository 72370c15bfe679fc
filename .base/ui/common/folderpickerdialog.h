// FolderPickerDialog: the folder picker. A drive list (the mounted volumes, "/" first), a folder
// list of the open folder's path and its subfolders, and "New Folder" to make a subfolder on the
// way.
#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace seqdock
{

class Prompter;

class FolderPickerDialog : public QDialog
{
    Q_OBJECT
public:
    /// The lists start at the process's current folder. prompter shows the messages and the
    /// input box of "New Folder".
    explicit FolderPickerDialog(Prompter &prompter, QWidget *parent = nullptr);

    /// Shows the picker modally; the chosen folder, or empty when cancelled.
    static QString pick(Prompter &prompter, QWidget *parent);

    /// The result: empty from loading until "OK", and after cancelling.
    QString selectedFolder() const { return m_selectedFolder; }
    /// The folder open in m_folderList (a root is "/", other paths have no "/" at the end).
    QString openFolder() const { return m_open; }
    /// Opens path in m_folderList; false (and nothing changes) when it is no readable folder.
    bool setOpenFolder(const QString &path);

    /// The path of a new folder name inside folder, joined by one "/".
    static QString childPath(const QString &folder, const QString &name);

private Q_SLOTS:
    void onDriveChosen(int index);
    void onFolderDoubleClicked(QListWidgetItem *item);
    void onNewFolderClicked();
    void onOkClicked();

private:
    void loadDrives();
    void selectDriveOf(const QString &path);

    Prompter &m_prompter;
    QString m_selectedFolder;
    QString m_open;
    QComboBox *m_driveBox = nullptr;
    QListWidget *m_folderList = nullptr;
    QPushButton *m_newFolderButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_okButton = nullptr;
};

} // namespace seqdock
