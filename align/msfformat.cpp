// GCG MSF (.msf) written: a header line with "MSF:", "Type:" and "Check:", a "Name: ... Len: ...
// Check: ... Weight: ..." line a row, "//", then blocks of "name cells" lines, gaps written "."
// (read by formats/msfreader.cpp).
#include "align/formatcodecs.h"
#include "align/namefitting.h"

#include <QDate>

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
