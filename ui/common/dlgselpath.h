// dlgSelPath: the folder picker. A drive list (the mounted volumes, "/" first), a folder list
// of the open folder's path and its subfolders, and "New Folder" to make a subfolder on the way.
#pragma once

#include <QDialog>

class Prompter;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class dlgSelPath : public QDialog
{
    Q_OBJECT
public:
    /// The lists start at the process's current folder. prompter shows the messages and the
    /// input box of "New Folder".
    explicit dlgSelPath(Prompter &prompter, QWidget *parent = nullptr);

    /// Shows the picker modally; the chosen folder, or empty when cancelled.
    static QString pick(Prompter &prompter, QWidget *parent);

    /// The result: empty from loading until "OK", and after cancelling.
    QString SelectedFolder() const { return m_selectedFolder; }
    /// The folder open in Dir1 (a root is "/", other paths have no "/" at the end).
    QString openFolder() const { return m_open; }
    /// Opens path in Dir1; false (and nothing changes) when it is no readable folder.
    bool setOpenFolder(const QString &path);

    /// The path of a new folder name inside folder, joined by one "/".
    static QString childPath(const QString &folder, const QString &name);

private Q_SLOTS:
    void Drive1_Change(int index);
    void Dir1_DblClick(QListWidgetItem *item);
    void cmdNewFolder_Click();
    void OKButton_Click();

private:
    void loadDrives();
    void selectDriveOf(const QString &path);

    Prompter &m_prompter;
    QString m_selectedFolder;
    QString m_open;
    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr;
    QPushButton *cmdNewFolder = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OKButton = nullptr;
};
