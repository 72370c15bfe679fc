// Reading HMMER's per-domain table: 22 blank-separated columns, then the description.
#include "search/hmmresult.h"

#include <QFile>

namespace seqdock::search
{

namespace
{

constexpr int kColumns = 22;

// The first @p count blank-separated words of @p line and the rest after them.
QList<QByteArray> splitColumns(const QByteArray &line, int count, QByteArray *rest)
{
    // A run of blanks counts as one separator: with a count of 2, "a  b c d" gives the words a and
    // b and the rest "c d". The description may hold spaces, so it must not be split.
    QList<QByteArray> words;
    qsizetype at = 0;
    const qsizetype size = line.size();
    while (words.size() < count) {
        while (at < size && (line.at(at) == ' ' || line.at(at) == '\t'))
            ++at;
        // A line that runs out early gives fewer words than asked and an empty rest; the caller
        // sees the damage from the number of words.
        if (at >= size)
            break;
        const qsizetype start = at;
        while (at < size && line.at(at) != ' ' && line.at(at) != '\t')
            ++at;
        words.append(line.mid(start, at - start));
    }
    *rest = line.mid(at).trimmed();
    return words;
}

} // namespace

HmmResultRead readDomainTable(const QByteArray &table)
{
    HmmResultRead read;
    bool complete = false;
    int lineNumber = 0;
    for (const QByteArray &raw : table.split('\n')) {
        // Counted before any line is skipped, so the number in an error message includes blank and
        // comment lines and matches the file.
        ++lineNumber;
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith('#')) {
            // Once seen, the closing mark stays seen, whatever comment lines follow it.
            complete = complete || line.trimmed() == "# [ok]";
            continue;
        }
        QByteArray description;
        const QList<QByteArray> c = splitColumns(line, kColumns, &description);
        // This flag guards both readers below: after a short row or the first bad number they
        // return 0 without touching the columns, so no index runs past the end. The row can thus
        // be read straight through and judged once, before any of it is stored.
        bool ok = c.size() == kColumns;
        auto real = [&](int i) {
            bool good = false;
            const double value = ok ? c.at(i).toDouble(&good) : 0;
            ok = ok && good;
            return value;
        };
        auto whole = [&](int i) {
            bool good = false;
            const qint64 value = ok ? c.at(i).toLongLong(&good) : 0;
            ok = ok && good;
            return value;
        };
        HmmDomain d;
        const qint64 targetLength = whole(2);
        const int profileLength = static_cast<int>(whole(5));
        const double evalue = real(6);
        const double score = real(7);
        const double bias = real(8);
        d.number = static_cast<int>(whole(9));
        const int domainCount = static_cast<int>(whole(10));
        d.conditionalEvalue = real(11);
        d.independentEvalue = real(12);
        d.score = real(13);
        d.bias = real(14);
        d.hmmFrom = static_cast<int>(whole(15));
        d.hmmTo = static_cast<int>(whole(16));
        d.alignmentFrom = whole(17);
        d.alignmentTo = whole(18);
        d.envelopeFrom = whole(19);
        d.envelopeTo = whole(20);
        if (!ok) {
            read.error = QStringLiteral("The domain table is damaged: line %1 does not read.")
                             .arg(lineNumber);
            return read;
        }
        const QString name = QString::fromUtf8(c.at(0));
        // Rows are grouped by equal names in succession: A, A, B gives two targets with two
        // domains and one. Accession, description and full-sequence values come from the first row
        // of a group, and a name that returns later starts a new target.
        if (read.result.targets.isEmpty() || read.result.targets.last().name != name) {
            HmmTarget t;
            t.name = name;
            t.accession = c.at(1) == "-" ? QString() : QString::fromUtf8(c.at(1));
            t.description = description == "-" ? QString() : QString::fromUtf8(description);
            t.length = targetLength;
            t.evalue = evalue;
            t.score = score;
            t.bias = bias;
            t.domainCount = domainCount;
            read.result.targets.append(t);
            // Later rows do not change the profile. A table with no rows but with the closing line
            // is valid and leaves the name empty and the length 0.
            if (read.result.profileName.isEmpty()) {
                read.result.profileName = QString::fromUtf8(c.at(3));
                read.result.profileLength = profileLength;
            }
        }
        read.result.targets.last().domains.append(d);
    }
    // Targets already read stay in the result even with an error, so callers must check ok()
    // first.
    if (!complete)
        read.error =
            QStringLiteral("The domain table is incomplete: HMMER's closing line is missing.");
    return read;
}

HmmResultRead readDomainTableFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        HmmResultRead read;
        read.error =
            QStringLiteral("The result file %1 cannot be read: %2").arg(path, file.errorString());
        return read;
    }
    // An empty file opens normally and then fails for its missing closing line.
    return readDomainTable(file.readAll());
}

} // namespace seqdock::search
