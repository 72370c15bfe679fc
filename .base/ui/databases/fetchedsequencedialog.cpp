/*
 * Shows one fetched record as FASTA-like text in an editable box. Two copies of the data matter
 * here: "Copy" takes the box's text with the user's edits, while "Add To List" passes on the
 * record itself. The record and the workspace are held by reference, so both must outlive the
 * dialog.
 */
#include "ui/databases/fetchedsequencedialog.h"

#include "workspace/workspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace seqdock
{

FetchedSequenceDialog::FetchedSequenceDialog(const SequenceRecord &record, Workspace &workspace,
                                             QWidget *parent)
    : QDialog(parent), m_record(record), m_workspace(workspace)
{
    setObjectName(QStringLiteral("frmDBSeq"));
    setWindowTitle(QStringLiteral("Sequence"));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_recordView = new QPlainTextEdit(this);
    m_recordView->setObjectName(QStringLiteral("txtSeq"));
    m_recordView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_recordView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The style hint steers Qt to a typewriter font where no family called "monospace" exists,
    // which keeps the residue columns aligned.
    QFont fixed(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_recordView->setFont(fixed);
    m_recordView->setMinimumSize(520, 300);
    // The file's CR LF line ends are shown as plain line breaks.
    QByteArray shown = ">" + record.name + "\n" + record.residues;
    // Name "s1" with residues "ACGT\r\nTTGA" shows as three lines: ">s1", "ACGT", "TTGA". Only
    // this copy is changed; m_record keeps its CR LF.
    shown.replace("\r\n", "\n");
    m_recordView->setPlainText(QString::fromUtf8(shown));

    m_addButton = new QPushButton(QStringLiteral("&Add To List"), this);
    m_addButton->setObjectName(QStringLiteral("Command3"));
    m_copyButton = new QPushButton(QStringLiteral("&Copy"), this);
    m_copyButton->setObjectName(QStringLiteral("Command1"));
    m_closeButton = new QPushButton(QStringLiteral("C&lose"), this);
    m_closeButton->setObjectName(QStringLiteral("Command2"));
    // Push buttons in a dialog are auto-default, so Enter could press one; this turns that off.
    for (QPushButton *b : {m_addButton, m_copyButton, m_closeButton})
        b->setAutoDefault(false);
    connect(m_addButton, &QPushButton::clicked, this, &FetchedSequenceDialog::onAddClicked);
    connect(m_copyButton, &QPushButton::clicked, this, &FetchedSequenceDialog::onCopyClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_copyButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_recordView, 1);
    outer->addLayout(buttons);
    // Must follow the layout's filling, since the size hint comes from the widgets in it.
    setFixedSize(sizeHint());
}

void FetchedSequenceDialog::onAddClicked()
{
    // The record as fetched, not the box: edits there are not added.
    m_workspace.addSequence(m_record.residues, m_record.name);
}

void FetchedSequenceDialog::onCopyClicked()
{
    // The text has the box's plain line breaks, not the record's CR LF.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_recordView->toPlainText());
}

} // namespace seqdock
