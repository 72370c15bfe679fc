// The peers the alignment tests compare with, run at test time: Biopython's AlignIO (through
// Debian's python3) and EMBOSS seqret.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace seqdock::peers
{

struct Row {
    QByteArray name;
    QByteArray cells;
};

/// What a peer made of a file; error holds the peer's complaint when it refused.
struct PeerRead {
    QVector<Row> rows;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

inline QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

inline QByteArray runPython(const QString &script, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(python(), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        if (error->isEmpty())
            *error = QStringLiteral("python3 did not finish");
        return {};
    }
    return p.readAllStandardOutput();
}

/// Biopython's reading of path in its format name ("fasta", "clustal", "stockholm",
/// "phylip", "phylip-relaxed", "nexus", "msf"). For FASTA the name is the description (the
/// whole header line), elsewhere the id.
inline PeerRead biopythonRead(const QString &path, const QString &format)
{
    static const QString script = QStringLiteral(
        "import sys, json\n"
        "from Bio import AlignIO\n"
        "a = AlignIO.read(sys.argv[1], sys.argv[2])\n"
        "rows = [[r.description if sys.argv[2] == 'fasta' else r.id, str(r.seq)] for r in a]\n"
        "print(json.dumps(rows))\n");
    PeerRead out;
    const QByteArray json = runPython(script, {path, format}, &out.error);
    if (!out.ok())
        return out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array()) {
        const QJsonArray r = v.toArray();
        out.rows.append({r.at(0).toString().toUtf8(), r.at(1).toString().toUtf8()});
    }
    return out;
}

/// Biopython writes rows to path in format; the peer's complaint when it refuses.
inline QString biopythonWrite(const QVector<Row> &rows, const QString &path, const QString &format,
                              bool nucleotide)
{
    static const QString script = QStringLiteral(
        "import sys, json\n"
        "from Bio import AlignIO\n"
        "from Bio.Align import MultipleSeqAlignment\n"
        "from Bio.Seq import Seq\n"
        "from Bio.SeqRecord import SeqRecord\n"
        "rows = json.loads(open(sys.argv[3]).read())\n"
        "kind = 'DNA' if sys.argv[4] == 'n' else 'protein'\n"
        "recs = [SeqRecord(Seq(s), id=n, description='', annotations={'molecule_type': kind}) "
        "for n, s in rows]\n"
        "AlignIO.write(MultipleSeqAlignment(recs), sys.argv[1], sys.argv[2])\n");
    QJsonArray array;
    for (const Row &r : rows)
        array.append(QJsonArray{QString::fromUtf8(r.name), QString::fromUtf8(r.cells)});
    const QString input = path + QStringLiteral(".rows.json");
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(input);
    f.write(QJsonDocument(array).toJson());
    f.close();
    QString error;
    runPython(script, {path, format, input, nucleotide ? QStringLiteral("n") : QStringLiteral("p")},
              &error);
    return error;
}

/// EMBOSS seqret converting path (read as sformat) to another format, in outPath.
inline QString seqret(const QString &path, const QString &sformat, const QString &outPath,
                      const QString &osformat)
{
    QProcess p;
    p.start(QStringLiteral("seqret"),
            {QStringLiteral("-auto"), QStringLiteral("-sequence"),
             sformat + QStringLiteral("::") + path, QStringLiteral("-outseq"), outPath,
             QStringLiteral("-osformat2"), osformat});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()).trimmed() + QStringLiteral(" (seqret)");
    return {};
}

} // namespace seqdock::peers
