/*
 * Stores the text and settles its layout only at the end, because the announced counts are what
 * tell the layouts apart. The first line gives the numbers of rows and columns, later non-blank
 * lines are kept, and end tries up to four readings, taking the first whose rows all match.
 */
#include "formats/phylipparser.h"

namespace seqdock
{

namespace
{
qsizetype columnsIn(QByteArrayView text)
{
    qsizetype n = 0;
    for (const char c : text)
        if (c != ' ' && c != '\t')
            ++n;
    return n;
}

// The name and the columns of a row's first line.
std::pair<QByteArrayView, QByteArrayView> splitRow(QByteArrayView line, bool strict)
{
    // "Homo sapieACGT" read strictly is "Homo sapie" with "ACGT"; read relaxed it is "Homo" with
    // "sapieACGT".
    if (strict)
        return {trimmed(line.first(qMin<qsizetype>(10, line.size()))),
                line.size() > 10 ? line.sliced(10) : QByteArrayView()};
    return {firstWord(line), afterKeyword(line)};
}
} // namespace

void PhylipParser::line(QByteArrayView text)
{
    if (m_rows < 0) {
        const QList<QByteArray> words = toBytes(trimmed(text)).simplified().split(' ');
        bool rowsOk = false;
        bool columnsOk = false;
        m_rows = words.value(0).toLongLong(&rowsOk);
        m_columns = words.value(1).toLongLong(&columnsOk);
        if (!rowsOk || !columnsOk || m_rows < 1 || m_columns < 1) {
            fail(QStringLiteral("the first line should give the number of rows and columns"));
            // Zero marks the first line as read, so no later line is taken for it, and end returns
            // without a second message.
            m_rows = 0;
        }
        return;
    }
    if (trimmed(text).isEmpty())
        return;
    // Kept untrimmed, since a strict name is counted from the start of the line.
    m_lines.push_back(toBytes(text));
    m_held += text.size();
}

bool PhylipParser::tryReading(bool strict, bool interleaved)
{
    std::vector<std::pair<QByteArray, QByteArray>> rows;
    size_t at = 0;
    if (interleaved) {
        if (m_lines.size() < size_t(m_rows))
            return false;
        for (qint64 r = 0; r < m_rows; ++r) {
            const auto [name, columns] = splitRow(m_lines[at++], strict);
            rows.emplace_back(toBytes(name), toBytes(columns));
        }
        for (qint64 r = 0; at < m_lines.size(); ++at, r = (r + 1) % m_rows)
            rows[size_t(r)].second.append(m_lines[at]);
    } else {
        while (qint64(rows.size()) < m_rows && at < m_lines.size()) {
            const auto [name, columns] = splitRow(m_lines[at++], strict);
            QByteArray text = toBytes(columns);
            // For 10 columns, a first line with 6 takes one more line of 4 and stops; the line
            // after that names the next row.
            while (columnsIn(text) < m_columns && at < m_lines.size())
                text.append(m_lines[at++]);
            rows.emplace_back(toBytes(name), std::move(text));
        }
        if (at != m_lines.size())
            return false;
    }
    if (qint64(rows.size()) != m_rows)
        return false;
    for (const auto &row : rows)
        if (row.first.isEmpty() || columnsIn(row.second) != m_columns)
            return false;
    // Rows are added only after every check has passed, so a failed reading leaves nothing behind
    // for the next one.
    for (const auto &row : rows)
        appendRow(row.first, row.second);
    return true;
}

void PhylipParser::end()
{
    if (m_rows <= 0)
        return;
    // Strict before relaxed: a relaxed reading of a strict file cuts names at their first
    // blank; interleaved before sequential, as most programs write it.
    for (const bool strict : {true, false})
        for (const bool interleaved : {true, false})
            if (tryReading(strict, interleaved)) {
                emitRows();
                return;
            }
    fail(QStringLiteral("its rows do not hold the %1 rows of %2 columns its first line announces")
             .arg(m_rows)
             .arg(m_columns));
}

} // namespace seqdock
