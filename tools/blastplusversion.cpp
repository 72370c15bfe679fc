// The BLAST+ version named in every report, asked of the program once per program file.
#include "tools/blastplusversion.h"

#include "tools/childprocess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace seqdock::tools
{

// "blastp: 2.12.0+\n Package: blast 2.12.0, build ..." onto one line.
QString versionLine(const QByteArray &output)
{
    QStringList parts;
    for (const QString &line : QString::fromLocal8Bit(output).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            parts << line.trimmed();
    }
    return parts.isEmpty() ? QStringLiteral("unknown") : parts.join(QStringLiteral("; "));
}

namespace
{

// Asking BLAST+ for its version costs a program start (tens of milliseconds of CPU) on every
// search, and the answer only changes with the program file; so it is kept per file.
QString versionCacheFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/seqdock/blastplus-versions");
}

QStringList versionCacheLines()
{
    QFile file(versionCacheFile());
    if (versionCacheFile().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.read(1 << 16)).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

} // namespace

QString versionKey(const QString &program)
{
    const QFileInfo info(program);
    return QStringLiteral("%1\t%2\t%3")
        .arg(info.canonicalFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QString cachedVersion(const QString &key)
{
    const QString lead = key + QLatin1Char('\t');
    for (const QString &line : versionCacheLines()) {
        if (line.startsWith(lead) && line.size() > lead.size())
            return line.mid(lead.size());
    }
    return QString();
}

// Best effort: a cache that cannot be written only costs the next search the query again.
void storeVersion(const QString &key, const QString &version)
{
    const QString path = versionCacheFile();
    if (path.isEmpty() || version.contains(QLatin1Char('\n')))
        return;
    QStringList lines;
    for (const QString &line : versionCacheLines()) {
        if (!line.startsWith(key + QLatin1Char('\t')))
            lines << line;
    }
    lines << key + QLatin1Char('\t') + version;
    while (lines.size() > 16)
        lines.removeFirst();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        file.commit();
    }
}

QString blastPlusVersion(const QString &programPath)
{
    const QString key = versionKey(programPath);
    QString known = cachedVersion(key);
    if (!known.isEmpty())
        return known;
    ChildProcess version;
    if (!version.start(programPath, {QStringLiteral("-version")}, true))
        return QStringLiteral("unknown");
    const bool answered = version.finish() == 0;
    known = versionLine(version.standardOutput());
    if (answered && known != QLatin1String("unknown"))
        storeVersion(key, known);
    return known;
}

} // namespace seqdock::tools
