// FetchedSequenceDialog: shows a record fetched from a database, copies it or adds it to the list.
#pragma once

#include "workspace/sequencerecord.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace seqdock
{

class Workspace;

class FetchedSequenceDialog : public QDialog
{
    Q_OBJECT
public:
    /// record: the fetched record, added as it is by "&Add To List".
    FetchedSequenceDialog(const SequenceRecord &record, Workspace &workspace,
                          QWidget *parent = nullptr);

public Q_SLOTS:
    void onAddClicked();  // "&Add To List"
    void onCopyClicked(); // "&Copy"

private:
    const SequenceRecord &m_record;
    Workspace &m_workspace;
    QPlainTextEdit *m_recordView = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace seqdock
