// AlignSequencesDialog: "Align Sequences": the aligner and its threads for the chosen
// sequences; while it runs, the elapsed time and the aligner's own progress line, and Cancel.
#pragma once

#include "align/alignerjob.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace seqdock
{
class AppContext;
}

namespace seqdock::ui
{
class JobProgress;

class AlignSequencesDialog : public QDialog
{
    Q_OBJECT
public:
    /// sequences: what to align, in order; title: what the alignment window is to be called.
    AlignSequencesDialog(AppContext &context, QVector<AlignerInput> sequences, QString title,
                         QWidget *parent = nullptr);

    /// The processors this program may run on.
    static int usableProcessors();

    AlignerJob &job() { return m_job; }
    QComboBox *alignerBox() const { return m_aligner; }
    QSpinBox *threadsBox() const { return m_threads; }
    QPushButton *alignButton() const { return m_align; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *progressLabel() const;
    QLabel *elapsedLabel() const;

    /// The "Align" button: refuses with a message, or starts the aligner.
    void onAlignClicked();

Q_SIGNALS:
    /// The alignment is ready; the dialog closes after this.
    void aligned(std::shared_ptr<seqdock::Alignment> alignment, const QString &title);

protected:
    void reject() override;

private:
    void onFinished(const AlignerResult &result);
    void setRunning(bool running);

    AppContext &m_context;
    QVector<AlignerInput> m_sequences;
    QString m_title;
    AlignerJob m_job;
    QComboBox *m_aligner = nullptr;
    QSpinBox *m_threads = nullptr;
    QPushButton *m_align = nullptr;
    QPushButton *m_cancel = nullptr;
    JobProgress *m_status = nullptr;
};

} // namespace seqdock::ui
