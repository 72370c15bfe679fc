#include "formats/pirparser.h"

namespace seqdock
{

void PirParser::line(QByteArrayView text)
{
    if (text.startsWith('>')) {
        if (m_state != State::Between && !endEntry())
            return;
        if (text.size() < 4 || text[3] != ';') {
            fail(QStringLiteral("a PIR entry should begin with \">\", a two-letter type and "
                                "\";\""));
            return;
        }
        m_id = toBytes(trimmed(text.sliced(4)));
        m_entryLine = lineNumber();
        m_residues.clear();
        m_state = State::Title;
        return;
    }
    if (m_state == State::Between)
        return; // comments before the first entry
    if (m_state == State::Title) {
        m_title = toBytes(trimmed(text));
        m_state = State::Sequence;
        return;
    }
    appendSequenceText(m_residues, text);
}

// As Biopython: an entry's lines up to the next one end with "*", which is not a residue.
bool PirParser::endEntry()
{
    if (!m_residues.endsWith('*')) {
        fail(QStringLiteral("the sequence of \"%1\" begun on line %2 does not end with \"*\"")
                 .arg(QString::fromLatin1(m_id))
                 .arg(m_entryLine));
        return false;
    }
    m_residues.chop(1);
    emitOrSkip(ParsedRecord{recordName(m_id, m_title), std::exchange(m_residues, {}), {}});
    m_state = State::Between;
    return true;
}

void PirParser::end()
{
    if (m_state != State::Between)
        (void)endEntry();
}

} // namespace seqdock
