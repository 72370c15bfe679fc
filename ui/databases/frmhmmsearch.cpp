#include "ui/databases/frmhmmsearch.h"

#include "ui/search/resultswindow.h"

#include "app/opener.h"
#include "databases/hmmsearchjob.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace
{
const char *const kReady = "Ready!";
const char *const kWorking = "It maybe takes a few minutes! Please be patient!";
} // namespace

frmHmmSearch *frmHmmSearch::showFor(AppContext &context, Workbench &workbench, QWidget *parent)
{
    // A closed dialog waits for its deletion, an abandoned one for its tool: neither is open.
    frmHmmSearch *dialog = nullptr;
    for (frmHmmSearch *d : parent->findChildren<frmHmmSearch *>(Qt::FindDirectChildrenOnly))
        if (d->isVisible() && !d->m_abandoned)
            dialog = d;
    if (!dialog)
        dialog = new frmHmmSearch(context, workbench, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

frmHmmSearch::frmHmmSearch(AppContext &context, Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_context(context), m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmHmmSearch"));
    setWindowTitle(QStringLiteral("HMM search"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Profile HMM:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtHmmFile = new QLineEdit(this);
    txtHmmFile->setObjectName(QStringLiteral("txtHmmFile"));
    txtHmmFile->setMinimumWidth(300);
    Label1->setBuddy(txtHmmFile);
    Command2 = new QPushButton(QStringLiteral("&Browse.."), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Label2 = new QLabel(QString::fromLatin1(kReady), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdHmmSearch = new QPushButton(QStringLiteral("&Search In Current Database"), this);
    cmdHmmSearch->setObjectName(QStringLiteral("cmdHmmSearch"));
    Command3 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    for (QPushButton *b : {Command2, cmdHmmSearch, Command3})
        b->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &frmHmmSearch::Command2_Click);
    connect(cmdHmmSearch, &QPushButton::clicked, this, &frmHmmSearch::cmdHmmSearch_Click);
    connect(Command3, &QPushButton::clicked, this, &frmHmmSearch::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(txtHmmFile, 1, 0);
    grid->addWidget(Command2, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHmmSearch);
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setFixedSize(sizeHint());
}

void frmHmmSearch::Command2_Click()
{
    CommonDialog &dialog = m_context.commonDialog();
    dialog.setDialogTitle(QString());
    dialog.setFilter(QStringLiteral("*.hmm|*.hmm|*.*|*.*"));
    const QString chosen = dialog.showOpen(this);
    if (!chosen.isEmpty())
        txtHmmFile->setText(chosen);
}

void frmHmmSearch::setIdle()
{
    cmdHmmSearch->setEnabled(true);
    Command3->setEnabled(true);
    Label2->setText(QString::fromLatin1(kReady));
}

void frmHmmSearch::cmdHmmSearch_Click()
{
    Prompter &prompter = m_context.prompter();
    HmmSearchJob job(m_context.paths(), m_context.runner());
    // The dialog shows the search as working from the moment its tool starts.
    connect(&job, &ToolJob::toolStarting, this, [this] {
        cmdHmmSearch->setEnabled(false);
        Command3->setEnabled(false);
        Label2->setText(QString::fromLatin1(kWorking));
        m_searching = true;
    });
    const QPointer<frmHmmSearch> self(this);
    const HmmSearchJob::Result result =
        job.run(txtHmmFile->text().trimmed(), m_workbench.currentDatabase());
    if (!self)
        return;
    switch (result.status) {
    case HmmSearchJob::Result::Status::NoProfile:
        prompter.message(this, QStringLiteral("Please select a HMM file!"));
        return;
    case HmmSearchJob::Result::Status::StaleReport:
        prompter.message(
            this, QStringLiteral("The earlier report %1 cannot be deleted.").arg(result.report),
            Prompter::Icon::Warning);
        return;
    case HmmSearchJob::Result::Status::Ran:
        break;
    }
    m_searching = false;
    if (m_abandoned) {
        // Closed while it ran: the result belongs to no window any more.
        deleteLater();
        return;
    }
    if (!result.tool.ranToEnd()) {
        // Not started, or ended by another tool: nothing to show.
        setIdle();
        return;
    }
    if (result.tool.counts()) {
        if (m_context.settings().resultsShowPage())
            m_context.opener().open(QUrl::fromLocalFile(result.report));
        seqdock::ui::ResultsWindow::showFiles(m_context, m_workbench.workspace(), result.resultFile,
                                              result.report, result.database,
                                              parentWidget() ? parentWidget()->window() : nullptr);
        close();
        return;
    }
    prompter.message(this, QStringLiteral("Please check your HMM file or Database!"),
                     Prompter::Icon::Critical);
    setIdle();
}

void frmHmmSearch::finish()
{
    if (m_searching) {
        // The wait runs inside this dialog's slot: hide now, go when it returns.
        m_abandoned = true;
        hide();
    } else {
        QDialog::reject();
    }
}

void frmHmmSearch::reject()
{
    finish();
}

void frmHmmSearch::closeEvent(QCloseEvent *event)
{
    if (m_searching) {
        event->ignore();
        finish();
        return;
    }
    QDialog::closeEvent(event);
}
