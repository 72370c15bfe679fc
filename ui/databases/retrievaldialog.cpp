#include "ui/databases/retrievaldialog.h"

#include "databases/retrievaljob.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"
#include "ui/databases/fetchedsequencedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace seqdock
{

RetrievalDialog::RetrievalDialog(AppContext &context, Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_context(context), m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmGetSeqFrDB"));
    setWindowTitle(QStringLiteral("Get Sequence"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_idLabel = new QLabel(QStringLiteral("Get sequence from current database:"), this);
    m_idLabel->setObjectName(QStringLiteral("Label1"));
    m_idEdit = new QLineEdit(this);
    m_idEdit->setObjectName(QStringLiteral("txtIDinDB"));
    m_idEdit->setMinimumWidth(260);
    m_idLabel->setBuddy(m_idEdit);
    m_fetchButton = new QPushButton(QStringLiteral("&OK"), this);
    m_fetchButton->setObjectName(QStringLiteral("Command1"));
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Command2"));
    // Enter in the box runs "&OK" through returnPressed, never twice through a default button.
    m_fetchButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    connect(m_idEdit, &QLineEdit::returnPressed, this, &RetrievalDialog::onFetchClicked);
    connect(m_fetchButton, &QPushButton::clicked, this, &RetrievalDialog::onFetchClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_fetchButton);
    buttons->addWidget(m_cancelButton);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_idLabel);
    outer->addWidget(m_idEdit);
    outer->addLayout(buttons);
    setFixedSize(sizeHint());
}

void RetrievalDialog::fetch()
{
    startFetch(false);
}

void RetrievalDialog::startFetch(bool show)
{
    auto *job = new RetrievalJob(m_context.paths(), m_context.runner(), this);
    connect(job, &RetrievalJob::finished, this,
            [this, job, show](const RetrievalJob::Result &result) {
                job->deleteLater();
                const bool found = take(result);
                Q_EMIT fetchEnded(found);
                if (!found || !show)
                    return;
                FetchedSequenceDialog viewer(m_fetchedSeq, m_workbench.workspace(), this);
                viewer.exec();
                accept();
            });
    job->start(m_workbench.currentDatabase(), m_idEdit->text().trimmed());
}

bool RetrievalDialog::take(const RetrievalJob::Result &result)
{
    Prompter &prompter = m_context.prompter();
    switch (result.status) {
    case RetrievalJob::Result::Status::StaleScratch:
        prompter.message(
            this, QStringLiteral("The scratch file %1 cannot be deleted.").arg(result.scratch),
            Prompter::Icon::Warning);
        return false;
    case RetrievalJob::Result::Status::NotRun:
        return false;
    case RetrievalJob::Result::Status::Taken:
        break;
    }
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
    m_fetchedSeq = SequenceRecord();
    m_fetchedSeq.name = outcome.record.name;
    m_fetchedSeq.residues = outcome.record.residues;
    return true;
}

void RetrievalDialog::onFetchClicked()
{
    startFetch(true);
}

} // namespace seqdock
