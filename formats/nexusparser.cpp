/*
 * Picks the rows out of the first MATRIX and passes over everything else. Each line first loses
 * its bracketed comments, then is either checked for the opening keyword or split by matrixLine
 * into a name and columns. The first semicolon emits the rows and ends the reading.
 */
#include "formats/nexusparser.h"

namespace seqdock
{

void NexusParser::line(QByteArrayView raw)
{
    if (m_state == State::Done)
        return;
    // Comments may run over several lines.
    QByteArray text;
    for (const char c : raw) {
        // The flag outlives the call, so a comment left open swallows the start of the next line
        // too. The first "]" closes it, however many "[" came before.
        if (m_inComment) {
            m_inComment = c != ']';
            continue;
        }
        if (c == '[')
            m_inComment = true;
        else
            text.append(c);
    }
    if (m_state == State::Before) {
        const QByteArray t = toBytes(trimmed(text)).toLower();
        if (t.startsWith("matrix")) {
            m_state = State::Matrix;
            m_matrixLine = lineNumber();
            // Rows may begin on the keyword's own line: "Matrix a ACGT" passes on " a ACGT".
            // Lower-casing keeps the length, so the offset found in the copy fits the original.
            matrixLine(QByteArrayView(text).sliced(text.toLower().indexOf("matrix") + 6));
        }
        return;
    }
    matrixLine(text);
}

void NexusParser::matrixLine(QByteArrayView text)
{
    const qsizetype semicolon = text.indexOf(';');
    QByteArrayView row = trimmed(semicolon < 0 ? text : text.first(semicolon));
    if (!row.isEmpty()) {
        QByteArray name;
        QByteArrayView columns;
        if (row.front() == '\'') {
            // 'a name' with '' for a quote inside it.
            qsizetype i = 1;
            // For 'it''s' ACGT the name becomes it's, and i stops at the closing quote, right
            // before the columns.
            for (; i < row.size(); ++i) {
                if (row[i] == '\'') {
                    if (i + 1 < row.size() && row[i + 1] == '\'') {
                        name.append('\'');
                        ++i;
                        continue;
                    }
                    break;
                }
                name.append(row[i]);
            }
            if (i >= row.size()) {
                fail(QStringLiteral("a quoted name does not end on its line"));
                return;
            }
            columns = row.sliced(i + 1);
        } else {
            name = toBytes(firstWord(row));
            columns = afterKeyword(row);
        }
        appendRow(name, columns);
    }
    if (semicolon >= 0) {
        emitRows();
        m_state = State::Done;
    }
}

void NexusParser::end()
{
    if (m_state == State::Before)
        fail(QStringLiteral("it holds no MATRIX of rows"));
    else if (m_state == State::Matrix)
        fail(QStringLiteral("the file ends inside the MATRIX begun on line %1, before its "
                            "\";\"")
                 .arg(m_matrixLine));
}

} // namespace seqdock
