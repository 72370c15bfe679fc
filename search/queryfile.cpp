#include "search/queryfile.h"

#include <QSaveFile>

QString queryFileRelative(qint32 id)
{
    return QStringLiteral("temp/") + QString::number(id) + QStringLiteral(".ts");
}

bool WriteQueryFile(const seqs &store, const AppPaths &paths, qint32 id, QString *error)
{
    const seq *record = store.GetSeq(id);
    if (!record) {
        if (error)
            *error = QStringLiteral("no sequence %1").arg(id);
        return false;
    }
    QSaveFile file(paths.TempPath + QString::number(id) + QStringLiteral(".ts"));
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(">") == 1
                    && file.write(record->seqSeqname) == record->seqSeqname.size()
                    && file.write("\r\n") == 2
                    && file.write(record->seqSequence) == record->seqSequence.size()
                    && file.write("\r\n") == 2 && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
