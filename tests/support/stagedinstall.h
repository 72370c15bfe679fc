// The system install as the package lays it out, staged by CMake's system component into a
// prefix of the test's own (prefix/lib/seqdock, prefix/share/seqdock, prefix/bin/seqdock).
#pragma once

#include <QProcess>
#include <QString>

namespace seqdock
{

/// Installs the build's system component under prefix with cmake; the empty text when it did,
/// else what cmake said.
inline QString stageSystemInstall(const QString &cmake, const QString &buildDir,
                                  const QString &prefix)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(cmake, {QStringLiteral("--install"), buildDir, QStringLiteral("--component"),
                          QStringLiteral("system"), QStringLiteral("--prefix"), prefix});
    if (!install.waitForFinished(120000) || install.exitStatus() != QProcess::NormalExit ||
        install.exitCode() != 0)
        return QStringLiteral("cmake --install failed: ") +
               QString::fromLocal8Bit(install.readAll());
    return {};
}

} // namespace seqdock
