// GCG MSF (.msf): a header line with "MSF:", "Type:" and "Check:", a "Name: ... Len: ... Check:
// ... Weight: ..." line a row, "//", then blocks of "name cells" lines, gaps written ".".
#include "align/formatcodecs.h"
#include "align/linecursor.h"
#include "align/namefitting.h"

#include <QDate>
#include <QHash>

namespace seqdock
{

namespace
{
/// The GCG checksum of one row.
int gcgCheck(QByteArrayView cells)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        char c = cells[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        sum += (i % 57 + 1) * static_cast<unsigned char>(c);
    }
    return int(sum % 10000);
}
} // namespace

AlignmentRead readMsf(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView line;
    QVector<QByteArray> names;
    QVector<qsizetype> starts;
    QHash<QByteArray, qsizetype> index;
    qsizetype length = -1;
    bool header = false, slashes = false;
    while (lines.next(line)) {
        const QByteArray t = line.toByteArray().simplified();
        if (t.startsWith("//")) {
            slashes = true;
            break;
        }
        const QList<QByteArray> words = t.split(' ');
        const qsizetype msf = words.indexOf("MSF:");
        if (msf >= 0 && !header) {
            header = true;
            length = words.value(msf + 1).toLongLong();
        } else if (words.value(0) == "Name:" && words.size() >= 2) {
            if (index.contains(words.at(1)))
                return AlignmentRead::failure(lines.number(),
                                              QStringLiteral("the name \"%1\" is repeated")
                                                  .arg(QString::fromUtf8(words.at(1))));
            index.insert(words.at(1), names.size());
            names.append(words.at(1));
            starts.append(lines.number());
        }
    }
    if (!header)
        return AlignmentRead::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("no \"MSF:\" header line"));
    if (!slashes || names.isEmpty())
        return AlignmentRead::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("no \"Name:\" lines ended by \"//\""));
    QVector<QByteArray> rows(names.size());
    while (lines.next(line)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRead::cancel();
        const QByteArrayView t = line.trimmed();
        if (t.isEmpty())
            continue;
        qsizetype split = 0;
        while (split < t.size() && t[split] != ' ' && t[split] != '\t')
            ++split;
        const QByteArray name = t.first(split).toByteArray();
        auto it = index.constFind(name);
        if (it == index.constEnd()) {
            // A line of column numbers over a block.
            bool numbers = true;
            for (const QByteArray &w : t.toByteArray().simplified().split(' ')) {
                bool ok = false;
                w.toLongLong(&ok);
                numbers = numbers && ok;
            }
            if (numbers)
                continue;
            return AlignmentRead::failure(lines.number(),
                                          QStringLiteral("the row \"%1\" is not named in the "
                                                         "header")
                                              .arg(QString::fromUtf8(name)));
        }
        char bad = 0;
        QByteArray &row = rows[*it];
        const qsizetype at = row.size();
        if (!appendCells(row, t.sliced(split), &bad))
            return AlignmentRead::failure(lines.number(), badCharacter(bad));
        for (qsizetype i = at; i < row.size(); ++i)
            if (row[i] == '.' || row[i] == '~')
                row[i] = '-';
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (length >= 0 && rows.at(i).size() != length)
            return AlignmentRead::failure(starts.at(i),
                                          QStringLiteral("the sequence \"%1\" has %2 columns, "
                                                         "the header says %3")
                                              .arg(QString::fromUtf8(names.at(i)))
                                              .arg(rows.at(i).size())
                                              .arg(length));
    return alignmentFromRows(std::move(names), rows, starts);
}

AlignmentText writeMsf(const Alignment &alignment)
{
    FittedNames fitted = fitNames(alignment.names(), NameRules::of(false, 0, false));
    const qsizetype columns = alignment.columnCount();
    qsizetype width = 10;
    for (const QByteArray &n : fitted.names)
        width = std::max(width, n.size() + 2);
    QVector<QByteArray> rows;
    rows.reserve(alignment.rowCount());
    qint64 total = 0;
    QVector<int> checks;
    for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
        QByteArray row(alignment.rowData(r), columns);
        for (char &c : row)
            if (Alignment::isGap(c))
                c = '.';
        checks.append(gcgCheck(row));
        total += checks.last();
        rows.append(std::move(row));
    }
    const bool nucleotide = alignment.isNucleotide();
    AlignmentText out;
    out.changedNames = fitted.changes;
    out.text = nucleotide ? "!!NA_MULTIPLE_ALIGNMENT 1.0\n\n" : "!!AA_MULTIPLE_ALIGNMENT 1.0\n\n";
    out.text += " seqdock.msf MSF: " + QByteArray::number(columns) +
                " Type: " + (nucleotide ? "N" : "P") + ' ' +
                QDate::currentDate().toString(QStringLiteral("dd/MM/yy")).toLatin1() +
                " Check: " + QByteArray::number(total % 10000) + " ..\n\n";
    for (qsizetype r = 0; r < rows.size(); ++r)
        out.text += " Name: " + fitted.names.at(r).leftJustified(width, ' ') +
                    " Len: " + QByteArray::number(columns) +
                    " Check: " + QByteArray::number(checks.at(r)) + " Weight: 1.00\n";
    out.text += "\n//\n\n";
    for (qsizetype c = 0; c < columns; c += 50) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            out.text += fitted.names.at(r).leftJustified(width, ' ');
            for (qsizetype g = c; g < std::min(columns, c + 50); g += 10)
                out.text.append(' ').append(rows.at(r).constData() + g,
                                            std::min<qsizetype>(10, columns - g));
            out.text.append('\n');
        }
        out.text.append('\n');
    }
    return out;
}

} // namespace seqdock
