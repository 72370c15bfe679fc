#include "formats/stockholmparser.h"

namespace seqdock
{

void StockholmParser::line(QByteArrayView text)
{
    const QByteArrayView t = trimmed(text);
    if (t.isEmpty())
        return;
    if (t.startsWith("# STOCKHOLM")) {
        if (m_open) {
            fail(QStringLiteral("a new alignment begins before the one begun on line %1 ended "
                                "with \"//\"")
                     .arg(m_openLine));
            return;
        }
        m_open = true;
        m_openLine = lineNumber();
        return;
    }
    if (!m_open) {
        fail(QStringLiteral("text follows the alignment's \"//\" line without a new "
                            "\"# STOCKHOLM\" line"));
        return;
    }
    if (t == "//") {
        emitRows();
        m_open = false;
        return;
    }
    if (t.startsWith("#=GS")) {
        const QByteArrayView rest = afterKeyword(t);
        const QByteArrayView name = firstWord(rest);
        const QByteArrayView feature = afterKeyword(rest);
        if (firstWord(feature) == "DE")
            describeRow(name, afterKeyword(feature));
        return;
    }
    if (t.front() == '#')
        return; // other markup and comments
    const QByteArrayView name = firstWord(t);
    const QByteArrayView columns = afterKeyword(t);
    if (columns.isEmpty() || columns.contains(' ') || columns.contains('\t')) {
        fail(QStringLiteral("the row \"%1\" should be a name and its columns")
                 .arg(QString::fromLatin1(name)));
        return;
    }
    appendRow(name, columns);
}

void StockholmParser::end()
{
    if (m_open)
        fail(QStringLiteral("the file ends inside the alignment begun on line %1, before its "
                            "\"//\" line")
                 .arg(m_openLine));
}

} // namespace seqdock
