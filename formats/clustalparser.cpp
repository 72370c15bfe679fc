#include "formats/clustalparser.h"

namespace seqdock
{

void ClustalParser::line(QByteArrayView text)
{
    if (!m_sawTitle) {
        if (trimmed(text).isEmpty())
            return;
        m_sawTitle = true; // the detector saw the title
        return;
    }
    if (text.isEmpty() || text.front() == ' ' || text.front() == '\t')
        return; // a blank line or the consensus
    const QByteArrayView name = firstWord(text);
    const QByteArrayView rest = afterKeyword(text);
    const QByteArrayView columns = firstWord(rest);
    if (columns.isEmpty()) {
        fail(QStringLiteral("the row \"%1\" holds no columns").arg(QString::fromLatin1(name)));
        return;
    }
    // What follows the columns may only be the count of residues so far.
    const QByteArrayView after = afterKeyword(rest);
    for (const char c : after) {
        if (c < '0' || c > '9') {
            fail(QStringLiteral("the row \"%1\" goes on after its columns with \"%2\"")
                     .arg(QString::fromLatin1(name), QString::fromLatin1(after)));
            return;
        }
    }
    appendRow(name, columns);
}

void ClustalParser::end()
{
    emitRows();
}

} // namespace seqdock
