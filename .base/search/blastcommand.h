// The command line of the single-query search, built from the values of the search bar.
#pragma once

#include "app/toolcommand.h"

#include <QString>
#include <QStringList>

namespace seqdock
{

/// The values of the search bar, texts as they stand in the boxes (not trimmed, not checked).
struct SearchBarValues {
    QString program;  // "blastp", ... or a typed text
    QString database; // a name of the catalogue, searched as "data/db/" + name
    QString matrix;
    QString eValue;
    bool filter = false;
};

/// " -p " + program: the program text left for the batch search.
QString programArg(const SearchBarValues &bar);

/// " -d data/db/" + database + " -M " + matrix + " -e " + E-value + " -F T|F" + " -T T": the
/// search text left for the batch search.
QString searchArgs(const SearchBarValues &bar);

/// The bar's switches after the query, each value one argument: -d data/db/<database>,
/// -M <matrix>, -e <E-value>, -F T|F. The report switches (-o, -T) are not included.
QStringList searchBarArguments(const SearchBarValues &bar);

/// "temp/" + program + id + ".htm", relative to the application folder. A "/" or "\" in a
/// typed program text becomes "_", so that the report stays inside temp/.
QString reportRelative(const QString &program, qint32 id);

/// bin/blastall -p <program> -i temp/<id>.ts -d data/db/<database> -M <matrix> -e <E-value>
/// -F T|F -o <reportRelative> -T T, every value of the bar one argument, so that no text of
/// the bar can add or change a switch.
ToolCommand blastallCommand(const SearchBarValues &bar, qint32 id);

} // namespace seqdock
