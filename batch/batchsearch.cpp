/*
 * Turns the search bar's values, folder texts and file names into what a batch needs: the source
 * files that qualify, the report paths and the command lines. The commands all come from
 * blastallCommand, so a single query and a chunk get the same search switches. Nothing here keeps
 * state or runs a tool.
 */
#include "batch/batchsearch.h"

#include "app/filepaths.h"
#include "search/queryfile.h"

#include <QDir>

namespace seqdock
{

QString BatchSettings::programArg() const
{
    return QStringLiteral(" -p ") + program;
}

QString BatchSettings::searchArgs() const
{
    // The switches and their order match those in blastallCommand; a change to one belongs in the
    // other too.
    return QStringLiteral(" -d data/db/") + database + QStringLiteral(" -M ") + matrix +
           QStringLiteral(" -e ") + eValue + QStringLiteral(" -F ") +
           (filter ? QStringLiteral("T") : QStringLiteral("F")) + QStringLiteral(" -T T");
}

QString batchExtensionList()
{
    return QStringLiteral(" txt aa seq fa fasta");
}

bool batchFileQualifies(const QString &fileName)
{
    return batchExtensionList().contains(fileExtension(fileName), Qt::CaseSensitive);
}

QString batchFolderText(const QString &boxText, const QString &baseDir)
{
    QString folder = boxText.trimmed();
    // With base /srv/app the text "out" becomes "/srv/app/out/"; an empty text skips this step, or
    // it would turn into the base folder.
    if (!folder.isEmpty() && QDir::isRelativePath(folder))
        folder = QDir(baseDir).absoluteFilePath(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool isSafeReportName(const QString &name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

QString batchReportPath(const QString &destination, const QString &name)
{
    return destination + name + QStringLiteral(".htm");
}

namespace
{
ToolCommand blastallCommand(const BatchSettings &s, const QString &query, const QString &report)
{
    // Query and report come before the search switches, unlike the single search.
    return {QStringLiteral("bin/blastall"),
            {QStringLiteral("-p"), s.program, QStringLiteral("-i"), query, QStringLiteral("-o"),
             report, QStringLiteral("-d"), QStringLiteral("data/db/") + s.database,
             QStringLiteral("-M"), s.matrix, QStringLiteral("-e"), s.eValue, QStringLiteral("-F"),
             s.filter ? QStringLiteral("T") : QStringLiteral("F"), QStringLiteral("-T"),
             QStringLiteral("T")}};
}
} // namespace

ToolCommand batchSeqCommand(const BatchSettings &settings, qint32 id, const QString &reportPath)
{
    return blastallCommand(settings, queryFileRelative(id), reportPath);
}

ToolCommand batchFileCommand(const BatchSettings &settings, const QString &filePath,
                             const QString &reportPath)
{
    return blastallCommand(settings, filePath, reportPath);
}

ToolCommand batchChunkCommand(const BatchSettings &settings, const QString &listPath)
{
    // The empty query and report only hold their places: indices 2 to 5 are -i, query, -o and
    // report, which the removal takes out.
    ToolCommand line = blastallCommand(settings, QString(), QString());
    // The chunk list stands for each query's -i and -o.
    line.arguments.remove(2, 4);
    // Prepended only after the removal, since it shifts every index by one.
    line.arguments.prepend(listPath);
    line.program = QStringLiteral("bin/blastchunk");
    return line;
}

QFileInfoList batchSourceFiles(const QString &folder)
{
    QFileInfoList files;
    // Without QDir::Hidden in the filter, hidden files are left out.
    const QFileInfoList all =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &file : all)
        if (batchFileQualifies(file.fileName()))
            files.append(file);
    return files;
}

} // namespace seqdock
