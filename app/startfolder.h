// Where a run keeps its data: the application folder itself (a build-folder run, a per-user
// install) or, for a system install whose folders are not the user's, a folder of the user's
// own made from the installed template.
#pragma once

#include "app/fsutil.h"

#include <QString>

namespace seqdock
{

/// The folder a run works in, told from what lies beside the executable.
struct StartFolder {
    enum class Kind {
        /// data/ lies beside the executable (or nothing marks a system install): the
        /// executable's folder is the application folder, as it always was.
        AppFolder,
        /// A system install: the executable's folder holds bin/ and help/, the data template
        /// lies in ../../share/seqdock/template, and the user's folder is the application
        /// folder of the run.
        UserFolder,
        /// A system install whose user folder is the user's own install (scripts/install-user.sh
        /// puts a whole application folder there): that install's program runs instead.
        UserInstall,
    };
    Kind kind = Kind::AppFolder;
    QString folder;      // the application folder of the run (AppPaths::forAppDir)
    QString installDir;  // the executable's folder
    QString templateDir; // the installed data template; empty unless a system install
};

/// The user's data home: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share (a
/// relative value is ignored, as the XDG base directory rules say).
[[nodiscard]] QString userDataHome();

/// Tells how the program at exeDir was installed. dataHome is the user's data home
/// ($XDG_DATA_HOME, by default ~/.local/share); a system install keeps the user's folder in
/// dataHome + "/seqdock". Reads the file system only.
[[nodiscard]] StartFolder locateStartFolder(const QString &exeDir, const QString &dataHome);

/// How making the user's folder ended; path names what failed.
struct SeedResult {
    FsStatus status = FsStatus::Ok;
    QString path;
    bool ok() const { return status == FsStatus::Ok; }
};

/// Makes or completes a system install's user folder (kind UserFolder): the folder and its
/// parents; data/ with every template file it lacks, copied writable for the user (files the
/// user changed or added are kept); bin and help as links to the install's folders. temp/ and
/// data/db/ are left to the start-up. Never writes into the install or the template.
[[nodiscard]] SeedResult seedUserFolder(const StartFolder &start);

} // namespace seqdock
