/*
 * Reads flat-file entries line by line as a small state machine: outside an entry, in its header,
 * or in its sequence. An ID line opens an entry and resets its fields, header lines fill them, SQ
 * switches to residues, and "//" hands the record on. Text between entries is ignored.
 */
#include "formats/emblparser.h"

namespace seqdock
{

QString EmblParser::withoutSequenceReason() const
{
    return m_swiss ? QStringLiteral("an empty SQ") : QStringLiteral("CON entries or an empty SQ");
}

void EmblParser::startEntry(QByteArrayView text)
{
    m_inEntry = true;
    m_inSequence = false;
    m_entryLine = lineNumber();
    m_accession.clear();
    m_version.clear();
    m_description.clear();
    m_residues.clear();
    // "ID   X56734; SV 1; linear; ..." (EMBL) or "ID   CRAM_CRAAB   Reviewed;   46 AA.".
    const QByteArrayView rest = afterKeyword(text);
    QByteArrayView word = firstWord(rest);
    if (word.endsWith(';'))
        word.chop(1);
    m_name = toBytes(word);
    // In "X56734; SV 1; linear" the version starts 5 characters past the match; "1;" loses its
    // semicolon and leaves "1".
    const qsizetype sv = rest.indexOf("; SV ");
    if (sv >= 0) {
        QByteArrayView v = firstWord(rest.sliced(sv + 5));
        if (v.endsWith(';'))
            v.chop(1);
        m_version = toBytes(v);
    }
}

// Falls back to the ID line's name when no AC line gave an accession. For example, X56734 with
// version 1 gives "X56734.1", but Swiss-Prot entries never get a version.
QByteArray EmblParser::entryId() const
{
    const QByteArray accession = m_accession.isEmpty() ? m_name : m_accession;
    if (m_swiss || m_version.isEmpty())
        return accession;
    return accession + '.' + m_version;
}

void EmblParser::line(QByteArrayView text)
{
    if (!m_inEntry) {
        if (text.startsWith("ID "))
            startEntry(text);
        return;
    }
    if (text.startsWith("//")) {
        // Unlike a GenBank definition, DE keeps its full stop (as Biopython reads it).
        emitOrSkip(
            ParsedRecord{recordName(entryId(), m_description), std::exchange(m_residues, {}), {}});
        m_inEntry = false;
        return;
    }
    // Tested before the sequence branch, so that a new entry's ID line is not taken for residues
    // when "//" is absent.
    if (text.startsWith("ID ")) {
        fail(QStringLiteral("a new entry begins before the entry begun on line %1 ended with "
                            "\"//\"")
                 .arg(m_entryLine));
        return;
    }
    if (m_inSequence) {
        appendSequenceText(m_residues, text);
        return;
    }
    // Only the first accession counts; later AC lines are skipped once it is set.
    if (text.startsWith("AC ") && m_accession.isEmpty()) {
        QByteArrayView first = firstWord(afterKeyword(text));
        if (first.endsWith(';'))
            first.chop(1);
        m_accession = toBytes(first);
    } else if (text.startsWith("SV ")) {
        // "SV   X56734.1": an older way to give the version.
        const QByteArrayView v = firstWord(afterKeyword(text));
        // Keeps what follows the last dot, "1" here, replacing a version from the ID line.
        const qsizetype dot = v.lastIndexOf('.');
        if (dot >= 0)
            m_version = toBytes(v.sliced(dot + 1));
    } else if (text.startsWith("DE ")) {
        // Descriptions over several DE lines are joined with single spaces.
        if (!m_description.isEmpty())
            m_description.append(' ');
        m_description.append(afterKeyword(text));
    } else if (text.startsWith("SQ")) {
        // Takes effect from the next line, so the SQ line's own text is not read as residues.
        m_inSequence = true;
    }
}

void EmblParser::end()
{
    // An entry still open here is reported, and its gathered residues are not emitted.
    if (m_inEntry)
        fail(QStringLiteral("the file ends inside the entry \"%1\" begun on line %2, before "
                            "its \"//\" line")
                 .arg(QString::fromLatin1(m_name))
                 .arg(m_entryLine));
}

} // namespace seqdock
