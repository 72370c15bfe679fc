/*
 * Reads an alignment in two phases split by the "//" line: before it row names are gathered, after
 * it the first word of a line picks the row that the rest belongs to. The rows are emitted
 * together at the end of the text, since a later block may still add columns.
 */
#include "formats/msfparser.h"

namespace seqdock
{

void MsfParser::line(QByteArrayView text)
{
    const QByteArrayView t = trimmed(text);
    if (!m_inRows) {
        if (t.startsWith("//")) {
            m_inRows = true;
            // Rows come in the header's order even when a block lists them otherwise.
            for (const QByteArray &name : std::as_const(m_order))
                appendRow(name, {});
            return;
        }
        if (t.startsWith("Name:")) {
            const QByteArray name = toBytes(firstWord(afterKeyword(t)));
            m_names.insert(name);
            m_order.append(name);
        }
        return;
    }
    if (t.isEmpty())
        return;
    const QByteArrayView name = firstWord(t);
    // Only a line whose first word is no known name can be a ruler, so a row named "12" keeps its
    // columns.
    if (!m_names.contains(toBytes(name))) {
        // A ruler of column numbers above a block.
        if (std::all_of(t.begin(), t.end(),
                        [](char c) { return c == ' ' || (c >= '0' && c <= '9'); }))
            return;
        fail(QStringLiteral("the row \"%1\" is not named in the header")
                 .arg(QString::fromLatin1(name)));
        return;
    }
    appendRow(name, afterKeyword(t));
}

void MsfParser::end()
{
    if (!m_inRows)
        fail(QStringLiteral("the file ends in its header, before the \"//\" line"));
    else
        emitRows();
}

} // namespace seqdock
