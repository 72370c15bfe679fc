// frmGetSeqFrDB: fetches one entry of the main window's current database by its identifier
// with bin/fastacmd and shows it in the viewer frmDBSeq.
#pragma once

#include "ui/common/workbench.h"
#include "workspace/seq.h"

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

class frmGetSeqFrDB : public QDialog
{
    Q_OBJECT
public:
    /// The entry is fetched from the database chosen in workbench when OK is pressed; the
    /// viewer adds it to workbench's sequences.
    frmGetSeqFrDB(AppContext &context, Workbench &workbench, QWidget *parent = nullptr);

    /// Runs fastacmd for the identifier typed and reads its record into fetchedSeq. False
    /// (after any message) when there is nothing to show.
    bool fetch();

    /// The record of the last successful fetch (name and residues only).
    const seq &fetchedSeq() const { return m_fetchedSeq; }

public Q_SLOTS:
    /// "&OK": fetch, show the viewer, then close.
    void Command1_Click();

private:
    AppContext &m_context;
    Workbench &m_workbench;
    seq m_fetchedSeq;
    QLabel *Label1 = nullptr;
    QLineEdit *txtIDinDB = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
