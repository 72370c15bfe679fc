/*
 * Compares two selected sequences with bl2seq, using parameters the user can edit, save and load.
 * The controls hold the current values; params() and setParams() move them as one set between the
 * controls, the parameter files and the job. Opening the dialog restores the last-used set, and
 * starting a comparison stores it again before the job runs. Two flags tie the start and close
 * handlers together: one blocks a second start while the job is running, the other makes the start
 * handler drop a result that arrives after the dialog was cancelled.
 */
#include "ui/search/frmbl2seq.h"

#include "ui/search/resultswindow.h"

#include "app/reportdisplay.h"
#include "search/bl2seqjob.h"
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

namespace {

// File check states (0 unchecked, 1 checked, 2 grayed) against Qt's order.
Qt::CheckState toQt(int state)
{
    // A plain cast would be wrong, since Qt numbers partially checked as 1 and checked as 2. Any
    // value other than 1 or 2, such as 7, shows as unchecked.
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The inverse of toQt for 0, 1 and 2, so a grayed state loaded from a file is written back as 2 if
// the box is not clicked.
int fromQt(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

// The box has no validator: params() passes on whatever was typed, as text.
QLineEdit *textBox(QWidget *parent, const char *name, const QString &value)
{
    auto *box = new QLineEdit(value, parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(81);
    return box;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setLayoutDirection(Qt::RightToLeft); // caption to the left of the box
    // Only a file can set the grayed state; a click always leads back to plain on and off.
    QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption,
                    const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Enter in a text box does nothing; only Enter in the program list starts a comparison.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmBl2seq::frmBl2seq(AppContext &context, Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_context(context), m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmBl2seq"));
    setWindowTitle(QStringLiteral("Blast2Seqs"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    cmbP = new QComboBox(this);
    cmbP->setObjectName(QStringLiteral("cmbP"));
    cmbP->addItems(bl2seqPrograms());
    // No program is chosen until a parameter file supplies one; the same holds for the matrix
    // below.
    cmbP->setCurrentIndex(-1);
    // Lets eventFilter() see the Enter key before the combo box handles it.
    cmbP->installEventFilter(this);
    cmbM = new QComboBox(this);
    cmbM->setObjectName(QStringLiteral("cmbM"));
    cmbM->addItems(bl2seqMatrices());
    cmbM->setCurrentIndex(-1);
    // Default-constructed parameters fill the fields first, so they hold usable text even when
    // neither parameter file can be read.
    const Bl2seqParams start;
    txtX = textBox(this, "txtX", start.xDropoff);
    txtW = textBox(this, "txtW", start.wordSize);
    txtd = textBox(this, "txtd", start.dbSize);
    txte = textBox(this, "txte", start.eValue);
    txtG = textBox(this, "txtG", start.gapOpen);
    txtEG = textBox(this, "txtEG", start.gapExtend);
    txtq = textBox(this, "txtq", start.mismatch);
    txtr = textBox(this, "txtr", start.match);
    chkF = checkBox(this, "chkF", QStringLiteral("Filter"));
    chkG = checkBox(this, "chkG", QStringLiteral("Gap"));
    chkF->setCheckState(toQt(start.filter));
    chkG->setCheckState(toQt(start.gapped));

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
    label(QStringLiteral("Program:"), cmbP, 0, 0);
    grid->addWidget(cmbP, 0, 1);
    label(QStringLiteral("Matrix:"), cmbM, 0, 2);
    grid->addWidget(cmbM, 0, 3);
    label(QStringLiteral("Gap X-DropOff:"), txtX, 1, 0);
    grid->addWidget(txtX, 1, 1);
    label(QStringLiteral("WordSize:"), txtW, 1, 2);
    grid->addWidget(txtW, 1, 3);
    label(QStringLiteral("Theory db Size:"), txtd, 2, 0);
    grid->addWidget(txtd, 2, 1);
    label(QStringLiteral("E-Value:"), txte, 2, 2);
    grid->addWidget(txte, 2, 3);
    heading(QStringLiteral("Penalty:"), 3);
    label(QStringLiteral("Open Gap:"), txtG, 4, 0);
    grid->addWidget(txtG, 4, 1);
    label(QStringLiteral("Extension Gap:"), txtEG, 4, 2);
    grid->addWidget(txtEG, 4, 3);
    label(QStringLiteral("A nt Mismatch:"), txtq, 5, 0);
    grid->addWidget(txtq, 5, 1);
    note(5);
    heading(QStringLiteral("Reward:"), 6);
    label(QStringLiteral("A nt match:"), txtr, 7, 0);
    grid->addWidget(txtr, 7, 1);
    note(7);
    grid->addWidget(chkF, 8, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(chkG, 8, 2, 1, 2, Qt::AlignLeft);

    cmdOK = button(this, "cmdOK", QStringLiteral("&Blast"), QStringLiteral("Blast two sequences."));
    cmdCancle = button(this, "cmdCancle", QStringLiteral("&Cancel"), QString());
    cmdSave = button(this, "cmdSave", QStringLiteral("&Save"),
                     QStringLiteral("save current parameters into a file."));
    cmdLoad = button(this, "cmdLoad", QStringLiteral("&Load"),
                     QStringLiteral("load parameters from a saved file."));
    cmdDefault = button(this, "cmdDefault", QStringLiteral("&Default"),
                        QStringLiteral("use default parameters!"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdOK, cmdCancle, cmdSave, cmdLoad, cmdDefault})
        buttons->addWidget(b);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now because cmbP_Click uses txtq and txtr, which did not exist yet when the
    // program list was filled.
    connect(cmbP, &QComboBox::currentIndexChanged, this, &frmBl2seq::cmbP_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBl2seq::cmdOK_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmBl2seq::reject);
    connect(cmdSave, &QPushButton::clicked, this, &frmBl2seq::cmdSave_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmBl2seq::cmdLoad_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &frmBl2seq::cmdDefault_Click);

    // Without a last-used set (first run, or a damaged file) start from the default set, so
    // the first comparison has a program and a matrix.
    if (ReadParaFile(lastUsedParaPath()) == ParaRead::Unreadable)
        ReadParaFile(defaultParaPath());
    cmbP_Click();
}

QString frmBl2seq::lastUsedParaPath() const
{
    return m_context.paths().DataPath + QStringLiteral("bl2seq.para");
}

QString frmBl2seq::defaultParaPath() const
{
    return m_context.paths().DataPath + QStringLiteral("bl2seq.dftpara");
}

// Takes a snapshot of the controls. Program and matrix are positions in their lists, not names,
// and are -1 while nothing is chosen.
Bl2seqParams frmBl2seq::params() const
{
    Bl2seqParams p;
    p.program = cmbP->currentIndex();
    p.matrix = cmbM->currentIndex();
    p.gapOpen = txtG->text();
    p.dbSize = txtd->text();
    p.gapExtend = txtEG->text();
    p.xDropoff = txtX->text();
    p.mismatch = txtq->text();
    p.match = txtr->text();
    p.wordSize = txtW->text();
    p.eValue = txte->text();
    p.filter = fromQt(chkF->checkState());
    p.gapped = fromQt(chkG->checkState());
    return p;
}

// The counterpart of params(): a field added to one has to be added to the other, or it is lost
// between the dialog and the files.
void frmBl2seq::setParams(const Bl2seqParams &p)
{
    cmbP->setCurrentIndex(p.program);
    cmbM->setCurrentIndex(p.matrix);
    txtG->setText(p.gapOpen);
    txtd->setText(p.dbSize);
    txtEG->setText(p.gapExtend);
    txtX->setText(p.xDropoff);
    txtq->setText(p.mismatch);
    txtr->setText(p.match);
    txtW->setText(p.wordSize);
    txte->setText(p.eValue);
    for (auto [box, state] : {std::pair{chkF, p.filter}, std::pair{chkG, p.gapped}}) {
        // Three states are allowed only for a value of 2. For 0 or 1 this also takes a box that an
        // earlier file had grayed back to plain on and off.
        box->setTristate(state == 2);
        box->setCheckState(toQt(state));
    }
}

ParaRead frmBl2seq::ReadParaFile(const QString &path, QString *error)
{
    // Starts from what the controls show, so a value the reader does not set keeps its present
    // content.
    Bl2seqParams p = params();
    // The leading :: is needed because this method hides the free function of the same name.
    const ParaRead result = ::ReadParaFile(path, p, error);
    if (result != ParaRead::Unreadable)
        setParams(p);
    // Called explicitly because the combo box sends no change signal when the loaded program
    // equals the current one.
    cmbP_Click();
    return result;
}

bool frmBl2seq::WriteParaFile(const QString &path, QString *error) const
{
    return ::WriteParaFile(path, params(), error);
}

// Only blastn uses the match and mismatch scores. For other programs the two fields are disabled
// but keep their text, which params() still returns.
void frmBl2seq::cmbP_Click()
{
    const bool blastn = cmbP->currentText() == QStringLiteral("blastn");
    txtq->setEnabled(blastn);
    txtr->setEnabled(blastn);
}

void frmBl2seq::cmdOK_Click()
{
    // One comparison per opening: a second press while bl2seq runs is ignored.
    if (m_running || m_closed)
        return;
    WriteParaFile(lastUsedParaPath()); // a failure never stops the comparison
    // Read once before the run, so edits made while the job is running do not affect it.
    const Bl2seqParams p = params();

    const QVector<qint32> ids = m_workbench.selectedIds();
    // Exactly two entries are needed. With none, one or three selected nothing runs and the dialog
    // stays open, though the parameters have already been stored.
    if (ids.size() != 2)
        return;
    const qint32 idA = ids[0];
    const qint32 idB = ids[1];

    // Set around run() because button presses and a close can be handled before it returns; the
    // check at the top then turns a second start away.
    m_running = true;
    Bl2seqJob job(m_context.paths(), m_context.runner());
    const Bl2seqJob::Result result = job.run(m_workbench.workspace().store(), p, idA, idB);
    m_running = false;
    // The flag is read from this object after run() returns, so the dialog must not be destroyed
    // while a comparison is running, even when it is already hidden.
    if (m_closed)
        return; // cancelled while bl2seq ran
    // A comparison that could not be prepared leaves the dialog open for another try; otherwise it
    // closes at the end, whether or not the tool ran to its end.
    if (!result.prepared) {
        m_context.prompter().message(this, QStringLiteral("Error! Please try again!"));
        return;
    }
    // A failed run still shows its own report's place: the browser says it is missing.
    if (result.tool.ranToEnd()) {
        if (m_context.settings().resultsShowPage())
            ShowReport(m_context.opener(), m_context.paths(), result.reportRelative);
        // The window outlives this dialog, which closes now.
        seqdock::ui::ResultsWindow::showFiles(m_context, m_workbench.workspace(), result.resultFile,
                                              m_context.paths().absolute(result.reportRelative),
                                              QString(),
                                              parentWidget() ? parentWidget()->window() : nullptr);
    }
    accept();
}

void frmBl2seq::reject()
{
    // Set before the dialog closes, so that a cmdOK_Click still waiting in run() finds it and
    // shows neither a message nor a result.
    m_closed = true;
    QDialog::reject();
}

void frmBl2seq::cmdSave_Click()
{
    CommonDialog &dialog = m_context.commonDialog();
    // The file dialog comes from the shared context, so filter and title are set before each use
    // and do not depend on what was set earlier.
    dialog.setFilter(QStringLiteral("*.para|*.para"));
    dialog.setDialogTitle(QStringLiteral("Save parameters"));
    const QString name = dialog.showSave(this);
    // An empty or blank name counts as cancelled, and nothing is written.
    if (name.trimmed().isEmpty())
        return;
    QString error;
    if (!WriteParaFile(name, &error))
        m_context.prompter().message(this,
                                  QStringLiteral("Can't save the parameters into ") + name
                                      + QStringLiteral("!\n") + error,
                                  Prompter::Icon::Warning);
}

void frmBl2seq::cmdLoad_Click()
{
    CommonDialog &dialog = m_context.commonDialog();
    dialog.setFilter(QStringLiteral("*.para|*.para"));
    dialog.setDialogTitle(QStringLiteral("Load parameters"));
    const QString name = dialog.showOpen(this);
    // Covers both a cancelled choice and a typed name that does not exist; the controls keep their
    // values.
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    ReadParaFile(name);
}

void frmBl2seq::cmdDefault_Click()
{
    QString error;
    // Only an unreadable file brings up the message. With any other result the controls have
    // already been filled by ReadParaFile.
    if (ReadParaFile(defaultParaPath(), &error) == ParaRead::Unreadable)
        m_context.prompter().message(this,
                                  QStringLiteral("Can't read the default parameters from ")
                                      + defaultParaPath() + QStringLiteral("!\n") + error,
                                  Prompter::Icon::Warning);
}

bool frmBl2seq::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmbP && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the number pad; both start a comparison.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            // Returning true ends the handling of the key here, so the combo box does not receive
            // it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
