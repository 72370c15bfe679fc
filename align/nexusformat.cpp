// NEXUS (.nex): "#NEXUS", a DATA (or CHARACTERS) block with its dimensions and a MATRIX of
// "name cells" lines up to ";". A name with spaces or punctuation is quoted, '' inside.
#include "align/formatcodecs.h"
#include "align/linecursor.h"
#include "align/namefitting.h"

#include <QHash>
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

/// A name token at the start of t: quoted ('' for a quote) or up to a space.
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
} // namespace

AlignmentRead readNexus(QByteArrayView text, const ReadControl &control)
{
    LineCursor lines(text);
    QByteArrayView raw;
    int depth = 0;
    QByteArray commands; // the text before the matrix, for its dimensions
    bool inMatrix = false, ended = false;
    NamedRows gathered;
    while (lines.next(raw)) {
        if ((lines.number() & 0xfff) == 0 && control.cancelled())
            return AlignmentRead::cancel();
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
        if (t.isEmpty())
            continue;
        if (t.startsWith(';')) {
            ended = true;
            break;
        }
        bool last = false;
        if (t.endsWith(';')) {
            last = true;
            t.chop(1);
        }
        QByteArray name;
        const qsizetype used = takeName(t, &name);
        if (used < 0)
            return AlignmentRead::failure(lines.number(), QStringLiteral("a quote is not closed"));
        char bad = 0;
        if (!appendCells(gathered.row(name, lines.number()), t.sliced(used), &bad))
            return AlignmentRead::failure(lines.number(), badCharacter(bad));
        if (last) {
            ended = true;
            break;
        }
    }
    if (!inMatrix)
        return AlignmentRead::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("no MATRIX in the file"));
    if (!ended)
        return AlignmentRead::failure(std::max<qsizetype>(1, lines.number()),
                                      QStringLiteral("the MATRIX does not end with \";\""));
    const qsizetype ntax = dimension(commands, "ntax");
    const qsizetype nchar = dimension(commands, "nchar");
    if (ntax >= 0 && ntax != gathered.names.size())
        return AlignmentRead::failure(lines.number(),
                                      QStringLiteral("the dimensions say %1 rows, the MATRIX "
                                                     "has %2")
                                          .arg(ntax)
                                          .arg(gathered.names.size()));
    if (nchar >= 0)
        for (qsizetype i = 0; i < gathered.rows.size(); ++i)
            if (gathered.rows.at(i).size() != nchar)
                return AlignmentRead::failure(
                    gathered.starts.at(i), QStringLiteral("the sequence \"%1\" has %2 columns, the "
                                                          "dimensions say %3")
                                               .arg(QString::fromUtf8(gathered.names.at(i)))
                                               .arg(gathered.rows.at(i).size())
                                               .arg(nchar));
    return alignmentFromRows(std::move(gathered.names), gathered.rows, gathered.starts);
}

AlignmentText writeNexus(const Alignment &alignment)
{
    // Taxa are found by name: names must differ. Any name can be quoted.
    FittedNames fitted = fitNames(alignment.names(), NameRules::of(true, 0, false));
    static const QByteArray punctuation = "()[]{}/\\,;:=*'\"`+-<> \t";
    AlignmentText out;
    out.changedNames = fitted.changes;
    out.text =
        "#NEXUS\nbegin data;\n\tdimensions ntax=" + QByteArray::number(alignment.rowCount()) +
        " nchar=" + QByteArray::number(alignment.columnCount()) +
        ";\n\tformat datatype=" + (alignment.isNucleotide() ? "dna" : "protein") +
        " missing=? gap=-;\nmatrix\n";
    for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
        QByteArray name = fitted.names.at(r);
        bool quote = false;
        for (char c : name)
            quote = quote || punctuation.contains(c);
        if (quote)
            name = '\'' + name.replace('\'', "''") + '\'';
        out.text.append(name).append(' ');
        const qsizetype at = out.text.size();
        out.text.append(alignment.rowData(r), alignment.columnCount());
        // "." means "as the first row" in NEXUS: every gap is written as "-".
        for (qsizetype i = at; i < out.text.size(); ++i)
            if (Alignment::isGap(out.text[i]))
                out.text[i] = '-';
        out.text.append('\n');
    }
    out.text.append(";\nend;\n");
    return out;
}

} // namespace seqdock
