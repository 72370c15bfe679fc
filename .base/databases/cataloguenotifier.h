// CatalogueNotifier: tells every window of a run that the databases changed (built, renamed or
// deleted), so that lists of databases follow without the one that changed them knowing them.
#pragma once

#include <QObject>

namespace seqdock
{

class CatalogueNotifier : public QObject
{
    Q_OBJECT
public:
    explicit CatalogueNotifier(QObject *parent = nullptr);

    /// Announces a change of the database folder or its catalogue files.
    void notifyChanged();

Q_SIGNALS:
    void changed();
};

} // namespace seqdock
