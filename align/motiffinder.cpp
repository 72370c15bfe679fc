#include "align/motiffinder.h"

#include <QRegularExpression>
#include <QVector>

namespace seqdock
{

namespace
{
/// Every hit in one row as (first column, last column), in order.
QVector<std::pair<qsizetype, qsizetype>>
rowHits(const Alignment &a, qsizetype row, const QByteArray &plain, const QRegularExpression *re)
{
    QByteArray residues;
    QVector<qsizetype> columns;
    residues.reserve(a.columnCount());
    const char *p = a.rowData(row);
    for (qsizetype c = 0; c < a.columnCount(); ++c)
        if (!Alignment::isGap(p[c])) {
            residues.append(p[c]);
            columns.append(c);
        }
    QVector<std::pair<qsizetype, qsizetype>> hits;
    if (re) {
        const QString text = QString::fromLatin1(residues);
        auto it = re->globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength() > 0)
                hits.append({columns.at(m.capturedStart()), columns.at(m.capturedEnd() - 1)});
        }
    } else {
        const QByteArray upper = residues.toUpper();
        for (qsizetype at = upper.indexOf(plain); at >= 0; at = upper.indexOf(plain, at + 1))
            hits.append({columns.at(at), columns.at(at + plain.size() - 1)});
    }
    return hits;
}
} // namespace

MotifHit findMotif(const Alignment &alignment, const QString &pattern, bool regularExpression,
                   qsizetype fromRow, qsizetype fromColumn, bool forward,
                   const std::atomic_bool *cancel)
{
    MotifHit hit;
    const qsizetype rows = alignment.rowCount();
    if (pattern.isEmpty() || rows == 0)
        return hit;
    QRegularExpression re;
    if (regularExpression) {
        re = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
        if (!re.isValid()) {
            hit.error =
                QStringLiteral("The regular expression is not valid: %1").arg(re.errorString());
            return hit;
        }
    }
    const QByteArray plain = pattern.toLatin1().toUpper();
    const QRegularExpression *rp = regularExpression ? &re : nullptr;
    if (fromRow < 0) {
        fromRow = forward ? 0 : rows - 1;
        fromColumn = forward ? -1 : alignment.columnCount();
    }
    // The start row is looked at twice: after the place first, before it last.
    for (qsizetype step = 0; step <= rows; ++step) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return hit;
        const qsizetype row =
            forward ? (fromRow + step) % rows : ((fromRow - step) % rows + rows) % rows;
        const auto hits = rowHits(alignment, row, plain, rp);
        if (forward) {
            for (const auto &h : hits)
                if (step > 0 || h.first > fromColumn) {
                    if (step == rows && h.first > fromColumn)
                        break;
                    return {row, h.first, h.second, {}};
                }
        } else {
            for (auto it = hits.crbegin(); it != hits.crend(); ++it)
                if (step > 0 || it->first < fromColumn) {
                    if (step == rows && it->first < fromColumn)
                        break;
                    return {row, it->first, it->second, {}};
                }
        }
    }
    return hit;
}

} // namespace seqdock
