/*
 * Lets the user list, build, rename and delete sequence databases. The slots turn clicks into
 * calls on m_job and its results into messages; they do not edit the list themselves. A change
 * comes back through the job's catalogueChanged signal, which reloads the list from the catalogue
 * and then notifies the other windows. During a build the dialog is locked: the build slot
 * disables it and sets m_building, and both ways of closing look at that flag.
 */
#include "ui/databases/databasemanagerdialog.h"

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

namespace seqdock
{

namespace
{
// An entry of m_databaseList: sorted alphabetically, as a reader expects ("alpha" before "Zeta");
// names that differ only in letter case keep a fixed order between them.
class DbEntry : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    // The sorted list uses this to place its entries. Plain text order would put "Zeta" before
    // "alpha", since Z is 90 and a is 97; the case-blind comparison comes first and puts "alpha"
    // ahead. For "Alpha" and "alpha" it gives 0, so the exact comparison decides and "Alpha" goes
    // first.
    bool operator<(const QListWidgetItem &other) const override
    {
        const int order = text().compare(other.text(), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : text() < other.text();
    }
};
} // namespace

DatabaseManagerDialog::DatabaseManagerDialog(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_job(context.paths(), context.runner())
{
    connect(&m_job, &DatabaseJob::catalogueChanged, this,
            &DatabaseManagerDialog::onCatalogueChanged);
    setObjectName(QStringLiteral("frmDB"));
    setWindowTitle(QStringLiteral("DBManager"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *left = new QVBoxLayout;
    auto *selectLabel = new QLabel(QStringLiteral("Select Database:"), this);
    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("cmbDBtype"));
    m_kindBox->addItems({QStringLiteral("Protein DB"), QStringLiteral("Nucleotide DB")});
    selectLabel->setBuddy(m_kindBox);
    m_databaseList = new QListWidget(this);
    m_databaseList->setObjectName(QStringLiteral("lstDB"));
    m_databaseList->setAccessibleName(QStringLiteral("Databases"));
    m_databaseList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_databaseList->setSortingEnabled(true);
    m_databaseList->setMinimumSize(160, 200);
    left->addWidget(selectLabel);
    left->addWidget(m_kindBox);
    left->addWidget(m_databaseList, 1);

    auto *frame = new QGroupBox(QStringLiteral("New Database"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    auto *sourceLabel = new QLabel(QStringLiteral("Source File:"), frame);
    m_sourceEdit = new QLineEdit(frame);
    m_sourceEdit->setObjectName(QStringLiteral("txtMFAFile"));
    m_sourceEdit->setMinimumWidth(220);
    sourceLabel->setBuddy(m_sourceEdit);
    m_sourceButton = new QPushButton(QStringLiteral("&Open"), frame);
    m_sourceButton->setObjectName(QStringLiteral("cmdSource"));
    m_proteinOption = new QRadioButton(QStringLiteral("&Protein DB"), frame);
    m_proteinOption->setObjectName(QStringLiteral("optDBTypeA"));
    m_proteinOption->setChecked(true);
    m_nucleotideOption = new QRadioButton(QStringLiteral("&Nucleotide DB"), frame);
    m_nucleotideOption->setObjectName(QStringLiteral("optDBTypeN"));
    m_buildButton = new QPushButton(QStringLiteral("&Build DB"), frame);
    m_buildButton->setObjectName(QStringLiteral("cmdNewDB"));
    m_buildButton->setEnabled(false);
    grid->addWidget(sourceLabel, 0, 0, 1, 2);
    grid->addWidget(m_sourceEdit, 1, 0);
    grid->addWidget(m_sourceButton, 1, 1);
    grid->addWidget(m_proteinOption, 2, 0);
    grid->addWidget(m_nucleotideOption, 3, 0);
    grid->addWidget(m_buildButton, 4, 1);
    grid->setRowStretch(5, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    m_renameButton = new QPushButton(QStringLiteral("&ReName"), this);
    m_renameButton->setObjectName(QStringLiteral("cmdModifyDB"));
    m_renameButton->setEnabled(false);
    m_deleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    m_deleteButton->setObjectName(QStringLiteral("cmdDeleteDB"));
    m_deleteButton->setEnabled(false);
    m_cancelButton = new QPushButton(QStringLiteral("&Close"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancle"));
    buttons->addWidget(m_renameButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);

    for (QPushButton *b :
         {m_renameButton, m_deleteButton, m_cancelButton, m_sourceButton, m_buildButton})
        b->setAutoDefault(false);

    // activated comes from a choice by the user, not from setCurrentIndex, so the first fill needs
    // its own call at the end of the constructor.
    connect(m_kindBox, &QComboBox::activated, this, &DatabaseManagerDialog::loadDatabaseList);
    // A click, or a key that moves in the list, applies the rule; a refill does not.
    connect(m_databaseList, &QAbstractItemView::clicked, this,
            &DatabaseManagerDialog::onDatabaseListClicked);
    m_databaseList->installEventFilter(this);
    connect(m_databaseList, &QListWidget::itemDoubleClicked, this,
            &DatabaseManagerDialog::onRenameClicked);
    connect(m_renameButton, &QPushButton::clicked, this, &DatabaseManagerDialog::onRenameClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &DatabaseManagerDialog::onDeleteClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &DatabaseManagerDialog::reject);
    connect(m_sourceButton, &QPushButton::clicked, this, &DatabaseManagerDialog::onSourceClicked);
    connect(m_buildButton, &QPushButton::clicked, this, &DatabaseManagerDialog::onBuildClicked);
    // textChanged also follows setText, so a file picked with "&Open" enables the build button
    // just as typing does; a text of nothing but blanks disables it.
    connect(m_sourceEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_buildButton->setEnabled(!text.trimmed().isEmpty()); });

    m_kindBox->setCurrentIndex(0);
    loadDatabaseList(0);
    setFixedSize(sizeHint());
}

void DatabaseManagerDialog::neatenDatabases()
{
    m_job.refreshCatalogue();
}

void DatabaseManagerDialog::loadDatabaseList(int index)
{
    // clear() deletes the entries, so a QListWidgetItem pointer taken before a refill must not be
    // used after it.
    m_databaseList->clear();
    for (const QString &name : readCatalogue(m_context.paths().dataPath, kindOfIndex(index)))
        m_databaseList->addItem(new DbEntry(name));
    // A refilled list has no current entry until the user picks one.
    m_databaseList->selectionModel()->clear();
}

void DatabaseManagerDialog::refreshMainDatabaseBox()
{
    m_context.catalogue().notifyChanged();
}

// Looks at the number of selected entries, not at which one was clicked: a Ctrl+click that leaves
// two, or none, changes neither button.
void DatabaseManagerDialog::onDatabaseListClicked()
{
    // Enabled once a click leaves one entry selected; nothing disables them again.
    if (m_databaseList->selectedItems().size() == 1) {
        m_renameButton->setEnabled(true);
        m_deleteButton->setEnabled(true);
    }
}

// The filter sees a key before the list does and does not consume it: the event goes on to the
// base class, and the list then moves its selection as usual. Called directly from here, the rule
// would still count the old selection.
bool DatabaseManagerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_databaseList && event->type() == QEvent::KeyPress)
        // The rule looks at the selection the key leaves, once the list has handled it.
        QMetaObject::invokeMethod(this, &DatabaseManagerDialog::onDatabaseListClicked,
                                  Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void DatabaseManagerDialog::onCatalogueChanged()
{
    // The kind shown stays as it is: after a nucleotide build with "Protein DB" chosen, the
    // protein list is reloaded, and the new name can be seen once the user changes the kind.
    loadDatabaseList(m_kindBox->currentIndex());
    refreshMainDatabaseBox();
}

void DatabaseManagerDialog::onSourceClicked()
{
    CommonDialog &dialog = m_context.commonDialog();
    dialog.setDialogTitle(QString());
    dialog.setFilter(QStringLiteral("*.*|*.*"));
    const QString chosen = dialog.showOpen(this);
    if (!chosen.isEmpty())
        m_sourceEdit->setText(chosen);
}

// Checks the source, then the name it gives, then whether that database exists, and builds when
// nothing stands against it. The early returns come before the dialog is locked and leave the path
// in the box, so the user can correct it and try again.
void DatabaseManagerDialog::onBuildClicked()
{
    Prompter &prompter = m_context.prompter();
    const DatabaseJob::Source source = m_job.checkSource(m_sourceEdit->text());
    if (!source.isFile) {
        prompter.message(this, QStringLiteral("请检查数据库源文件!"));
        return;
    }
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
    if (source.exists && !prompter.question(this, QStringLiteral("数据库已存在,覆盖吗?")))
        return;
    // The kind comes from the radio buttons beside the source, not from m_kindBox, which chooses
    // what is listed.
    const DbKind kind = m_proteinOption->isChecked() ? DbKind::Protein : DbKind::Nucleotide;

    // Both are set before build() because events are still handled while it waits. Disabling stops
    // clicks and keys in the dialog; the flag is needed besides, since a disabled widget still
    // obeys close().
    m_building = true;
    setEnabled(false);
    const DatabaseJob::BuildResult result = m_job.build(source, kind);
    // Reported before the lock is released, so the dialog stays disabled and open while the
    // messages are given.
    showBuildResult(source.name, result);
    setEnabled(true);
    m_building = false;
}

void DatabaseManagerDialog::showBuildResult(const QString &name,
                                            const DatabaseJob::BuildResult &result)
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
        // For a database "demo" and error output "bad line", the text is "The database demo was
        // not built." with "bad line" on a second line. If the tool did not run to its end, the
        // sentence about the stop takes that place and the error output is not shown.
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

void DatabaseManagerDialog::onRenameClicked()
{
    // Reached from the button and from a double click. The button stays enabled after a refill,
    // when no entry is current, hence the null test.
    QListWidgetItem *current = m_databaseList->currentItem();
    if (!current)
        return;
    Prompter &prompter = m_context.prompter();
    // Kept as a string of its own: a rename can reload the list, which deletes current, and the
    // old name is still needed for the failure message.
    const QString old = current->text();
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
        // Both values go into one arg call, which fills the places in a single pass: an old name
        // such as "a%2b" is shown as it is, where two chained calls would put the error text
        // inside it.
        prompter.message(
            this, QStringLiteral("The database %1 was not renamed: %2").arg(old, result.error),
            Prompter::Icon::Warning);
        return;
    }
}

void DatabaseManagerDialog::onDeleteClicked()
{
    QListWidgetItem *current = m_databaseList->currentItem();
    if (!current)
        return;
    (void)m_job.remove(current->text());
}

// "&Close" and Escape both arrive here; during a build they do nothing, and they work again once
// onBuildClicked has cleared the flag.
void DatabaseManagerDialog::reject()
{
    if (!m_building)
        QDialog::reject();
}

void DatabaseManagerDialog::closeEvent(QCloseEvent *event)
{
    // The build's wait runs inside this dialog: it must not go away under it.
    if (m_building)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace seqdock
