#include "ui/main/sequenceeditor.h"

#include "ui/common/prompter.h"
#include "ui/common/sequenceview.h"
#include "workspace/typedsequence.h"
#include "workspace/workspace.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace seqdock
{

namespace
{
// A sequence is shown as stored, on one line. The text box lays out a line as a whole, which
// for a long one takes seconds to minutes (a million residues: over a minute), so a longer
// sequence is edited in a view that draws only the rows it shows.
constexpr qsizetype oneLineLimit = 20'000;
} // namespace

SequenceEditor::SequenceEditor(Prompter &prompter, Workspace &workspace, EditorMode mode,
                               QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_prompter(prompter), m_workspace(workspace), m_mode(mode)
{
    setObjectName(QStringLiteral("frmSeq"));
    setWindowTitle(QStringLiteral("Sequence"));

    auto *layout = new QVBoxLayout(this);
    const bool modify = mode == EditorMode::Modify;
    const RecordView record = modify ? m_workspace.current() : RecordView{};
    auto *seqLabel = new QLabel(QStringLiteral("Sequence:"), this);
    QAbstractScrollArea *box = nullptr;
    if (record && record->residues.size() > oneLineLimit) {
        m_longSequence = new SequenceView(this);
        m_longSequence->setEditable(true);
        m_longSequence->setAccessibleName(QString());
        m_longSequence->setAcceptDrops(false);
        m_longSequence->viewport()->setAcceptDrops(false);
        // A text box's colours, not those of the main window's view.
        m_longSequence->viewport()->setPalette(palette());
        box = m_longSequence;
    } else {
        m_sequenceEdit = new QPlainTextEdit(this);
        m_sequenceEdit->setTabChangesFocus(true);
        box = m_sequenceEdit;
    }
    box->setObjectName(QStringLiteral("txtSequence"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setMinimumSize(420, 200);
    seqLabel->setBuddy(box);
    layout->addWidget(seqLabel);
    layout->addWidget(box, 1);

    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("SeqName:"), this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("txtSeqName"));
    nameLabel->setBuddy(m_nameEdit);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameEdit, 1);
    layout->addLayout(nameRow);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Enter in the name box has its own meaning; no button may take it as well.
        b->setAutoDefault(false);
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
        return b;
    };
    m_addButton = button("cmdAddSeq", QStringLiteral("&OK"));
    m_modifyButton = button("cmdModify", QStringLiteral("&Modify"));
    m_newButton = button("cmdNew", QStringLiteral("&Reset"));
    m_cancelButtons[0] = button("cmdCancel_0", QStringLiteral("Cancel"));
    m_cancelButtons[1] = button("cmdCancel_1", QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b :
         {m_addButton, m_modifyButton, m_newButton, m_cancelButtons[0], m_cancelButtons[1]})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    m_addButton->setVisible(!modify);
    m_newButton->setVisible(!modify);
    m_cancelButtons[1]->setVisible(!modify);
    m_modifyButton->setVisible(modify);
    m_cancelButtons[0]->setVisible(modify);

    connect(m_addButton, &QPushButton::clicked, this, &SequenceEditor::onAddClicked);
    connect(m_newButton, &QPushButton::clicked, this, &SequenceEditor::onNewClicked);
    connect(m_modifyButton, &QPushButton::clicked, this, &SequenceEditor::onModifyClicked);
    connect(m_cancelButtons[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancelButtons[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_mode == EditorMode::New)
            onAddClicked();
        else
            onModifyClicked();
    });

    if (record) {
        if (m_longSequence)
            m_longSequence->setText(record->residues);
        else
            m_sequenceEdit->setPlainText(QString::fromLatin1(record->residues));
        m_loadedName = record->name;
        m_nameEdit->setText(QString::fromUtf8(record->name));
    }
    box->setFocus();
}

void SequenceEditor::onAddClicked()
{
    if (!m_sequenceEdit)
        return; // modify mode of a long record: no "&OK"
    const QByteArray typed = m_sequenceEdit->toPlainText().toUtf8();
    const std::optional<IncomingSeq> in = readTypedSequence(typed, m_nameEdit->text().toUtf8());
    if (!in) {
        m_prompter.message(this, QStringLiteral("Input Error!"), Prompter::Icon::Critical);
        return;
    }
    // A refusal ("Error! Please check your sequence!") is reported by the main window.
    m_workspace.addSequence(in->sequence, in->name);
}

void SequenceEditor::onNewClicked()
{
    if (!m_sequenceEdit)
        return;
    m_sequenceEdit->clear();
    m_nameEdit->clear();
    m_sequenceEdit->setFocus();
}

void SequenceEditor::onModifyClicked()
{
    const QByteArray typed = m_longSequence ? QByteArray() : m_sequenceEdit->toPlainText().toUtf8();
    if (trimSpaces(m_longSequence ? QByteArrayView(m_longSequence->text()) : typed).isEmpty())
        return;
    // A name left as it was shown keeps its own bytes, even those that are not UTF-8.
    const QString shown = m_nameEdit->text();
    const QByteArray name =
        shown == QString::fromUtf8(m_loadedName) ? m_loadedName : oneLineName(shown.toUtf8());
    if (trimSpaces(name).isEmpty()) {
        m_prompter.message(this, QStringLiteral("Name Empty!"), Prompter::Icon::Critical);
        return;
    }
    // No header handling here: every letter typed is a residue. A record no longer listed
    // stays as it is. The windows showing the record hear of the change from the workspace.
    // A long text is handed over whole and cleaned where it stands, so the record is never
    // held three times.
    if (m_longSequence)
        (void)m_workspace.modifySeqHandedOver(m_workspace.currentId(), m_longSequence->takeText(),
                                              trimSpaces(name).toByteArray());
    else
        (void)m_workspace.modifySeq(m_workspace.currentId(), typed, trimSpaces(name).toByteArray());
    accept();
}

} // namespace seqdock
