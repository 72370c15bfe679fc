// The hit tables' column lists. The window's columns and the saved table's (BLAST+'s own
// tabular columns, "-outfmt 6", and the description) share one list; the order of each is the
// list's order of its entries.
#include "search/hitcolumns.h"

namespace seqdock::search
{

namespace
{

// One decimal with a point whatever the locale: 98.66 becomes 98.7. The percent columns show this
// text but sort by the unrounded number.
QString percentText(double value)
{
    return QString::number(value, 'f', 1);
}

// BLAST+'s own tabular column I of the cell ("-outfmt 6"), as tabularFields writes it.
template <int I> QVariant tabular(const HitCell &c)
{
    // The index is a template argument because Column holds plain function pointers, which a
    // lambda capturing a number could not become. Each call builds the whole field list to take
    // one field from it.
    return tabularFields(c.query, c.hit, c.hsp).at(I);
}

// An entry with an empty first text goes only into the saved table, one with an empty second text
// only into the window. The saved table thus takes 13 columns, qseqid to bitscore and then
// description, and the window nine, Rank to HSPs. The tabular entries must keep their order for
// the saved file to match BLAST+'s.
QList<BlastColumn> makeBlastColumns()
{
    using C = const HitCell &;
    // Where the shown text is formatted, a sort key gives the bare number: as text, 9.5 would come
    // after 10.0.
    return {
        {{}, QStringLiteral("qseqid"), tabular<0>},
        {QStringLiteral("Rank"),
         {},
         [](C c) -> QVariant { return c.row + 1; },
         [](C c) -> QVariant { return c.row; },
         true},
        // The window sorts by it: its own value, not all twelve tabular fields' (the same).
        {QStringLiteral("ID"), QStringLiteral("sseqid"),
         [](C c) -> QVariant { return subjectName(c.hit); }},
        {{}, QStringLiteral("pident"), tabular<2>},
        {{}, QStringLiteral("length"), tabular<3>},
        {{}, QStringLiteral("mismatch"), tabular<4>},
        {{}, QStringLiteral("gapopen"), tabular<5>},
        {{}, QStringLiteral("qstart"), tabular<6>},
        {{}, QStringLiteral("qend"), tabular<7>},
        {{}, QStringLiteral("sstart"), tabular<8>},
        {{}, QStringLiteral("send"), tabular<9>},
        {{}, QStringLiteral("evalue"), tabular<10>},
        {{}, QStringLiteral("bitscore"), tabular<11>},
        {QStringLiteral("Description"), QStringLiteral("description"),
         [](C c) -> QVariant { return c.hit.title; }},
        {QStringLiteral("Length"), {}, [](C c) -> QVariant { return c.hit.length; }, nullptr, true},
        {QStringLiteral("Bits"),
         {},
         [](C c) -> QVariant { return formatBitScore(c.hsp.bitScore); },
         [](C c) -> QVariant { return c.hsp.bitScore; },
         true},
        {QStringLiteral("E-value"),
         {},
         [](C c) -> QVariant { return formatEValue(c.hsp.evalue); },
         [](C c) -> QVariant { return c.hsp.evalue; },
         true},
        {QStringLiteral("Identity %"),
         {},
         [](C c) -> QVariant { return percentText(identityPercent(c.hsp)); },
         [](C c) -> QVariant { return identityPercent(c.hsp); },
         true},
        {QStringLiteral("Coverage %"),
         {},
         [](C c) -> QVariant { return percentText(coveragePercent(c.hsp, c.query.queryLength)); },
         [](C c) -> QVariant { return coveragePercent(c.hsp, c.query.queryLength); },
         true},
        {QStringLiteral("HSPs"),
         {},
         [](C c) -> QVariant { return static_cast<int>(c.hit.hsps.size()); },
         nullptr,
         true},
    };
}

// Each entry has both headings, so the window and the saved table get the same seven columns. The
// saved table writes the formatted text: an E-value of 1.234e-30 is saved as 1.2e-30.
QList<HmmColumn> makeHmmColumns()
{
    using T = const HmmTarget &;
    return {
        {QStringLiteral("Target"), QStringLiteral("target"),
         [](T t) -> QVariant { return t.name; }},
        {QStringLiteral("Accession"), QStringLiteral("accession"),
         [](T t) -> QVariant { return t.accession; }},
        {QStringLiteral("Description"), QStringLiteral("description"),
         [](T t) -> QVariant { return t.description; }},
        {QStringLiteral("E-value"), QStringLiteral("evalue"),
         [](T t) -> QVariant { return QString::number(t.evalue, 'g', 2); },
         [](T t) -> QVariant { return t.evalue; }, true},
        {QStringLiteral("Score"), QStringLiteral("score"),
         [](T t) -> QVariant { return QString::number(t.score, 'f', 1); },
         [](T t) -> QVariant { return t.score; }, true},
        {QStringLiteral("Bias"), QStringLiteral("bias"),
         [](T t) -> QVariant { return QString::number(t.bias, 'f', 1); },
         [](T t) -> QVariant { return t.bias; }, true},
        {QStringLiteral("Domains"), QStringLiteral("domains"),
         [](T t) -> QVariant { return t.domainCount; }, nullptr, true},
    };
}

} // namespace

const QList<BlastColumn> &blastColumns()
{
    // Built on the first call, once even when threads race for it, and kept until the program
    // ends, so callers may hold the reference.
    static const QList<BlastColumn> columns = makeBlastColumns();
    return columns;
}

const QList<HmmColumn> &hmmColumns()
{
    static const QList<HmmColumn> columns = makeHmmColumns();
    return columns;
}

QString blastTableText(const QueryResult &query, const QList<const Hit *> &hits,
                       const QList<BlastColumn> &columns)
{
    QString text = savedHeader(columns) + QLatin1Char('\n');
    for (const Hit *hit : hits) {
        // A hit with three pairs gives three lines, one without pairs none. The row can stay 0
        // because in the built-in list only Rank reads it, and Rank has no saved heading.
        for (const Hsp &hsp : hit->hsps)
            text += savedLine(columns, HitCell{query, *hit, hsp, 0});
    }
    return text;
}

QString hmmTableText(const QList<const HmmTarget *> &targets, const QList<HmmColumn> &columns)
{
    // The header is written even without targets, and each line ends in a newline, the last one
    // too.
    QString text = savedHeader(columns) + QLatin1Char('\n');
    for (const HmmTarget *target : targets)
        text += savedLine(columns, *target);
    return text;
}

} // namespace seqdock::search
