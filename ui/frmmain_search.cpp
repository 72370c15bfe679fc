// "&Blast": the current sequence against the chosen database, its report shown in the browser.
#include "ui/frmmain.h"

#include "app/reportdisplay.h"
#include "ui/search/resultswindow.h"
#include "search/blastcommand.h"
#include "search/queryfile.h"
#include "ui/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// A report of an earlier run must never pass for this one's: it goes before the tool runs.
bool clearReport(const QString &path)
{
    if (!QFile::exists(path) || QFile::remove(path))
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace

void frmMain::cmdDoBlast_Click()
{
    const qint32 id = m_workspace.CurSeqID();
    if (id < 1)
        return;
    if (currentDatabase().isEmpty()) {
        m_prompter.message(this, QStringLiteral("Please select database!"));
        return;
    }
    // The line and the report path are fixed now: changes of the bar during the run do not
    // reach this search.
    const SearchBarValues bar{currentProgram(), currentDatabase(), currentMatrix(),
                              currentEValue(), filterOn()};
    ProgramArg = programArg(bar);
    SearchArgs = searchArgs(bar);
    const ToolCommand command = blastallCommand(bar, id);
    const QString report = reportRelative(bar.program, id);

    QDir::setCurrent(m_paths.appDir);
    QCoreApplication::processEvents();

    // Without this query file the tool would search an older one of the same name.
    if (!WriteQueryFile(m_workspace.store(), m_paths, id)
        || !clearReport(m_paths.absolute(report))) {
        m_prompter.message(this, QStringLiteral("Error! Please try again!"));
        return;
    }
    if (!ranToEnd(m_runner.RunAndWait(command)))
        return;
    showSearchResult(report);
}

void frmMain::showSearchResult(const QString &reportRelative)
{
    if (m_context.settings().resultsShowPage())
        ShowReport(m_opener, m_paths, reportRelative);
    seqdock::ui::ResultsWindow::showBlast(m_context, m_workspace, reportRelative, this);
}
