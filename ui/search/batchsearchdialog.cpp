/*
 * Lets the user choose queries, a destination folder and where to run, then takes one batch from
 * start to end within onSearchClicked(). The source becomes a list of query and report paths,
 * offerResume() may shorten it, and runJob() or runOnCluster() waits in a nested event loop for
 * the job. The dialog still takes events during that wait, so m_running, m_stopRequested and
 * m_closeRequested carry a cancel or a close back to the call that is waiting. m_job and
 * m_clusterJob point at jobs on the stack and are cleared before those are destroyed.
 */
#include "ui/search/batchsearchdialog.h"

#include "ui/search/resultswindow.h"

#include "app/filepaths.h"
#include "search/queryfile.h"
#include "tools/resultfiles.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"
#include "workspace/workspace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace seqdock
{

namespace
{
// Hands the same pointer back with its own type, so a widget can be created, named and stored in
// one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

const QString &openingNote()
{
    static const QString text = QStringLiteral("Note: Setting parameters in the Main Window.");
    return text;
}

// Replaces the opening note once a run has got past the folder checks, even when there was nothing
// to search.
const QString &afterRunNote()
{
    static const QString text = QStringLiteral("Note: Setting parameters in the Main Form.");
    return text;
}
} // namespace

BatchSearchDialog::BatchSearchDialog(AppContext &context, Workbench &workbench,
                                     const BatchSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context), m_workbench(workbench), m_settings(settings)
{
    setObjectName(QStringLiteral("frmBatch"));
    setWindowTitle(QStringLiteral("Batch Analyse"));
    setModal(true);

    auto *source = named(new QGroupBox(QStringLiteral("Source Sequences"), this), "fraSource");
    // The two radio buttons exclude each other because they share the group box as parent.
    m_selectedOption =
        named(new QRadioButton(QStringLiteral("Selected Sequences"), source), "optSelected");
    m_selectedOption->setChecked(true);
    m_inFolderOption = named(new QRadioButton(QStringLiteral("Sequences Files In Folder:"), source),
                             "optInfolder");
    m_sourceEdit = named(new QLineEdit(source), "txtSource");
    m_sourceEdit->setEnabled(false);
    // Beside a radio button and in a frame, not after a label: named for a screen reader.
    m_sourceEdit->setAccessibleName(QStringLiteral("Sequences Files In Folder"));
    m_sourceButton = named(new QPushButton(QStringLiteral("Select..."), source), "cmdSelS");
    m_sourceButton->setEnabled(false);
    m_sourceButton->setAccessibleName(QStringLiteral("Select source folder"));
    auto *sourceLayout = new QGridLayout(source);
    sourceLayout->addWidget(m_selectedOption, 0, 0, 1, 2);
    sourceLayout->addWidget(m_inFolderOption, 1, 0, 1, 2);
    sourceLayout->addWidget(m_sourceEdit, 2, 0);
    sourceLayout->addWidget(m_sourceButton, 2, 1);

    auto *dest = named(new QGroupBox(QStringLiteral("Destination folder"), this), "fraDestination");
    m_destinationEdit = named(new QLineEdit(dest), "txtDestination");
    m_destinationButton = named(new QPushButton(QStringLiteral("Select..."), dest), "cmdSelD");
    m_destinationEdit->setAccessibleName(QStringLiteral("Destination folder"));
    m_destinationButton->setAccessibleName(QStringLiteral("Select destination folder"));
    auto *destLayout = new QHBoxLayout(dest);
    destLayout->addWidget(m_destinationEdit);
    destLayout->addWidget(m_destinationButton);

    // Where the batch runs; the last choice is kept for the next batch.
    auto *runOn = new QHBoxLayout;
    m_runOnBox = named(new QComboBox(this), "cboRunOn");
    // The order counts: onRunOnChosen() and onSearchClicked() take index 1 as the cluster and do
    // not look at the text.
    m_runOnBox->addItem(QStringLiteral("This computer"));
    m_runOnBox->addItem(QStringLiteral("Slurm cluster"));
    // Done before currentIndexChanged is connected, so showing the stored choice does not write it
    // back to the settings.
    m_runOnBox->setCurrentIndex(m_context.settings().batchRunsOnCluster() ? 1 : 0);
    auto *runOnLabel = named(new QLabel(QStringLiteral("Run on:"), this), "lblRunOn");
    runOnLabel->setBuddy(m_runOnBox);
    runOn->addWidget(runOnLabel);
    runOn->addWidget(m_runOnBox, 1);

    m_noteLabel = named(new QLabel(openingNote(), this), "lblNote");
    // The label later shows progress text from the jobs, which must appear as it is even if it
    // looks like markup.
    m_noteLabel->setTextFormat(Qt::PlainText);
    m_searchButton = named(new QPushButton(QStringLiteral("&BatchBlast"), this), "cmdBatchBlast");
    m_cancelButton = named(new QPushButton(QStringLiteral("&Close"), this), "cmdCancle");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(dest);
    layout->addLayout(runOn);
    layout->addWidget(m_noteLabel);
    layout->addLayout(buttons);
    // The hint comes from the layout, so this follows the last addLayout(). A hint 380 wide gives
    // a dialog of 420, a hint of 500 gives 500.
    setFixedSize(qMax(420, sizeHint().width()), sizeHint().height());

    connect(m_inFolderOption, &QRadioButton::clicked, this, &BatchSearchDialog::onSourceKindChosen);
    connect(m_sourceButton, &QPushButton::clicked, this, &BatchSearchDialog::onSourceClicked);
    connect(m_destinationButton, &QPushButton::clicked, this,
            &BatchSearchDialog::onDestinationClicked);
    connect(m_searchButton, &QPushButton::clicked, this, &BatchSearchDialog::onSearchClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &BatchSearchDialog::reject);
    connect(m_runOnBox, &QComboBox::currentIndexChanged, this, &BatchSearchDialog::onRunOnChosen);
}

void BatchSearchDialog::onRunOnChosen(int index)
{
    // A choice that cannot be remembered still holds for this dialog.
    (void)m_context.settings().setBatchRunsOnCluster(index == 1);
}

// Parts with a zero count are left out: missing 2, total 10 and skipped 0 give "Finished!", a
// blank line and "2 of 10 queries wrote no report."
QString BatchSearchDialog::finishedText(int missing, int total, int skipped)
{
    QString text = QStringLiteral("Finished!");
    if (missing > 0)
        text += QStringLiteral("\n\n%1 of %2 queries wrote no report.").arg(missing).arg(total);
    if (skipped > 0)
        text += QStringLiteral("\n\nSkipped %1 queries whose reports were complete.").arg(skipped);
    return text;
}

// Changes the label and tells listeners in one step. The opening note is put into the label
// directly by the constructor, so noteChanged does not report it.
void BatchSearchDialog::setNote(const QString &text)
{
    m_noteLabel->setText(text);
    Q_EMIT noteChanged(text);
}

void BatchSearchDialog::onSourceKindChosen()
{
    // Stays enabled when the selected source is chosen again.
    m_sourceEdit->setEnabled(true);
    m_sourceButton->setEnabled(true);
}

void BatchSearchDialog::onSourceClicked()
{
    m_sourceEdit->setText(m_context.prompter().selectFolder(this));
}

void BatchSearchDialog::onDestinationClicked()
{
    m_destinationEdit->setText(m_context.prompter().selectFolder(this));
}

// During a run this only asks the job to stop and leaves the dialog open. The wait in runJob() or
// runOnCluster() ends with the job's finished signal, and onSearchClicked() then puts the buttons
// and the note back.
void BatchSearchDialog::reject()
{
    if (m_running) {
        m_stopRequested = true;
        if (m_job)
            m_job->cancel();
        if (m_clusterJob)
            m_clusterJob->cancel();
        return;
    }
    QDialog::reject();
}

void BatchSearchDialog::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // Closing the window cancels the run and then closes the dialog.
        m_stopRequested = true;
        m_closeRequested = true;
        if (m_job)
            m_job->cancel();
        if (m_clusterJob)
            m_clusterJob->cancel();
        // The dialog has to outlast the onSearchClicked() call still on the stack. That call
        // closes it at its end, on seeing m_closeRequested.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The checks before m_running is set may simply return. After that point there must be no early
// return, because the end of the method enables the button again, resets the note and carries out
// a pending close. A failed source check therefore leaves finished false and falls through.
void BatchSearchDialog::onSearchClicked()
{
    if (m_running)
        return;
    Prompter &prompter = m_context.prompter();
    // Relative folder texts are taken against the current folder, for the check and the tool.
    const QString base = QDir::currentPath();
    const QString source = batchFolderText(m_sourceEdit->text(), base);
    const QString destination = batchFolderText(m_destinationEdit->text(), base);

    // A destination of "/" counts as none chosen, so the root folder itself is not accepted
    // either.
    if (destination == QStringLiteral("/")) {
        prompter.message(this, QStringLiteral("Please select destination folder!"));
        return;
    }
    if (!QFileInfo(destination).isDir()) {
        if (!prompter.question(this, QStringLiteral("Destination folder doesn't exist,create it?")))
            return;
        // mkdir() makes one level only: for /data/runs/new the folder /data/runs must exist
        // already. On failure the text is selected, ready to be typed over.
        if (!QDir().mkdir(destination)) {
            prompter.message(this, QStringLiteral("Cann't create destination folder!"),
                             Prompter::Icon::Critical);
            m_destinationEdit->setFocus();
            m_destinationEdit->selectAll();
            return;
        }
    }

    // This holds for the whole process, so it comes after batchFolderText() has used the earlier
    // current folder.
    QDir::setCurrent(m_context.paths().appDir);
    // Set before anything below can run an event loop: a second click then returns at once, and
    // reject() and closeEvent() turn into requests to stop.
    m_running = true;
    m_stopRequested = false;
    m_searchButton->setEnabled(false);
    setNote(QStringLiteral("Working..."));

    QList<seqdock::BatchQuery> queries;
    bool finished = false;
    if (m_selectedOption->isChecked()) {
        if (m_workbench.selectedIds().isEmpty()) {
            prompter.message(this, QStringLiteral("No seqence are selected!"));
        } else {
            queries = selectedQueries(destination);
            finished = true;
        }
    } else if (!QFileInfo(source).isDir()) {
        prompter.message(this, QStringLiteral("The Source Folder Does Not Exist!"));
    } else {
        queries = folderQueries(source, destination);
        finished = true;
    }

    int skipped = 0;
    int missing = 0;
    // Copied before offerResume() takes entries out of queries. Of 10 queries with 4 skipped, 6
    // are searched, but the results window still gets all 10 reports.
    const QList<seqdock::BatchQuery> batch = queries; // with the ones a resume skips
    const bool keepResults = m_context.settings().batchKeepResults();
    if (finished) {
        QList<seqdock::BatchQuery> withoutResult;
        // With a null list offerResume() does not look for missing results, since none are to be
        // kept.
        skipped = offerResume(queries, keepResults ? &withoutResult : nullptr);
        if (m_runOnBox->currentIndex() == 1) {
            missing = runOnCluster(queries, withoutResult, destination, skipped);
            // Nothing was submitted: the message said why, and there is nothing to finish.
            if (missing < 0)
                finished = false;
        } else {
            const QString cores = m_context.settings().batchCores();
            seqdock::BatchJob job(m_context.paths().appDir, m_settings, queries,
                                  seqdock::batchCores(cores), m_context.paths().tempPath);
            // The job takes its remaining settings here, before runJob() starts it.
            job.setChunksPerCore(m_context.settings().batchChunksPerCore());
            job.setKeepResults(keepResults);
            job.setMissingResults(withoutResult);
            runJob(job, skipped);
            missing = job.missing();
        }
    }

    // From here on a close is an ordinary one again, no longer a request to a running batch.
    m_running = false;
    // The results window opens once every result is in or has failed; a cancel, also one
    // while the results were being searched, opens none (the reports stay, and running the
    // batch again searches only the missing results).
    if (finished && !m_stopRequested && keepResults)
        showResults(batch);
    m_searchButton->setEnabled(true);
    m_cancelButton->setText(QStringLiteral("&Close"));
    setNote(afterRunNote());
    // A plain cancel leaves the dialog open for another run; only a close asked for during the run
    // ends it here.
    if (m_stopRequested && m_closeRequested)
        QDialog::reject();
}

// Called between the two waits of runJob() and runOnCluster(). The message box runs its own event
// loop, so the job goes on while it is open and may even end before the user answers.
void BatchSearchDialog::reportsDone(int missing, int total, int skipped)
{
    // Told as soon as the reports are there; the results, when kept, follow meanwhile and
    // the note shows their progress.
    m_context.prompter().message(this, finishedText(missing, total, skipped),
                                 Prompter::Icon::Information);
}

QList<seqdock::BatchQuery> BatchSearchDialog::selectedQueries(const QString &destination)
{
    // The queries are fixed when the run starts: list order, not the order of selecting.
    QList<seqdock::BatchQuery> queries;
    const SequenceStore &store = m_workbench.workspace().store();
    for (qint32 id : m_workbench.selectedIds()) {
        const RecordView record = store.find(id);
        const QString name = record ? QString::fromUtf8(record->name) : QString();
        // A query file that cannot be written leaves that entry without a report.
        const bool usable = isSafeReportName(name) && writeQueryFile(store, m_context.paths(), id);
        // An entry that cannot be used stays in the list with an empty report path, so it still
        // counts in the batch, and offerResume() does not take it for complete.
        queries.append(
            {queryFileRelative(id), usable ? batchReportPath(destination, name) : QString()});
    }
    return queries;
}

QList<seqdock::BatchQuery> BatchSearchDialog::folderQueries(const QString &source,
                                                            const QString &destination)
{
    QList<seqdock::BatchQuery> queries;
    for (const QFileInfo &file : batchSourceFiles(source)) {
        // The plain join needs source to end in a slash: "/data/in/" and "a.fa" give
        // "/data/in/a.fa". These files are searched where they are, whereas selectedQueries()
        // writes a query file per entry.
        const QString path = source + file.fileName();
        const QString title = fileTitle(path);
        queries.append(
            {path, isSafeReportName(title) ? batchReportPath(destination, title) : QString()});
    }
    return queries;
}

void BatchSearchDialog::showResults(const QList<seqdock::BatchQuery> &queries)
{
    // Every query's report, in the batch's order; of two with one report name, the report is
    // the later one's.
    QStringList reports;
    reports.reserve(queries.size());
    // Queries without a report path add an empty string, so a place in this list is the same as in
    // the batch.
    for (const seqdock::BatchQuery &q : queries)
        reports.append(q.report);
    // The window outlives this dialog; it opens once the results are read.
    seqdock::ui::ResultsWindow::showBatch(m_context, m_workbench.workspace(), reports,
                                          parentWidget() ? parentWidget()->window() : nullptr);
}

// Returns how many queries were taken out of the list. It is 0 both when no report is complete and
// when the user declines, and queries is then unchanged.
int BatchSearchDialog::offerResume(QList<seqdock::BatchQuery> &queries,
                                   QList<seqdock::BatchQuery> *withoutResult)
{
    QList<qsizetype> complete;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        // The test for an empty path comes first, so that only entries with a report path are
        // examined.
        if (!queries.at(i).report.isEmpty() && seqdock::batchReportIsComplete(queries.at(i).report))
            complete.append(i);
    }
    if (complete.isEmpty())
        return 0;
    const QString question =
        QStringLiteral("%1 of the %2 queries already have a complete report in the "
                       "destination folder.\n\nSkip them and search only the other %3?")
            .arg(complete.size())
            .arg(queries.size())
            .arg(queries.size() - complete.size());
    if (!m_context.prompter().question(this, question))
        return 0;
    // A kept report whose result is missing gets only its result searched.
    if (withoutResult) {
        // Has to run before the removal below, as the indexes in complete refer to the full list.
        for (qsizetype i : std::as_const(complete)) {
            if (!QFileInfo::exists(tools::resultFilesFor(queries.at(i).report).json))
                withoutResult->append(queries.at(i));
        }
    }
    // Goes from the highest index down so that those still to come stay right. With 1 and 3
    // complete, removing 1 first would move the entry at 3 to 2.
    for (auto it = complete.crbegin(); it != complete.crend(); ++it)
        queries.removeAt(*it);
    return int(complete.size());
}

// Waits up to twice: first until the reports are done or the job ends, then, once the user has
// been told, until the results are in too. The caller owns the job and reads its counts
// afterwards.
void BatchSearchDialog::runJob(seqdock::BatchJob &job, int skipped)
{
    m_job = &job;
    m_cancelButton->setText(QStringLiteral("&Cancel"));
    // Once the reports are done, the note follows the results, when there are any.
    const auto resultsRun = [&job] {
        return job.reportsAreDone() && job.resultsProgress().total > 0;
    };
    // The lambda can hold job by reference because the connection goes away with the job that
    // sends the signal.
    connect(&job, &seqdock::BatchJob::progressChanged, this, [this, &job, resultsRun] {
        setNote(resultsRun() ? seqdock::BatchJob::resultsProgressText(job.resultsProgress())
                             : seqdock::BatchJob::progressText(job.progress()));
    });
    QEventLoop loop;
    // One loop serves both waits, as exec() can be called again after quit(). The signals are
    // connected before start(), so none sent later is missed.
    connect(&job, &seqdock::BatchJob::reportsFinished, &loop, &QEventLoop::quit);
    connect(&job, &seqdock::BatchJob::finished, &loop, &QEventLoop::quit);
    job.start();
    // A job may be over by the time start() returns. Its quit() then came before exec() and had no
    // effect, so the state is asked before waiting.
    if (job.isRunning() && !job.reportsAreDone())
        loop.exec();
    // A cancelled run gets no "Finished!" message.
    if (job.reportsAreDone() && !m_stopRequested) {
        if (job.isRunning() && resultsRun())
            setNote(seqdock::BatchJob::resultsProgressText(job.resultsProgress()));
        reportsDone(job.missing(), int(job.progress().total), skipped);
        // The results go on meanwhile; "Cancel" or closing ends them.
        if (job.isRunning())
            loop.exec();
    }
    // The job is destroyed soon after this returns, and reject() and closeEvent() must not reach
    // it any more.
    m_job = nullptr;
}

// Returns the number of failed queries, or -1 when the submission was refused, which tells
// onSearchClicked() that no batch is under way. Otherwise it waits in the same two steps as
// runJob().
int BatchSearchDialog::runOnCluster(const QList<seqdock::BatchQuery> &queries,
                                    const QList<seqdock::BatchQuery> &withoutResult,
                                    const QString &destination, int skipped)
{
    seqdock::SlurmBatch job(m_context.paths().appDir,
                            seqdock::ClusterSettings::read(m_context.settings()));
    job.setKeepResults(m_context.settings().batchKeepResults());
    job.setMissingResults(withoutResult);
    setNote(QStringLiteral("Submitting to the Slurm cluster..."));
    // An empty string means the job was accepted; any other is the reason, shown to the user as it
    // stands.
    const QString refused = job.start(m_settings, queries, destination);
    if (!refused.isEmpty()) {
        m_context.prompter().message(this, refused, Prompter::Icon::Critical);
        return -1;
    }
    // Set only once the submission was accepted, so a refused job is never left in the pointer.
    m_clusterJob = &job;
    m_cancelButton->setText(QStringLiteral("&Cancel"));
    connect(&job, &seqdock::SlurmBatch::progressChanged, this,
            [this, &job] { setNote(job.progressText()); });
    QEventLoop loop;
    connect(&job, &seqdock::SlurmBatch::reportsFinished, &loop, &QEventLoop::quit);
    connect(&job, &seqdock::SlurmBatch::finished, &loop, &QEventLoop::quit);
    // The signals were connected after start(), so the job's own state decides whether there is
    // anything to wait for.
    if (job.isRunning() && !job.reportsAreDone())
        loop.exec();
    if (job.reportsAreDone() && !m_stopRequested) {
        reportsDone(job.failed(), job.total(), skipped);
        if (job.isRunning())
            loop.exec();
    }
    // The job lives on this function's stack, so the pointer must be cleared before the return.
    m_clusterJob = nullptr;
    return job.failed();
}

} // namespace seqdock
