/*
 * Turns a typed From and To position into a selection in the sequence view. Key presses in either
 * box go through the event filter first, which drops typed characters other than digits and sends
 * Enter to the same handler as the Ok button. That handler checks both texts against the view's
 * current length, then either reports an error and stays open, or selects the range, emits
 * rangeSelected and closes.
 */
#include "ui/main/setselectiondialog.h"

#include "ui/common/prompter.h"
#include "ui/common/sequenceview.h"
#include "workspace/positionreadout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace seqdock
{

SetSelectionDialog::SetSelectionDialog(Prompter &prompter, SequenceView &view, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_prompter(prompter), m_view(view)
{
    setObjectName(QStringLiteral("frmSetSelection"));
    setWindowTitle(QStringLiteral("Set Selection"));
    setModal(false);

    auto *grid = new QGridLayout(this);
    auto *fromLabel = new QLabel(QStringLiteral("From:"), this);
    m_fromEdit = new QLineEdit(this);
    m_fromEdit->setObjectName(QStringLiteral("txtFrom"));
    m_fromEdit->setMaxLength(10);
    fromLabel->setBuddy(m_fromEdit);
    auto *toLabel = new QLabel(QStringLiteral("To:"), this);
    m_toEdit = new QLineEdit(this);
    m_toEdit->setObjectName(QStringLiteral("txtTo"));
    toLabel->setBuddy(m_toEdit);
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(m_fromEdit, 0, 1);
    grid->addWidget(toLabel, 1, 0);
    grid->addWidget(m_toEdit, 1, 1);

    m_okButton = new QPushButton(QStringLiteral("Ok"), this);
    m_okButton->setObjectName(QStringLiteral("Command1"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Command2"));
    // Without auto-default, Cancel does not take over as the default button when focused, so Enter
    // stays with Ok.
    m_cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(m_okButton, &QPushButton::clicked, this, &SetSelectionDialog::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_fromEdit->installEventFilter(this);
    m_toEdit->installEventFilter(this);
}

bool SetSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched != m_fromEdit && watched != m_toEdit) || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning true ends the key press here; passed on, it would reach the dialog's default
        // button and run Ok a second time.
        onOkClicked();
        return true;
    case Qt::Key_Backspace:
        return false;
    // Keys that type nothing keep their work: moving, deleting, leaving the box or the dialog.
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    const QString text = key->text();
    // Arrows, Home and function keys carry no text, so they still reach the box.
    if (text.isEmpty())
        return false;
    const bool plain =
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool digit = text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
    // Everything else typed is dropped, control characters (and so paste keys) included.
    return !(plain && digit);
}

void SetSelectionDialog::onOkClicked()
{
    SequenceView *view = &m_view;
    // The length is read at each click, because the dialog is modeless and the view's text may
    // change while it is open.
    const std::optional<ResidueRange> range =
        checkRange(m_fromEdit->text(), m_toEdit->text(), view->text().size());
    if (!range) {
        m_prompter.message(this, QStringLiteral("Error input!"));
        return;
    }
    view->window()->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    // Typed positions count from 1 and include both ends, while the view's start counts from 0: 5
    // to 9 gives start 4 and length 5.
    view->setSelStart(range->from - 1);
    view->setSelLength(range->to - range->from + 1);
    Q_EMIT rangeSelected();
    close();
}

} // namespace seqdock
