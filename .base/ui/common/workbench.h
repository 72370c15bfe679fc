// Workbench: the little of the main window a dialog may see, read at the moment it acts (a
// dialog may stay open while the selection or the search bar changes).
#pragma once

#include <QString>
#include <QVector>

namespace seqdock
{

class Workspace;

class Workbench
{
public:
    virtual ~Workbench() = default;
    /// The sequences of the run.
    virtual Workspace &workspace() = 0;
    /// Identifiers of the selected entries of the list, in list order.
    virtual QVector<qint32> selectedIds() const = 0;
    /// The database chosen in the search bar.
    virtual QString currentDatabase() const = 0;
};

} // namespace seqdock
