/*
 * Runs a modal folder picker built on two linked lists. The folder list holds the open folder's
 * ancestors and subfolders, and each row carries its full path as item data, so the handlers never
 * parse the indented labels. A drive choice, a double click and a newly made folder all go through
 * setOpenFolder, which either rebuilds the list and moves the drive box to match, or refuses and
 * changes nothing. The result is written on OK alone, so a cancelled dialog returns an empty path.
 */
#include "ui/common/dlgselpath.h"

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

namespace {
constexpr int PathRole = Qt::UserRole + 1;

// A path as the picker shows and returns it: clean, absolute, no "/" at the end but for "/".
QString tidy(const QString &path)
{
    // Relative paths are resolved against the process's current folder. The cleaning works on the
    // text alone: "/a/b/../c/" becomes "/a/c".
    return QDir::cleanPath(QDir(path).absolutePath());
}

enum class MakeResult { Made, Exists, BadName, Other };

// Makes one level only, without missing parents, and sorts the failures by what the user is told.
MakeResult makeNewFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link counts as an existing name too.
    if (::lstat(native.constData(), &st) == 0)
        return MakeResult::Exists;
    // The process's umask narrows these permissions.
    if (::mkdir(native.constData(), 0777) == 0)
        return MakeResult::Made;
    switch (errno) {
    // Still possible after the check above, when another process takes the name in between.
    case EEXIST: return MakeResult::Exists;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return MakeResult::BadName;
    default: return MakeResult::Other;
    }
}
} // namespace

dlgSelPath::dlgSelPath(Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("dlgSelPath"));
    setWindowTitle(QStringLiteral("Select Folder"));
    setModal(true);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdNewFolder = new QPushButton(QStringLiteral("New Folder"), this);
    cmdNewFolder->setObjectName(QStringLiteral("cmdNewFolder"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(Drive1);
    left->addWidget(Dir1);
    auto *right = new QVBoxLayout;
    right->addWidget(cmdNewFolder);
    right->addStretch();
    right->addWidget(CancelButton);
    right->addWidget(OKButton);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    setFixedSize(420, 300);

    // activated comes from the user's choice and not from setCurrentIndex, so selectDriveOf can
    // move the box without re-entering Drive1_Change.
    connect(Drive1, &QComboBox::activated, this, &dlgSelPath::Drive1_Change);
    connect(Dir1, &QListWidget::itemDoubleClicked, this, &dlgSelPath::Dir1_DblClick);
    connect(cmdNewFolder, &QPushButton::clicked, this, &dlgSelPath::cmdNewFolder_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKButton, &QPushButton::clicked, this, &dlgSelPath::OKButton_Click);

    // The drives must be loaded before the first setOpenFolder, which looks up its volume among
    // them.
    loadDrives();
    // Start where the process stands; a folder gone meanwhile falls back to the nearest one
    // that still exists.
    QString start = tidy(QDir::currentPath());
    // Climbs one parent at a time: with "/a/b/c" and "/a/b" gone it opens "/a". The test for "/"
    // ends the loop, since the parent of "/" is "/" again.
    while (!setOpenFolder(start) && start != QStringLiteral("/"))
        start = tidy(QFileInfo(start).path());
}

QString dlgSelPath::pick(Prompter &prompter, QWidget *parent)
{
    dlgSelPath dialog(prompter, parent);
    // The exec result is not needed: rejecting leaves the selected folder empty.
    dialog.exec();
    return dialog.SelectedFolder();
}

QString dlgSelPath::childPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

void dlgSelPath::loadDrives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    // "/" is taken out before sorting and put back in front, so it is at index 0, where
    // selectDriveOf falls back.
    roots.removeAll(QStringLiteral("/"));
    roots.sort();
    roots.prepend(QStringLiteral("/"));
    for (const QString &root : roots)
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root, root);
}

void dlgSelPath::selectDriveOf(const QString &path)
{
    // A volume mounted after the list was filled is not found (-1), and the box then shows "/".
    const int index = Drive1->findData(QStorageInfo(path).rootPath());
    Drive1->setCurrentIndex(index >= 0 ? index : 0);
}

bool dlgSelPath::setOpenFolder(const QString &path)
{
    const QString folder = tidy(path);
    // Checked before any member or list changes, so a refusal leaves the old folder fully in
    // place.
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return false;

    m_open = folder;
    Dir1->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The open folder's path from the root down, each step one level deeper, then its
    // subfolders one level below it.
    QStringList chain;
    // For "/a/b" the chain becomes "/", "/a", "/a/b" at depths 0, 1 and 2, and the subfolders
    // follow at depth 3.
    for (QString p = folder;; p = tidy(QFileInfo(p).path())) {
        chain.prepend(p);
        if (p == QStringLiteral("/"))
            break;
    }
    int depth = 0;
    QListWidgetItem *current = nullptr;
    for (const QString &p : chain) {
        // fileName() is empty for "/", so the root is its own label.
        const QString name = p == QStringLiteral("/") ? p : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, Dir1);
        item->setData(PathRole, p);
        current = item;
        ++depth;
    }
    // Hidden folders are left out, as QDir::Hidden is not asked for.
    const QFileInfoList subfolders = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : subfolders) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, u' ') + sub.fileName(), Dir1);
        item->setData(PathRole, childPath(folder, sub.fileName()));
    }
    // The last item of the chain is the open folder itself, so OK without another click returns
    // it.
    Dir1->setCurrentItem(current);
    selectDriveOf(folder);
    return true;
}

void dlgSelPath::Drive1_Change(int index)
{
    // An unreadable drive leaves the folder list where it was.
    if (!setOpenFolder(Drive1->itemData(index).toString()))
        selectDriveOf(m_open);
}

void dlgSelPath::Dir1_DblClick(QListWidgetItem *item)
{
    // The path is copied out of the item before the call, because setOpenFolder clears the list
    // and so deletes the item.
    if (item)
        setOpenFolder(item->data(PathRole).toString());
}

void dlgSelPath::cmdNewFolder_Click()
{
    m_prompter.message(this, m_open);
    const std::optional<QString> name = m_prompter.input(
        this, QStringLiteral("Input new folder name:"), QStringLiteral("New Folder"), QString());
    // Cancelling gives no value and OK on an empty box gives an empty one; both end quietly.
    if (!name || name->isEmpty())
        return;
    // One path component only, so the new folder always lands inside the open one.
    if (name->contains(u'/') || name->contains(QChar(0)) || *name == QStringLiteral(".")
        || *name == QStringLiteral("..")) {
        m_prompter.message(this, QStringLiteral("Error, please try again!"));
        return;
    }
    const QString path = childPath(m_open, *name);
    switch (makeNewFolder(path)) {
    // The new folder becomes the open, highlighted one, so OK picks it straight away.
    case MakeResult::Made: setOpenFolder(path); break;
    case MakeResult::Exists:
        m_prompter.message(this, QStringLiteral("Folder already exists!"));
        break;
    case MakeResult::BadName:
        m_prompter.message(this, QStringLiteral("Error, please try again!"));
        break;
    case MakeResult::Other: break;
    }
}

void dlgSelPath::OKButton_Click()
{
    const QList<QListWidgetItem *> highlighted = Dir1->selectedItems();
    // The highlighted row wins over the open folder: a subfolder clicked once is returned without
    // having been opened.
    m_selectedFolder = highlighted.isEmpty() ? m_open : highlighted.front()->data(PathRole).toString();
    accept();
}
