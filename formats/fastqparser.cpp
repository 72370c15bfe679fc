/*
 * Reads FASTQ one line at a time as a small state machine: a title, then residues, then quality
 * letters, then back to waiting for a title. Residues and quality gather across lines, and
 * endRecord hands the record on once both are equally long. A record still open when the text ends
 * is reported with what it lacks.
 */
#include "formats/fastqparser.h"

namespace seqdock
{

QString FastqParser::withoutSequenceReason() const
{
    return QStringLiteral("an empty sequence line");
}

void FastqParser::line(QByteArrayView text)
{
    switch (m_state) {
    case State::Title:
        if (trimmed(text).isEmpty())
            return;
        if (text.front() != '@') {
            fail(QStringLiteral("a FASTQ record should begin with \"@\" and a title"));
            return;
        }
        m_title = toBytes(trimmed(text.sliced(1)));
        m_record = {};
        m_state = State::Sequence;
        return;
    case State::Sequence:
        if (!text.isEmpty() && text.front() == '+') {
            const QByteArrayView repeated = trimmed(text.sliced(1));
            if (!repeated.isEmpty() && repeated != QByteArrayView(m_title)) {
                fail(QStringLiteral("the \"+\" line names another record than the title \"@%1\"")
                         .arg(QString::fromLatin1(m_title)));
                return;
            }
            m_state = State::Quality;
            // The quality state needs a line to finish a record, so one without residues is closed
            // here; otherwise the next title would be read as its quality. A blank quality line
            // after it is skipped while waiting for a title.
            if (m_record.residues.isEmpty())
                endRecord();
            return;
        }
        m_record.residues.append(trimmed(text));
        return;
    case State::Quality: {
        const QByteArrayView q = trimmed(text);
        for (const char c : q) {
            if (uchar(c) < 33 || uchar(c) > 126) {
                fail(QStringLiteral("the quality of \"%1\" holds a character that is no Sanger "
                                    "quality")
                         .arg(QString::fromLatin1(m_title)));
                return;
            }
        }
        m_record.quality.append(q);
        // With 5 residues, quality lines "III" and "@I" bring the count to 3 and then 5, which
        // ends the record; a sixth letter on the second line would fail it.
        if (m_record.quality.size() > m_record.residues.size()) {
            fail(QStringLiteral("the quality of \"%1\" is longer than its sequence (%2 letters "
                                "for %3 residues)")
                     .arg(QString::fromLatin1(m_title))
                     .arg(m_record.quality.size())
                     .arg(m_record.residues.size()));
            return;
        }
        if (m_record.quality.size() == m_record.residues.size())
            endRecord();
        return;
    }
    }
}

void FastqParser::endRecord()
{
    m_record.name = m_title;
    emitOrSkip(std::move(m_record));
    // The record was given up by the move, so a fresh one takes its place and heldBytes counts
    // from zero again.
    m_record = {};
    m_state = State::Title;
}

void FastqParser::end()
{
    if (m_state == State::Sequence)
        fail(QStringLiteral("the file ends inside the record \"%1\", before its \"+\" line")
                 .arg(QString::fromLatin1(m_title)));
    else if (m_state == State::Quality)
        fail(QStringLiteral("the quality of \"%1\" is shorter than its sequence (%2 letters "
                            "for %3 residues)")
                 .arg(QString::fromLatin1(m_title))
                 .arg(m_record.quality.size())
                 .arg(m_record.residues.size()));
}

} // namespace seqdock
