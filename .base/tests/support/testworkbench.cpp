/*
 * Prepares the folders and the database catalogue, which a test must request through startUp()
 * after construction.
 */
#include "testworkbench.h"

#include "databases/catalogue.h"

#include <QDir>

namespace seqdock
{

TestDesk::TestDesk(bool withBin) : app(withBin) {}

void TestDesk::startUp()
{
    QDir().mkpath(app.paths().tempPath);
    QDir().mkpath(app.paths().dbPath);
    (void)neatenDatabases(app.paths().dataPath, app.paths().dbPath);
}

} // namespace seqdock
