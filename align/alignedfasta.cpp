// Aligned FASTA: one header line a row ("name" is all of it after ">"), the row's cells on the
// lines that follow. Read the way kseq reads: one buffer, memchr for line ends, no allocation
// a line; every cell goes straight into the alignment's one block.
#include "align/formatcodecs.h"
#include "formats/alignmentreaders.h"

#include <QThread>

#include <array>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace seqdock
{

namespace
{
AlignmentRead readSerially(QByteArrayView text, const ReadControl &control)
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
                    if (kCellKinds[static_cast<unsigned char>(*q)] != Blank)
                        return AlignmentRead::failure(line, QStringLiteral("text before the "
                                                                           "first \">\" line"));
            } else {
                // The cells go into the block in place; spaces are squeezed out as they come.
                const qsizetype at = a->cellBytes();
                char *out = a->growCells(n);
                char *o = out;
                for (const char *q = p; q < e; ++q) {
                    const unsigned char kind = kCellKinds[static_cast<unsigned char>(*q)];
                    *o = *q;
                    o += kind == Cell;
                    if (kind == BadCell) [[unlikely]]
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

/// The first record's cells: the column count of the whole alignment.
qsizetype firstRowLength(const char *p, const char *end)
{
    const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
    qsizetype n = 0;
    p = nl ? nl + 1 : end;
    while (p < end && *p != '>') {
        nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *e = nl ? nl : end;
        for (const char *q = p; q < e; ++q)
            n += kCellKinds[static_cast<unsigned char>(*q)] == Cell;
        p = nl ? nl + 1 : end;
    }
    return n;
}

/// The next header line start at or after p (a ">" first on its line), or end.
const char *nextHeader(const char *begin, const char *p, const char *end)
{
    while (p < end) {
        const char *gt = static_cast<const char *>(std::memchr(p, '>', size_t(end - p)));
        if (!gt)
            return end;
        if (gt == begin || gt[-1] == '\n')
            return gt;
        p = gt + 1;
    }
    return end;
}

/// One piece of the text, parsed straight into its rows of the block: false on anything the
/// serial reader would report (it then reads again to say where).
bool parsePiece(const char *p, const char *end, char *cells, qsizetype columns,
                QVector<QByteArray> &names, const ReadControl &control, bool reports,
                const char *textStart, qsizetype textSize)
{
    const char *nextCheck = p + (qsizetype(4) << 20);
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *ne = nl ? nl : end;
        while (ne > p + 1 && (ne[-1] == '\r' || ne[-1] == ' ' || ne[-1] == '\t'))
            --ne;
        names.append(QByteArray(p + 1, ne - p - 1));
        p = nl ? nl + 1 : end;
        char *out = cells + (names.size() - 1) * columns;
        qsizetype filled = 0;
        while (p < end && *p != '>') {
            nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            const char *e = nl ? nl : end;
            if (filled + (e - p) <= columns) {
                for (const char *q = p; q < e; ++q) {
                    const unsigned char kind = kCellKinds[static_cast<unsigned char>(*q)];
                    out[filled] = *q;
                    filled += kind == Cell;
                    if (kind == BadCell) [[unlikely]]
                        return false;
                }
            } else {
                // A line that fits only if it holds spaces: every cell checked for room.
                for (const char *q = p; q < e; ++q) {
                    const unsigned char kind = kCellKinds[static_cast<unsigned char>(*q)];
                    if (kind == BadCell || (kind == Cell && filled == columns))
                        return false;
                    if (kind == Cell)
                        out[filled++] = *q;
                }
            }
            p = nl ? nl + 1 : end;
        }
        if (filled != columns)
            return false;
        if (p >= nextCheck) {
            nextCheck = p + (qsizetype(4) << 20);
            if (control.cancelled())
                return false;
            if (reports && control.progress)
                control.progress(int((p - textStart) * 100 / textSize));
        }
    }
    return true;
}

/// The reader on several threads for a large text that starts with a header; no value when it
/// must be read serially (small, damaged, or cancelled: the serial reader then says so).
std::optional<AlignmentRead> readInParallel(QByteArrayView text, const ReadControl &control)
{
    const char *begin = text.data(), *end = begin + text.size();
    // A core is left to the window while it waits.
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 8);
    if (text.size() < (qsizetype(16) << 20) || threads < 2 || *begin != '>')
        return std::nullopt;
    std::vector<const char *> starts(threads + 1, end);
    starts[0] = begin;
    for (int i = 1; i < threads; ++i)
        starts[i] =
            nextHeader(begin, std::max(starts[i - 1], begin + text.size() * i / threads), end);
    std::vector<qsizetype> rows(threads, 0);
    auto inParallel = [&](auto &&work) {
        std::vector<std::thread> pool;
        for (int i = 1; i < threads; ++i)
            pool.emplace_back(work, i);
        work(0);
        for (std::thread &t : pool)
            t.join();
    };
    inParallel([&](int i) {
        for (const char *p = starts[i]; (p = nextHeader(begin, p, starts[i + 1])) < starts[i + 1];
             ++p)
            ++rows[i];
    });
    qsizetype total = 0;
    std::vector<qsizetype> firstRow(threads, 0);
    for (int i = 0; i < threads; ++i) {
        firstRow[i] = total;
        total += rows[i];
    }
    const qsizetype columns = firstRowLength(begin, end);
    auto a = std::make_shared<Alignment>();
    char *cells = a->allocateCells(total, columns);
    std::vector<QVector<QByteArray>> names(threads);
    std::vector<char> ok(threads, 0);
    inParallel([&](int i) {
        names[i].reserve(rows[i]);
        ok[i] = parsePiece(starts[i], starts[i + 1], cells + firstRow[i] * columns, columns,
                           names[i], control, i == 0, begin, text.size());
    });
    if (control.cancelled())
        return AlignmentRead::cancel();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end())
        return std::nullopt;
    QVector<QByteArray> all;
    all.reserve(total);
    for (QVector<QByteArray> &n : names)
        for (QByteArray &name : n)
            all.append(std::move(name));
    a->setNames(std::move(all));
    AlignmentRead read;
    read.alignment = std::move(a);
    read.format = AlignmentFormat::Fasta;
    return read;
}
} // namespace

AlignmentRead readAlignedFasta(QByteArrayView text, const ReadControl &control)
{
    if (std::optional<AlignmentRead> read = readInParallel(text, control))
        return *read;
    return readSerially(text, control);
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
