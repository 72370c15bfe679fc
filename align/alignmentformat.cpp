/*
 * Turns alignment text in several formats into an Alignment and back. A file is mapped or read
 * whole and handed on as bytes; the first line that is not blank decides the format, and the bytes
 * go either to the aligned FASTA reader or to a reader of names and rows, whose rows must prove
 * equally wide before an Alignment is built. The outcome travels as one AlignmentRead, which
 * carries the alignment, an error with its line, or a cancelled mark. Writing picks a writer by
 * format, and small lookups tie formats to file dialog entries and suffixes. No state is kept
 * between calls.
 */
#include "align/alignmentformat.h"

#include "align/formatcodecs.h"
#include "formats/linecursor.h"

#include <QFile>
#include <QFileInfo>

namespace seqdock
{

AlignmentRead AlignmentRead::failure(qsizetype line, const QString &what)
{
    AlignmentRead r;
    r.line = line;
    r.error = line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(what) : what;
    return r;
}

AlignmentRead AlignmentRead::cancel()
{
    AlignmentRead r;
    r.cancelled = true;
    return r;
}

// Only the first 64 KiB are searched, and the first line in them that is not blank settles the
// answer. Strict PHYLIP is not told apart here: it comes back as Phylip, and the reader finds out
// later from the names.
std::optional<AlignmentFormat> detectAlignmentFormat(QByteArrayView text)
{
    LineCursor lines(text.first(std::min<qsizetype>(text.size(), 64 * 1024)));
    QByteArrayView line;
    while (lines.next(line)) {
        if (isBlank(line))
            continue;
        QByteArrayView t = line.trimmed();
        // A UTF-8 byte order mark would hide the marks tested below, so it is cut off, along with
        // blanks behind it.
        if (t.startsWith("\xEF\xBB\xBF"))
            t = t.sliced(3).trimmed();
        if (t.startsWith('>'))
            return AlignmentFormat::Fasta;
        if (t.startsWith("CLUSTAL") || t.startsWith("MUSCLE") || t.startsWith("PROBCONS"))
            return AlignmentFormat::Clustal;
        if (t.startsWith("# STOCKHOLM"))
            return AlignmentFormat::Stockholm;
        if (QByteArray(t.data(), t.size()).toUpper().startsWith("#NEXUS"))
            return AlignmentFormat::Nexus;
        if (t.startsWith("!!AA_MULTIPLE_ALIGNMENT") || t.startsWith("!!NA_MULTIPLE_ALIGNMENT") ||
            t.startsWith("PileUp") || (t.contains(" MSF:") && t.endsWith("..")) ||
            t.startsWith("MSF:"))
            return AlignmentFormat::Msf;
        // PHYLIP starts with the two counts.
        const QList<QByteArray> fields = QByteArray(t.data(), t.size()).simplified().split(' ');
        bool n = false, m = false;
        // Both of the first two fields must be whole numbers, so "5 120" passes, as does "5 120
        // I", while "5 sequences" does not. simplified() has already made tabs and runs of spaces
        // into single spaces.
        if (fields.size() >= 2) {
            fields.at(0).toLongLong(&n);
            fields.at(1).toLongLong(&m);
        }
        if (n && m)
            return AlignmentFormat::Phylip;
        return std::nullopt;
    }
    return std::nullopt;
}

namespace
{
SeqFormat seqFormatOf(AlignmentFormat format)
{
    switch (format) {
    case AlignmentFormat::Clustal:
        return SeqFormat::Clustal;
    case AlignmentFormat::Stockholm:
        return SeqFormat::Stockholm;
    case AlignmentFormat::Phylip:
    case AlignmentFormat::PhylipStrict:
        return SeqFormat::Phylip;
    case AlignmentFormat::Nexus:
        return SeqFormat::Nexus;
    case AlignmentFormat::Msf:
        return SeqFormat::Msf;
    // FASTA has its own reader in readAlignment and is not sent through here, so it falls to
    // Unknown.
    case AlignmentFormat::Fasta:
        break;
    }
    return SeqFormat::Unknown;
}

/// A format other than aligned FASTA, read by the reader the list reads it with.
AlignmentRead readOtherFormat(AlignmentFormat format, QByteArrayView text,
                              const ReadControl &control)
{
    AlignmentRows rows = readAlignmentRows(seqFormatOf(format), text, control);
    // Asked before ok(), so that a read the user stopped is reported as cancelled and not as a
    // fault.
    if (rows.cancelled)
        return AlignmentRead::cancel();
    if (!rows.ok())
        return AlignmentRead::failure(rows.faultLine, rows.fault);
    AlignmentRead read = alignmentFromRows(std::move(rows.names), rows.cells, rows.lines);
    read.format = rows.strictNames ? AlignmentFormat::PhylipStrict : format;
    return read;
}
} // namespace

AlignmentRead readAlignment(QByteArrayView text, const ReadControl &control)
{
    const std::optional<AlignmentFormat> format = detectAlignmentFormat(text);
    if (!format) {
        LineCursor lines(text);
        QByteArrayView line;
        qsizetype at = 1;
        while (lines.next(line))
            if (!isBlank(line)) {
                at = lines.number();
                break;
            }
        return AlignmentRead::failure(
            at, text.trimmed().isEmpty()
                    ? QStringLiteral("the file is empty")
                    : QStringLiteral("not an alignment in a format Seqdock reads (aligned "
                                     "FASTA, Clustal, Stockholm, PHYLIP, NEXUS, MSF)"));
    }
    AlignmentRead read = *format == AlignmentFormat::Fasta
                             ? readAlignedFasta(text, control)
                             : readOtherFormat(*format, text, control);
    if (read.ok()) {
        // Detection only ever says Phylip, so a reader's finding of PhylipStrict has to be kept;
        // otherwise the detected format is filled in. This stays under ok() because a failure has
        // no alignment to squeeze.
        read.format = read.format == AlignmentFormat::PhylipStrict ? read.format : *format;
        read.alignment->squeeze();
    }
    return read;
}

AlignmentRead readAlignmentFile(const QString &path, const ReadControl &control)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return AlignmentRead::failure(0, QStringLiteral("%1 cannot be read: %2")
                                             .arg(QFileInfo(path).fileName(), file.errorString()));
    const qint64 size = file.size();
    if (size == 0)
        return AlignmentRead::failure(1, QStringLiteral("the file is empty"));
    if (uchar *mapped = file.map(0, size)) {
        AlignmentRead read =
            readAlignment(QByteArrayView(reinterpret_cast<const char *>(mapped), size), control);
        // The view passed to readAlignment points into the mapping, so unmapping has to wait until
        // it returns, and the result must not refer to those bytes.
        file.unmap(mapped);
        return read;
    }
    // A file that cannot be mapped (a pipe, some file systems) is read whole.
    const QByteArray bytes = file.readAll();
    return readAlignment(bytes, control);
}

AlignmentText writeAlignment(const Alignment &alignment, AlignmentFormat format)
{
    switch (format) {
    case AlignmentFormat::Fasta:
        return writeAlignedFasta(alignment);
    case AlignmentFormat::Clustal:
        return writeClustal(alignment);
    case AlignmentFormat::Stockholm:
        return writeStockholm(alignment);
    case AlignmentFormat::Phylip:
        return writePhylip(alignment, false);
    case AlignmentFormat::PhylipStrict:
        return writePhylip(alignment, true);
    case AlignmentFormat::Nexus:
        return writeNexus(alignment);
    case AlignmentFormat::Msf:
        return writeMsf(alignment);
    }
    return {};
}

QVector<AlignmentFormat> alignmentFormats()
{
    // This order is also the order of the entries in alignmentFileFilter(), and a format left out
    // here is not offered there.
    return {AlignmentFormat::Fasta,  AlignmentFormat::Clustal,      AlignmentFormat::Stockholm,
            AlignmentFormat::Phylip, AlignmentFormat::PhylipStrict, AlignmentFormat::Nexus,
            AlignmentFormat::Msf};
}

QString filterEntry(AlignmentFormat format)
{
    switch (format) {
    case AlignmentFormat::Fasta:
        return QStringLiteral("Aligned FASTA (*.fasta *.fa *.afa *.fas)");
    case AlignmentFormat::Clustal:
        return QStringLiteral("Clustal (*.aln)");
    case AlignmentFormat::Stockholm:
        return QStringLiteral("Stockholm (*.sto *.sth)");
    case AlignmentFormat::Phylip:
        return QStringLiteral("PHYLIP relaxed (*.phy)");
    // Both PHYLIP entries have the pattern *.phy, so only the description tells them apart.
    case AlignmentFormat::PhylipStrict:
        return QStringLiteral("PHYLIP strict, names cut to 10 characters (*.phy)");
    case AlignmentFormat::Nexus:
        return QStringLiteral("NEXUS (*.nex)");
    case AlignmentFormat::Msf:
        return QStringLiteral("MSF (*.msf)");
    }
    return {};
}

QString alignmentFileFilter()
{
    QStringList entries;
    for (AlignmentFormat f : alignmentFormats())
        entries.append(filterEntry(f));
    // Qt file dialogs expect two semicolons between filters.
    return entries.join(QStringLiteral(";;"));
}

// The suffix comes without its dot. formatForFileName() maps each back to its format, except that
// "phy" gives relaxed PHYLIP for the strict one too.
QString defaultSuffix(AlignmentFormat format)
{
    switch (format) {
    case AlignmentFormat::Fasta:
        return QStringLiteral("fasta");
    case AlignmentFormat::Clustal:
        return QStringLiteral("aln");
    case AlignmentFormat::Stockholm:
        return QStringLiteral("sto");
    case AlignmentFormat::Phylip:
    case AlignmentFormat::PhylipStrict:
        return QStringLiteral("phy");
    case AlignmentFormat::Nexus:
        return QStringLiteral("nex");
    case AlignmentFormat::Msf:
        return QStringLiteral("msf");
    }
    return {};
}

std::optional<AlignmentFormat> formatForFileName(const QString &fileName)
{
    // Takes what follows the last dot, in lower case, so "globins.v2.ALN" is Clustal.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("aln") || suffix == QLatin1String("clustal"))
        return AlignmentFormat::Clustal;
    if (suffix == QLatin1String("sto") || suffix == QLatin1String("sth") ||
        suffix == QLatin1String("stk"))
        return AlignmentFormat::Stockholm;
    if (suffix == QLatin1String("phy") || suffix == QLatin1String("phylip"))
        return AlignmentFormat::Phylip;
    if (suffix == QLatin1String("nex") || suffix == QLatin1String("nexus") ||
        suffix == QLatin1String("nxs"))
        return AlignmentFormat::Nexus;
    if (suffix == QLatin1String("msf"))
        return AlignmentFormat::Msf;
    if (suffix == QLatin1String("fasta") || suffix == QLatin1String("fa") ||
        suffix == QLatin1String("afa") || suffix == QLatin1String("fas") ||
        suffix == QLatin1String("fna") || suffix == QLatin1String("faa"))
        return AlignmentFormat::Fasta;
    return std::nullopt;
}

AlignmentRead alignmentFromRows(QVector<QByteArray> names, const QVector<QByteArray> &rows,
                                const QVector<qsizetype> &lines)
{
    if (rows.isEmpty())
        return AlignmentRead::failure(std::max<qsizetype>(1, lines.value(0)),
                                      QStringLiteral("no sequences"));
    const qsizetype columns = rows.first().size();
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows.at(i).size() != columns)
            return AlignmentRead::failure(
                lines.value(i),
                QStringLiteral("the sequence \"%1\" has %2 columns, the first has %3")
                    .arg(QString::fromUtf8(names.at(i)))
                    .arg(rows.at(i).size())
                    .arg(columns));
    AlignmentRead read;
    // names is moved only now, as the width check above still quotes from it.
    read.alignment = std::make_shared<Alignment>(Alignment::fromRows(std::move(names), rows));
    return read;
}

} // namespace seqdock
