// The batch search without windows: which files qualify as queries, the folder texts, the
// report names and the blastall command line of each query.
#pragma once

#include "app/toolcommand.h"

#include <QFileInfoList>
#include <QString>

namespace seqdock
{

/// The search bar's values as the batch takes them when its dialog opens.
struct BatchSettings {
    QString program;
    QString database;
    QString matrix;
    QString eValue;
    bool filter = false;

    /// " -p " + program: the text the search bar leaves for the batch.
    QString programArg() const;
    /// " -d data/db/" + database + " -M " + matrix + " -e " + E-value + " -F T|F" + " -T T".
    QString searchArgs() const;
};

/// The text whose pieces an extension must be found in: " txt aa seq fa fasta".
QString batchExtensionList();

/// True when the file's extension (fileExtension of its name) occurs anywhere inside the
/// extension list, case-sensitively. Pieces such as "as" and the empty extension qualify;
/// "FA" and "fastq" do not.
bool batchFileQualifies(const QString &fileName);

/// A folder box's text as the batch uses it: blanks trimmed, "/" appended when missing, so an
/// empty box gives "/". A relative text is made absolute against baseDir, so the existence
/// check and the tool see the same folder.
QString batchFolderText(const QString &boxText, const QString &baseDir);

/// True when name can stand as a file name inside the destination folder: one path
/// component, not empty, not "." or "..", no NUL. Any other name would write elsewhere or
/// nowhere, so its query gets no report.
bool isSafeReportName(const QString &name);

/// destination (ending in "/") + name + ".htm".
QString batchReportPath(const QString &destination, const QString &name);

/// blastall for a stored sequence: "bin/blastall -p program -i temp/<id>.ts -o report
/// -d data/db/<database> -M matrix -e E-value -F T|F -T T", every value one argument.
ToolCommand batchSeqCommand(const BatchSettings &settings, qint32 id, const QString &reportPath);

/// blastall for a sequence file, handed to the tool unchanged: as batchSeqCommand with
/// "-i filePath".
ToolCommand batchFileCommand(const BatchSettings &settings, const QString &filePath,
                             const QString &reportPath);

/// One chunk of a batch: "bin/blastchunk LIST -p program -d data/db/<database> -M matrix
/// -e E-value -F T|F -T T", where LIST names the chunk list (tools::writeChunkList) of its
/// queries and reports. The same line runs a chunk on this computer or on a cluster node.
ToolCommand batchChunkCommand(const BatchSettings &settings, const QString &listPath);

/// The files directly inside folder (no sub-folders, no hidden files) in the order the file
/// system lists them, the qualifying ones only.
QFileInfoList batchSourceFiles(const QString &folder);

} // namespace seqdock
