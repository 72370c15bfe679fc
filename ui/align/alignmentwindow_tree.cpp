// The alignment window's Tree menu: building, opening, saving and drawing a tree, and its
// rootings; the rows follow the tree's leaves as one undoable step.
#include "ui/align/alignmentwindow.h"

#include "tree/newick.h"
#include "ui/align/buildtreedialog.h"
#include "ui/align/treepane.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <QSvgGenerator>

namespace seqdock::ui
{

namespace
{
// Both pictureSize() and paintPicture() must be given this one value, since the first reserves the
// height that the second fills row by row. It is independent of the cell height on screen.
constexpr int kPictureRowHeight = 16;
const char *const kNewickFilter =
    "Newick trees (*.nwk *.newick *.tree *.tre *.treefile *.dnd);;All files (*)";
} // namespace

// Build Tree and Open Tree stay enabled from the start. The actions collected in m_treeActions
// need a tree to work on, so they start disabled and showTree() enables them once it has accepted
// one.
void AlignmentWindow::buildTreeMenu()
{
    QMenu *tree = menuBar()->addMenu(QStringLiteral("Tree"));
    tree->setObjectName(QStringLiteral("menuTree"));
    // The slot parameter is auto because each lambda has its own type. Passing this as the context
    // object ends the connection when the window is destroyed.
    auto add = [this, tree](const char *name, const QString &text, auto slot) {
        QAction *a = tree->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("actionBuildTree", QStringLiteral("Build Tree..."), [this] { buildTree(); });
    add("actionOpenTree", QStringLiteral("Open Tree..."), [this] { openTree(); });
    m_treeActions.append(
        add("actionSaveTree", QStringLiteral("Save Tree..."), [this] { saveTree(); }));
    m_treeActions.append(add("actionExportTreePicture", QStringLiteral("Export Tree Picture..."),
                             [this] { exportTreePicture(); }));
    tree->addSeparator();
    m_treeActions.append(
        add("actionMidpointRoot", QStringLiteral("Midpoint Root"), [this] { midpointRoot(); }));
    for (QAction *a : m_treeActions)
        a->setEnabled(false);
}

// Opens the dialog without waiting for it: show() returns at once, and the finished tree comes
// back later through built. If the rows were renamed, added or removed meanwhile, the name check
// in showTree() refuses the tree.
void AlignmentWindow::buildTree()
{
    const AlignmentPtr a = m_painter.alignment();
    if (!a)
        return;
    // The build reads a copy: the rows may be edited while it runs.
    auto copy = std::make_shared<const Alignment>(*a);
    // The dialog frees itself on closing, so no pointer to it is kept here.
    auto *dialog = new BuildTreeDialog(m_context, std::move(copy), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &BuildTreeDialog::built, this,
            [this](const PhyloTree &tree) { (void)showTree(tree); });
    dialog->show();
}

// The one way into the pane for a tree that was built, opened or rerooted. Returns false, with the
// present tree, selection and row order untouched, when there is no editor or the names do not
// match.
bool AlignmentWindow::showTree(const PhyloTree &tree)
{
    if (!m_editor)
        return false;
    const Alignment &a = m_editor->alignment();
    // Names are compared as sets in both directions, so order plays no part here and a repeated
    // name counts once. With rows A, B, C and leaves A, B, D, extra becomes D and missing becomes
    // C, and the message names both.
    QSet<QString> rows, leaves;
    for (const QByteArray &n : a.names())
        rows.insert(QString::fromUtf8(n));
    const QStringList leafNames = tree.leafNames();
    QStringList missing, extra;
    for (const QString &leaf : leafNames) {
        leaves.insert(leaf);
        if (!rows.contains(leaf))
            extra.append(leaf);
    }
    for (const QByteArray &n : a.names())
        if (!leaves.contains(QString::fromUtf8(n)))
            missing.append(QString::fromUtf8(n));
    if (!missing.isEmpty() || !extra.isEmpty()) {
        QString text = QStringLiteral("The tree's leaves are not the alignment's rows.");
        if (!missing.isEmpty())
            text += QStringLiteral("\nRows not in the tree: ") + missing.join(QStringLiteral(", "));
        if (!extra.isEmpty())
            text += QStringLiteral("\nLeaves not in the alignment: ") +
                    extra.join(QStringLiteral(", "));
        m_context.prompter().message(this, text, Prompter::Icon::Warning);
        return false;
    }
    // Nothing is changed before this point, so a refused tree costs the user nothing. The
    // selection is cleared because the rows are about to move under it.
    stopProfile();
    m_selection.clear();
    m_treePane->setTree(tree);
    m_treePane->setVisible(true);
    // Ordering the rows redraws the pane; rows already in order leave it as set.
    (void)m_editor->orderRows(leafNames);
    for (QAction *action : m_treeActions)
        action->setEnabled(true);
    return true;
}

// Cancelling the file dialog gives an empty path and ends quietly. A file that cannot be opened
// and one that does not parse get separate messages, the second with the parser's own error.
void AlignmentWindow::openTree()
{
    const QString path = m_context.prompter().openFileName(
        this, QStringLiteral("Open Tree"), QString(), QString::fromLatin1(kNewickFilter));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_context.prompter().message(this,
                                     QStringLiteral("%1 cannot be read: %2")
                                         .arg(QFileInfo(path).fileName(), file.errorString()),
                                     Prompter::Icon::Warning);
        return;
    }
    // The whole file is read and taken as UTF-8, matching how saveTree() writes. read.tree may be
    // dereferenced only after ok() has been checked.
    const NewickRead read = readNewick(QString::fromUtf8(file.readAll()));
    if (!read.ok()) {
        m_context.prompter().message(this,
                                     QStringLiteral("%1 is not a Newick tree.\n%2")
                                         .arg(QFileInfo(path).fileName(), read.error),
                                     Prompter::Icon::Warning);
        return;
    }
    (void)showTree(*read.tree);
}

void AlignmentWindow::saveTree()
{
    if (!m_treePane->hasTree())
        return;
    QString path = m_context.prompter().saveFileName(this, QStringLiteral("Save Tree"), QString(),
                                                     QString::fromLatin1(kNewickFilter));
    if (path.isEmpty())
        return;
    // Only a name without any suffix gets one: "clade" becomes "clade.nwk", while "clade.tree"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".nwk");
    const QByteArray text = writeNewick(m_treePane->tree()).toUtf8();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing file as it was. The tests run left to right: open, a write of the
    // full length, then commit, and the first failure supplies errorString().
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        m_context.prompter().message(this,
                                     QStringLiteral("%1 could not be written: %2")
                                         .arg(QFileInfo(path).fileName(), file.errorString()),
                                     Prompter::Icon::Warning);
}

// Returns an empty string on success and a message for the user on failure. A path ending in .svg,
// in either case, gives a vector drawing; any other path is written as PNG whatever its suffix
// says.
QString AlignmentWindow::writeTreePicture(const QString &path)
{
    const QSize size = m_treePane->pictureSize(kPictureRowHeight);
    const QString failed =
        QStringLiteral("%1 could not be written.").arg(QFileInfo(path).fileName());
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator generator;
        generator.setFileName(path);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(windowTitle());
        QPainter p;
        if (!p.begin(&generator))
            return failed;
        m_treePane->paintPicture(p, size, kPictureRowHeight);
        // The painter has to end before the size is looked at, because the generator finishes its
        // output then. A file with content is taken as success, as end() is not relied on to
        // report a failed write.
        p.end();
        return QFileInfo(path).size() > 0 ? QString() : failed;
    }
    QImage image(size, QImage::Format_RGB32);
    {
        // The inner block destroys the painter before the image is saved, so no painter is still
        // active on it.
        QPainter p(&image);
        m_treePane->paintPicture(p, size, kPictureRowHeight);
    }
    return image.save(path, "PNG") ? QString() : failed;
}

void AlignmentWindow::exportTreePicture()
{
    if (!m_treePane->hasTree())
        return;
    const QString path = askPicturePath(QStringLiteral("Export Tree Picture"));
    if (path.isEmpty())
        return;
    const QString error = writeTreePicture(path);
    if (!error.isEmpty())
        m_context.prompter().message(this, error, Prompter::Icon::Warning);
}

// The rerooted tree goes back through showTree(), because a new root can change the order of the
// leaves and the rows have to follow.
void AlignmentWindow::midpointRoot()
{
    if (m_treePane->hasTree())
        (void)showTree(m_treePane->tree().midpointRooted());
}

// Node 0 is left out because it has no parent, and so no branch above it to put a root on. The
// upper bound rejects an index that does not belong to the tree now in the pane.
void AlignmentWindow::rootHere(int node)
{
    if (m_treePane->hasTree() && node > 0 && node < m_treePane->tree().nodeCount())
        (void)showTree(m_treePane->tree().rootedAbove(node));
}

} // namespace seqdock::ui
