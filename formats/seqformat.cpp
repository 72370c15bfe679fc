#include "formats/seqformat.h"

namespace seqdock
{

QString seqFormatName(SeqFormat format)
{
    switch (format) {
    case SeqFormat::Fasta:
        return QStringLiteral("FASTA");
    case SeqFormat::Fastq:
        return QStringLiteral("FASTQ");
    case SeqFormat::GenBank:
        return QStringLiteral("GenBank");
    case SeqFormat::Embl:
        return QStringLiteral("EMBL");
    case SeqFormat::SwissProt:
        return QStringLiteral("Swiss-Prot");
    case SeqFormat::Pir:
        return QStringLiteral("PIR");
    case SeqFormat::Clustal:
        return QStringLiteral("Clustal");
    case SeqFormat::Stockholm:
        return QStringLiteral("Stockholm");
    case SeqFormat::Phylip:
        return QStringLiteral("PHYLIP");
    case SeqFormat::Nexus:
        return QStringLiteral("NEXUS");
    case SeqFormat::Msf:
        return QStringLiteral("MSF");
    case SeqFormat::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

static bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray collapseBlanks(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    bool gap = false;
    for (const char c : text) {
        if (isBlank(c)) {
            gap = !out.isEmpty();
            continue;
        }
        if (gap)
            out.append(' ');
        gap = false;
        out.append(c);
    }
    return out;
}

QByteArray recordName(QByteArrayView id, QByteArrayView description)
{
    const QByteArray cleanId = collapseBlanks(id);
    const QByteArray cleanDescription = collapseBlanks(description);
    if (cleanDescription.isEmpty())
        return cleanId;
    const qsizetype space = cleanDescription.indexOf(' ');
    const QByteArrayView firstWord =
        QByteArrayView(cleanDescription).first(space < 0 ? cleanDescription.size() : space);
    if (firstWord == QByteArrayView(cleanId))
        return cleanDescription;
    return cleanId.isEmpty() ? cleanDescription : cleanId + ' ' + cleanDescription;
}

} // namespace seqdock
