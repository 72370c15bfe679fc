/*
 * Keeps one text file of database names per kind. Rebuilding lists the database folder once and
 * writes both files from that single listing; reading turns a file back into names. Both sides
 * share the file naming, and failures are sorted into refused access and everything else.
 */
#include "databases/catalogue.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace seqdock
{

namespace
{
QString catalogueFile(const QString &dataPath, QChar letter)
{
    return dataPath + letter + QStringLiteral("db.des");
}

// Call this straight after the failed operation, since it also looks at errno, which later calls
// may change.
FsStatus statusOf(const QFile &file)
{
    return file.error() == QFileDevice::PermissionsError || isAccessRefused(errno)
               ? FsStatus::PermissionDenied
               : FsStatus::Failed;
}
} // namespace

CatalogueResult neatenDatabases(const QString &dataPath, const QString &dbPath)
{
    CatalogueResult result;
    // The listing order of the folder is the catalogue's order, so read it unsorted.
    const QByteArray nativeDb = QFile::encodeName(dbPath);
    DIR *dir = ::opendir(nativeDb.constData());
    // Returning here leaves both catalogue files as they were.
    if (!dir) {
        result.status = isAccessRefused(errno) ? FsStatus::PermissionDenied : FsStatus::Failed;
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    QList<QByteArray> files;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st {
        };
        // stat follows links, so a link to a regular file is listed while folders and dangling
        // links are not.
        if (::stat((nativeDb + '/' + name).constData(), &st) == 0 && S_ISREG(st.st_mode))
            files.append(name);
    }
    ::closedir(dir);

    for (const char letter : {'p', 'n'}) {
        const QByteArray marker = QByteArray(".") + letter + "sq";
        QByteArray text;
        // Cuts the four characters of the marker: "nr.00.psq" is listed as "nr.00".
        for (const QByteArray &name : files)
            if (name.endsWith(marker))
                text += name.left(name.size() - 4) + "\r\n";
        QFile file(catalogueFile(dataPath, QLatin1Char(letter)));
        // Writes are buffered, so a full disk may show only at the flush. If the second file
        // fails, the first has already been rewritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(text) != text.size() || !file.flush()) {
            result.status = statusOf(file);
            result.error = file.errorString();
            return result;
        }
        file.close();
    }
    return result;
}

QStringList readCatalogue(const QString &dataPath, DbKind kind, FsStatus *status)
{
    QStringList names;
    QFile file(catalogueFile(dataPath, kindLetter(kind)));
    if (status)
        *status = FsStatus::Ok;
    // ReadWrite creates a missing file; an existing one is left as it is.
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly)) {
            if (status)
                *status = statusOf(file);
            return names;
        }
        file.close();
        return names;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (status)
            *status = statusOf(file);
        return names;
    }
    const QByteArray all = file.readAll();
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype lf = all.indexOf('\n', start);
        qsizetype end = lf < 0 ? all.size() : lf;
        QByteArray line = all.mid(start, end - start);
        // Lines ending in a bare LF are accepted as well as CR LF.
        if (line.endsWith('\r'))
            line.chop(1);
        names.append(QFile::decodeName(line));
        // A last line without LF still counts, while a closing LF adds no empty name: "a\r\n\r\nb"
        // gives "a", "" and "b".
        if (lf < 0)
            break;
        start = lf + 1;
    }
    return names;
}

} // namespace seqdock
