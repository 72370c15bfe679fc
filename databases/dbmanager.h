// File work of the database manager: names of new databases, the copy of a source file, and
// renaming and deleting the files of a database in the database folder.
#pragma once

#include "databases/catalogue.h"

#include <QString>

namespace seqdock
{

/// The name a build gives a source path: the file name without folder and extension (the
/// text after the last "/" and before the last "." of the name), every space removed.
/// "/seqs/my prot.fasta" gives "myprot".
QString buildDbName(const QString &sourcePath);

/// What keeps a text from naming a database inside the database folder.
enum class DbNameProblem {
    None,
    Empty,           // nothing left
    NotOneComponent, // ".", ".." or holding "/": the name would leave the folder; or
                     // holding a line break, which the catalogue cannot hold
};
DbNameProblem checkDbName(const QString &name);

/// True when dbPath holds name + ".psq" or name + ".nsq".
bool databaseExists(const QString &dbPath, const QString &name);

/// True when a build of the kind left its database: name + ".psq" (".nsq"), or the alias
/// name + ".pal" (".nal") of a database split into volumes.
bool databaseBuilt(const QString &dbPath, const QString &name, DbKind kind);

struct DbFileResult {
    bool ok = true;
    QString error;    // a sentence a user can act on when !ok
    QString previous; // where the earlier copy was put aside; empty when there was none
};

/// Copies sourcePath to dbPath + name (no extension). The new copy is written aside and moved
/// into place only when complete; an earlier copy is put aside (a hidden file beside it) until
/// settleSourceCopy decides its fate. Fails, changing nothing, when the source cannot be read,
/// the target cannot be written, or the source is that copy itself.
[[nodiscard]] DbFileResult copySourceToDb(const QString &sourcePath, const QString &dbPath,
                                          const QString &name);

/// After the build that followed a successful copySourceToDb: keepNew drops the earlier copy;
/// otherwise the earlier copy is put back (or the new copy removed when there was none), so a
/// failed build leaves the folder as it found it.
void settleSourceCopy(const DbFileResult &copied, const QString &dbPath, const QString &name,
                      bool keepNew);

enum class RenameStatus {
    Unchanged, // empty answer or the old name: nothing to do
    Renamed,   // every file of the database carries the new name
    BadName,   // the answer is not one path component
    Conflict,  // a file of the new name exists; nothing was renamed
    Failed,    // a rename failed; the files renamed before it were given their old name back
};

struct RenameResult {
    RenameStatus status = RenameStatus::Unchanged;
    QString error; // for Failed
};

/// Renames every file directly in dbPath whose name, split at its last ".", has the head
/// oldName (case-sensitive) to answer + the same tail, and the copy of the source, the file
/// dbPath + oldName, to dbPath + answer. All targets are checked before the first rename.
[[nodiscard]] RenameResult renameDatabase(const QString &dbPath, const QString &oldName,
                                          const QString &answer);

/// Deletes dbPath + name and every file whose name, split at its last ".", has the head name.
/// Read-only files stay and failed deletions are ignored. Returns whether any such file was
/// there.
[[nodiscard]] bool deleteDatabase(const QString &dbPath, const QString &name);

/// The kind index (0 protein, 1 nucleotide) the main window's database box is reloaded for
/// after a change: the kind of the program its program box names exactly, or @p kindOnIndex,
/// the kind already on, when the box's text names no program (databaseKindForProgram).
int mainKindIndexForProgram(const QString &program, int kindOnIndex);

} // namespace seqdock
