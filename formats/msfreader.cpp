// GCG MSF (.msf): a header line with "MSF:", "Type:" and "Check:", a "Name: ... Len: ...
// Check: ... Weight: ..." line a row, "//", then blocks of "name cells" lines (gaps written
// "." or "~"), perhaps under a ruler of column numbers.
#include "formats/alignmentreaders.h"
#include "formats/linecursor.h"

namespace seqdock
{

namespace
{
/// True for a ruler line of column numbers over a block.
bool isRuler(QByteArrayView t)
{
    for (const QByteArray &w : t.toByteArray().simplified().split(' ')) {
        bool ok = false;
        w.toLongLong(&ok);
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

AlignmentRows readMsfRows(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView line;
    AlignmentRows rows;
    QHash<QByteArray, qsizetype> index;
    qsizetype length = -1;
    qsizetype header = 0, slashes = 0; // their lines
    while (lines.next(line)) {
        const QByteArray t = line.toByteArray().simplified();
        if (t.startsWith("//")) {
            slashes = lines.number();
            break;
        }
        const QList<QByteArray> words = t.split(' ');
        const qsizetype msf = words.indexOf("MSF:");
        if (msf >= 0 && header == 0) {
            header = lines.number();
            length = words.value(msf + 1).toLongLong();
        } else if (words.value(0) == "Name:" && words.size() >= 2) {
            if (index.contains(words.at(1)))
                return AlignmentRows::failure(lines.number(),
                                              QStringLiteral("the name \"%1\" is repeated")
                                                  .arg(QString::fromUtf8(words.at(1))));
            index.insert(words.at(1), rows.names.size());
            rows.addRow(words.at(1), lines.number());
        }
    }
    if (slashes == 0 || rows.names.isEmpty())
        return AlignmentRows::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("no \"Name:\" lines ended by \"//\""));
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRows::cancel();
        const QByteArrayView t = line.trimmed();
        if (t.isEmpty())
            continue;
        qsizetype split = 0;
        while (split < t.size() && t[split] != ' ' && t[split] != '\t')
            ++split;
        auto it = index.constFind(t.first(split).toByteArray());
        if (it == index.constEnd()) {
            if (isRuler(t))
                continue;
            return AlignmentRows::failure(
                lines.number(), QStringLiteral("the row \"%1\" is not named in the "
                                               "header")
                                    .arg(QString::fromUtf8(t.first(split).toByteArray())));
        }
        char bad = 0;
        QByteArray &row = rows.cells[*it];
        const qsizetype at = row.size();
        if (!appendCells(row, t.sliced(split), &bad))
            return AlignmentRows::failure(lines.number(), badCharacter(bad));
        for (qsizetype i = at; i < row.size(); ++i)
            if (row[i] == '.' || row[i] == '~')
                row[i] = '-';
    }
    // Told after the rows' own damage: a row not in the header says more than a header
    // without its count.
    if (header == 0)
        return AlignmentRows::failure(slashes, QStringLiteral("no \"MSF:\" header line before "
                                                              "the \"//\" line"));
    if (length >= 0)
        return rowsOfLength(std::move(rows), length, QStringLiteral("the header says"));
    return rows;
}

} // namespace seqdock
