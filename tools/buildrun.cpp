// The run of a formatdb line on makeblastdb: built aside, moved into place when complete.
#include "tools/buildrun.h"

#include "tools/childprocess.h"
#include "tools/toolrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace seqdock::tools
{

bool isIdentifierParseFailure(const QString &errorText)
{
    static const QRegularExpression pattern(
        QStringLiteral("Duplicate seq_ids|id is too long|seq_?id|Seq-?id|sequence id|"
                       "Bad (identifier|ID)|Invalid (identifier|ID)|accession"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(errorText).hasMatch();
}

namespace
{

// Moves the finished database files from the scratch folder next to their final place;
// the sequence files (".psq"/".nsq", the mark of a database) and alias files go last.
bool moveDatabaseInto(const QDir &scratch, const QDir &target, const QString &baseName,
                      bool protein, QString *error)
{
    const QChar kind = protein ? QLatin1Char('p') : QLatin1Char('n');
    const QRegularExpression ours(QStringLiteral("^%1\\.(\\d+\\.)?%2[a-z]{2}$")
                                      .arg(QRegularExpression::escape(baseName), QString(kind)));
    QStringList built = scratch.entryList(QDir::Files | QDir::Hidden);
    built.erase(std::remove_if(built.begin(), built.end(),
                               [&](const QString &n) { return !ours.match(n).hasMatch(); }),
                built.end());
    auto rank = [](const QString &n) {
        return n.endsWith(QLatin1String("al")) ? 2 : n.endsWith(QLatin1String("sq")) ? 1 : 0;
    };
    std::stable_sort(built.begin(), built.end(),
                     [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    if (built.isEmpty()) {
        *error = QStringLiteral("makeblastdb wrote no database files");
        return false;
    }
    for (const QString &name : built) {
        const QByteArray from = QFile::encodeName(scratch.filePath(name));
        const QByteArray to = QFile::encodeName(target.filePath(name));
        // rename(2) replaces an older file of the same name in one step.
        if (std::rename(from.constData(), to.constData()) != 0) {
            *error = QStringLiteral("cannot move %1 into %2").arg(name, target.path());
            for (const QString &moved : built) {
                if (moved == name)
                    break;
                QFile::remove(target.filePath(moved));
            }
            return false;
        }
    }
    // Files of an older database of this name that the new one does not have (volumes).
    for (const QString &name : target.entryList(QDir::Files | QDir::Hidden)) {
        if (ours.match(name).hasMatch() && !built.contains(name))
            QFile::remove(target.filePath(name));
    }
    return true;
}

} // namespace

int runBuild(const QString &tool, const DatabaseBuild &build)
{
    if (!build.ok()) {
        printLine(tool, build.error);
        return 2;
    }
    const QString path = findOnPath(QStringLiteral("makeblastdb"));
    if (path.isEmpty()) {
        printLine(tool, notFoundMessage(QStringLiteral("makeblastdb")));
        return 127;
    }
    const QFileInfo input(build.input);
    if (!input.isFile()) {
        printLine(tool, QStringLiteral("input file %1 not found").arg(build.input));
        return 1;
    }
    const QFileInfo output(build.outputBase);
    const QDir target(output.absolutePath());
    if (!target.exists()) {
        printLine(tool, QStringLiteral("folder %1 not found").arg(target.path()));
        return 1;
    }
    // The scratch folder sits beside the target so that the final moves are renames on one
    // file system, and the database is built under its final name because makeblastdb
    // writes that name into its index files.
    QTemporaryDir scratch(target.filePath(QStringLiteral(".formatdb-XXXXXX")));
    if (!scratch.isValid()) {
        printLine(tool, QStringLiteral("cannot create a scratch folder in %1").arg(target.path()));
        return 1;
    }
    // makeblastdb reads blanks in -in as a list of files, so it reads the input through a
    // link with a plain name.
    const QString inputName = QStringLiteral("input.fasta");
    if (!QFile::link(input.absoluteFilePath(), scratch.filePath(inputName)) &&
        !QFile::copy(input.absoluteFilePath(), scratch.filePath(inputName))) {
        printLine(tool, QStringLiteral("cannot read %1").arg(build.input));
        return 1;
    }
    DatabaseBuild inScratch = build;
    if (!build.logFile.isEmpty())
        inScratch.logFile = QFileInfo(build.logFile).absoluteFilePath();

    bool parseSeqids = build.parseSeqids;
    int status = -1;
    QByteArray errorOutput;
    for (;;) {
        ChildProcess run;
        if (!run.start(path,
                       makeblastdbArguments(inScratch, inputName, output.fileName(), parseSeqids),
                       true, scratch.path())) {
            printLine(tool, QStringLiteral("cannot start %1: %2").arg(path, run.startError()));
            return 127;
        }
        status = run.finish();
        errorOutput = run.standardError();
        if (status == 0 || !parseSeqids ||
            !isIdentifierParseFailure(QString::fromLocal8Bit(errorOutput)))
            break;
        printLine(tool, QStringLiteral("identifiers could not be parsed (%1); building again "
                                       "without -parse_seqids, so fetching by identifier may "
                                       "not find every entry")
                            .arg(reasonOf(errorOutput).replace(inputName, build.input)));
        parseSeqids = false;
        for (const QString &name : QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (name != inputName)
                QFile::remove(scratch.filePath(name));
        }
    }
    if (status != 0) {
        printLine(tool, QStringLiteral("makeblastdb failed (exit status %1): %2")
                            .arg(status)
                            .arg(reasonOf(errorOutput, 3).replace(inputName, build.input)));
        return 1;
    }
    QString error;
    if (!moveDatabaseInto(QDir(scratch.path()), target, output.fileName(), build.protein, &error)) {
        printLine(tool, error);
        return 1;
    }
    // A protein file built as nucleotide (or the reverse) gives one warning per line.
    int residueWarnings = 0;
    QStringList otherWarnings;
    for (const QString &line : QString::fromLocal8Bit(errorOutput).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("invalid residues")))
            ++residueWarnings;
        else if (!line.trimmed().isEmpty() && otherWarnings.size() < 5)
            otherWarnings << line.trimmed();
    }
    for (const QString &warning : otherWarnings)
        printLine(tool, warning);
    if (residueWarnings > 0)
        printLine(tool, QStringLiteral("makeblastdb ignored invalid residues on %1 lines; is this "
                                       "a %2 file?")
                            .arg(residueWarnings)
                            .arg(build.protein ? QStringLiteral("protein")
                                               : QStringLiteral("nucleotide")));
    return 0;
}

} // namespace seqdock::tools
