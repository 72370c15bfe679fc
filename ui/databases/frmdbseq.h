// frmDBSeq: shows a record fetched from a database, copies it or adds it to the list.
#pragma once

#include "workspace/seq.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class Workspace;

class frmDBSeq : public QDialog
{
    Q_OBJECT
public:
    /// record: the fetched record, added as it is by "&Add To List".
    frmDBSeq(const seq &record, Workspace &workspace, QWidget *parent = nullptr);

public Q_SLOTS:
    void Command3_Click(); // "&Add To List"
    void Command1_Click(); // "&Copy"

private:
    const seq &m_record;
    Workspace &m_workspace;
    QPlainTextEdit *txtSeq = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
