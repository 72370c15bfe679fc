/*
 * Lets the user set parameters, compares the two selected sequences with them and opens the
 * results. The widgets hold the current parameters; params() and setParams() carry them to and
 * from a Bl2seqParams for running, saving and loading alike. The constructor fills them from the
 * last-used file, or from the default file when that one is unreadable. Starting a comparison
 * rewrites the last-used file and runs a Bl2seqJob owned by the dialog, whose finished signal
 * leads to onComparisonEnded. m_running blocks a second start meanwhile, and m_closed, set by
 * reject(), keeps a job that ends after a cancel from showing anything.
 */
#include "ui/search/twosequencedialog.h"

#include "ui/search/resultswindow.h"

#include "app/reportdisplay.h"
#include "search/bl2seqjob.h"
#include "tools/blastprogram.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"
#include "workspace/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace seqdock
{

namespace
{

// File check states (0 unchecked, 1 checked, 2 grayed) against Qt's order.
Qt::CheckState toQt(int state)
{
    // Qt numbers PartiallyChecked 1 and Checked 2, so a plain cast would turn a file's 1 into
    // grayed. Any number other than 1 and 2 gives Unchecked.
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// Reverses toQt() for 0, 1 and 2. Another number does not survive the round trip: 5 is shown
// unchecked and comes back as 0.
int fromQt(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

// No validator is set, so params() hands on the text just as it was typed.
QLineEdit *textBox(QWidget *parent, const char *name, const QString &value)
{
    auto *box = new QLineEdit(value, parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(81);
    return box;
}

// The clicked signal comes from the user's clicks and not from setCheckState(), so loading a file
// can gray the box without the handler undoing it. The first click on a grayed box checks it, and
// from then on it has two states.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setLayoutDirection(Qt::RightToLeft); // caption to the left of the box
    // Only a file can set the grayed state; a click always leads back to plain on and off.
    QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Enter in a text box does nothing; only Enter in the program list starts a comparison.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TwoSequenceDialog::TwoSequenceDialog(AppContext &context, Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_context(context), m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmBl2seq"));
    setWindowTitle(QStringLiteral("Blast2Seqs"));
    // Replaces the whole set of flags, so the title bar gets only the buttons named here.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_programBox = new QComboBox(this);
    m_programBox->setObjectName(QStringLiteral("cmbP"));
    m_programBox->addItems(bl2seqPrograms());
    // Adding items to an empty combo box selects the first one. Index -1 clears that, so the box
    // stays blank until a parameter file names a program; the matrix box is treated the same way.
    m_programBox->setCurrentIndex(-1);
    m_programBox->installEventFilter(this);
    m_matrixBox = new QComboBox(this);
    m_matrixBox->setObjectName(QStringLiteral("cmbM"));
    m_matrixBox->addItems(bl2seqMatrices());
    m_matrixBox->setCurrentIndex(-1);
    // A default Bl2seqParams supplies the first texts and check states. They remain in place if
    // neither parameter file can be read below.
    const Bl2seqParams start;
    m_xDropOffEdit = textBox(this, "txtX", start.xDropoff);
    m_wordSizeEdit = textBox(this, "txtW", start.wordSize);
    m_databaseSizeEdit = textBox(this, "txtd", start.dbSize);
    m_eValueEdit = textBox(this, "txte", start.eValue);
    m_gapOpenEdit = textBox(this, "txtG", start.gapOpen);
    m_gapExtendEdit = textBox(this, "txtEG", start.gapExtend);
    m_mismatchPenaltyEdit = textBox(this, "txtq", start.mismatch);
    m_matchRewardEdit = textBox(this, "txtr", start.match);
    m_filterBox = checkBox(this, "chkF", QStringLiteral("Filter"));
    m_gappedBox = checkBox(this, "chkG", QStringLiteral("Gap"));
    m_filterBox->setCheckState(toQt(start.filter));
    m_gappedBox->setCheckState(toQt(start.gapped));

    // Four columns hold two pairs of label and field per row; headings span all four, and a note
    // takes the second pair's place. The grid has no parent until the outer layout adopts it.
    auto *grid = new QGridLayout;
    auto label = [this, grid](const QString &text, QWidget *buddy, int row, int column) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        grid->addWidget(l, row, column);
    };
    auto heading = [this, grid](const QString &text, int row) {
        auto *l = new QLabel(text, this);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        grid->addWidget(l, row, 0, 1, 4);
    };
    auto note = [this, grid](int row) {
        grid->addWidget(new QLabel(QStringLiteral("(Blastn only)"), this), row, 2, 1, 2);
    };
    label(QStringLiteral("Program:"), m_programBox, 0, 0);
    grid->addWidget(m_programBox, 0, 1);
    label(QStringLiteral("Matrix:"), m_matrixBox, 0, 2);
    grid->addWidget(m_matrixBox, 0, 3);
    label(QStringLiteral("Gap X-DropOff:"), m_xDropOffEdit, 1, 0);
    grid->addWidget(m_xDropOffEdit, 1, 1);
    label(QStringLiteral("WordSize:"), m_wordSizeEdit, 1, 2);
    grid->addWidget(m_wordSizeEdit, 1, 3);
    label(QStringLiteral("Theory db Size:"), m_databaseSizeEdit, 2, 0);
    grid->addWidget(m_databaseSizeEdit, 2, 1);
    label(QStringLiteral("E-Value:"), m_eValueEdit, 2, 2);
    grid->addWidget(m_eValueEdit, 2, 3);
    heading(QStringLiteral("Penalty:"), 3);
    label(QStringLiteral("Open Gap:"), m_gapOpenEdit, 4, 0);
    grid->addWidget(m_gapOpenEdit, 4, 1);
    label(QStringLiteral("Extension Gap:"), m_gapExtendEdit, 4, 2);
    grid->addWidget(m_gapExtendEdit, 4, 3);
    label(QStringLiteral("A nt Mismatch:"), m_mismatchPenaltyEdit, 5, 0);
    grid->addWidget(m_mismatchPenaltyEdit, 5, 1);
    note(5);
    heading(QStringLiteral("Reward:"), 6);
    label(QStringLiteral("A nt match:"), m_matchRewardEdit, 7, 0);
    grid->addWidget(m_matchRewardEdit, 7, 1);
    note(7);
    grid->addWidget(m_filterBox, 8, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_gappedBox, 8, 2, 1, 2, Qt::AlignLeft);

    m_okButton =
        button(this, "cmdOK", QStringLiteral("&Blast"), QStringLiteral("Blast two sequences."));
    m_cancelButton = button(this, "cmdCancle", QStringLiteral("&Cancel"), QString());
    m_saveButton = button(this, "cmdSave", QStringLiteral("&Save"),
                          QStringLiteral("save current parameters into a file."));
    m_loadButton = button(this, "cmdLoad", QStringLiteral("&Load"),
                          QStringLiteral("load parameters from a saved file."));
    m_defaultButton = button(this, "cmdDefault", QStringLiteral("&Default"),
                             QStringLiteral("use default parameters!"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_okButton, m_cancelButton, m_saveButton, m_loadButton, m_defaultButton})
        buttons->addWidget(b);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    // Keeps the dialog at its layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now, because filling the program box above changes its index and
    // onProgramChosen() needs the mismatch and match boxes to exist.
    connect(m_programBox, &QComboBox::currentIndexChanged, this,
            &TwoSequenceDialog::onProgramChosen);
    connect(m_okButton, &QPushButton::clicked, this, &TwoSequenceDialog::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TwoSequenceDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &TwoSequenceDialog::onSaveClicked);
    connect(m_loadButton, &QPushButton::clicked, this, &TwoSequenceDialog::onLoadClicked);
    connect(m_defaultButton, &QPushButton::clicked, this, &TwoSequenceDialog::onDefaultClicked);

    // Without a last-used set (first run, or a damaged file) start from the default set, so
    // the first comparison has a program and a matrix.
    if (readParaFile(lastUsedParaPath()) == ParaRead::Unreadable)
        readParaFile(defaultParaPath());
    onProgramChosen();
}

// The name is appended directly, so dataPath must end with a separator. The same holds for
// defaultParaPath().
QString TwoSequenceDialog::lastUsedParaPath() const
{
    return m_context.paths().dataPath + QStringLiteral("bl2seq.para");
}

QString TwoSequenceDialog::defaultParaPath() const
{
    return m_context.paths().dataPath + QStringLiteral("bl2seq.dftpara");
}

// Reads the widgets as they stand, without checking them. A combo box with no choice gives -1, and
// the mismatch and match texts are included even while their boxes are disabled.
Bl2seqParams TwoSequenceDialog::params() const
{
    Bl2seqParams p;
    p.program = m_programBox->currentIndex();
    p.matrix = m_matrixBox->currentIndex();
    p.gapOpen = m_gapOpenEdit->text();
    p.dbSize = m_databaseSizeEdit->text();
    p.gapExtend = m_gapExtendEdit->text();
    p.xDropoff = m_xDropOffEdit->text();
    p.mismatch = m_mismatchPenaltyEdit->text();
    p.match = m_matchRewardEdit->text();
    p.wordSize = m_wordSizeEdit->text();
    p.eValue = m_eValueEdit->text();
    p.filter = fromQt(m_filterBox->checkState());
    p.gapped = fromQt(m_gappedBox->checkState());
    return p;
}

void TwoSequenceDialog::setParams(const Bl2seqParams &p)
{
    m_programBox->setCurrentIndex(p.program);
    m_matrixBox->setCurrentIndex(p.matrix);
    m_gapOpenEdit->setText(p.gapOpen);
    m_databaseSizeEdit->setText(p.dbSize);
    m_gapExtendEdit->setText(p.gapExtend);
    m_xDropOffEdit->setText(p.xDropoff);
    m_mismatchPenaltyEdit->setText(p.mismatch);
    m_matchRewardEdit->setText(p.match);
    m_wordSizeEdit->setText(p.wordSize);
    m_eValueEdit->setText(p.eValue);
    for (auto [box, state] : {std::pair{m_filterBox, p.filter}, std::pair{m_gappedBox, p.gapped}}) {
        // Clears a tristate left by an earlier file. Otherwise a click on an unchecked box would
        // lead to grayed, as Qt cycles through three states while tristate is on.
        box->setTristate(state == 2);
        box->setCheckState(toQt(state));
    }
}

ParaRead TwoSequenceDialog::readParaFile(const QString &path, QString *error)
{
    // Starts from what the dialog shows, so a field the reader leaves alone keeps its present
    // value.
    Bl2seqParams p = params();
    // The seqdock:: qualifier is needed: the member of the same name hides the free function here.
    const ParaRead result = seqdock::readParaFile(path, p, error);
    // After an unreadable file p is dropped, so the widgets keep what they showed.
    if (result != ParaRead::Unreadable)
        setParams(p);
    // The combo box signals only a changed index. This call brings the two scoring boxes up to
    // date even when the index stayed the same.
    onProgramChosen();
    return result;
}

bool TwoSequenceDialog::writeParaFile(const QString &path, QString *error) const
{
    return seqdock::writeParaFile(path, params(), error);
}

void TwoSequenceDialog::onProgramChosen()
{
    // Only a nucleotide comparison scores by mismatch and match.
    const tools::BlastProgram *program = tools::findBlastProgram(m_programBox->currentText());
    // No program is found for a blank choice, which disables both boxes. Disabling keeps their
    // text, so it is there again when a nucleotide program is chosen.
    const bool matchScores = program && program->nucleotideScoring();
    m_mismatchPenaltyEdit->setEnabled(matchScores);
    m_matchRewardEdit->setEnabled(matchScores);
}

void TwoSequenceDialog::onOkClicked()
{
    // One comparison per opening: a second press while bl2seq runs is ignored.
    if (m_running || m_closed)
        return;
    // Saved ahead of the selection check, so the parameters are kept even when no comparison
    // starts.
    writeParaFile(lastUsedParaPath()); // a failure never stops the comparison
    const Bl2seqParams p = params();

    // Exactly two sequences must be selected. With any other number the dialog stays open and
    // m_running stays false, so the user can press again after changing the selection.
    const QVector<qint32> ids = m_workbench.selectedIds();
    if (ids.size() != 2)
        return;
    const qint32 idA = ids[0];
    const qint32 idB = ids[1];

    // Set before the job starts, and the signals are connected before that too, so that a job
    // ending inside start() would still be handled and would leave m_running false.
    m_running = true;
    auto *job = new Bl2seqJob(m_context.paths(), m_context.runner(), this);
    // The page is shown as soon as the tool says it is complete, unless cancelled by then.
    connect(job, &ToolJob::pageReady, this, [this](const QString &page) {
        if (!m_closed && m_context.settings().resultsShowPage())
            showReportFile(m_context.opener(), page);
    });
    connect(job, &Bl2seqJob::finished, this, [this, job](const Bl2seqJob::Result &result) {
        // The job is still emitting this signal, so it must not be deleted outright; deleteLater()
        // waits for the event loop. comparisonEnded follows for every outcome, a cancelled or
        // failed comparison included.
        job->deleteLater();
        m_running = false;
        onComparisonEnded(result);
        Q_EMIT comparisonEnded();
    });
    job->start(m_workbench.workspace().store(), p, idA, idB);
}

// Sorts out how the job ended. After a cancel nothing is shown; when preparation failed, a message
// appears and the dialog stays open for another try. Otherwise the dialog closes, with the results
// shown only if the tool ran to its end.
void TwoSequenceDialog::onComparisonEnded(const Bl2seqJob::Result &result)
{
    if (m_closed)
        return; // cancelled while bl2seq ran
    if (!result.prepared) {
        m_context.prompter().message(this, QStringLiteral("Error! Please try again!"));
        return;
    }
    // A failed run still shows its own report's place: the browser says it is missing.
    if (result.tool.ranToEnd()) {
        // If the page was ready early, the pageReady handler has dealt with it already, and
        // showing it here would open it twice.
        if (m_context.settings().resultsShowPage() && !result.tool.pageReadyEarly)
            showReport(m_context.opener(), m_context.paths(), result.reportRelative);
        // The window outlives this dialog, which closes now.
        seqdock::ui::ResultsWindow::showFiles(m_context, m_workbench.workspace(), result.resultFile,
                                              m_context.paths().absolute(result.reportRelative),
                                              QString(),
                                              parentWidget() ? parentWidget()->window() : nullptr);
    }
    accept();
}

// Cancel, Escape and the title bar's close button all arrive here. The flag does not stop a
// running job; it only makes the handlers drop what the job delivers.
void TwoSequenceDialog::reject()
{
    m_closed = true;
    QDialog::reject();
}

void TwoSequenceDialog::onSaveClicked()
{
    CommonDialog &dialog = m_context.commonDialog();
    // The file dialog belongs to the context and is not created here, so filter and title are set
    // before each use.
    dialog.setFilter(QStringLiteral("*.para|*.para"));
    dialog.setDialogTitle(QStringLiteral("Save parameters"));
    const QString name = dialog.showSave(this);
    // An empty or blank name means there is nothing to write, and no message is shown.
    if (name.trimmed().isEmpty())
        return;
    QString error;
    if (!writeParaFile(name, &error))
        m_context.prompter().message(this,
                                     QStringLiteral("Can't save the parameters into ") + name +
                                         QStringLiteral("!\n") + error,
                                     Prompter::Icon::Warning);
}

void TwoSequenceDialog::onLoadClicked()
{
    CommonDialog &dialog = m_context.commonDialog();
    dialog.setFilter(QStringLiteral("*.para|*.para"));
    dialog.setDialogTitle(QStringLiteral("Load parameters"));
    const QString name = dialog.showOpen(this);
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    // Changes the widgets only. The last-used file keeps its old contents until the next press of
    // Blast, and the same goes for the default set.
    readParaFile(name);
}

void TwoSequenceDialog::onDefaultClicked()
{
    QString error;
    if (readParaFile(defaultParaPath(), &error) == ParaRead::Unreadable)
        m_context.prompter().message(this,
                                     QStringLiteral("Can't read the default parameters from ") +
                                         defaultParaPath() + QStringLiteral("!\n") + error,
                                     Prompter::Icon::Warning);
}

bool TwoSequenceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_programBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main Enter key and Key_Enter the one on the keypad. Returning true
        // ends the event here, so neither the combo box nor the dialog handles the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onOkClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace seqdock
