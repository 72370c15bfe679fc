// The columns of the results window's hit tables, one list a kind of hit: what each column
// is called, what it shows and sorts by, and whether "Save table..." and "Copy" write it. A
// new column is one entry in its list.
#pragma once

#include "search/blastresult.h"
#include "search/hmmresult.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace seqdock::search
{

/// One BLAST+ segment pair in its hit and query: the row a column reads. The window shows
/// a hit by its first (best) pair; the saved table writes a line for every pair.
struct HitCell {
    const QueryResult &query;
    const Hit &hit;
    const Hsp &hsp;
    int row = 0; ///< the hit's place in the query's result, 0 for the first
};

/// One column of a hit table over rows of type Row.
template <typename Row> struct Column {
    /// The window's heading; empty when the window does not show the column.
    QString header;
    /// The saved table's heading; empty when "Save table..." and "Copy" leave it out.
    QString saved;
    /// What the window shows; also what the saved table writes, as text.
    QVariant (*value)(const Row &row);
    /// What the window sorts by (numbers as numbers); a value's text when null.
    QVariant (*sortKey)(const Row &row) = nullptr;
    /// Numbers are set right in the window.
    bool number = false;
};

using BlastColumn = Column<HitCell>;
using HmmColumn = Column<HmmTarget>;

/// The columns of a BLAST+ hit table, the window's and the saved table's in one list.
const QList<BlastColumn> &blastColumns();
/// The columns of a profile HMM search's target table.
const QList<HmmColumn> &hmmColumns();

/// The columns of @p all the window shows, in the list's order.
template <typename Row> QList<Column<Row>> shownColumns(const QList<Column<Row>> &all)
{
    QList<Column<Row>> out;
    for (const Column<Row> &c : all) {
        if (!c.header.isEmpty())
            out << c;
    }
    return out;
}

/// The saved table's header line of @p all: the saved headings, tab-separated.
template <typename Row> QString savedHeader(const QList<Column<Row>> &all)
{
    QStringList names;
    for (const Column<Row> &c : all) {
        if (!c.saved.isEmpty())
            names << c.saved;
    }
    return names.join(QLatin1Char('\t'));
}

/// One line of the saved table for @p row: its saved columns' texts, tab-separated, with the
/// line end.
template <typename Row> QString savedLine(const QList<Column<Row>> &all, const Row &row)
{
    QStringList fields;
    for (const Column<Row> &c : all) {
        if (!c.saved.isEmpty())
            fields << c.value(row).toString();
    }
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

/// The saved table of @p hits of @p query (in that order) over @p columns: the header line,
/// then a line a segment pair.
QString blastTableText(const QueryResult &query, const QList<const Hit *> &hits,
                       const QList<BlastColumn> &columns = blastColumns());

/// The saved table of the profile search's @p targets (in that order) over @p columns: the
/// header line, then a line a target.
QString hmmTableText(const QList<const HmmTarget *> &targets,
                     const QList<HmmColumn> &columns = hmmColumns());

} // namespace seqdock::search
