/*
 * Manages the sequence databases in a fixed-size dialog, with the existing ones on the left and
 * the form for a new one on the right. User actions go through the _Click slots to m_job, which
 * does the work and returns a status that the slots put into words. The list is refilled from the
 * catalogue when the kind is changed or the job signals catalogueChanged, and in the second case
 * the other windows are told as well. m_building spans a build and its messages, and keeps the
 * dialog open for that time.
 */
#include "ui/databases/frmdb.h"

#include "databases/catalogue.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// An entry of lstDB: sorted alphabetically, as a reader expects ("alpha" before "Zeta"); names
// that differ only in letter case keep a fixed order between them.
class DbEntry : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    // Compares without regard to case first, so "beta" comes before "Gamma" although g in capitals
    // has the lower code. The exact comparison is the tie-break: "Beta" and "beta" give 0 above,
    // and without it neither would be less than the other, leaving their order to the order of
    // insertion.
    bool operator<(const QListWidgetItem &other) const override
    {
        const int order = text().compare(other.text(), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : text() < other.text();
    }
};
} // namespace

frmDB::frmDB(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_job(context.paths(), context.runner())
{
    connect(&m_job, &DatabaseJob::catalogueChanged, this, &frmDB::onCatalogueChanged);
    setObjectName(QStringLiteral("frmDB"));
    setWindowTitle(QStringLiteral("DBManager"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *left = new QVBoxLayout;
    auto *lblSelect = new QLabel(QStringLiteral("Select Database:"), this);
    cmbDBtype = new QComboBox(this);
    cmbDBtype->setObjectName(QStringLiteral("cmbDBtype"));
    cmbDBtype->addItems({QStringLiteral("Protein DB"), QStringLiteral("Nucleotide DB")});
    lblSelect->setBuddy(cmbDBtype);
    lstDB = new QListWidget(this);
    lstDB->setObjectName(QStringLiteral("lstDB"));
    lstDB->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, the entries are ordered by DbEntry's operator<, so the order of the names
    // in the catalogue does not matter.
    lstDB->setSortingEnabled(true);
    lstDB->setMinimumSize(160, 200);
    left->addWidget(lblSelect);
    left->addWidget(cmbDBtype);
    left->addWidget(lstDB, 1);

    auto *frame = new QGroupBox(QStringLiteral("New Database"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    auto *lblSource = new QLabel(QStringLiteral("Source File:"), frame);
    txtMFAFile = new QLineEdit(frame);
    txtMFAFile->setObjectName(QStringLiteral("txtMFAFile"));
    txtMFAFile->setMinimumWidth(220);
    lblSource->setBuddy(txtMFAFile);
    cmdSource = new QPushButton(QStringLiteral("&Open"), frame);
    cmdSource->setObjectName(QStringLiteral("cmdSource"));
    optDBTypeA = new QRadioButton(QStringLiteral("&Protein DB"), frame);
    optDBTypeA->setObjectName(QStringLiteral("optDBTypeA"));
    optDBTypeA->setChecked(true);
    optDBTypeN = new QRadioButton(QStringLiteral("&Nucleotide DB"), frame);
    optDBTypeN->setObjectName(QStringLiteral("optDBTypeN"));
    cmdNewDB = new QPushButton(QStringLiteral("&Build DB"), frame);
    cmdNewDB->setObjectName(QStringLiteral("cmdNewDB"));
    cmdNewDB->setEnabled(false);
    grid->addWidget(lblSource, 0, 0, 1, 2);
    grid->addWidget(txtMFAFile, 1, 0);
    grid->addWidget(cmdSource, 1, 1);
    grid->addWidget(optDBTypeA, 2, 0);
    grid->addWidget(optDBTypeN, 3, 0);
    grid->addWidget(cmdNewDB, 4, 1);
    grid->setRowStretch(5, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    cmdModifyDB = new QPushButton(QStringLiteral("&ReName"), this);
    cmdModifyDB->setObjectName(QStringLiteral("cmdModifyDB"));
    cmdModifyDB->setEnabled(false);
    cmdDeleteDB = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDeleteDB->setObjectName(QStringLiteral("cmdDeleteDB"));
    cmdDeleteDB->setEnabled(false);
    cmdCancle = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancle->setObjectName(QStringLiteral("cmdCancle"));
    buttons->addWidget(cmdModifyDB);
    buttons->addWidget(cmdDeleteDB);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancle);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);

    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in the source box
    // could click one of them.
    for (QPushButton *b : {cmdModifyDB, cmdDeleteDB, cmdCancle, cmdSource, cmdNewDB})
        b->setAutoDefault(false);

    connect(cmbDBtype, &QComboBox::activated, this, &frmDB::LoadDBList);
    // A click, or a key that moves in the list, applies the rule; a refill does not.
    connect(lstDB, &QAbstractItemView::clicked, this, &frmDB::lstDB_Click);
    lstDB->installEventFilter(this);
    connect(lstDB, &QListWidget::itemDoubleClicked, this, &frmDB::cmdModifyDB_Click);
    connect(cmdModifyDB, &QPushButton::clicked, this, &frmDB::cmdModifyDB_Click);
    connect(cmdDeleteDB, &QPushButton::clicked, this, &frmDB::cmdDeleteDB_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmDB::reject);
    connect(cmdSource, &QPushButton::clicked, this, &frmDB::cmdSource_Click);
    connect(cmdNewDB, &QPushButton::clicked, this, &frmDB::cmdNewDB_Click);
    // Covers typing and the setText in cmdSource_Click alike. The text is trimmed for this test
    // alone; cmdNewDB_Click hands it to the job as it stands.
    connect(txtMFAFile, &QLineEdit::textChanged, this,
            [this](const QString &text) { cmdNewDB->setEnabled(!text.trimmed().isEmpty()); });

    cmbDBtype->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the list is filled by hand here; index 0 is the
    // protein kind, matching the first text in the box.
    LoadDBList(0);
    // The size hint counts what the layouts hold, so it is taken after the last widget has been
    // added.
    setFixedSize(sizeHint());
}

void frmDB::NeatenDB()
{
    m_job.refreshCatalogue();
}

void frmDB::LoadDBList(int index)
{
    // The old entries are deleted here. Callers that hold one across a refill are left with a
    // dangling pointer, so they must copy its text first.
    lstDB->clear();
    for (const QString &name : ReadCatalogue(m_context.paths().DataPath, kindOfIndex(index)))
        lstDB->addItem(new DbEntry(name));
    // A refilled list has no current entry until the user picks one.
    lstDB->selectionModel()->clear();
}

void frmDB::RefreshMainDBCombo()
{
    m_context.catalogue().notifyChanged();
}

void frmDB::lstDB_Click()
{
    // Enabled once a click leaves one entry selected; nothing disables them again.
    if (lstDB->selectedItems().size() == 1) {
        cmdModifyDB->setEnabled(true);
        cmdDeleteDB->setEnabled(true);
    }
}

// Runs ahead of the list's own key handling and lets the event through. The test for lstDB and
// KeyPress keeps other events from queuing a needless call of the rule.
bool frmDB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstDB && event->type() == QEvent::KeyPress)
        // The rule looks at the selection the key leaves, once the list has handled it.
        QMetaObject::invokeMethod(this, &frmDB::lstDB_Click, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void frmDB::onCatalogueChanged()
{
    // Reloads the kind now chosen in the box, which need not be the kind that changed: a
    // nucleotide build leaves a protein list on view.
    LoadDBList(cmbDBtype->currentIndex());
    RefreshMainDBCombo();
}

void frmDB::cmdSource_Click()
{
    // The dialog object comes from the context and is not made here, so title and filter are set
    // before each use instead of being taken as left by an earlier one.
    CommonDialog &dialog = m_context.commonDialog();
    dialog.setDialogTitle(QString());
    dialog.setFilter(QStringLiteral("*.*|*.*"));
    const QString chosen = dialog.showOpen(this);
    // An empty answer keeps the path already in the box.
    if (!chosen.isEmpty())
        txtMFAFile->setText(chosen);
}

void frmDB::cmdNewDB_Click()
{
    Prompter &prompter = m_context.prompter();
    const DatabaseJob::Source source = m_job.checkSource(txtMFAFile->text());
    if (!source.isFile) {
        prompter.message(this, QStringLiteral("请检查数据库源文件!"));
        return;
    }
    // The name is judged before the question about overwriting, so the user is not asked about a
    // database whose name would be refused anyway.
    switch (source.problem) {
    case DbNameProblem::Empty:
        prompter.message(this, QStringLiteral("The file name gives no database name: choose a "
                                              "file whose name has letters before its extension."));
        return;
    case DbNameProblem::NotOneComponent:
        prompter.message(this, QStringLiteral("\"%1\" cannot be a database name: rename the "
                                              "source file.")
                                   .arg(source.name));
        return;
    case DbNameProblem::None:
        break;
    }
    // The question is put just for an existing database; a refusal ends the slot before anything
    // is built or locked.
    if (source.exists && !prompter.question(this, QStringLiteral("数据库已存在,覆盖吗?")))
        return;
    const DbKind kind = optDBTypeA->isChecked() ? DbKind::Protein : DbKind::Nucleotide;

    // The lock has two parts, as build() still lets events in while it waits: the disabled dialog
    // takes no clicks or keys, and m_building makes reject and closeEvent refuse to close it. Both
    // are undone after the messages, in the reverse order.
    m_building = true;
    setEnabled(false);
    const DatabaseJob::BuildResult result = m_job.build(source, kind);
    showBuildResult(source.name, result);
    setEnabled(true);
    m_building = false;
}

// A build that was not started ends here without a message. A finished one can give two, because
// the tool's error output is shown even after success; after a failure that output is joined to
// the one warning, unless the tool was stopped early.
void frmDB::showBuildResult(const QString &name, const DatabaseJob::BuildResult &result)
{
    Prompter &prompter = m_context.prompter();
    const QString &notes = result.tool.errorOutput;
    switch (result.status) {
    case DatabaseJob::BuildResult::Status::CopyFailed:
        prompter.message(this, result.error, Prompter::Icon::Warning);
        return;
    case DatabaseJob::BuildResult::Status::NotStarted:
        return;
    case DatabaseJob::BuildResult::Status::Built:
        prompter.message(this, QStringLiteral("Finished!"));
        if (!notes.isEmpty())
            prompter.message(this, notes, Prompter::Icon::Information);
        return;
    case DatabaseJob::BuildResult::Status::NotBuilt: {
        QString text = QStringLiteral("The database %1 was not built.").arg(name);
        if (!result.tool.ranToEnd())
            text += QStringLiteral("\nThe build was stopped by another tool.");
        else if (!notes.isEmpty())
            text += u'\n' + notes;
        prompter.message(this, text, Prompter::Icon::Warning);
        return;
    }
    }
}

void frmDB::cmdModifyDB_Click()
{
    // Null after a refill until the user picks an entry, while the button may still be enabled
    // from before.
    QListWidgetItem *current = lstDB->currentItem();
    if (!current)
        return;
    Prompter &prompter = m_context.prompter();
    const QString old = current->text();
    // The box opens with the old name in it. No answer becomes a null string and goes to
    // m_job.rename like a typed one; the returned status decides what is said.
    const QString answer =
        prompter.input(this, QStringLiteral("请输入新名称!"), QStringLiteral("更改名称"), old)
            .value_or(QString());
    const RenameResult result = m_job.rename(old, answer);
    switch (result.status) {
    case RenameStatus::Unchanged:
    case RenameStatus::Renamed:
        return;
    case RenameStatus::BadName:
        prompter.message(this, QStringLiteral("A database name is one name: it cannot be \".\" "
                                              "or \"..\" or hold \"/\" or a line break."));
        return;
    case RenameStatus::Conflict:
        prompter.message(this, QStringLiteral("文件已存在!"));
        return;
    case RenameStatus::Failed:
        // The two-value arg fills both places at once, so a "%2" inside the old name is not
        // mistaken for the place of the error text.
        prompter.message(
            this, QStringLiteral("The database %1 was not renamed: %2").arg(old, result.error),
            Prompter::Icon::Warning);
        return;
    }
}

void frmDB::cmdDeleteDB_Click()
{
    // text() returns a string of its own, so the name passed to remove stays valid even if the
    // list is reloaded, and this entry deleted, during the call.
    QListWidgetItem *current = lstDB->currentItem();
    if (!current)
        return;
    (void)m_job.remove(current->text());
}

void frmDB::reject()
{
    if (!m_building)
        QDialog::reject();
}

void frmDB::closeEvent(QCloseEvent *event)
{
    // The build's wait runs inside this dialog: it must not go away under it.
    if (m_building)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
