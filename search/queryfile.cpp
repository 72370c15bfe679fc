#include "search/queryfile.h"

#include <QFile>
#include <QTemporaryFile>

namespace seqdock
{

QString queryFileRelative(qint32 id)
{
    return QStringLiteral("temp/") + QString::number(id) + QStringLiteral(".ts");
}

bool writeQueryFile(const SequenceStore &store, const AppPaths &paths, qint32 id, QString *error)
{
    const RecordView record = store.find(id);
    if (!record) {
        if (error)
            *error = QStringLiteral("no sequence %1").arg(id);
        return false;
    }
    // Written beside the target and moved over it, so that a failed write leaves no half file;
    // no flush to disk (as QSaveFile would do): the file lives only for this run.
    const QString path = paths.tempPath + QString::number(id) + QStringLiteral(".ts");
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    bool ok = file.open() && file.write(">") == 1 &&
              file.write(record->name) == record->name.size() && file.write("\r\n") == 2 &&
              file.write(record->residues) == record->residues.size() && file.write("\r\n") == 2 &&
              file.flush();
    if (!ok) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QFile older(path);
    if (older.exists() && !older.remove()) {
        if (error)
            *error = older.errorString().isEmpty() ? QStringLiteral("cannot replace ") + path
                                                   : older.errorString();
        return false;
    }
    if (!file.rename(path)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

} // namespace seqdock
