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

QList<SequenceFileType> sequenceFileTypes()
{
    auto type = [](const char *caption, std::initializer_list<const char *> suffixes) {
        SequenceFileType t{QString::fromLatin1(caption), {}};
        for (const char *suffix : suffixes)
            for (const char *packed : {"", ".gz", ".bz2", ".xz", ".zst"})
                t.patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix) +
                                  QString::fromLatin1(packed));
        return t;
    };
    return {
        SequenceFileType{QStringLiteral("All sequence files"), {QStringLiteral("*")}},
        type("FASTA", {"fa", "fasta", "fas", "fna", "faa", "ffn", "seq", "txt"}),
        type("FASTQ", {"fq", "fastq"}),
        type("GenBank", {"gb", "gbk", "genbank", "gp", "gpt", "genpept"}),
        type("EMBL", {"embl", "emb", "dat"}),
        type("Swiss-Prot", {"sp", "swiss", "swissprot", "uniprot", "dat", "txt"}),
        type("PIR", {"pir", "nbrf"}),
        type("Alignments", {"aln", "clustal", "sto", "sth", "stockholm", "phy", "phylip", "nex",
                            "nxs", "nexus", "msf"}),
    };
}

static QByteArrayView trimmedText(QByteArrayView text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

QByteArray recordName(QByteArrayView id, QByteArrayView description)
{
    const QByteArray cleanId = trimmedText(id).toByteArray();
    const QByteArray cleanDescription = trimmedText(description).toByteArray();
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
