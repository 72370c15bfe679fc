// Rules of the main window's search bar that hold without a window.
#pragma once

#include "app/dbkind.h"

#include <QString>
#include <QStringList>

namespace seqdock
{

/// The programs of the program box, in list order.
QStringList searchPrograms();
/// The matrices of the matrix box, in list order.
QStringList searchMatrices();

/// "blastp" and "blastx" search protein databases; every other program text nucleotide ones.
DbKind programKind(const QString &program);

/// "DataBase(P):" or "DataBase(N):".
QString dbNameLabel(DbKind kind);

} // namespace seqdock
