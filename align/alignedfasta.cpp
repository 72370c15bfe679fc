// Aligned FASTA: one header line a row ("name" is all of it after ">"), the row's cells on the
// lines that follow. Read the way kseq reads: one buffer, memchr for line ends, no allocation
// a line; every cell goes straight into the alignment's one block.
#include "align/formatcodecs.h"

#include <array>
#include <cstring>

namespace seqdock
{

namespace
{
enum : unsigned char { Bad = 0, Cell = 1, Space = 2 };

constexpr std::array<unsigned char, 256> cellTable()
{
    std::array<unsigned char, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = t[c + 32] = Cell;
    for (char c : {'-', '.', '~', '*', '?'})
        t[static_cast<unsigned char>(c)] = Cell;
    t[' '] = t['\t'] = t['\r'] = Space;
    return t;
}
constexpr auto kCells = cellTable();
} // namespace

QString badCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f)
        return QStringLiteral("the character \"%1\" cannot be in an alignment").arg(QLatin1Char(c));
    return QStringLiteral("the byte 0x%1 cannot be in an alignment")
        .arg(u, 2, 16, QLatin1Char('0'));
}

bool appendCells(QByteArray &row, QByteArrayView text, char *bad)
{
    for (char c : text) {
        const unsigned char kind = kCells[static_cast<unsigned char>(c)];
        if (kind == Cell)
            row.append(c);
        else if (kind == Bad) {
            *bad = c;
            return false;
        }
    }
    return true;
}

AlignmentRead readAlignedFasta(QByteArrayView text, const ReadControl &control)
{
    auto a = std::make_shared<Alignment>();
    // Cells are at most the text's bytes: one reservation, never a copy of the block.
    a->reserveCells(text.size());
    const char *p = text.data();
    const char *const end = p + text.size();
    qsizetype line = 0;
    qsizetype rowStart = 0; // cell bytes before the open row
    qsizetype rowLine = 0;  // line of the open row's header
    qsizetype columns = -1; // known once the first row is complete
    qsizetype nextReport = qsizetype(4) << 20;

    auto closeRow = [&]() -> QString {
        const qsizetype length = a->cellBytes() - rowStart;
        if (columns < 0) {
            columns = length;
            a->setColumnCount(columns);
        } else if (length != columns) {
            return QStringLiteral("the sequence \"%1\" has %2 columns, the first has %3")
                .arg(QString::fromUtf8(a->names().last()))
                .arg(length)
                .arg(columns);
        }
        return {};
    };

    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *e = nl ? nl : end;
        ++line;
        if (*p == '>') {
            if (!a->names().isEmpty()) {
                const QString fault = closeRow();
                if (!fault.isEmpty())
                    return AlignmentRead::failure(rowLine, fault);
            }
            const char *ne = e;
            while (ne > p + 1 && (ne[-1] == '\r' || ne[-1] == ' ' || ne[-1] == '\t'))
                --ne;
            a->beginRow(QByteArray(p + 1, ne - p - 1));
            rowStart = a->cellBytes();
            rowLine = line;
        } else {
            const qsizetype n = e - p;
            if (a->names().isEmpty()) {
                // Blank lines may come before the first header; nothing else may.
                for (const char *q = p; q < e; ++q)
                    if (kCells[static_cast<unsigned char>(*q)] != Space)
                        return AlignmentRead::failure(line, QStringLiteral("text before the "
                                                                           "first \">\" line"));
            } else {
                // The cells go into the block in place; spaces are squeezed out as they come.
                const qsizetype at = a->cellBytes();
                char *out = a->growCells(n);
                char *o = out;
                for (const char *q = p; q < e; ++q) {
                    const unsigned char kind = kCells[static_cast<unsigned char>(*q)];
                    *o = *q;
                    o += kind == Cell;
                    if (kind == Bad) [[unlikely]]
                        return AlignmentRead::failure(line, badCharacter(*q));
                }
                a->trimCells(at + (o - out));
            }
        }
        p = nl ? nl + 1 : end;
        if (p - text.data() >= nextReport) {
            nextReport += qsizetype(4) << 20;
            if (control.cancelled())
                return AlignmentRead::cancel();
            if (control.progress)
                control.progress(int((p - text.data()) * 100 / text.size()));
        }
    }
    if (a->names().isEmpty())
        return AlignmentRead::failure(std::max<qsizetype>(line, 1), QStringLiteral("no sequences"));
    const QString fault = closeRow();
    if (!fault.isEmpty())
        return AlignmentRead::failure(rowLine, fault);
    AlignmentRead read;
    read.alignment = std::move(a);
    read.format = AlignmentFormat::Fasta;
    return read;
}

} // namespace seqdock

namespace seqdock
{

AlignmentText writeAlignedFasta(const Alignment &alignment)
{
    // FASTA holds every name as it is: a name is one line already.
    AlignmentText out;
    const qsizetype columns = alignment.columnCount();
    out.text.reserve(alignment.rowCount() * (columns + columns / 60 + 32));
    for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
        out.text.append('>').append(alignment.name(r)).append('\n');
        const char *row = alignment.rowData(r);
        for (qsizetype c = 0; c < columns; c += 60)
            out.text.append(row + c, std::min<qsizetype>(60, columns - c)).append('\n');
    }
    return out;
}

} // namespace seqdock
