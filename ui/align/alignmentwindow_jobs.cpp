// AlignmentWindow's Save As and Find on workers: at 100,000 rows either takes far longer than a
// frame, so the window hands its alignment to a worker and shows the result when it comes.
#include "ui/align/alignmentgrid.h"
#include "ui/align/alignmentwindow.h"
#include "ui/common/appcontext.h"
#include "ui/common/prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QtConcurrent>

namespace seqdock::ui
{

void AlignmentWindow::connectJobs()
{
    connect(&m_saveWatcher, &QFutureWatcher<SaveOutcome>::finished, this,
            [this] { onSaved(m_saveWatcher.result()); });
    connect(&m_findWatcher, &QFutureWatcher<MotifHit>::finished, this, &AlignmentWindow::onFound);
}

bool AlignmentWindow::isBusyWithAlignment() const
{
    return m_saving || m_finding;
}

void AlignmentWindow::finishAlignmentWork()
{
    if (m_findCancel)
        m_findCancel->store(true);
    m_findQueued = 0;
    m_findWatcher.waitForFinished();
    m_saveWatcher.waitForFinished();
}

QString AlignmentWindow::writeAlignmentText(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QStringLiteral("%1 could not be written: %2")
            .arg(QFileInfo(path).fileName(), file.errorString());
    return {};
}

void AlignmentWindow::startSave(const QString &path, AlignmentFormat format)
{
    // The worker keeps its own reference: the alignment it writes stays whole even if the
    // window closes or shows another one meanwhile.
    const AlignmentPtr a = m_painter.alignment();
    m_saving = true;
    m_saveAction->setEnabled(false);
    m_saveWatcher.setFuture(QtConcurrent::run([a, path, format] {
        SaveOutcome outcome;
        outcome.path = path;
        outcome.format = format;
        outcome.text = writeAlignment(*a, format);
        // Strict PHYLIP asks before it cuts names: the text waits for the answer.
        if (format == AlignmentFormat::PhylipStrict && !outcome.text.changedNames.isEmpty())
            return outcome;
        outcome.error = writeAlignmentText(path, outcome.text.text);
        outcome.written = outcome.error.isEmpty();
        outcome.text.text.clear();
        return outcome;
    }));
}

void AlignmentWindow::onSaved(SaveOutcome outcome)
{
    const QStringList &changed = outcome.text.changedNames;
    if (!outcome.written && outcome.error.isEmpty()) {
        if (!m_context.prompter().question(
                this,
                QStringLiteral("Strict PHYLIP keeps 10 characters of a name. These names will be "
                               "cut:\n%1\nSave anyway?")
                    .arg(changed.join(QLatin1Char('\n'))),
                Prompter::Icon::Warning)) {
            m_saving = false;
            m_saveAction->setEnabled(true);
            Q_EMIT saveFinished(false);
            return;
        }
        m_saveWatcher.setFuture(QtConcurrent::run([outcome = std::move(outcome)]() mutable {
            outcome.error = writeAlignmentText(outcome.path, outcome.text.text);
            outcome.written = outcome.error.isEmpty();
            outcome.text.text.clear();
            return std::move(outcome);
        }));
        return;
    }
    m_saving = false;
    m_saveAction->setEnabled(true);
    if (!outcome.error.isEmpty()) {
        m_context.prompter().message(this, outcome.error, Prompter::Icon::Warning);
        Q_EMIT saveFinished(false);
        return;
    }
    m_fileName = outcome.path;
    // Edits wait for a running save (stopProfile), so what was written is what is shown.
    if (m_editor)
        m_editor->markSaved();
    if (outcome.format != AlignmentFormat::PhylipStrict && !changed.isEmpty())
        m_context.prompter().message(
            this,
            QStringLiteral("%1 cannot hold every name as it was. These names were changed:\n%2")
                .arg(filterEntry(outcome.format).section(QLatin1Char(' '), 0, 0),
                     changed.join(QLatin1Char('\n'))),
            Prompter::Icon::Information);
    Q_EMIT saveFinished(true);
}

void AlignmentWindow::startFind(bool forward)
{
    // Next or Previous pressed again while a Find runs goes on from the hit it brings.
    if (m_finding) {
        m_findQueued += forward ? 1 : -1;
        return;
    }
    const AlignmentPtr a = m_painter.alignment();
    m_finding = true;
    m_findCancel = std::make_shared<std::atomic_bool>(false);
    m_findWatcher.setFuture(QtConcurrent::run(
        [a, cancel = m_findCancel, pattern = m_findEdit->text(), regex = m_findRegex->isChecked(),
         row = m_findRow, column = m_findColumn,
         forward] { return findMotif(*a, pattern, regex, row, column, forward, cancel.get()); }));
}

void AlignmentWindow::onFound()
{
    m_finding = false;
    const int queued = std::exchange(m_findQueued, 0);
    // A Find stopped by another alignment or by the window closing shows nothing.
    if (m_findCancel && m_findCancel->load())
        return;
    const MotifHit hit = m_findWatcher.result();
    if (!hit.error.isEmpty()) {
        m_context.prompter().message(this, hit.error);
        Q_EMIT findFinished();
        return;
    }
    if (!hit.found()) {
        m_context.prompter().message(
            this, QStringLiteral("\"%1\" is not in the alignment.").arg(m_findEdit->text()));
        Q_EMIT findFinished();
        return;
    }
    m_findRow = hit.row;
    m_findColumn = hit.firstColumn;
    m_selection.setBlock(hit.row, hit.firstColumn, hit.row, hit.lastColumn);
    m_grid->showCell(hit.row, hit.firstColumn);
    m_readout->setText(readoutText(hit.row, hit.firstColumn));
    if (queued != 0) {
        // One step at a time: the rest of the queue follows from each hit.
        m_findQueued = queued > 0 ? queued - 1 : queued + 1;
        const int rest = m_findQueued;
        m_findQueued = 0;
        startFind(queued > 0);
        m_findQueued = rest;
        return;
    }
    Q_EMIT findFinished();
}

} // namespace seqdock::ui
