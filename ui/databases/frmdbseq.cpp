/*
 * Shows one record as a header line starting with ">" and the sequence below it, in an editable
 * box. The two actions draw on different sources: adding to the list uses the stored record, while
 * copying takes the text now in the box, with any edits.
 */
#include "ui/databases/frmdbseq.h"

#include "workspace/workspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The record is held by reference, not copied, so it must outlive the dialog, as must the
// workspace.
frmDBSeq::frmDBSeq(const seq &record, Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_record(record), m_workspace(workspace)
{
    setObjectName(QStringLiteral("frmDBSeq"));
    setWindowTitle(QStringLiteral("Sequence"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    txtSeq = new QPlainTextEdit(this);
    txtSeq->setObjectName(QStringLiteral("txtSeq"));
    txtSeq->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSeq->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The style hint lets Qt choose another typewriter font where no family has this name, so the
    // residues stay in columns.
    QFont fixed(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    txtSeq->setFont(fixed);
    txtSeq->setMinimumSize(520, 300);
    // The file's CR LF line ends are shown as plain line breaks.
    QByteArray shown = ">" + record.seqSeqname + "\n" + record.seqSequence;
    // Changes the shown copy only: m_record keeps its CR LF, and "&Add To List" passes them on.
    shown.replace("\r\n", "\n");
    txtSeq->setPlainText(QString::fromUtf8(shown));

    Command3 = new QPushButton(QStringLiteral("&Add To List"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command1 = new QPushButton(QStringLiteral("&Copy"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("C&lose"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Keeps Enter from clicking one of these buttons by way of the dialog's auto-default rule.
    for (QPushButton *b : {Command3, Command1, Command2})
        b->setAutoDefault(false);
    connect(Command3, &QPushButton::clicked, this, &frmDBSeq::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmDBSeq::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(txtSeq, 1);
    outer->addLayout(buttons);
    setFixedSize(sizeHint());
}

void frmDBSeq::Command3_Click()
{
    // The record as fetched, not the box: edits there are not added.
    m_workspace.AddSeqToList(m_record.seqSequence, m_record.seqSeqname);
}

void frmDBSeq::Command1_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // toPlainText gives line ends as "\n", so the copied text does not bring back the record's CR
    // LF.
    clipboard->setText(txtSeq->toPlainText());
}
