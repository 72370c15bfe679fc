// File-system steps whose failures the start-up must tell apart.
#pragma once

#include <QString>

namespace seqdock
{

enum class FsStatus { Ok, PermissionDenied, Failed };

/// Creates one folder when it is missing (the parent is never created).
[[nodiscard]] FsStatus makeFolder(const QString &path);

/// Deletes a folder with everything in it. A symbolic link inside is removed as a link; what
/// it points to is never touched. Failures are ignored; returns false when something stayed.
[[nodiscard]] bool removeTree(const QString &path);

/// True for an errno value that means the access was refused (read-only disk included).
bool isAccessRefused(int err);

} // namespace seqdock
