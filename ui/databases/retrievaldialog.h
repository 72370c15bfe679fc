// RetrievalDialog: fetches one entry of the main window's current database by its identifier
// with bin/fastacmd and shows it in the viewer FetchedSequenceDialog.
#pragma once

#include "databases/retrievaljob.h"
#include "ui/common/workbench.h"
#include "workspace/sequencerecord.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace seqdock
{

class AppContext;

class RetrievalDialog : public QDialog
{
    Q_OBJECT
public:
    /// The entry is fetched from the database chosen in workbench when OK is pressed; the
    /// viewer adds it to workbench's sequences.
    RetrievalDialog(AppContext &context, Workbench &workbench, QWidget *parent = nullptr);

    /// Starts fastacmd for the identifier typed; once it has ended its record is read into
    /// fetchedSeq and fetchEnded tells whether there is one to show (after any message).
    void fetch();

    /// The record of the last successful fetch (name and residues only).
    const SequenceRecord &fetchedSeq() const { return m_fetchedSeq; }

public Q_SLOTS:
    /// "&OK": fetch, show the viewer, then close.
    void onFetchClicked();

Q_SIGNALS:
    /// A fetch ended; found: fetchedSeq holds its record.
    void fetchEnded(bool found);

private:
    /// show: the viewer follows a found record, then the dialog closes.
    void startFetch(bool show);
    bool take(const RetrievalJob::Result &result);

    AppContext &m_context;
    Workbench &m_workbench;
    SequenceRecord m_fetchedSeq;
    QLabel *m_idLabel = nullptr;
    QLineEdit *m_idEdit = nullptr;
    QPushButton *m_fetchButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace seqdock
