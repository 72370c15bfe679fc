// "&Blast": the current sequence against the chosen database, its report shown in the browser.
#include "ui/main/mainwindow.h"

#include "app/reportdisplay.h"
#include "search/singlesearchjob.h"
#include "ui/common/prompter.h"
#include "ui/search/resultshistorydialog.h"
#include "ui/search/resultswindow.h"

#include <QDir>

namespace seqdock
{

void MainWindow::onBlastClicked()
{
    const qint32 id = m_workspace.currentId();
    if (id < 1)
        return;
    if (currentDatabase().isEmpty()) {
        m_prompter.message(this, QStringLiteral("Please select database!"));
        return;
    }
    // The line and the report path are fixed now: changes of the bar during the run do not
    // reach this search.
    const SearchBarValues bar{currentProgram(), currentDatabase(), currentMatrix(), currentEValue(),
                              filterOn()};
    m_programArg = programArg(bar);
    m_searchArgs = searchArgs(bar);

    QDir::setCurrent(m_paths.appDir);

    // Started, not waited for: a second "&Blast" is handled only after this one's tool holds
    // the slot, so it always ends this one; nothing of this one shows after that.
    auto *job = new SingleSearchJob(m_paths, m_runner, this);
    // The page is shown as soon as the tool says it is complete; the result comes at the end.
    connect(job, &ToolJob::pageReady, this, [this](const QString &page) {
        if (m_context.settings().resultsShowPage())
            showReportFile(m_opener, page);
    });
    connect(job, &SingleSearchJob::finished, this,
            [this, job](const SingleSearchJob::Result &result) {
                job->deleteLater();
                onSearchEnded(result);
                Q_EMIT searchEnded();
            });
    job->start(m_workspace.store(), bar, id);
}

void MainWindow::onSearchEnded(const SingleSearchJob::Result &result)
{
    if (!result.prepared) {
        m_prompter.message(this, QStringLiteral("Error! Please try again!"));
        return;
    }
    // A failed run still shows its own report's place: the browser says it is missing.
    if (!result.tool.ranToEnd())
        return;
    if (m_context.settings().resultsShowPage() && !result.tool.pageReadyEarly)
        showReport(m_opener, m_paths, result.reportRelative);
    seqdock::ui::ResultsWindow::showFiles(m_context, m_workspace, result.resultFile,
                                          m_paths.absolute(result.reportRelative), QString(), this);
}

void MainWindow::onResultsClicked()
{
    seqdock::ui::ResultsHistoryDialog dialog(m_context, m_workspace, this);
    dialog.exec();
}

} // namespace seqdock
