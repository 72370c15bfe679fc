// SearchBarWidget: the bar across the top of the main window that runs the main search.
#include "ui/main/searchbarwidget.h"

#include "databases/catalogue.h"
#include "databases/dbmanager.h"
#include "search/searchbar.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace seqdock
{

namespace
{
// Enter in the program box would make a typed name a choice from the list; typing never is.
class TypingIsNoChoice : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key before the line edit sees it, so the edit never reports
    // Enter to the combo box. Key_Return is the main key and Key_Enter the one on the keypad;
    // other events pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// Only builds the bar. The database box stays empty until chooseKind() fills it, directly or
// through chooseDefaults(), and "&Blast" stays off until setBlastEnabled(true).
SearchBarWidget::SearchBarWidget(const QString &dataPath, QWidget *parent)
    : QFrame(parent), m_dataPath(dataPath)
{
    setObjectName(QStringLiteral("searchBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_blastButton = new QPushButton(QStringLiteral("&Blast"), this);
    m_blastButton->setObjectName(QStringLiteral("cmdDoBlast"));
    QFont bold = m_blastButton->font();
    bold.setBold(true);
    m_blastButton->setFont(bold);
    m_blastButton->setToolTip(QStringLiteral("Do Blast."));
    m_blastButton->setEnabled(false);
    connect(m_blastButton, &QPushButton::clicked, this, &SearchBarWidget::blastClicked);

    m_programBox = new QComboBox(this);
    m_programBox->setObjectName(QStringLiteral("cmbBlast_p"));
    m_programBox->setEditable(true);
    // Typed text is never added to the list, so the list holds just what searchPrograms() gave.
    m_programBox->setInsertPolicy(QComboBox::NoInsert);
    m_programBox->addItems(searchPrograms());
    m_programBox->setAccessibleName(QStringLiteral("Program"));
    // activated comes only from the user's choice, not from setCurrentIndex(). That is why
    // chooseDefaults() has to call chooseKind() itself.
    connect(m_programBox, &QComboBox::activated, this, &SearchBarWidget::onProgramChosen);
    // The line edit exists only once setEditable(true) has run, so this must come after it. The
    // program box owns the filter object and deletes it.
    m_programBox->lineEdit()->installEventFilter(new TypingIsNoChoice(m_programBox));
    // The box takes a typed name that matches an entry as a choice when it loses the focus
    // or its completion accepts a match; only the list chooses.
    disconnect(m_programBox->lineEdit(), &QLineEdit::editingFinished, m_programBox, nullptr);
    if (QCompleter *completer = m_programBox->completer())
        disconnect(completer, nullptr, m_programBox, nullptr);

    m_databaseLabel = new QLabel(QStringLiteral("DataBase(P):"), this);
    m_databaseLabel->setObjectName(QStringLiteral("lblDBName"));
    m_databaseBox = new QComboBox(this);
    m_databaseBox->setObjectName(QStringLiteral("cmbBlast_d"));
    m_databaseBox->setMinimumWidth(90);
    // The box asks for room for eight characters however long the database names are; the stretch
    // of 1 in the layout then gives it the width left over.
    m_databaseBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_databaseBox->setMinimumContentsLength(8);
    m_databaseLabel->setBuddy(m_databaseBox);

    auto *matrixLabel = new QLabel(QStringLiteral("Matrix:"), this);
    m_matrixBox = new QComboBox(this);
    m_matrixBox->setObjectName(QStringLiteral("cmbBlast_M"));
    m_matrixBox->addItems(searchMatrices());
    matrixLabel->setBuddy(m_matrixBox);

    auto *eValueLabel = new QLabel(QStringLiteral("E-Value:"), this);
    eValueLabel->setObjectName(QStringLiteral("lblBlast_e"));
    m_eValueEdit = new QLineEdit(QStringLiteral("10.0"), this);
    m_eValueEdit->setObjectName(QStringLiteral("txtBlast_e"));
    m_eValueEdit->setMaximumWidth(60);
    eValueLabel->setBuddy(m_eValueEdit);

    m_filterButton = new QPushButton(QStringLiteral("&Filter"), this);
    m_filterButton->setObjectName(QStringLiteral("chkBlast_f"));
    m_filterButton->setCheckable(true);
    m_filterButton->setToolTip(QStringLiteral("Use sequence filter or not."));

    // The two kind buttons are hidden and not put in the layout; they only mirror m_kindIndex. As
    // radio buttons with the same parent they exclude each other, so checking one unchecks the
    // other.
    for (int i = 0; i < 2; ++i) {
        m_kindButtons[i] =
            new QRadioButton(i == 0 ? QStringLiteral("P") : QStringLiteral("N"), this);
        m_kindButtons[i]->setObjectName(QStringLiteral("optBlast_d_%1").arg(i));
        m_kindButtons[i]->setVisible(false);
    }
    m_kindButtons[0]->setChecked(true);

    row->addWidget(m_blastButton);
    row->addWidget(m_programBox);
    row->addWidget(m_databaseLabel);
    row->addWidget(m_databaseBox, 1);
    row->addWidget(matrixLabel);
    row->addWidget(m_matrixBox);
    row->addWidget(eValueLabel);
    row->addWidget(m_eValueEdit);
    row->addWidget(m_filterButton);
}

void SearchBarWidget::chooseDefaults()
{
    m_programBox->setCurrentIndex(0);
    m_matrixBox->setCurrentIndex(1);
    chooseKind(0);
}

// Any index but 0 becomes 1, so m_kindIndex is always a valid place in m_kindButtons. The box is
// emptied before it is filled, so the earlier choice is lost even when the kind stays the same. A
// kind with no catalogue entries leaves the box empty, and database() then returns an empty
// string.
void SearchBarWidget::chooseKind(int index)
{
    m_kindIndex = index == 0 ? 0 : 1;
    m_kindButtons[m_kindIndex]->setChecked(true);
    const DbKind kind = kindOfIndex(m_kindIndex);
    m_databaseLabel->setText(dbNameLabel(kind));
    m_databaseBox->clear();
    m_databaseBox->addItems(readCatalogue(m_dataPath, kind));
    if (m_databaseBox->count() > 0)
        m_databaseBox->setCurrentIndex(0);
}

// The kind already on is handed in along with the program's name. The comparison and the cast rely
// on DbKind's values being the same 0 and 1 as the kind indexes: with index 0 on, a program of
// kind 1 reloads the box, while one of kind 0 leaves the chosen database alone.
void SearchBarWidget::onProgramChosen(int index)
{
    const DbKind kind =
        databaseKindForProgram(m_programBox->itemText(index), kindOfIndex(m_kindIndex));
    m_databaseLabel->setText(dbNameLabel(kind));
    // Switching the kind on reloads the box; the kind already on keeps its choice.
    if (int(kind) != m_kindIndex)
        chooseKind(int(kind));
}

// Reloads even when the kind does not change, unlike onProgramChosen(), because the catalogue
// itself may differ; the choice goes back to the first entry. The kind comes from the box's text,
// which may have been typed.
void SearchBarWidget::reloadDatabasesForProgram()
{
    chooseKind(mainKindIndexForProgram(program(), m_kindIndex));
}

void SearchBarWidget::setBlastEnabled(bool enabled)
{
    m_blastButton->setEnabled(enabled);
}

// The box is editable, so this is the text in its edit field and may be a name that is not in the
// list.
QString SearchBarWidget::program() const
{
    return m_programBox->currentText();
}

QString SearchBarWidget::database() const
{
    return m_databaseBox->currentText();
}

QString SearchBarWidget::matrix() const
{
    return m_matrixBox->currentText();
}

// The text just as typed, "10.0" until it is changed; turning it into a number is left to the
// caller.
QString SearchBarWidget::eValue() const
{
    return m_eValueEdit->text();
}

bool SearchBarWidget::filterOn() const
{
    return m_filterButton->isChecked();
}

} // namespace seqdock
