#include "databases/dbcommands.h"

QString dbRelativePath(const QString &name)
{
    return QStringLiteral("data/db/") + name;
}

ToolCommand formatdbCommand(const QString &name, DbKind kind)
{
    return {QStringLiteral("bin/formatdb"),
            {QStringLiteral("-i"), dbRelativePath(name), QStringLiteral("-p"),
             kind == DbKind::Protein ? QStringLiteral("T") : QStringLiteral("F"),
             QStringLiteral("-o"), QStringLiteral("T")}};
}

ToolCommand fastacmdCommand(const QString &database, const QString &identifier)
{
    return {QStringLiteral("bin/fastacmd"),
            {QStringLiteral("-d"), dbRelativePath(database), QStringLiteral("-s"), identifier,
             QStringLiteral("-l"), QStringLiteral("60"), QStringLiteral("-o"),
             fetchedFileRelative()}};
}

QString fetchedFileRelative()
{
    return QStringLiteral("temp/temseq");
}

ToolCommand hmmsearchCommand(const QString &profile, const QString &database)
{
    // A path that starts with "-" would read as an option to the tools behind the script.
    const QString path = profile.startsWith(u'-') ? QStringLiteral("./") + profile : profile;
    return {QStringLiteral("bin/hmmsearch.sh"),
            {path, dbRelativePath(database), hmmResultRelative()}};
}

QString hmmResultRelative()
{
    return QStringLiteral("temp/hmmsearch.txt");
}
