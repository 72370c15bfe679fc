#include "workspace/fastareader.h"

#include "workspace/cleanseq.h"

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {
void trimSpaces(QByteArray &text, bool leading)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == ' ')
        --end;
    qsizetype begin = 0;
    if (leading)
        while (begin < end && text.at(begin) == ' ')
            ++begin;
    if (begin > 0 || end < text.size())
        text = text.mid(begin, end - begin);
}
} // namespace

void FastaParser::feed(const char *data, qsizetype size)
{
    const char *p = data;
    const char *const end = data + size;
    if (m_atFileStart) {
        // A UTF-8 byte-order mark is not text: skip it so the first header stays a header.
        static constexpr char bom[] = "\xEF\xBB\xBF";
        while (p < end && m_bom.size() < 3 && *p == bom[m_bom.size()])
            m_bom.append(*p++);
        if (p == end && m_bom.size() < 3)
            return; // still undecided
        if (m_bom.size() < 3 && !m_bom.isEmpty()) {
            // Not a mark after all: its bytes are ordinary text.
            const QByteArray pending = std::exchange(m_bom, {});
            m_atFileStart = false;
            piece(pending.constData(), pending.constData() + pending.size());
        }
        m_atFileStart = false;
    }
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = lf ? lf : end;
        // A CR ends a line as well, alone or before the LF.
        const char *cr;
        while ((cr = static_cast<const char *>(std::memchr(p, '\r', size_t(lineEnd - p))))) {
            piece(p, cr);
            endLine();
            p = cr + 1;
        }
        piece(p, lineEnd);
        if (!lf)
            return;
        endLine();
        p = lf + 1;
    }
}

void FastaParser::piece(const char *p, const char *e)
{
    if (m_line == Line::Start) {
        while (p < e && *p == ' ')
            ++p;
        if (p == e)
            return;
        if (*p == '>') {
            m_line = Line::Header;
            m_headerIsFirstLine = !m_seenNonBlank;
            m_header.clear();
            ++p;
        } else {
            m_line = Line::Sequence;
            m_textNonEmpty = true;
        }
        m_seenNonBlank = true;
    }
    if (p == e)
        return;
    if (m_line == Line::Header)
        m_header.append(p, e - p);
    else
        appendCleaned(m_residues, QByteArrayView(p, e - p));
}

void FastaParser::endLine()
{
    if (m_line == Line::Header) {
        if (m_headerIsFirstLine) {
            // The file's first line keeps the blanks after ">" as part of the name.
            trimSpaces(m_header, false);
            if (m_header.isEmpty())
                m_textNonEmpty = true; // a bare ">" is sequence text here
            else
                m_name = std::move(m_header);
        } else {
            if (m_textNonEmpty)
                emitRecord();
            m_residues.clear();
            m_textNonEmpty = false;
            trimSpaces(m_header, true);
            m_name = std::move(m_header);
        }
        m_header = QByteArray();
    }
    m_line = Line::Start;
}

void FastaParser::emitRecord()
{
    m_residues.squeeze();
    m_sink(IncomingSeq{std::exchange(m_residues, {}), std::exchange(m_name, {})});
}

void FastaParser::finish()
{
    if (m_atFileStart && !m_bom.isEmpty()) {
        const QByteArray pending = std::exchange(m_bom, {});
        m_atFileStart = false;
        piece(pending.constData(), pending.constData() + pending.size());
    }
    endLine();
    if (m_textNonEmpty)
        emitRecord();
    m_textNonEmpty = false;
    m_name.clear();
    m_residues.clear();
}

FastaReader::Result FastaReader::readFile(const QString &path, const BatchSink &sink,
                                          const std::atomic<bool> *cancel,
                                          const Progress &progress, qsizetype batchRecords)
{
    Result result;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const int err = errno;
        result.error = file.errorString();
        if (file.error() == QFileDevice::PermissionsError || err == EACCES || err == EPERM)
            result.status = Status::PermissionDenied;
        else if (path.isEmpty() || !QFile::exists(path))
            result.status = Status::NotFound;
        else
            result.status = Status::OpenFailed;
        return result;
    }
    const qint64 total = file.size();
    std::vector<IncomingSeq> batch;
    qint64 batchBytes = 0;
    FastaParser parser([&](IncomingSeq &&record) {
        batchBytes += record.sequence.size();
        batch.push_back(std::move(record));
        ++result.records;
        if (qsizetype(batch.size()) >= batchRecords || batchBytes >= (16 << 20)) {
            sink(std::exchange(batch, {}));
            batchBytes = 0;
        }
    });
    constexpr qint64 chunkSize = 4 << 20;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.status = Status::Cancelled;
            break;
        }
        const qint64 n = file.read(buffer.data(), chunkSize);
        if (n < 0) {
            result.status = Status::ReadFailed;
            result.error = file.errorString();
            break;
        }
        if (n == 0) {
            parser.finish();
            break;
        }
        result.bytesRead += n;
        parser.feed(buffer.constData(), n);
        if (progress)
            progress(result.bytesRead, total);
    }
    if (!batch.empty())
        sink(std::move(batch));
    return result;
}
