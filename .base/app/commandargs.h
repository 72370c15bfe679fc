// Splitting a command line that arrives as one text into arguments.
#pragma once

#include <QString>
#include <QStringList>

namespace seqdock
{

/// Splits text into at most limit arguments: only the space separates arguments, a double
/// quote opens a quoted argument that may hold spaces and is ended by the next quote, and
/// quotes are kept in the arguments. Arguments past limit are ignored.
QStringList splitCommandArgs(QStringView text, int limit = 10);

/// An argument with every double-quote character removed, as the start-up opens it.
QString removeQuotes(QString argument);

} // namespace seqdock
