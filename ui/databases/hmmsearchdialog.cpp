#include "ui/databases/hmmsearchdialog.h"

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

namespace seqdock
{

namespace
{
const char *const kReady = "Ready!";
const char *const kWorking = "It maybe takes a few minutes! Please be patient!";
} // namespace

HmmSearchDialog *HmmSearchDialog::showFor(AppContext &context, Workbench &workbench,
                                          QWidget *parent)
{
    // A closed dialog waits for its deletion, an abandoned one for its tool: neither is open.
    HmmSearchDialog *dialog = nullptr;
    for (HmmSearchDialog *d : parent->findChildren<HmmSearchDialog *>(Qt::FindDirectChildrenOnly))
        if (d->isVisible() && !d->m_abandoned)
            dialog = d;
    if (!dialog)
        dialog = new HmmSearchDialog(context, workbench, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

HmmSearchDialog::HmmSearchDialog(AppContext &context, Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_context(context), m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmHmmSearch"));
    setWindowTitle(QStringLiteral("HMM search"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_hmmFileLabel = new QLabel(QStringLiteral("Profile HMM:"), this);
    m_hmmFileLabel->setObjectName(QStringLiteral("Label1"));
    m_hmmFileEdit = new QLineEdit(this);
    m_hmmFileEdit->setObjectName(QStringLiteral("txtHmmFile"));
    m_hmmFileEdit->setMinimumWidth(300);
    m_hmmFileLabel->setBuddy(m_hmmFileEdit);
    m_browseButton = new QPushButton(QStringLiteral("&Browse.."), this);
    m_browseButton->setObjectName(QStringLiteral("Command2"));
    m_statusLabel = new QLabel(QString::fromLatin1(kReady), this);
    m_statusLabel->setObjectName(QStringLiteral("Label2"));
    m_searchButton = new QPushButton(QStringLiteral("&Search In Current Database"), this);
    m_searchButton->setObjectName(QStringLiteral("cmdHmmSearch"));
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Command3"));
    for (QPushButton *b : {m_browseButton, m_searchButton, m_cancelButton})
        b->setAutoDefault(false);
    connect(m_browseButton, &QPushButton::clicked, this, &HmmSearchDialog::onBrowseClicked);
    connect(m_searchButton, &QPushButton::clicked, this, &HmmSearchDialog::onSearchClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &HmmSearchDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_hmmFileLabel, 0, 0, 1, 2);
    grid->addWidget(m_hmmFileEdit, 1, 0);
    grid->addWidget(m_browseButton, 1, 1);
    grid->addWidget(m_statusLabel, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_searchButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setFixedSize(sizeHint());
}

void HmmSearchDialog::onBrowseClicked()
{
    CommonDialog &dialog = m_context.commonDialog();
    dialog.setDialogTitle(QString());
    dialog.setFilter(QStringLiteral("*.hmm|*.hmm|*.*|*.*"));
    const QString chosen = dialog.showOpen(this);
    if (!chosen.isEmpty())
        m_hmmFileEdit->setText(chosen);
}

void HmmSearchDialog::setIdle()
{
    m_searchButton->setEnabled(true);
    m_cancelButton->setEnabled(true);
    m_statusLabel->setText(QString::fromLatin1(kReady));
}

void HmmSearchDialog::onSearchClicked()
{
    Prompter &prompter = m_context.prompter();
    HmmSearchJob job(m_context.paths(), m_context.runner());
    // The dialog shows the search as working from the moment its tool starts.
    connect(&job, &ToolJob::toolStarting, this, [this] {
        m_searchButton->setEnabled(false);
        m_cancelButton->setEnabled(false);
        m_statusLabel->setText(QString::fromLatin1(kWorking));
        m_searching = true;
    });
    const QPointer<HmmSearchDialog> self(this);
    const HmmSearchJob::Result result =
        job.run(m_hmmFileEdit->text().trimmed(), m_workbench.currentDatabase());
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
        seqdock::ui::ResultsWindow::showFinished(
            m_context, m_workbench.workspace(),
            search::SearchResult::hmmDomains(result.report, result.resultFile, result.database),
            parentWidget() ? parentWidget()->window() : nullptr);
        close();
        return;
    }
    prompter.message(this, QStringLiteral("Please check your HMM file or Database!"),
                     Prompter::Icon::Critical);
    setIdle();
}

void HmmSearchDialog::finish()
{
    if (m_searching) {
        // The wait runs inside this dialog's slot: hide now, go when it returns.
        m_abandoned = true;
        hide();
    } else {
        QDialog::reject();
    }
}

void HmmSearchDialog::reject()
{
    finish();
}

void HmmSearchDialog::closeEvent(QCloseEvent *event)
{
    if (m_searching) {
        event->ignore();
        finish();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace seqdock
