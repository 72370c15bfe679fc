// A Workbench for dialog tests, standing in for the main window: its own workspace, with the
// selected identifiers and the current database set by the test. TestDesk adds the services a
// dialog takes: an application context over a throw-away folder, the scripted prompter and the
// recording opener.
#pragma once

#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/common/appcontext.h"
#include "ui/common/workbench.h"
#include "workspace/workspace.h"

#include <QWidget>
#include <algorithm>

namespace seqdock
{

class TestWorkbench : public Workbench
{
public:
    Workspace &workspace() override { return m_workspace; }
    QVector<qint32> selectedIds() const override { return selected; }
    QString currentDatabase() const override { return database; }

    /// Selects the entries at rows of the list, as a click in the list would: selectedIds()
    /// then answers their identifiers in list order.
    void selectRows(QList<int> rows)
    {
        std::sort(rows.begin(), rows.end());
        selected.clear();
        for (int row : rows)
            selected.append(m_workspace.idAt(row));
    }

    /// What selectedIds() answers, in list order.
    QVector<qint32> selected;
    /// What currentDatabase() answers.
    QString database;

private:
    Workspace m_workspace;
};

class TestDesk
{
public:
    /// withBin: as TestAppFolder.
    explicit TestDesk(bool withBin = false);
    /// The folders a run makes as it starts (temp/, data/db/) and the catalogue neatened, as
    /// the program does before any dialog opens.
    void startUp();

    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    AppContext context{app.paths(), prompter, opener};
    TestWorkbench bench;
    /// The parent of the dialogs under test.
    QWidget parent;
};

} // namespace seqdock
