// The BLAST+ version named in every report, asked of the program once per program file.
#pragma once

#include <QByteArray>
#include <QString>

namespace seqdock::tools
{

/// The version line of the BLAST+ program at @p programPath, as reports show it; kept per
/// program file, so only the first call after an update starts the program. "unknown" when
/// it does not answer.
QString blastPlusVersion(const QString &programPath);

/// The key the version of the program at @p programPath is kept under: its path, size and
/// modification time, so an updated program is asked again.
QString versionKey(const QString &programPath);

/// The version kept under @p key; empty when none is.
QString cachedVersion(const QString &key);

/// Keeps @p version under @p key. Best effort: a cache that cannot be written only costs the
/// next search the question again.
void storeVersion(const QString &key, const QString &version);

/// The output of "PROGRAM -version" ("blastp: 2.12.0+\n Package: blast 2.12.0, build ...")
/// as one line; "unknown" for an empty output.
QString versionLine(const QByteArray &output);

} // namespace seqdock::tools
