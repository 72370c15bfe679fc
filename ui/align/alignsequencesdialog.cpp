/*
 * Lets the user pick an aligner and a thread count, runs the aligner as a job the dialog owns, and
 * hands the alignment out by a signal. A click on Align starts the job; its lines go straight to
 * the progress widget and its end arrives in onFinished(). That either emits the alignment and
 * closes the dialog, or unlocks the choices and leaves it open for another try. The choices are
 * locked while the job runs, and Cancel then stops the job instead of closing the dialog.
 */
#include "ui/align/alignsequencesdialog.h"

#include "ui/align/jobprogress.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <sched.h>

namespace seqdock::ui
{

AlignSequencesDialog::AlignSequencesDialog(AppContext &context, QVector<AlignerInput> sequences,
                                           QString title, QWidget *parent)
    : QDialog(parent), m_context(context), m_sequences(std::move(sequences)),
      m_title(std::move(title)), m_job(context.paths().tempPath)
{
    setObjectName(QStringLiteral("frmAlign"));
    setWindowTitle(QStringLiteral("Align Sequences"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_aligner = new QComboBox(this);
    m_aligner->setObjectName(QStringLiteral("cmbAligner"));
    m_aligner->setAccessibleName(QStringLiteral("Aligner"));
    // Each item carries its kind as data, so onAlignClicked() does not depend on the order of the
    // list.
    for (AlignerKind k : alignerKinds())
        m_aligner->addItem(alignerLabel(k), int(k));
    m_threads = new QSpinBox(this);
    m_threads->setObjectName(QStringLiteral("spnThreads"));
    m_threads->setAccessibleName(QStringLiteral("Threads"));
    // The range is set before the value because a spin box clamps its value to the range in force.
    // The lower bound of 1 also keeps the range valid if the thread count is reported as less.
    m_threads->setRange(1, std::max(1, QThread::idealThreadCount()));
    m_threads->setValue(usableProcessors());
    form->addRow(QStringLiteral("Aligner:"), m_aligner);
    form->addRow(QStringLiteral("Threads:"), m_threads);
    layout->addLayout(form);
    m_status = new JobProgress(QStringLiteral("lblProgress"), QStringLiteral("lblElapsed"),
                               QStringLiteral("Aligner progress"), this);
    layout->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_align = new QPushButton(QStringLiteral("Align"), this);
    m_align->setObjectName(QStringLiteral("cmdAlign"));
    m_align->setAccessibleName(QStringLiteral("Align"));
    m_align->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(m_align);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_align, &QPushButton::clicked, this, &AlignSequencesDialog::onAlignClicked);
    connect(m_cancel, &QPushButton::clicked, this, &AlignSequencesDialog::reject);
    connect(&m_job, &AlignerJob::progressLine, m_status, &JobProgress::showLine);
    connect(&m_job, &AlignerJob::finished, this, &AlignSequencesDialog::onFinished);
}

// Counts the processors in the affinity mask, which can be fewer than the machine has: a process
// pinned to 4 of 16 gets 4. If the mask cannot be read, Qt's own count is used, and the result is
// at least 1 either way.
int AlignSequencesDialog::usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, QThread::idealThreadCount());
}

QLabel *AlignSequencesDialog::progressLabel() const
{
    return m_status->progressLabel();
}

QLabel *AlignSequencesDialog::elapsedLabel() const
{
    return m_status->elapsedLabel();
}

// Cancel is not touched, since it is the way to stop a run. The clock is started here but stopped
// by ended(), which also has the final time to show.
void AlignSequencesDialog::setRunning(bool running)
{
    m_align->setEnabled(!running);
    m_aligner->setEnabled(!running);
    m_threads->setEnabled(!running);
    if (running)
        m_status->running();
}

void AlignSequencesDialog::onAlignClicked()
{
    if (m_job.isRunning())
        return;
    const auto kind = static_cast<AlignerKind>(m_aligner->currentData().toInt());
    // The label is set before start() so that it is already up while the job is being launched. A
    // refusal clears it again, and the choices have not been locked by then.
    m_status->starting(alignerName(kind));
    const QString refused = m_job.start(m_sequences, kind, m_threads->value());
    if (!refused.isEmpty()) {
        m_status->refused();
        m_context.prompter().message(this, refused, Prompter::Icon::Warning);
        return;
    }
    setRunning(true);
}

// Cancellation is tested before ok(), so a run the user stopped shows "Cancelled." in the dialog
// and raises no warning. After a failure the dialog stays open with its choices unlocked.
void AlignSequencesDialog::onFinished(const AlignerResult &result)
{
    setRunning(false);
    m_status->ended(result.elapsedMs, result.cancelled ? QStringLiteral("Cancelled.") : QString());
    if (result.cancelled)
        return;
    if (!result.ok()) {
        m_context.prompter().message(this, result.error, Prompter::Icon::Warning);
        return;
    }
    Q_EMIT aligned(result.alignment, m_title);
    accept();
}

// Escape and the window's close button also arrive here in a QDialog, so they too cancel a running
// job first. Its finished signal then leads to onFinished(), which unlocks the dialog.
void AlignSequencesDialog::reject()
{
    // Cancel ends a run first; the dialog then stays for another try.
    if (m_job.isRunning()) {
        m_job.cancel();
        return;
    }
    QDialog::reject();
}

} // namespace seqdock::ui
