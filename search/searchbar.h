// Rules of the main window's search bar that hold without a window.
#pragma once

#include "app/dbkind.h"

#include <QString>
#include <QStringList>

namespace seqdock
{

/// The programs of the program box, in list order: every BLAST program.
QStringList searchPrograms();
/// The matrices of the matrix box, in list order.
QStringList searchMatrices();

/// "DataBase(P):" or "DataBase(N):".
QString dbNameLabel(DbKind kind);

} // namespace seqdock
