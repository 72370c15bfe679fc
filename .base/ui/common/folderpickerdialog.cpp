/*
 * Lets the user walk the mounted volumes and their folders and returns the path settled on.
 * setOpenFolder is the centre: start-up, a drive choice, a double click and a newly made folder
 * all go through it, and it brings the folder list, m_open and the drive box into step. Each row
 * carries its full path under PathRole, since its text is only an indented name. loadDrives has to
 * run before the first setOpenFolder, which looks up its drive in the box.
 */
#include "ui/common/folderpickerdialog.h"

#include "ui/common/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>
#include <cerrno>
#include <sys/stat.h>

namespace seqdock
{

namespace
{
constexpr int PathRole = Qt::UserRole + 1;

// A path as the picker shows and returns it: clean, absolute, no "/" at the end but for "/".
QString tidy(const QString &path)
{
    // Works on the text alone and resolves no symbolic links, so the list shows the names the user
    // went through. "/srv/data/../x/" becomes "/srv/x".
    return QDir::cleanPath(QDir(path).absolutePath());
}

enum class MakeResult { Made, Exists, BadName, Other };

MakeResult makeNewFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {
    };
    // lstat does not follow links, so a dangling link counts as an existing name too. When lstat
    // fails for whatever reason, mkdir decides.
    if (::lstat(native.constData(), &st) == 0)
        return MakeResult::Exists;
    if (::mkdir(native.constData(), 0777) == 0)
        return MakeResult::Made;
    switch (errno) {
    case EEXIST:
        // Reached when the name came into being between lstat and mkdir.
        return MakeResult::Exists;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return MakeResult::BadName;
    default:
        return MakeResult::Other;
    }
}
} // namespace

FolderPickerDialog::FolderPickerDialog(Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("dlgSelPath"));
    setWindowTitle(QStringLiteral("Select Folder"));
    setModal(true);

    m_driveBox = new QComboBox(this);
    m_driveBox->setObjectName(QStringLiteral("Drive1"));
    m_folderList = new QListWidget(this);
    m_folderList->setObjectName(QStringLiteral("Dir1"));
    m_folderList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_newFolderButton = new QPushButton(QStringLiteral("New Folder"), this);
    m_newFolderButton->setObjectName(QStringLiteral("cmdNewFolder"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(m_driveBox);
    left->addWidget(m_folderList);
    auto *right = new QVBoxLayout;
    right->addWidget(m_newFolderButton);
    right->addStretch();
    right->addWidget(m_cancelButton);
    right->addWidget(m_okButton);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    setFixedSize(420, 300);

    // activated comes only from a choice by the user, so setCurrentIndex in selectDriveOf does not
    // lead back into onDriveChosen.
    connect(m_driveBox, &QComboBox::activated, this, &FolderPickerDialog::onDriveChosen);
    connect(m_folderList, &QListWidget::itemDoubleClicked, this,
            &FolderPickerDialog::onFolderDoubleClicked);
    connect(m_newFolderButton, &QPushButton::clicked, this,
            &FolderPickerDialog::onNewFolderClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_okButton, &QPushButton::clicked, this, &FolderPickerDialog::onOkClicked);

    loadDrives();
    // Start where the process stands; a folder gone meanwhile falls back to the nearest one
    // that still exists.
    QString start = tidy(QDir::currentPath());
    // Climbs one parent at a time and stops at "/" whether or not that opens, so the loop ends.
    while (!setOpenFolder(start) && start != QStringLiteral("/"))
        start = tidy(QFileInfo(start).path());
}

QString FolderPickerDialog::pick(Prompter &prompter, QWidget *parent)
{
    FolderPickerDialog dialog(prompter, parent);
    // The return value of exec is not needed: only onOkClicked writes m_selectedFolder, so it is
    // still empty after a cancel.
    dialog.exec();
    return dialog.selectedFolder();
}

QString FolderPickerDialog::childPath(const QString &folder, const QString &name)
{
    // The root already ends in "/": "/" with "tmp" gives "/tmp", "/srv" with "tmp" gives
    // "/srv/tmp".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

void FolderPickerDialog::loadDrives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    // The root is taken out and put back in front after the sort, so it stands once, at index 0,
    // even if the system did not list it. selectDriveOf falls back on that index.
    roots.removeAll(QStringLiteral("/"));
    roots.sort();
    roots.prepend(QStringLiteral("/"));
    for (const QString &root : roots)
        m_driveBox->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root, root);
}

void FolderPickerDialog::selectDriveOf(const QString &path)
{
    // A volume mounted after loadDrives ran is not in the box; findData then gives -1 and "/" is
    // shown.
    const int index = m_driveBox->findData(QStorageInfo(path).rootPath());
    m_driveBox->setCurrentIndex(index >= 0 ? index : 0);
}

bool FolderPickerDialog::setOpenFolder(const QString &path)
{
    const QString folder = tidy(path);
    const QFileInfo info(folder);
    // Both checks stand before the first change, so a refused path leaves the list, m_open and the
    // drive box alone.
    if (!info.isDir() || !info.isReadable())
        return false;

    m_open = folder;
    m_folderList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The open folder's path from the root down, each step one level deeper, then its
    // subfolders one level below it.
    QStringList chain;
    // "/srv/data" gives the chain "/", "/srv", "/srv/data". The climb relies on tidy: only an
    // absolute, clean path is sure to arrive at exactly "/".
    for (QString p = folder;; p = tidy(QFileInfo(p).path())) {
        chain.prepend(p);
        if (p == QStringLiteral("/"))
            break;
    }
    // Two spaces a level: "/" gets none, "srv" 2 and "data" 4; depth is then 3, so the subfolders
    // get 6.
    int depth = 0;
    QListWidgetItem *current = nullptr;
    for (const QString &p : chain) {
        // fileName() of "/" is empty, so the root shows its path instead.
        const QString name = p == QStringLiteral("/") ? p : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, m_folderList);
        item->setData(PathRole, p);
        current = item;
        ++depth;
    }
    // Hidden folders stay out, as QDir::Hidden is not asked for.
    const QFileInfoList subfolders = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : subfolders) {
        auto *item =
            new QListWidgetItem(closed, QString(depth * 2, u' ') + sub.fileName(), m_folderList);
        item->setData(PathRole, childPath(folder, sub.fileName()));
    }
    // current is the last of the chain, the open folder. In a single-selection list this also
    // highlights it, so "OK" without another click returns the open folder.
    m_folderList->setCurrentItem(current);
    selectDriveOf(folder);
    return true;
}

void FolderPickerDialog::onDriveChosen(int index)
{
    // An unreadable drive leaves the folder list where it was.
    if (!setOpenFolder(m_driveBox->itemData(index).toString()))
        selectDriveOf(m_open);
}

void FolderPickerDialog::onFolderDoubleClicked(QListWidgetItem *item)
{
    // toString() yields a string of its own, which outlives the item: setOpenFolder clears the
    // list and so deletes the row that was clicked.
    if (item)
        setOpenFolder(item->data(PathRole).toString());
}

void FolderPickerDialog::onNewFolderClicked()
{
    m_prompter.message(this, m_open);
    const std::optional<QString> name = m_prompter.input(
        this, QStringLiteral("Input new folder name:"), QStringLiteral("New Folder"), QString());
    if (!name || name->isEmpty())
        return;
    // One path component only, so the new folder always lands inside the open one.
    if (name->contains(u'/') || name->contains(QChar(0)) || *name == QStringLiteral(".") ||
        *name == QStringLiteral("..")) {
        m_prompter.message(this, QStringLiteral("Error, please try again!"));
        return;
    }
    const QString path = childPath(m_open, *name);
    switch (makeNewFolder(path)) {
    case MakeResult::Made:
        // Opening the new folder also highlights it, so "OK" can follow at once.
        setOpenFolder(path);
        break;
    case MakeResult::Exists:
        m_prompter.message(this, QStringLiteral("Folder already exists!"));
        break;
    case MakeResult::BadName:
        m_prompter.message(this, QStringLiteral("Error, please try again!"));
        break;
    case MakeResult::Other:
        break;
    }
}

void FolderPickerDialog::onOkClicked()
{
    // A highlighted row goes before the open folder, so one click on a subfolder is enough to
    // choose it without opening it.
    const QList<QListWidgetItem *> highlighted = m_folderList->selectedItems();
    m_selectedFolder =
        highlighted.isEmpty() ? m_open : highlighted.front()->data(PathRole).toString();
    accept();
}

} // namespace seqdock
