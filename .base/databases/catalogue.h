// The catalogue of local databases: pdb.des and ndb.des, rebuilt from the database folder.
#pragma once

#include "app/dbkind.h"
#include "app/fsutil.h"

#include <QString>
#include <QStringList>

namespace seqdock
{

struct CatalogueResult {
    FsStatus status = FsStatus::Ok;
    QString error;
};

/// Rewrites dataPath + "pdb.des" and then dataPath + "ndb.des": one line (ended by CR LF) for
/// every file directly in dbPath whose name ends exactly in ".psq" (".nsq"), the name without
/// those four characters, in the order the folder listing gives them. When dbPath is missing,
/// nothing is written. A failure stops at the file it happened to.
[[nodiscard]] CatalogueResult neatenDatabases(const QString &dataPath, const QString &dbPath);

/// The database names of a kind's catalogue file, every line unchanged and in order (empty
/// lines included). A missing file is created empty. status tells a failure to create it.
QStringList readCatalogue(const QString &dataPath, DbKind kind, FsStatus *status = nullptr);

} // namespace seqdock
