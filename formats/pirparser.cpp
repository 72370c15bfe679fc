#include "formats/pirparser.h"

namespace seqdock
{

void PirParser::unterminated()
{
    fail(QStringLiteral("the sequence of \"%1\" begun on line %2 does not end with \"*\"")
             .arg(QString::fromLatin1(m_id))
             .arg(m_entryLine));
}

void PirParser::line(QByteArrayView text)
{
    if (text.startsWith('>')) {
        if (m_state == State::Sequence || m_state == State::Title) {
            unterminated();
            return;
        }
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
    switch (m_state) {
    case State::Between:
    case State::Ended:
        // Text after "*" (comments, references of the NBRF form) belongs to no sequence.
        return;
    case State::Title:
        m_title = toBytes(trimmed(text));
        m_state = State::Sequence;
        return;
    case State::Sequence: {
        const qsizetype star = text.indexOf('*');
        appendSequenceText(m_residues, star < 0 ? text : text.first(star));
        if (star < 0)
            return;
        emitOrSkip(ParsedRecord{recordName(m_id, m_title), std::exchange(m_residues, {}), {}});
        m_state = State::Ended;
        return;
    }
    }
}

void PirParser::end()
{
    if (m_state == State::Sequence || m_state == State::Title)
        unterminated();
}

} // namespace seqdock
