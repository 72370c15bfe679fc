/*
 * Turns flat-file entries into records, one line at a time. A LOCUS line opens an entry, header
 * lines fill in its names and definition, ORIGIN switches to gathering residues, and "//" builds
 * the record and goes back to waiting for a LOCUS. An entry still open when another begins or the
 * text ends is reported with the line it began on.
 */
#include "formats/genbankparser.h"

namespace seqdock
{

QString GenBankParser::withoutSequenceReason() const
{
    return QStringLiteral("CONTIG entries or an empty ORIGIN");
}

void GenBankParser::line(QByteArrayView text)
{
    if (m_state == State::Between) {
        // Lines before the first entry (a release's own header) are no entry's.
        if (!text.startsWith("LOCUS"))
            return;
        m_state = State::Header;
        m_entryLine = lineNumber();
        m_locus = toBytes(firstWord(afterKeyword(text)));
        // An entry may lack any of these lines, so the previous entry's values must go: without a
        // VERSION line it would otherwise be named after the entry before.
        m_accession.clear();
        m_version.clear();
        m_definition.clear();
        m_residues.clear();
        m_inDefinition = false;
        return;
    }
    // Tested ahead of the state, so that the terminator closes an entry with or without ORIGIN and
    // never reaches the residues.
    if (text.startsWith("//")) {
        const QByteArray id = !m_version.isEmpty()     ? m_version
                              : !m_accession.isEmpty() ? m_accession
                                                       : m_locus;
        QByteArray description = toBytes(trimmed(m_definition));
        // As Biopython: the full stop that ends a definition is not part of it.
        if (description.endsWith('.'))
            description.chop(1);
        // The exchange hands the residues over and leaves the member empty, so heldBytes drops to
        // zero between entries.
        emitOrSkip(ParsedRecord{recordName(id, description), std::exchange(m_residues, {}), {}});
        m_state = State::Between;
        return;
    }
    if (text.startsWith("LOCUS")) {
        fail(QStringLiteral("a new entry begins before the entry begun on line %1 ended with "
                            "\"//\"")
                 .arg(m_entryLine));
        return;
    }
    if (m_state == State::Origin) {
        appendSequenceText(m_residues, text);
        return;
    }
    headerLine(text);
}

void GenBankParser::headerLine(QByteArrayView text)
{
    const bool continued = !text.isEmpty() && text.front() == ' ';
    if (continued) {
        if (m_inDefinition)
            m_definition.append(' ').append(trimmed(text));
        return;
    }
    // Any unindented line, even an empty one, ends the definition, so indented lines under later
    // keywords are not joined to it.
    m_inDefinition = false;
    if (text.startsWith("DEFINITION")) {
        m_inDefinition = true;
        m_definition = toBytes(afterKeyword(text));
    } else if (text.startsWith("ACCESSION")) {
        m_accession = toBytes(firstWord(afterKeyword(text)));
    } else if (text.startsWith("VERSION")) {
        const QByteArrayView v = firstWord(afterKeyword(text));
        // A VERSION line without a version ("VERSION" alone) leaves the accession as the ID.
        if (v.contains('.'))
            m_version = toBytes(v);
    } else if (text.startsWith("ORIGIN")) {
        m_state = State::Origin;
    }
}

void GenBankParser::end()
{
    if (m_state != State::Between)
        fail(QStringLiteral("the file ends inside the entry \"%1\" begun on line %2, before "
                            "its \"//\" line")
                 .arg(QString::fromLatin1(m_locus))
                 .arg(m_entryLine));
}

} // namespace seqdock
