#include "ui/main/frmseq.h"

#include "ui/common/prompter.h"
#include "ui/common/seqview.h"
#include "workspace/workspace.h"
#include "workspace/typedseq.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
// A sequence is shown as stored, on one line. The text box lays out a line as a whole, which
// for a long one takes seconds to minutes (a million residues: over a minute), so a longer
// sequence is edited in a view that draws only the rows it shows.
constexpr qsizetype oneLineLimit = 20'000;
} // namespace

frmSeq::frmSeq(Prompter &prompter, Workspace &workspace, EditorMode mode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_prompter(prompter), m_workspace(workspace), m_mode(mode)
{
    setObjectName(QStringLiteral("frmSeq"));
    setWindowTitle(QStringLiteral("Sequence"));

    auto *layout = new QVBoxLayout(this);
    const bool modify = mode == EditorMode::Modify;
    const seq *record = modify ? m_workspace.current() : nullptr;
    auto *seqLabel = new QLabel(QStringLiteral("Sequence:"), this);
    QAbstractScrollArea *box = nullptr;
    if (record && record->seqSequence.size() > oneLineLimit) {
        m_longSequence = new SeqView(this);
        m_longSequence->setEditable(true);
        m_longSequence->setAccessibleName(QString());
        m_longSequence->setAcceptDrops(false);
        m_longSequence->viewport()->setAcceptDrops(false);
        // A text box's colours, not those of the main window's view.
        m_longSequence->viewport()->setPalette(palette());
        box = m_longSequence;
    } else {
        txtSequence = new QPlainTextEdit(this);
        txtSequence->setTabChangesFocus(true);
        box = txtSequence;
    }
    box->setObjectName(QStringLiteral("txtSequence"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setMinimumSize(420, 200);
    seqLabel->setBuddy(box);
    layout->addWidget(seqLabel);
    layout->addWidget(box, 1);

    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("SeqName:"), this);
    txtSeqName = new QLineEdit(this);
    txtSeqName->setObjectName(QStringLiteral("txtSeqName"));
    nameLabel->setBuddy(txtSeqName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(txtSeqName, 1);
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
    cmdAddSeq = button("cmdAddSeq", QStringLiteral("&OK"));
    cmdModify = button("cmdModify", QStringLiteral("&Modify"));
    cmdNew = button("cmdNew", QStringLiteral("&Reset"));
    cmdCancel[0] = button("cmdCancel_0", QStringLiteral("Cancel"));
    cmdCancel[1] = button("cmdCancel_1", QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdAddSeq, cmdModify, cmdNew, cmdCancel[0], cmdCancel[1]})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    cmdAddSeq->setVisible(!modify);
    cmdNew->setVisible(!modify);
    cmdCancel[1]->setVisible(!modify);
    cmdModify->setVisible(modify);
    cmdCancel[0]->setVisible(modify);

    connect(cmdAddSeq, &QPushButton::clicked, this, &frmSeq::cmdAddSeq_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmSeq::cmdNew_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmSeq::cmdModify_Click);
    connect(cmdCancel[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCancel[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(txtSeqName, &QLineEdit::returnPressed, this, [this] {
        if (m_mode == EditorMode::New)
            cmdAddSeq_Click();
        else
            cmdModify_Click();
    });

    if (record) {
        if (m_longSequence)
            m_longSequence->setText(record->seqSequence);
        else
            txtSequence->setPlainText(QString::fromLatin1(record->seqSequence));
        m_loadedName = record->seqSeqname;
        txtSeqName->setText(QString::fromUtf8(record->seqSeqname));
    }
    box->setFocus();
}

void frmSeq::cmdAddSeq_Click()
{
    if (!txtSequence)
        return; // modify mode of a long record: no "&OK"
    const QByteArray typed = txtSequence->toPlainText().toUtf8();
    const std::optional<IncomingSeq> in = ReadTypedSeq(typed, txtSeqName->text().toUtf8());
    if (!in) {
        m_prompter.message(this, QStringLiteral("Input Error!"), Prompter::Icon::Critical);
        return;
    }
    // A refusal ("Error! Please check your sequence!") is reported by the main window.
    m_workspace.AddSeqToList(in->sequence, in->name);
}

void frmSeq::cmdNew_Click()
{
    if (!txtSequence)
        return;
    txtSequence->clear();
    txtSeqName->clear();
    txtSequence->setFocus();
}

void frmSeq::cmdModify_Click()
{
    const QByteArray typed = m_longSequence ? QByteArray() : txtSequence->toPlainText().toUtf8();
    if (trimSpaces(m_longSequence ? QByteArrayView(m_longSequence->text()) : typed).isEmpty())
        return;
    // A name left as it was shown keeps its own bytes, even those that are not UTF-8.
    const QString shown = txtSeqName->text();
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
        (void)m_workspace.modifySeqHandedOver(m_workspace.CurSeqID(), m_longSequence->takeText(),
                                              trimSpaces(name).toByteArray());
    else
        (void)m_workspace.modifySeq(m_workspace.CurSeqID(), typed, trimSpaces(name).toByteArray());
    accept();
}
