// BuildTreeDialog: "Build Tree": the method (FastTree, IQ-TREE with its bootstrap, neighbour
// joining on a distance); while it runs, the elapsed time and the tool's own progress line,
// and Cancel.
#pragma once

#include "tree/treejob.h"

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

class BuildTreeDialog : public QDialog
{
    Q_OBJECT
public:
    /// alignment: the rows to build the tree of, shared for the build's length.
    BuildTreeDialog(AppContext &context, std::shared_ptr<const Alignment> alignment,
                    QWidget *parent = nullptr);

    TreeJob &job() { return m_job; }
    QComboBox *methodBox() const { return m_method; }
    QComboBox *distanceBox() const { return m_distance; }
    QSpinBox *bootstrapBox() const { return m_bootstrap; }
    QPushButton *buildButton() const { return m_build; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *progressLabel() const;

    /// The "Build" button: refuses with a message, or starts the build.
    void onBuildClicked();

Q_SIGNALS:
    /// The tree is ready; the dialog closes after this.
    void built(const seqdock::PhyloTree &tree);

protected:
    void reject() override;

private:
    void onFinished(const TreeResult &result);
    void setRunning(bool running);
    void methodChanged();

    AppContext &m_context;
    std::shared_ptr<const Alignment> m_alignment;
    TreeJob m_job;
    QComboBox *m_method = nullptr;
    QComboBox *m_distance = nullptr;
    QSpinBox *m_bootstrap = nullptr;
    QPushButton *m_build = nullptr;
    QPushButton *m_cancel = nullptr;
    JobProgress *m_status = nullptr;
};

} // namespace seqdock::ui
