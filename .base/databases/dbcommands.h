// Command lines of the database tools: formatdb (build), fastacmd (fetch) and hmmsearch.sh.
#pragma once

#include "app/toolcommand.h"
#include "databases/catalogue.h"

namespace seqdock
{

/// A tool's argument list together with the line as the program has always printed it: the
/// pieces joined with exactly the blanks they carry, quoted only where the line quotes. The
/// printable text is for display and tests; only the argument list is run.
struct DbToolLine {
    ToolCommand command;
    QString printable;
};

/// Path of a database seen from the application folder: "data/db/" + name.
QString dbRelativePath(const QString &name);

/// bin/formatdb -i data/db/<name> -p T|F -o T: builds the database <name> from the copy of
/// its source in the database folder, indexed by identifier so fastacmd can fetch entries.
/// Printed as "bin/formatdb -i data/db/<name> -p T  -o T" (two blanks before -o).
DbToolLine formatdbLine(const QString &name, DbKind kind);

/// bin/fastacmd -d data/db/<database> -s <identifier> -l 60 -o temp/temseq. The identifier
/// is one argument, passed as given (the caller trims it); nothing is quoted in the print.
DbToolLine fastacmdLine(const QString &database, const QString &identifier);

/// Relative path of the file fastacmd writes.
QString fetchedFileRelative();

/// bin/hmmsearch.sh "<profile>" data/db/<database> temp/hmmsearch.txt: searches the profile
/// against the database's sequence copy; only the profile is quoted in the print. An empty
/// database gives "data/db/"; a profile path starting with "-" is passed as "./" + path so
/// that it cannot read as an option.
DbToolLine hmmsearchLine(const QString &profile, const QString &database);

/// Relative path of the report hmmsearch.sh writes.
QString hmmResultRelative();

} // namespace seqdock
