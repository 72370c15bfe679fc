/*
 * Asks for an identifier, fetches that entry from the current database and shows it in a frmDBSeq
 * viewer. "&OK" and Enter share one slot, which calls fetch() and goes on only if it returns true.
 * The record passes between the two through m_fetchedSeq, which the viewer refers to while it is
 * open.
 */
#include "ui/databases/frmgetseqfrdb.h"

#include "databases/retrievaljob.h"
#include "ui/databases/frmdbseq.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmGetSeqFrDB::frmGetSeqFrDB(AppContext &context, Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_context(context), m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmGetSeqFrDB"));
    setWindowTitle(QStringLiteral("Get Sequence"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Get sequence from current database:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtIDinDB = new QLineEdit(this);
    txtIDinDB->setObjectName(QStringLiteral("txtIDinDB"));
    txtIDinDB->setMinimumWidth(260);
    Label1->setBuddy(txtIDinDB);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Enter in the box runs "&OK" through returnPressed, never twice through a default button.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(txtIDinDB, &QLineEdit::returnPressed, this, &frmGetSeqFrDB::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmGetSeqFrDB::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Label1);
    outer->addWidget(txtIDinDB);
    outer->addLayout(buttons);
    setFixedSize(sizeHint());
}

// Passes two gates before it stores anything: first whether the retrieval gave a result to look
// at, then whether that result holds a record. Each failure returns false and leaves m_fetchedSeq
// as it was; all but NotRun also give a message.
bool frmGetSeqFrDB::fetch()
{
    Prompter &prompter = m_context.prompter();
    RetrievalJob job(m_context.paths(), m_context.runner());
    // Blanks around the identifier are cut off, so " P1 " is looked up as "P1"; an empty box is
    // passed on as an empty string.
    const RetrievalJob::Result result =
        job.fetch(m_workbench.currentDatabase(), txtIDinDB->text().trimmed());
    switch (result.status) {
    case RetrievalJob::Result::Status::StaleScratch:
        prompter.message(this,
                         QStringLiteral("The scratch file %1 cannot be deleted.").arg(result.scratch),
                         Prompter::Icon::Warning);
        return false;
    case RetrievalJob::Result::Status::NotRun:
        return false;
    case RetrievalJob::Result::Status::Taken:
        break;
    }
    // These refer into result, so they are valid only while it lives, to the end of this method.
    const FetchOutcome &outcome = result.fetched;
    const QString &scratch = result.scratch;
    switch (outcome.status) {
    case FetchStatus::Empty:
        prompter.message(this, QStringLiteral("Sorry,no such a sequence in current database!"));
        return false;
    case FetchStatus::ReadFailed:
        prompter.message(this,
                         QStringLiteral("The fetched entry cannot be read: %1").arg(outcome.error),
                         Prompter::Icon::Warning);
        return false;
    case FetchStatus::DeleteFailed:
        prompter.message(
            this,
            QStringLiteral("The scratch file %1 cannot be deleted: %2").arg(scratch, outcome.error),
            Prompter::Icon::Warning);
        return false;
    case FetchStatus::Found:
        break;
    }
    // Starts from a fresh record so that fields not set below hold their defaults, not values from
    // an earlier fetch.
    m_fetchedSeq = seq();
    m_fetchedSeq.seqSeqname = outcome.record.name;
    m_fetchedSeq.seqSequence = outcome.record.residues;
    return true;
}

void frmGetSeqFrDB::Command1_Click()
{
    // After a failed fetch the dialog stays open with the identifier in the box, ready to be
    // corrected.
    if (!fetch())
        return;
    // The viewer keeps a reference to m_fetchedSeq; exec() returns when it is closed, so the
    // member is not refilled meanwhile by this slot. Then this dialog closes too, whatever the
    // viewer returned.
    frmDBSeq viewer(m_fetchedSeq, m_workbench.workspace(), this);
    viewer.exec();
    accept();
}
