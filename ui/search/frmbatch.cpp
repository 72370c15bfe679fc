/*
 * Lets the user run one search per selected sequence, or per sequence file of a folder, and keeps
 * the dialog usable meanwhile. A press of the start button resolves the folders, builds the list
 * of queries with their report paths, offers to drop those already complete, and hands the rest to
 * a local job or a Slurm job. That handler stays on the stack in a nested event loop until the job
 * ends. Cancelling or closing meanwhile only sets flags and asks the job to stop; the handler then
 * restores the controls and carries out a pending close.
 */
#include "ui/search/frmbatch.h"

#include "app/filepaths.h"
#include "search/queryfile.h"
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

namespace {
// Returns the widget with its own type, so creating, naming and storing it in a typed member fit
// in one expression without a cast.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

const QString &openingNote()
{
    static const QString text = QStringLiteral("Note: Setting parameters in the Main Window.");
    return text;
}

const QString &afterRunNote()
{
    static const QString text = QStringLiteral("Note: Setting parameters in the Main Form.");
    return text;
}
} // namespace

frmBatch::frmBatch(AppContext &context, Workbench &workbench, const BatchSettings &settings,
                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_context(context), m_workbench(workbench), m_settings(settings)
{
    setObjectName(QStringLiteral("frmBatch"));
    setWindowTitle(QStringLiteral("Batch Analyse"));
    setModal(true);

    auto *source = named(new QGroupBox(QStringLiteral("Source Sequences"), this), "fraSource");
    optSelected = named(new QRadioButton(QStringLiteral("Selected Sequences"), source),
                        "optSelected");
    optSelected->setChecked(true);
    optInfolder = named(new QRadioButton(QStringLiteral("Sequences Files In Folder:"), source),
                        "optInfolder");
    txtSource = named(new QLineEdit(source), "txtSource");
    txtSource->setEnabled(false);
    cmdSelS = named(new QPushButton(QStringLiteral("Select..."), source), "cmdSelS");
    cmdSelS->setEnabled(false);
    auto *sourceLayout = new QGridLayout(source);
    sourceLayout->addWidget(optSelected, 0, 0, 1, 2);
    sourceLayout->addWidget(optInfolder, 1, 0, 1, 2);
    sourceLayout->addWidget(txtSource, 2, 0);
    sourceLayout->addWidget(cmdSelS, 2, 1);

    auto *dest = named(new QGroupBox(QStringLiteral("Destination folder"), this), "fraDestination");
    txtDestination = named(new QLineEdit(dest), "txtDestination");
    cmdSelD = named(new QPushButton(QStringLiteral("Select..."), dest), "cmdSelD");
    auto *destLayout = new QHBoxLayout(dest);
    destLayout->addWidget(txtDestination);
    destLayout->addWidget(cmdSelD);

    // Where the batch runs; the last choice is kept for the next batch.
    auto *runOn = new QHBoxLayout;
    cboRunOn = named(new QComboBox(this), "cboRunOn");
    // The order of the two items is fixed: cboRunOn_Changed and cmdBatchBlast_Click both take
    // index 1 as the cluster.
    cboRunOn->addItem(QStringLiteral("This computer"));
    cboRunOn->addItem(QStringLiteral("Slurm cluster"));
    // Set before currentIndexChanged is connected below, so restoring the remembered choice does
    // not write it to the settings again.
    cboRunOn->setCurrentIndex(m_context.settings().batchRunsOnCluster() ? 1 : 0);
    auto *runOnLabel = named(new QLabel(QStringLiteral("Run on:"), this), "lblRunOn");
    runOnLabel->setBuddy(cboRunOn);
    runOn->addWidget(runOnLabel);
    runOn->addWidget(cboRunOn, 1);

    lblNote = named(new QLabel(openingNote(), this), "lblNote");
    // Plain text keeps Qt from reading a note that contains angle brackets as markup.
    lblNote->setTextFormat(Qt::PlainText);
    cmdBatchBlast = named(new QPushButton(QStringLiteral("&BatchBlast"), this), "cmdBatchBlast");
    cmdCancle = named(new QPushButton(QStringLiteral("&Close"), this), "cmdCancle");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBatchBlast);
    buttons->addWidget(cmdCancle);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addWidget(dest);
    layout->addLayout(runOn);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);
    // Must follow the filling of the layout, since the size hint comes from it. The width is at
    // least 420: a hint of 380 gives 420, a hint of 500 stays 500.
    setFixedSize(qMax(420, sizeHint().width()), sizeHint().height());

    connect(optInfolder, &QRadioButton::clicked, this, &frmBatch::optInfolder_Click);
    connect(cmdSelS, &QPushButton::clicked, this, &frmBatch::cmdSelS_Click);
    connect(cmdSelD, &QPushButton::clicked, this, &frmBatch::cmdSelD_Click);
    connect(cmdBatchBlast, &QPushButton::clicked, this, &frmBatch::cmdBatchBlast_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmBatch::reject);
    connect(cboRunOn, &QComboBox::currentIndexChanged, this, &frmBatch::cboRunOn_Changed);
}

void frmBatch::cboRunOn_Changed(int index)
{
    // A choice that cannot be remembered still holds for this dialog.
    (void)m_context.settings().setBatchRunsOnCluster(index == 1);
}

// With missing 2, total 7 and skipped 3 the text says that 2 of 7 queries wrote no report and that
// 3 were skipped. The caller passes the total left after skipping, so the 3 are not among the 7.
QString frmBatch::finishedText(int missing, int total, int skipped)
{
    QString text = QStringLiteral("Finished!");
    if (missing > 0)
        text += QStringLiteral("\n\n%1 of %2 queries wrote no report.").arg(missing).arg(total);
    if (skipped > 0)
        text += QStringLiteral("\n\nSkipped %1 queries whose reports were complete.").arg(skipped);
    return text;
}

// Progress goes through here so that the label and the listeners of noteChanged get the same text.
// The opening note is put straight into the label and is not signalled.
void frmBatch::setNote(const QString &text)
{
    lblNote->setText(text);
    Q_EMIT noteChanged(text);
}

void frmBatch::optInfolder_Click()
{
    // Stays enabled when the selected source is chosen again.
    txtSource->setEnabled(true);
    cmdSelS->setEnabled(true);
}

void frmBatch::cmdSelS_Click()
{
    txtSource->setText(m_context.prompter().selectFolder(this));
}

void frmBatch::cmdSelD_Click()
{
    txtDestination->setText(m_context.prompter().selectFolder(this));
}

// During a run the dialog stays open: the request is recorded, the job is asked to cancel, and
// cmdBatchBlast_Click finishes once its event loop quits. A run uses one kind of job, so at most
// one of the two pointers is set.
void frmBatch::reject()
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

void frmBatch::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // Closing the window cancels the run and then closes the dialog.
        m_stopRequested = true;
        m_closeRequested = true;
        if (m_job)
            m_job->cancel();
        if (m_clusterJob)
            m_clusterJob->cancel();
        // The dialog has to stay while cmdBatchBlast_Click is still on the stack and using its
        // widgets; that handler closes it later because m_closeRequested is set.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmBatch::cmdBatchBlast_Click()
{
    // The nested event loop delivers events while this handler is still active, so it could
    // otherwise be entered a second time.
    if (m_running)
        return;
    Prompter &prompter = m_context.prompter();
    // Relative folder texts are taken against the current folder, for the check and the tool.
    const QString base = QDir::currentPath();
    // Both folders are made absolute before the current folder changes further down; resolved
    // after that, a relative text would name a different place.
    const QString source = batchFolderText(txtSource->text(), base);
    const QString destination = batchFolderText(txtDestination->text(), base);

    // A text that resolves to the bare root counts as no folder chosen.
    if (destination == QStringLiteral("/")) {
        prompter.message(this, QStringLiteral("Please select destination folder!"));
        return;
    }
    if (!QFileInfo(destination).isDir()) {
        if (!prompter.question(this, QStringLiteral("Destination folder doesn't exist,create it?")))
            return;
        // mkdir creates one level only. For /data/a/b with /data/a absent it fails, and the text
        // is selected so that it can be corrected at once.
        if (!QDir().mkdir(destination)) {
            prompter.message(this, QStringLiteral("Cann't create destination folder!"),
                             Prompter::Icon::Critical);
            txtDestination->setFocus();
            txtDestination->selectAll();
            return;
        }
    }

    // The current folder belongs to the whole process, so it is changed only after the checks that
    // can still return early.
    QDir::setCurrent(m_context.paths().appDir);
    m_running = true;
    m_stopRequested = false;
    cmdBatchBlast->setEnabled(false);
    setNote(QStringLiteral("Working..."));

    QList<seqdock::BatchQuery> queries;
    // Becomes true once a query list has been built. The refusals below leave it false but still
    // fall through to the end, where the controls are restored.
    bool finished = false;
    if (optSelected->isChecked()) {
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
    if (finished) {
        // Shortens the list in place: of 10 queries with 3 skipped, 7 go to the job and the
        // closing message counts out of 7.
        skipped = offerResume(queries);
        if (cboRunOn->currentIndex() == 1) {
            missing = runOnCluster(queries, destination);
            // Nothing was submitted: the message said why, and there is nothing to finish.
            if (missing < 0)
                finished = false;
        } else {
            const QString cores = m_context.settings().batchCores();
            // The job lives in this block. That is enough because runJob returns only when the job
            // no longer runs, and the count of missing reports is read before the block ends.
            seqdock::BatchJob job(m_context.paths().appDir, m_settings, queries,
                                  seqdock::batchCores(cores), m_context.paths().TempPath);
            runJob(job);
            missing = job.missing();
        }
    }

    // Cleared before the closing message, so reject() and closeEvent() treat the dialog as idle
    // from here on.
    m_running = false;
    if (finished && !m_stopRequested)
        prompter.message(this, finishedText(missing, int(queries.size()), skipped),
                         Prompter::Icon::Information);
    cmdBatchBlast->setEnabled(true);
    cmdCancle->setText(QStringLiteral("&Close"));
    setNote(afterRunNote());
    // Calls the base class directly to carry out the close that closeEvent() put off; a plain
    // cancel leaves the dialog open for another batch.
    if (m_stopRequested && m_closeRequested)
        QDialog::reject();
}

QList<seqdock::BatchQuery> frmBatch::selectedQueries(const QString &destination)
{
    // The queries are fixed when the run starts: list order, not the order of selecting.
    QList<seqdock::BatchQuery> queries;
    const seqs &store = m_workbench.workspace().store();
    for (qint32 id : m_workbench.selectedIds()) {
        const seq *record = store.GetSeq(id);
        // An id without a record gets an empty name here, so the null pointer is not followed.
        const QString name = record ? QString::fromUtf8(record->seqSeqname) : QString();
        // A query file that cannot be written leaves that entry without a report.
        const bool usable = isSafeReportName(name) && WriteQueryFile(store, m_context.paths(), id);
        // An entry that cannot be used stays in the list with an empty report path, so the totals
        // still count it.
        queries.append({queryFileRelative(id),
                        usable ? batchReportPath(destination, name) : QString()});
    }
    return queries;
}

QList<seqdock::BatchQuery> frmBatch::folderQueries(const QString &source,
                                                  const QString &destination)
{
    QList<seqdock::BatchQuery> queries;
    for (const QFileInfo &file : batchSourceFiles(source)) {
        // No separator is added, so source must end in a slash: "/data/in/" and "a.fa" give
        // "/data/in/a.fa".
        const QString path = source + file.fileName();
        const QString title = GetFileTitle(path);
        queries.append(
            {path, isSafeReportName(title) ? batchReportPath(destination, title) : QString()});
    }
    return queries;
}

// Returns how many queries were removed; 0 means that none was complete or that the user chose to
// search them all again, and the list is then unchanged.
int frmBatch::offerResume(QList<seqdock::BatchQuery> &queries)
{
    QList<qsizetype> complete;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        if (!queries.at(i).report.isEmpty()
            && seqdock::batchReportIsComplete(queries.at(i).report))
            complete.append(i);
    }
    if (complete.isEmpty())
        return 0;
    const QString question
        = QStringLiteral("%1 of the %2 queries already have a complete report in the "
                         "destination folder.\n\nSkip them and search only the other %3?")
              .arg(complete.size())
              .arg(queries.size())
              .arg(queries.size() - complete.size());
    if (!m_context.prompter().question(this, question))
        return 0;
    // Removes from the back so that the remaining indexes stay valid. With 1 and 3 complete,
    // taking out 1 first would move the query at 3 to 2.
    for (auto it = complete.crbegin(); it != complete.crend(); ++it)
        queries.removeAt(*it);
    return int(complete.size());
}

void frmBatch::runJob(seqdock::BatchJob &job)
{
    // Published for the length of the wait, so that reject() and closeEvent() can reach the job;
    // reset below before the caller's job is destroyed.
    m_job = &job;
    cmdCancle->setText(QStringLiteral("&Cancel"));
    connect(&job, &seqdock::BatchJob::progressChanged, this,
            [this, &job] { setNote(seqdock::BatchJob::progressText(job.progress())); });
    QEventLoop loop;
    connect(&job, &seqdock::BatchJob::finished, &loop, &QEventLoop::quit);
    job.start();
    // A job that ends inside start() has already sent finished(), and a quit before exec() has no
    // effect, so entering the loop then would wait for a signal that does not come again.
    if (job.isRunning())
        loop.exec();
    m_job = nullptr;
}

// Returns -1 when the cluster refuses the batch, after showing why, and otherwise the job's count
// of failed queries. The caller relies on the sign to tell the two apart.
int frmBatch::runOnCluster(const QList<seqdock::BatchQuery> &queries, const QString &destination)
{
    seqdock::SlurmBatch job(
        m_context.paths().appDir,
        seqdock::ClusterSettings::read(m_context.settings()));
    setNote(QStringLiteral("Submitting to the Slurm cluster..."));
    const QString refused = job.start(m_settings, queries, destination);
    if (!refused.isEmpty()) {
        m_context.prompter().message(this, refused, Prompter::Icon::Critical);
        return -1;
    }
    // Set only after the submission was accepted, so a cancel reaches only a job that has started.
    m_clusterJob = &job;
    cmdCancle->setText(QStringLiteral("&Cancel"));
    connect(&job, &seqdock::SlurmBatch::progressChanged, this,
            [this, &job] { setNote(job.progressText()); });
    QEventLoop loop;
    connect(&job, &seqdock::SlurmBatch::finished, &loop, &QEventLoop::quit);
    if (job.isRunning())
        loop.exec();
    m_clusterJob = nullptr;
    return job.failed();
}
