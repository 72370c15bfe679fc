// NEXUS (.nex): "#NEXUS", a DATA (or CHARACTERS) block with its dimensions and a MATRIX of
// "name cells" lines (interleaved blocks name every row again) up to ";". A name with blanks
// or punctuation is quoted, '' inside; [comments] may run over lines.
#include "formats/alignmentreaders.h"
#include "formats/linecursor.h"

#include <QRegularExpression>

namespace seqdock
{

namespace
{
/// The line without its [comments]; *depth carries a comment open over line ends.
QByteArray withoutComments(QByteArrayView line, int *depth)
{
    QByteArray out;
    bool quoted = false;
    for (char c : line) {
        if (*depth == 0 && c == '\'')
            quoted = !quoted;
        if (!quoted && c == '[') {
            ++*depth;
            continue;
        }
        if (!quoted && c == ']' && *depth > 0) {
            --*depth;
            continue;
        }
        if (*depth == 0)
            out.append(c);
    }
    return out;
}

qsizetype dimension(const QByteArray &text, const char *key)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(\\d+)").arg(QLatin1String(key)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

/// Where the first ";" outside quotes is in t, or -1: it ends the MATRIX command.
qsizetype commandEnd(QByteArrayView t)
{
    bool quoted = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == '\'')
            quoted = !quoted;
        else if (t[i] == ';' && !quoted)
            return i;
    }
    return -1;
}

/// A name token at the start of t: quoted ('' for a quote) or up to a blank; the bytes it
/// took, or -1 for a quote left open.
qsizetype takeName(QByteArrayView t, QByteArray *name)
{
    if (t.startsWith('\'')) {
        for (qsizetype i = 1; i < t.size(); ++i) {
            if (t[i] != '\'') {
                name->append(t[i]);
            } else if (i + 1 < t.size() && t[i + 1] == '\'') {
                name->append('\'');
                ++i;
            } else {
                return i + 1;
            }
        }
        return -1;
    }
    qsizetype i = 0;
    while (i < t.size() && t[i] != ' ' && t[i] != '\t')
        ++i;
    *name = t.first(i).toByteArray();
    return i;
}

/// The rows when they agree with the dimensions the commands before the MATRIX give.
AlignmentRows checkDimensions(AlignmentRows rows, const QByteArray &commands, qsizetype line)
{
    const qsizetype ntax = dimension(commands, "ntax");
    const qsizetype nchar = dimension(commands, "nchar");
    if (ntax >= 0 && ntax != rows.names.size())
        return AlignmentRows::failure(line, QStringLiteral("the dimensions say %1 rows, the "
                                                           "MATRIX has %2")
                                                .arg(ntax)
                                                .arg(rows.names.size()));
    if (nchar >= 0)
        return rowsOfLength(std::move(rows), nchar, QStringLiteral("the dimensions say"));
    return rows;
}
} // namespace

AlignmentRows readNexusRows(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView raw;
    int depth = 0;
    QByteArray commands; // the text before the matrix, for its dimensions
    bool inMatrix = false, ended = false;
    NamedRows gathered;
    while (!ended && lines.next(raw)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRows::cancel();
        const QByteArray line = withoutComments(raw, &depth);
        QByteArrayView t = QByteArrayView(line).trimmed();
        if (!inMatrix) {
            if (t.size() >= 6 && QByteArray(t.data(), 6).toLower() == "matrix") {
                inMatrix = true;
                t = t.sliced(6).trimmed();
            } else {
                commands.append(line).append(' ');
                continue;
            }
        }
        const qsizetype end = commandEnd(t);
        if (end >= 0) {
            ended = true;
            t = t.first(end).trimmed();
        }
        if (t.isEmpty())
            continue;
        QByteArray name;
        const qsizetype used = takeName(t, &name);
        if (used < 0)
            return AlignmentRows::failure(lines.number(), QStringLiteral("a quote is not closed"));
        char bad = 0;
        if (!appendCells(gathered.row(name, lines.number()), t.sliced(used), &bad))
            return AlignmentRows::failure(lines.number(), badCharacter(bad));
    }
    if (!inMatrix)
        return AlignmentRows::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("no MATRIX in the file"));
    if (!ended)
        return AlignmentRows::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("the MATRIX does not end with \";\""));
    return checkDimensions(std::move(gathered.rows), commands, lines.number());
}

} // namespace seqdock
