// The "Build Tree" dialog: the choices become one TreeRequest; the job's lines and end are shown
// here, and the tree goes out by a signal.
#include "ui/align/buildtreedialog.h"

#include "ui/align/alignsequencesdialog.h"
#include "ui/align/jobprogress.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace seqdock::ui
{

BuildTreeDialog::BuildTreeDialog(AppContext &context, std::shared_ptr<const Alignment> alignment,
                                 QWidget *parent)
    : QDialog(parent), m_context(context), m_alignment(std::move(alignment)),
      m_job(context.paths().tempPath)
{
    setObjectName(QStringLiteral("frmBuildTree"));
    setWindowTitle(QStringLiteral("Build Tree"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("treeMethod"));
    m_method->setAccessibleName(QStringLiteral("Method"));
    // The tips are matched to treeMethods() by position, so the two orders must agree. value()
    // gives an empty string past the end, which would leave a further method without a tip.
    const QStringList tips{QStringLiteral("Approximate maximum likelihood"),
                           QStringLiteral("Maximum likelihood with model selection"),
                           QStringLiteral("On percent identity or BLOSUM62 distance, computed in "
                                          "Seqdock for up to 10,000 rows")};
    for (TreeMethod method : treeMethods()) {
        m_method->addItem(treeMethodLabel(method), int(method));
        m_method->setItemData(m_method->count() - 1, tips.value(m_method->count() - 1),
                              Qt::ToolTipRole);
    }
    form->addRow(QStringLiteral("Method:"), m_method);
    m_distance = new QComboBox(this);
    m_distance->setObjectName(QStringLiteral("treeDistance"));
    m_distance->setAccessibleName(QStringLiteral("Distance"));
    m_distance->addItem(QStringLiteral("Percent identity"), int(DistanceKind::PercentIdentity));
    m_distance->addItem(QStringLiteral("BLOSUM62"), int(DistanceKind::Blosum62));
    form->addRow(QStringLiteral("Distance:"), m_distance);
    m_bootstrap = new QSpinBox(this);
    m_bootstrap->setObjectName(QStringLiteral("treeBootstrap"));
    m_bootstrap->setAccessibleName(QStringLiteral("Bootstrap replicates"));
    // Zero is the minimum, and a spin box shows its special text at the minimum, so 0 reads as
    // "None". The arrows move in steps of 1000, but values between can be typed.
    m_bootstrap->setRange(0, 100000);
    m_bootstrap->setSingleStep(1000);
    m_bootstrap->setSpecialValueText(QStringLiteral("None"));
    m_bootstrap->setToolTip(QStringLiteral("Ultrafast bootstrap; 0 for none, else at least 1000"));
    form->addRow(QStringLiteral("Bootstrap replicates:"), m_bootstrap);
    layout->addLayout(form);
    m_status = new JobProgress(QStringLiteral("treeProgress"), QStringLiteral("treeElapsed"),
                               QStringLiteral("Tree builder progress"), this);
    layout->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_build = new QPushButton(QStringLiteral("Build"), this);
    m_build->setObjectName(QStringLiteral("treeBuild"));
    m_build->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("treeCancel"));
    buttons->addWidget(m_build);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(&m_job, &TreeJob::progressLine, m_status, &JobProgress::showLine);
    connect(&m_job, &TreeJob::finished, this, &BuildTreeDialog::onFinished);
    connect(m_build, &QPushButton::clicked, this, &BuildTreeDialog::onBuildClicked);
    connect(m_cancel, &QPushButton::clicked, this, &BuildTreeDialog::reject);
    // Connected only now because adding the first method above already changes the current index,
    // at a time when the distance and bootstrap boxes did not exist. The call that follows sets
    // their first state by hand.
    connect(m_method, &QComboBox::currentIndexChanged, this, &BuildTreeDialog::methodChanged);
    methodChanged();
}

// Leaves enabled only the setting that the chosen method uses: the distance for neighbour joining,
// the bootstrap for IQ-TREE, and neither for another method.
void BuildTreeDialog::methodChanged()
{
    const auto method = TreeMethod(m_method->currentData().toInt());
    m_distance->setEnabled(method == TreeMethod::NeighbourJoining);
    m_bootstrap->setEnabled(method == TreeMethod::IqTree);
}

QLabel *BuildTreeDialog::progressLabel() const
{
    return m_status->progressLabel();
}

// Starting a run disables both method settings outright. Ending one goes through methodChanged()
// instead of enabling them, as otherwise the setting that the chosen method ignores would become
// editable.
void BuildTreeDialog::setRunning(bool running)
{
    m_build->setEnabled(!running);
    m_method->setEnabled(!running);
    if (running) {
        m_distance->setEnabled(false);
        m_bootstrap->setEnabled(false);
        m_status->running();
    } else {
        methodChanged();
    }
}

// Turns the choices into one request and hands it to the job. The job gets the same shared,
// constant alignment on each attempt, so a build can be repeated after a failure or a cancel.
void BuildTreeDialog::onBuildClicked()
{
    if (m_job.isRunning())
        return;
    TreeRequest request;
    request.method = TreeMethod(m_method->currentData().toInt());
    request.distance = DistanceKind(m_distance->currentData().toInt());
    // The bootstrap box keeps its number while disabled. With 1000 entered for IQ-TREE and another
    // method then chosen, the request still carries 0.
    request.bootstrap = request.method == TreeMethod::IqTree ? m_bootstrap->value() : 0;
    request.threads = AlignSequencesDialog::usableProcessors();
    m_status->starting(treeMethodLabel(request.method));
    // An empty string means the job has started; any other text is the reason it did not. The
    // controls are locked only after a start, so a refusal leaves them usable.
    const QString refused = m_job.start(m_alignment, request);
    if (!refused.isEmpty()) {
        m_status->refused();
        m_context.prompter().message(this, refused, Prompter::Icon::Warning);
        return;
    }
    setRunning(true);
}

// Unlocks the controls first, then shows the final time with one of three texts: "Cancelled.",
// nothing for a tree, or the error. A cancel ends there, while an error is also raised as a
// message and leaves the dialog open.
void BuildTreeDialog::onFinished(const TreeResult &result)
{
    setRunning(false);
    m_status->ended(result.elapsedMs, result.cancelled ? QStringLiteral("Cancelled.")
                                      : result.ok()    ? QString()
                                                       : result.error);
    if (result.cancelled)
        return;
    if (!result.ok()) {
        m_context.prompter().message(this, result.error, Prompter::Icon::Warning);
        return;
    }
    // The tree may be dereferenced here because ok() was checked above. It goes out before
    // accept(), while the dialog and its result are still in place.
    Q_EMIT built(*result.tree);
    accept();
}

// Escape and the close button lead here as well. After a cancel the dialog stays until the job
// reports its end to onFinished(), and a second Cancel then closes it.
void BuildTreeDialog::reject()
{
    // Cancel stops a build that runs; once nothing runs it closes the dialog.
    if (m_job.isRunning()) {
        m_job.cancel();
        return;
    }
    QDialog::reject();
}

} // namespace seqdock::ui
