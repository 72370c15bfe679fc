#include "formats/formatdetector.h"

#include "formats/recordparser.h"

#include <QList>
#include <algorithm>

namespace seqdock
{

namespace
{
// The lines of head, the last one left out when it may be cut short.
QList<QByteArrayView> linesOf(QByteArrayView head, qsizetype most)
{
    QList<QByteArrayView> lines;
    qsizetype at = 0;
    while (at < head.size() && lines.size() < most) {
        qsizetype lf = head.indexOf('\n', at);
        if (lf < 0)
            lf = head.size();
        QByteArrayView line = head.sliced(at, lf - at);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        at = lf + 1;
    }
    return lines;
}

bool isPirType(QByteArrayView line)
{
    static constexpr const char *types[] = {"P1", "F1", "D1", "DL", "DC",
                                            "RL", "RC", "N3", "N1", "XX"};
    if (line.size() < 4 || line[0] != '>' || line[3] != ';')
        return false;
    return std::any_of(std::begin(types), std::end(types),
                       [line](const char *t) { return line.sliced(1, 2) == QByteArrayView(t); });
}

bool isPhylipHeader(QByteArrayView line)
{
    const QList<QByteArray> words = toBytes(trimmed(line)).simplified().split(' ');
    if (words.size() < 2)
        return false;
    bool a = false;
    bool b = false;
    words[0].toLongLong(&a);
    words[1].toLongLong(&b);
    return a && b;
}

QString quoted(const QList<QByteArrayView> &lines, qsizetype first)
{
    QStringList shown;
    for (qsizetype i = first; i < lines.size() && shown.size() < 2; ++i) {
        QString s;
        for (const char c : lines[i].first(qMin<qsizetype>(40, lines[i].size())))
            s += uchar(c) >= 32 && uchar(c) < 127 ? QChar::fromLatin1(c) : QChar(u'?');
        if (lines[i].size() > 40)
            s += QStringLiteral("...");
        shown.append(QStringLiteral("\"%1\"").arg(s));
    }
    return shown.join(QStringLiteral(", "));
}

// cut: the head ends inside the text (it is as long as the detector reads).
SeqFormat byFirstLine(QByteArrayView line, const QList<QByteArrayView> &lines, qsizetype at,
                      bool cut)
{
    if (line.startsWith('>'))
        return isPirType(line) ? SeqFormat::Pir : SeqFormat::Fasta;
    if (line.startsWith('@')) {
        // A title, sequence lines, then a "+" line: FASTQ, wrapped or not.
        for (qsizetype i = at + 1; i < lines.size(); ++i)
            if (lines[i].startsWith('+'))
                return SeqFormat::Fastq;
        // A read longer than the head: its title, then residues up to where the head ends.
        if (cut && lines.size() > at + 1 &&
            std::all_of(lines.begin() + at + 1, lines.end(), looksLikeResidues))
            return SeqFormat::Fastq;
        return SeqFormat::Fasta;
    }
    if (line.startsWith("C;")) {
        // Comments before the first PIR entry.
        for (qsizetype i = at + 1; i < lines.size(); ++i)
            if (!trimmed(lines[i]).isEmpty() && !lines[i].startsWith("C;"))
                return isPirType(lines[i]) ? SeqFormat::Pir : SeqFormat::Fasta;
    }
    if (line.startsWith("LOCUS "))
        return SeqFormat::GenBank;
    if (line.startsWith("ID ")) {
        const bool protein = line.endsWith(" AA.") || line.contains("Reviewed;") ||
                             line.contains("Unreviewed;") || line.contains(" PRT;");
        return protein ? SeqFormat::SwissProt : SeqFormat::Embl;
    }
    if (line.startsWith("CLUSTAL") || line.startsWith("MUSCLE (") || line.startsWith("PROBCONS"))
        return SeqFormat::Clustal;
    if (line.startsWith("# STOCKHOLM"))
        return SeqFormat::Stockholm;
    if (toBytes(line.first(qMin<qsizetype>(6, line.size()))).toUpper() == "#NEXUS")
        return SeqFormat::Nexus;
    if (line.startsWith("!!AA_MULTIPLE_ALIGNMENT") || line.startsWith("!!NA_MULTIPLE_ALIGNMENT"))
        return SeqFormat::Msf;
    if (isPhylipHeader(line))
        return SeqFormat::Phylip;
    // A GCG header without the "!!" line has "name  MSF: 120  Type: N ... Check: 3196 .."
    // among its first lines.
    for (qsizetype i = at; i < qMin<qsizetype>(lines.size(), at + 30); ++i) {
        const QByteArrayView l = trimmed(lines[i]);
        if (l.contains(" MSF: ") && l.contains("Check:") && l.endsWith(".."))
            return SeqFormat::Msf;
        if (l.startsWith('>'))
            break;
    }
    // A GenBank release file opens with a header of its own before the first LOCUS line.
    if (line.contains("Genetic Sequence Data Bank") || line.endsWith(".SEQ") ||
        line.contains(".SEQ "))
        for (qsizetype i = at + 1; i < lines.size(); ++i)
            if (lines[i].startsWith("LOCUS "))
                return SeqFormat::GenBank;
    return SeqFormat::Fasta;
}
} // namespace

bool looksLikeResidues(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '*';
    });
}

DetectedFormat detectFormat(QByteArrayView head)
{
    const bool cut = head.size() >= kDetectionBytes && !head.endsWith('\n');
    // A UTF-8 byte-order mark is no text of the file.
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    const QList<QByteArrayView> lines = linesOf(head, 200);
    qsizetype at = 0;
    while (at < lines.size() && trimmed(lines[at]).isEmpty())
        ++at;
    DetectedFormat detected;
    if (at == lines.size())
        return detected; // empty or blank: FASTA's rules add nothing
    // Leading spaces before ">" are allowed in FASTA; the other formats start at column 1.
    QByteArrayView first = lines[at];
    const QByteArrayView unindented = trimmed(first);
    detected.format = unindented.startsWith('>') ? byFirstLine(unindented, lines, at, cut)
                                                 : byFirstLine(first, lines, at, cut);
    if (detected.format == SeqFormat::Fasta && !unindented.startsWith('>') && head.contains('\0')) {
        detected.format = SeqFormat::Unknown;
        detected.firstLines = quoted(lines, at);
    }
    return detected;
}

} // namespace seqdock
