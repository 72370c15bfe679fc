// Reading BLAST+'s JSON result and writing its hits as BLAST+'s tabular and pairwise texts.
#include "search/blastresult.h"

#include "search/hitcolumns.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

namespace seqdock::search
{

namespace
{

// The form of the ids BLAST+ makes up, by ordinal number, for a database built without identifier
// parsing.
const QString kOrdinalIdPrefix = QStringLiteral("gnl|BL_ORD_ID|");

// Cuts at the first blank after trimming, so "  MYG_HORSE Myoglobin" gives "MYG_HORSE"; a text of
// blanks gives an empty string, which callers use to fall back to an id.
QString firstWord(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return blank < 0 ? trimmed : trimmed.left(blank);
}

// A key absent from the JSON reads as 0 or an empty string and raises no error. Absent frames thus
// become 0, which alignmentText takes as "not translated".
Hsp readHsp(const QJsonObject &o)
{
    Hsp h;
    h.bitScore = o.value(QLatin1String("bit_score")).toDouble();
    h.score = o.value(QLatin1String("score")).toInt();
    h.evalue = o.value(QLatin1String("evalue")).toDouble();
    h.identity = o.value(QLatin1String("identity")).toInt();
    h.positive = o.value(QLatin1String("positive")).toInt();
    h.gaps = o.value(QLatin1String("gaps")).toInt();
    h.alignLength = o.value(QLatin1String("align_len")).toInt();
    h.queryFrom = o.value(QLatin1String("query_from")).toInteger();
    h.queryTo = o.value(QLatin1String("query_to")).toInteger();
    h.hitFrom = o.value(QLatin1String("hit_from")).toInteger();
    h.hitTo = o.value(QLatin1String("hit_to")).toInteger();
    h.queryFrame = o.value(QLatin1String("query_frame")).toInt();
    h.hitFrame = o.value(QLatin1String("hit_frame")).toInt();
    h.querySequence = o.value(QLatin1String("qseq")).toString();
    h.hitSequence = o.value(QLatin1String("hseq")).toString();
    h.midline = o.value(QLatin1String("midline")).toString();
    // A minus strand runs from > to, as in BLAST+'s tabular output; the JSON does so for a
    // nucleotide strand but not for a translation in a negative frame.
    if (h.queryFrame < 0 && h.queryFrom < h.queryTo)
        std::swap(h.queryFrom, h.queryTo);
    // The comparison leaves a pair that already descends alone. With frame -1, 10..300 becomes
    // 300..10; alignmentText takes its counting direction from this order.
    if (h.hitFrame < 0 && h.hitFrom < h.hitTo)
        std::swap(h.hitFrom, h.hitTo);
    return h;
}

// Reads one search object, whether it comes from a "search" or a "bl2seq" entry. Missing hits give
// an empty list, with the reason, if there is one, in message.
QueryResult readSearch(const QJsonObject &search)
{
    QueryResult q;
    q.queryId = search.value(QLatin1String("query_id")).toString();
    q.queryTitle = search.value(QLatin1String("query_title")).toString();
    q.queryLength = search.value(QLatin1String("query_len")).toInteger();
    q.message = search.value(QLatin1String("message")).toString();
    const QJsonArray hits = search.value(QLatin1String("hits")).toArray();
    q.hits.reserve(hits.size());
    for (const QJsonValue &value : hits) {
        const QJsonObject o = value.toObject();
        Hit hit;
        // A hit can list several descriptions when identical sequences share one database entry;
        // the first one names the hit.
        const QJsonObject description =
            o.value(QLatin1String("description")).toArray().first().toObject();
        hit.id = description.value(QLatin1String("id")).toString();
        hit.accession = description.value(QLatin1String("accession")).toString();
        hit.title = description.value(QLatin1String("title")).toString().trimmed();
        hit.length = o.value(QLatin1String("len")).toInteger();
        const QJsonArray hsps = o.value(QLatin1String("hsps")).toArray();
        hit.hsps.reserve(hsps.size());
        for (const QJsonValue &hsp : hsps)
            hit.hsps.append(readHsp(hsp.toObject()));
        q.hits.append(std::move(hit));
    }
    return q;
}

// Trimming removes the padding that a width such as %4.1f adds: 9.5 is printed as " 9.5" and
// returned as "9.5".
QString printf1(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer).trimmed();
}

// Counts runs of "-" and not single gap characters: "A--C-G" has two openings but three gap
// positions.
int gapOpenings(const QString &aligned)
{
    int openings = 0;
    bool inGap = false;
    for (const QChar c : aligned) {
        const bool gap = c == QLatin1Char('-');
        if (gap && !inGap)
            ++openings;
        inGap = gap;
    }
    return openings;
}

} // namespace

BlastResultRead readBlastJson(const QByteArray &json)
{
    BlastResultRead read;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        read.error = QStringLiteral("The result file is damaged or incomplete (%1 at byte %2).")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return read;
    }
    // If the top level is not an object, object() is empty and the lookup undefined, so valid JSON
    // of another shape ends in this error too.
    const QJsonValue outputs = document.object().value(QLatin1String("BlastOutput2"));
    if (!outputs.isArray()) {
        read.error = QStringLiteral("The result file is not a BLAST+ JSON result.");
        return read;
    }
    for (const QJsonValue &output : outputs.toArray()) {
        const QJsonObject report = output.toObject().value(QLatin1String("report")).toObject();
        // Program and database come from the first report that names a program; later reports add
        // only queries.
        if (read.result.program.isEmpty()) {
            read.result.program = report.value(QLatin1String("program")).toString();
            read.result.database = report.value(QLatin1String("search_target"))
                                       .toObject()
                                       .value(QLatin1String("db"))
                                       .toString();
        }
        const QJsonObject results = report.value(QLatin1String("results")).toObject();
        if (results.contains(QLatin1String("search")))
            read.result.queries.append(
                readSearch(results.value(QLatin1String("search")).toObject()));
        // A search against subject sequences gives one search per subject; the program
        // compares two sequences, so they are one query's hits.
        const QJsonArray pairs = results.value(QLatin1String("bl2seq")).toArray();
        // Joins a pair to the previous query when the report has several pairs and the query ids
        // agree. Three subjects for Query_1 become one query with the hits of all three; of the
        // later pairs only the hits are kept, not their message.
        for (const QJsonValue &pair : pairs) {
            QueryResult q = readSearch(pair.toObject());
            if (!read.result.queries.isEmpty() && pairs.size() > 1 &&
                read.result.queries.last().queryId == q.queryId)
                read.result.queries.last().hits.append(q.hits);
            else
                read.result.queries.append(std::move(q));
        }
    }
    // A search without hits still adds a query, so "No hits found" is a readable result and not an
    // error.
    if (read.result.queries.isEmpty())
        read.error = QStringLiteral("The result file holds no search.");
    return read;
}

BlastResultRead readBlastJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BlastResultRead read;
        read.error =
            QStringLiteral("The result file %1 cannot be read: %2").arg(path, file.errorString());
        return read;
    }
    // The whole file is held in memory, and damage in its content is reported by readBlastJson.
    return readBlastJson(file.readAll());
}

QString queryName(const QueryResult &query)
{
    const QString word = firstWord(query.queryTitle);
    return word.isEmpty() ? query.queryId : word;
}

QString subjectName(const Hit &hit)
{
    // An ordinal id says nothing to the user, so the title's first word replaces it, and the id is
    // shown only when the title is empty.
    if (hit.id.startsWith(kOrdinalIdPrefix)) {
        const QString word = firstWord(hit.title);
        return word.isEmpty() ? hit.id : word;
    }
    // Drops the four characters of the local-id mark: "lcl|seq1" becomes "seq1". Other ids stay
    // whole, bars included.
    return hit.id.startsWith(QLatin1String("lcl|")) ? hit.id.mid(4) : hit.id;
}

QString fetchId(const Hit &hit)
{
    // Neither ordinal ids nor the "Subject_" names given to plain subject sequences can be looked
    // up in a database. Callers must treat the empty string as "cannot be fetched".
    if (hit.id.startsWith(kOrdinalIdPrefix) || hit.id.startsWith(QLatin1String("Subject_")))
        return QString();
    return hit.id;
}

// The tests run upwards, so each needs only its upper bound, and precision drops as the value
// grows: 1e-200 gives "0.0", 0.0005 "5.00e-04", 0.05 "0.050", 0.5 "0.50", 5 "5.0" and 12 "12".
QString formatEValue(double evalue)
{
    if (evalue < 1.0e-180)
        return QStringLiteral("0.0");
    if (evalue < 0.0009)
        return printf1("%.2e", evalue);
    if (evalue < 0.1)
        return printf1("%.3f", evalue);
    if (evalue < 1.0)
        return printf1("%.2f", evalue);
    if (evalue < 10.0)
        return printf1("%.1f", evalue);
    return printf1("%.0f", evalue);
}

QString formatBitScore(double bitScore)
{
    // Above 9999 the score takes the exponent form: 12000 gives "1.200e+04".
    if (bitScore > 9999)
        return printf1("%4.3e", bitScore);
    // The cast cuts the fraction off and does not round, so 250.7 is written "250"; 99.9 and below
    // keep one decimal.
    if (bitScore > 99.9)
        return QString::number(static_cast<long>(bitScore));
    return printf1("%4.1f", bitScore);
}

double identityPercent(const Hsp &hsp)
{
    // The factor 100.0 comes first, so the division is done in floating point; an empty alignment
    // gives 0 instead of dividing by zero.
    return hsp.alignLength > 0 ? 100.0 * hsp.identity / hsp.alignLength : 0.0;
}

double coveragePercent(const Hsp &hsp, qint64 queryLength)
{
    if (queryLength <= 0)
        return 0.0;
    // Both ends belong to the range, hence the + 1, and the absolute value serves minus strands:
    // 300..101 covers 200 positions, 50 percent of a query of 400.
    const qint64 covered = std::abs(hsp.queryTo - hsp.queryFrom) + 1;
    return 100.0 * static_cast<double>(covered) / static_cast<double>(queryLength);
}

QStringList tabularFields(const QueryResult &query, const Hit &hit, const Hsp &hsp)
{
    // Every alignment column is an identity, a gap or a mismatch, so 100 columns with 90
    // identities and 4 gaps leave 6 mismatches.
    const int mismatches = hsp.alignLength - hsp.identity - hsp.gaps;
    // The order of the list is the column order of the format. The gap column counts openings in
    // both sequences, unlike hsp.gaps, which counts positions.
    return {queryName(query),
            subjectName(hit),
            printf1("%.3f", identityPercent(hsp)),
            QString::number(hsp.alignLength),
            QString::number(mismatches),
            QString::number(gapOpenings(hsp.querySequence) + gapOpenings(hsp.hitSequence)),
            QString::number(hsp.queryFrom),
            QString::number(hsp.queryTo),
            QString::number(hsp.hitFrom),
            QString::number(hsp.hitTo),
            formatEValue(hsp.evalue),
            formatBitScore(hsp.bitScore)};
}

QString tableHeader()
{
    // Takes its headings from the blastColumns() list, the one the rows of tableText are
    // documented to follow, so columns are to be changed there.
    return savedHeader(blastColumns());
}

QString tableText(const QueryResult &query, const QList<const Hit *> &hits)
{
    return blastTableText(query, hits);
}

// A negative flank counts as 0. For a pair at 300..101 in a sequence of 320 with a flank of 50,
// the ends 51 and 350 become 51..320.
Region flankedRegion(const Hsp &hsp, qint64 length, qint64 flank)
{
    const qint64 low = qMin(hsp.hitFrom, hsp.hitTo);
    const qint64 high = qMax(hsp.hitFrom, hsp.hitTo);
    flank = qMax<qint64>(0, flank);
    return {qMax<qint64>(1, low - flank), qMin(length, high + flank)};
}

QString alignmentText(const QueryResult &query, const Hit &hit, int lineLength)
{
    Q_UNUSED(query);
    QString text =
        QStringLiteral(">%1 %2\nLength=%3\n").arg(subjectName(hit), hit.title).arg(hit.length);
    // The lower bound also keeps the block loop moving, since a step of 0 would never end it.
    lineLength = qMax(10, lineLength);
    for (const Hsp &hsp : hit.hsps) {
        text += QStringLiteral("\n Score = %1 bits (%2),  Expect = %3\n")
                    .arg(printf1("%.1f", hsp.bitScore))
                    .arg(hsp.score)
                    .arg(formatEValue(hsp.evalue));
        // Builds the "count/length (percent)" text shared by the three figures, rounded to whole
        // percent: 2 of 3 gives "2/3 (67%)".
        auto part = [&](int count) {
            const int percent = hsp.alignLength > 0
                                    ? static_cast<int>(std::lround(100.0 * count / hsp.alignLength))
                                    : 0;
            return QStringLiteral("%1/%2 (%3%)").arg(count).arg(hsp.alignLength).arg(percent);
        };
        text += QStringLiteral(" Identities = %1, Positives = %2, Gaps = %3\n")
                    .arg(part(hsp.identity), part(hsp.positive), part(hsp.gaps));
        if (hsp.queryFrame != 0 || hsp.hitFrame != 0)
            text += QStringLiteral(" Frame = %1/%2\n").arg(hsp.queryFrame).arg(hsp.hitFrame);
        text += QLatin1Char('\n');
        // Direction comes from the coordinates and not from the frame, so a nucleotide minus
        // strand, which may carry no frame, counts down as well.
        const int queryStep = hsp.queryFrom <= hsp.queryTo ? 1 : -1;
        const int hitStep = hsp.hitFrom <= hsp.hitTo ? 1 : -1;
        // Translated sequences advance three bases per aligned residue.
        const int queryScale = hsp.queryFrame != 0 ? 3 : 1;
        const int hitScale = hsp.hitFrame != 0 ? 3 : 1;
        qint64 q = hsp.queryFrom;
        qint64 s = hsp.hitFrom;
        const qint64 total = hsp.querySequence.size();
        // Takes the widest of all four coordinates, so the sequences of the query and subject
        // lines start in the same column in every block.
        const int width = static_cast<int>(
            QString::number(qMax(qMax(hsp.queryFrom, hsp.queryTo), qMax(hsp.hitFrom, hsp.hitTo)))
                .size());
        for (qint64 at = 0; at < total; at += lineLength) {
            const QString qPart = hsp.querySequence.mid(at, lineLength);
            const QString sPart = hsp.hitSequence.mid(at, lineLength);
            const QString mPart = hsp.midline.mid(at, lineLength);
            // Gap characters fill columns but use up no sequence, so they are left out before
            // coordinates advance.
            const qint64 qResidues = qPart.size() - qPart.count(QLatin1Char('-'));
            const qint64 sResidues = sPart.size() - sPart.count(QLatin1Char('-'));
            // The printed end is inclusive, hence the 1 taken off. A translated block of 20
            // residues starting at 1 ends at 1 + 60 - 1 = 60 and the next starts at 61; on a minus
            // strand from 300 it ends at 241 and the next starts at 240.
            const qint64 qEnd = q + queryStep * (qResidues * queryScale - (qResidues > 0 ? 1 : 0));
            const qint64 sEnd = s + hitStep * (sResidues * hitScale - (sResidues > 0 ? 1 : 0));
            text += QStringLiteral("Query  %1  %2  %3\n").arg(q, -width).arg(qPart).arg(qEnd);
            // Seven blanks stand in for the "Query  " label and width blanks for the number, which
            // puts each midline mark under its residue.
            text += QStringLiteral("       %1  %2\n").arg(QString(width, QLatin1Char(' ')), mPart);
            text += QStringLiteral("Sbjct  %1  %2  %3\n\n").arg(s, -width).arg(sPart).arg(sEnd);
            q = qEnd + queryStep;
            s = sEnd + hitStep;
        }
    }
    return text;
}

} // namespace seqdock::search
