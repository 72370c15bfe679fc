// Building the single-query search's command line and the texts it leaves for the batch search.
#include "search/blastcommand.h"

#include "search/queryfile.h"

namespace seqdock
{

namespace
{

QString filterLetter(const SearchBarValues &bar)
{
    return bar.filter ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

QString programArg(const SearchBarValues &bar)
{
    // The leading space lets this text be joined with searchArgs: " -p blastp" and then " -d
    // data/db/pdb -M ..." stay separate words.
    return QStringLiteral(" -p ") + bar.program;
}

QString searchArgs(const SearchBarValues &bar)
{
    return QStringLiteral(" -d data/db/") + bar.database + QStringLiteral(" -M ") + bar.matrix +
           QStringLiteral(" -e ") + bar.eValue + QStringLiteral(" -F ") + filterLetter(bar) +
           QStringLiteral(" -T T");
}

QStringList searchBarArguments(const SearchBarValues &bar)
{
    // Each switch is followed by its value as a separate element, so an empty box still fills its
    // place and the next switch is not taken for the value.
    return {QStringLiteral("-d"), QStringLiteral("data/db/") + bar.database,
            QStringLiteral("-M"), bar.matrix,
            QStringLiteral("-e"), bar.eValue,
            QStringLiteral("-F"), filterLetter(bar)};
}

QString reportRelative(const QString &program, qint32 id)
{
    // Only the file name is altered; blastallCommand still passes the program text unchanged to
    // -p. For example, "a/b" with id 7 gives temp/a_b7.htm.
    QString name = program;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return QStringLiteral("temp/") + name + QString::number(id) + QStringLiteral(".htm");
}

ToolCommand blastallCommand(const SearchBarValues &bar, qint32 id)
{
    QStringList args{QStringLiteral("-p"), bar.program, QStringLiteral("-i"),
                     queryFileRelative(id)};
    // The bar's switches go between the query and the report switches, which searchBarArguments
    // leaves to its caller.
    args += searchBarArguments(bar);
    args += {QStringLiteral("-o"), reportRelative(bar.program, id), QStringLiteral("-T"),
             QStringLiteral("T")};
    return {QStringLiteral("bin/blastall"), args};
}

} // namespace seqdock
