// LineCursor: the lines of a text one after the other with their numbers, a trailing CR
// dropped, for the alignment formats' readers.
#pragma once

#include <QByteArrayView>
#include <cstring>

namespace seqdock
{

class LineCursor
{
public:
    explicit LineCursor(QByteArrayView text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    /// Takes the next line into line; false at the end of the text.
    bool next(QByteArrayView &line)
    {
        if (m_p >= m_end)
            return false;
        const char *nl = static_cast<const char *>(std::memchr(m_p, '\n', size_t(m_end - m_p)));
        const char *e = nl ? nl : m_end;
        const char *stop = (e > m_p && e[-1] == '\r') ? e - 1 : e;
        line = QByteArrayView(m_p, stop - m_p);
        m_p = nl ? nl + 1 : m_end;
        ++m_number;
        return true;
    }
    /// Number of the line taken last, from 1.
    qsizetype number() const { return m_number; }
    /// Bytes left after the line taken last.
    qsizetype remaining() const { return m_end - m_p; }

private:
    const char *m_p;
    const char *m_end;
    qsizetype m_number = 0;
};

/// True for a line of spaces and tabs only.
inline bool isBlank(QByteArrayView line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

} // namespace seqdock
