/*
 * Builds each tool call twice from the same pieces: as an argument list to run and as a text to
 * show. All paths are relative to the application folder, so the tools must be started there.
 */
#include "databases/dbcommands.h"

namespace seqdock
{

QString dbRelativePath(const QString &name)
{
    return QStringLiteral("data/db/") + name;
}

DbToolLine formatdbLine(const QString &name, DbKind kind)
{
    const QString program = QStringLiteral("bin/formatdb");
    const QString input = dbRelativePath(name);
    const QString flag = kind == DbKind::Protein ? QStringLiteral("T") : QStringLiteral("F");
    // The lone blank and the blank that opens " -o T" make the two blanks before -o; the argument
    // list has no trace of them.
    return {{program,
             {QStringLiteral("-i"), input, QStringLiteral("-p"), flag, QStringLiteral("-o"),
              QStringLiteral("T")}},
            program + QStringLiteral(" -i ") + input + QStringLiteral(" -p ") + flag +
                QStringLiteral(" ") + QStringLiteral(" -o T")};
}

DbToolLine fastacmdLine(const QString &database, const QString &identifier)
{
    const QString program = QStringLiteral("bin/fastacmd");
    const QString path = dbRelativePath(database);
    return {{program,
             {QStringLiteral("-d"), path, QStringLiteral("-s"), identifier, QStringLiteral("-l"),
              QStringLiteral("60"), QStringLiteral("-o"), fetchedFileRelative()}},
            program + QStringLiteral(" -d ") + path + QStringLiteral(" -s ") + identifier +
                QStringLiteral(" -l 60 -o ") + fetchedFileRelative()};
}

// The name is fixed, so a fetched record has to be taken before the next fetch.
QString fetchedFileRelative()
{
    return QStringLiteral("temp/temseq");
}

DbToolLine hmmsearchLine(const QString &profile, const QString &database)
{
    const QString program = QStringLiteral("bin/hmmsearch.sh");
    // A path that starts with "-" would read as an option to the tools behind the script.
    const QString path = profile.startsWith(u'-') ? QStringLiteral("./") + profile : profile;
    const QString db = dbRelativePath(database);
    // The script gets its three values by position: profile, database, result file.
    return {{program, {path, db, hmmResultRelative()}},
            program + QStringLiteral(" \"") + path + QStringLiteral("\" ") + db + u' ' +
                hmmResultRelative()};
}

QString hmmResultRelative()
{
    return QStringLiteral("temp/hmmsearch.txt");
}

} // namespace seqdock
