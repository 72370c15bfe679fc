/*
 * Lets the user type a residue range and selects it in a sequence view that belongs to the caller.
 * Keys pressed in the two boxes go through an event filter, which lets digits by and turns Enter
 * into the Ok command. That command checks the range against the view's text at that moment,
 * applies it, signals the change and closes. The dialog is modeless, so the view may show another
 * sequence while it is open; for that reason no length is kept here.
 */
#include "ui/main/frmsetselection.h"

#include "ui/common/prompter.h"
#include "ui/common/seqview.h"
#include "workspace/positionreadout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSetSelection::frmSetSelection(Prompter &prompter, SeqView &view, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_prompter(prompter), m_view(view)
{
    setObjectName(QStringLiteral("frmSetSelection"));
    setWindowTitle(QStringLiteral("Set Selection"));
    setModal(false);

    auto *grid = new QGridLayout(this);
    auto *fromLabel = new QLabel(QStringLiteral("From:"), this);
    txtFrom = new QLineEdit(this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtFrom->setMaxLength(10);
    fromLabel->setBuddy(txtFrom);
    auto *toLabel = new QLabel(QStringLiteral("To:"), this);
    txtTo = new QLineEdit(this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    toLabel->setBuddy(txtTo);
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(txtFrom, 0, 1);
    grid->addWidget(toLabel, 1, 0);
    grid->addWidget(txtTo, 1, 1);

    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(Command1, &QPushButton::clicked, this, &frmSetSelection::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    txtFrom->installEventFilter(this);
    txtTo->installEventFilter(this);
}

// Returning true swallows the key, returning false passes it on to the box. A plain 7 passes, a
// letter is dropped, and an arrow key passes because it carries no text. An empty box is possible,
// so Command1_Click still has to check the range.
bool frmSetSelection::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched != txtFrom && watched != txtTo) || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Command1_Click();
        return true;
    // Backspace carries a control character as its text, so without this case the digit test below
    // would drop it.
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
    if (text.isEmpty())
        return false;
    const bool plain =
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool digit = text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
    // Everything else typed is dropped, control characters (and so paste keys) included.
    return !(plain && digit);
}

void frmSetSelection::Command1_Click()
{
    SeqView *view = &m_view;
    const std::optional<ResidueRange> range =
        checkRange(txtFrom->text(), txtTo->text(), view->text().size());
    if (!range) {
        m_prompter.message(this, QStringLiteral("Error input!"));
        return;
    }
    view->window()->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    // The range counts from 1 and includes both ends, while the view's start counts from 0: From 5
    // To 8 gives start 4 and length 4.
    view->setSelStart(range->from - 1);
    view->setSelLength(range->to - range->from + 1);
    // Emitted once the selection is set, because the main window answers by reading it back for
    // its position readout.
    Q_EMIT rangeSelected();
    close();
}
