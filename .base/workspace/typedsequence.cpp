#include "workspace/typedsequence.h"

namespace seqdock
{

QByteArrayView trimSpaces(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.sliced(begin, end - begin);
}

QByteArray oneLineName(QByteArrayView typed)
{
    QByteArray name = typed.toByteArray();
    name.replace('\r', ' ').replace('\n', ' ');
    return name;
}

std::optional<IncomingSeq> readTypedSequence(QByteArrayView sequenceBox, QByteArrayView nameBox)
{
    // One carriage return per line feed keeps every position where it was.
    QByteArray text = trimSpaces(sequenceBox).toByteArray();
    text.replace('\n', '\r');
    IncomingSeq out;
    if (text.startsWith('>')) {
        const qsizetype cr = text.indexOf('\r');
        if (cr < 0)
            return std::nullopt;
        // cr is 0-based: at least two characters stand between the ">" and the line break.
        if (cr >= 3) {
            out.name = text.mid(1, cr - 1);
            text.remove(0, cr);
        }
    }
    out.sequence = std::move(text);
    if (!trimSpaces(nameBox).isEmpty())
        out.name = oneLineName(nameBox);
    return out;
}

} // namespace seqdock
