#include "databases/dbmanager.h"

#include "app/filepaths.h"
#include "formats/formatdetector.h"
#include "workspace/compressedsource.h"
#include "workspace/fastareader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <utility>
#include <vector>

namespace seqdock
{

namespace
{
// Files directly in the folder, hidden ones included, in the order the folder lists them.
QStringList folderFiles(const QString &dbPath)
{
    return QDir(dbPath).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

bool isReadOnly(const QString &path)
{
    // Owner bits, not access(): a program run as root could otherwise delete "read-only" files.
    return !(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}
} // namespace

QString buildDbName(const QString &sourcePath)
{
    // A compressed file is named for what it holds: "x.fa.gz" as "x.fa", so "x".
    QString path = sourcePath;
    for (const char *suffix : {".gz", ".bz2", ".xz", ".zst"}) {
        const QString s = QString::fromLatin1(suffix);
        if (path.endsWith(s, Qt::CaseInsensitive) && path.size() > s.size()) {
            path.chop(s.size());
            break;
        }
    }
    return fileTitle(path).remove(u' ');
}

DbNameProblem checkDbName(const QString &name)
{
    if (name.isEmpty())
        return DbNameProblem::Empty;
    // A catalogue holds one name a line: a line break would make two names of it.
    if (name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(u'/') ||
        name.contains(QChar(0)) || name.contains(u'\n') || name.contains(u'\r'))
        return DbNameProblem::NotOneComponent;
    return DbNameProblem::None;
}

bool databaseExists(const QString &dbPath, const QString &name)
{
    return QFileInfo(dbPath + name + QStringLiteral(".psq")).isFile() ||
           QFileInfo(dbPath + name + QStringLiteral(".nsq")).isFile();
}

bool databaseBuilt(const QString &dbPath, const QString &name, DbKind kind)
{
    const QChar letter = kindLetter(kind);
    return QFileInfo(dbPath + name + u'.' + letter + QStringLiteral("sq")).isFile() ||
           QFileInfo(dbPath + name + u'.' + letter + QStringLiteral("al")).isFile();
}

namespace
{
// A FASTA source, compressed or not, is copied as its text: the bytes are the tools' to read.
// Any other format is converted: its records, named and cleaned as the list shows them, are
// written as FASTA, which is all formatdb reads.
DbFileResult writeFastaCopy(const QString &sourcePath, QFile &source, QSaveFile &copy)
{
    const CompressedSource::Kind kind = CompressedSource::kindOf(source.peek(6));
    std::unique_ptr<CompressedSource> decoder;
    if (kind != CompressedSource::Kind::None)
        decoder = CompressedSource::create(
            kind, [&source](char *data, qint64 max) { return source.read(data, max); });
    auto readText = [&](char *data, qint64 max) {
        return decoder ? decoder->read(data, max) : source.read(data, max);
    };
    auto damaged = [&sourcePath](const QString &what) {
        return DbFileResult{false,
                            QStringLiteral("The source file %1 is damaged: %2.")
                                .arg(QDir::toNativeSeparators(sourcePath), what),
                            {}};
    };
    auto unreadable = [&source] {
        return DbFileResult{
            false,
            QStringLiteral("The source file cannot be read: %1").arg(source.errorString()),
            {}};
    };
    QByteArray head(kDetectionBytes, Qt::Uninitialized);
    qint64 got = 0;
    qint64 n = 1;
    while (got < head.size() && (n = readText(head.data() + got, head.size() - got)) > 0)
        got += n;
    head.resize(got);
    if (decoder && decoder->status() == CompressedSource::Status::Damaged)
        return damaged(decoder->errorString());
    if (n < 0 || source.error() != QFileDevice::NoError)
        return unreadable();
    const SeqFormat format = detectFormat(head).format;
    if (format != SeqFormat::Fasta && format != SeqFormat::Unknown) {
        FastaReader::Options options;
        options.threads = 1;
        bool writeFailed = false;
        const FastaReader::Result r = FastaReader::readFile(
            sourcePath,
            [&](std::vector<IncomingSeq> &&batch) {
                for (const IncomingSeq &record : batch)
                    if (!record.sequence.isEmpty() && !writeFailed)
                        writeFailed =
                            copy.write('>' + record.name + '\n' + record.sequence + '\n') < 0;
            },
            nullptr, {}, options);
        if (r.status == FastaReader::Status::Damaged)
            return damaged(r.error);
        if (r.status != FastaReader::Status::Ok || writeFailed)
            return unreadable();
        return {true, {}, {}};
    }
    if (copy.write(head) != head.size())
        return unreadable();
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    while ((n = readText(chunk.data(), chunk.size())) > 0)
        if (copy.write(chunk.constData(), n) != n)
            break;
    if (decoder && decoder->status() == CompressedSource::Status::Damaged)
        return damaged(decoder->errorString());
    if (n < 0 || source.error() != QFileDevice::NoError)
        return unreadable();
    return {true, {}, {}};
}
} // namespace

QString previousCopyPath(const QString &dbPath, const QString &name)
{
    return dbPath + u'.' + name + QStringLiteral(".before-build");
}

DbFileResult copySourceToDb(const QString &sourcePath, const QString &dbPath, const QString &name)
{
    const QString target = dbPath + name;
    const QFileInfo sourceInfo(sourcePath);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath())
        return {false,
                QStringLiteral("The source file is the database's own copy %1; choose the "
                               "original sequence file.")
                    .arg(QDir::toNativeSeparators(target)),
                {}};
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return {false,
                QStringLiteral("The source file cannot be read: %1").arg(source.errorString()),
                {}};
    // Written aside and moved into place only when complete.
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        return {false,
                QStringLiteral("The copy %1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(target), copy.errorString()),
                {}};
    const DbFileResult written = writeFastaCopy(sourcePath, source, copy);
    if (!written.ok) {
        copy.cancelWriting();
        return written;
    }
    // The earlier copy goes aside, not away, so a build that fails can put it back.
    QString previous;
    if (targetInfo.isFile()) {
        previous = previousCopyPath(dbPath, name);
        QFile::remove(previous);
        if (!QFile::rename(target, previous))
            previous.clear();
    }
    if (!copy.commit()) {
        if (!previous.isEmpty())
            QFile::rename(previous, target);
        return {false,
                QStringLiteral("The copy %1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(target), copy.errorString()),
                {}};
    }
    return {true, {}, previous};
}

void settleSourceCopy(const DbFileResult &copied, const QString &dbPath, const QString &name,
                      bool keepNew)
{
    if (!copied.ok)
        return;
    const QString target = dbPath + name;
    if (keepNew) {
        if (!copied.previous.isEmpty())
            QFile::remove(copied.previous);
        return;
    }
    if (copied.previous.isEmpty()) {
        QFile::remove(target);
        return;
    }
    // QFile::rename never replaces an existing file.
    QFile::remove(target);
    QFile::rename(copied.previous, target);
}

RenameResult renameDatabase(const QString &dbPath, const QString &oldName, const QString &answer)
{
    RenameResult result;
    if (answer.isEmpty() || answer == oldName)
        return result;
    if (checkDbName(answer) != DbNameProblem::None) {
        result.status = RenameStatus::BadName;
        return result;
    }
    // Every target is checked before the first rename, so no database ends with two names.
    std::vector<std::pair<QString, QString>> moves;
    for (const QString &file : folderFiles(dbPath)) {
        const qsizetype dot = file.lastIndexOf(u'.');
        if (dot < 0 || file.left(dot) != oldName)
            continue;
        const QString target = answer + file.mid(dot);
        if (QFileInfo::exists(dbPath + target) || QFileInfo(dbPath + target).isSymLink()) {
            result.status = RenameStatus::Conflict;
            return result;
        }
        moves.emplace_back(file, target);
    }
    // The copy of the source goes with its database: the profile HMM search looks for it
    // under the database's name.
    if (QFileInfo(dbPath + oldName).isFile()) {
        if (QFileInfo::exists(dbPath + answer) || QFileInfo(dbPath + answer).isSymLink()) {
            result.status = RenameStatus::Conflict;
            return result;
        }
        moves.emplace_back(oldName, answer);
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        QFile file(dbPath + moves[i].first);
        if (!file.rename(dbPath + moves[i].second)) {
            result.status = RenameStatus::Failed;
            result.error =
                QStringLiteral("%1 cannot be renamed: %2").arg(moves[i].first, file.errorString());
            // Give the files renamed so far their old name back.
            while (i-- > 0)
                QFile::rename(dbPath + moves[i].second, dbPath + moves[i].first);
            return result;
        }
    }
    result.status = RenameStatus::Renamed;
    return result;
}

bool deleteDatabase(const QString &dbPath, const QString &name)
{
    QStringList victims;
    // The copy of the source; a name such as ".." would not name a file of this folder.
    if (checkDbName(name) == DbNameProblem::None && QFileInfo(dbPath + name).isFile())
        victims.append(name);
    // The same split as renaming: nr.00.psq belongs to nr.00, not to nr.
    for (const QString &file : folderFiles(dbPath)) {
        const qsizetype dot = file.lastIndexOf(u'.');
        if (dot >= 0 && file.left(dot) == name)
            victims.append(file);
    }
    for (const QString &file : std::as_const(victims))
        if (!isReadOnly(dbPath + file))
            QFile::remove(dbPath + file);
    return !victims.isEmpty();
}

int mainKindIndexForProgram(const QString &program, int kindOnIndex)
{
    return int(databaseKindForProgram(program, kindOfIndex(kindOnIndex)));
}

} // namespace seqdock
