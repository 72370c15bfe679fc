/*
 * Turns search results into table rows, overview bars, alignment text and saved tables, for BLAST+
 * hits and for profile HMM targets. Both models keep their own result and two column lists: the
 * full one, for saving, and the shown ones picked from it, which number the view's columns. Cells
 * and headers go through shared templates, which put the sort key under Qt::UserRole, where the
 * proxy looks for it. The proxy filters on the model's row methods instead of on cells. Those
 * methods take source rows below rowCount(), so a row from the sorted view must be mapped first.
 */
#include "ui/search/resulttablemodel.h"

#include <QFont>
#include <QFontDatabase>

#include <algorithm>

namespace seqdock::ui
{

namespace
{

// Section and role are checked before the list is indexed. Vertical headers get an invalid
// QVariant, so rows carry no numbers, which Qt's own headerData would give them.
template <typename Row>
QVariant columnHeader(const QList<search::Column<Row>> &columns, int section,
                      Qt::Orientation orientation, int role)
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns.size())
        return columns.at(section).header;
    return {};
}

// A cell as the view asks for it: Qt::UserRole is the column's sort key.
template <typename Row>
QVariant cellData(const QList<search::Column<Row>> &columns, const Row &row, int column, int role)
{
    if (column < 0 || column >= columns.size())
        return {};
    const search::Column<Row> &c = columns.at(column);
    if (role == Qt::DisplayRole)
        return c.value(row);
    // A column without a sortKey sorts by the value it displays. One that displays numbers as
    // formatted text needs the key, or "10" would sort before "9".
    if (role == Qt::UserRole)
        return c.sortKey ? c.sortKey(row) : c.value(row);
    if (role == Qt::TextAlignmentRole && c.number)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

/// The overview paints in list order, so the strongest bar must come last to be on top.
QList<OverviewSegment> weakestFirst(QList<OverviewSegment> segments)
{
    // Stable, so equal scores keep the result's order: bits of 50, 200, 50 come out as the first
    // 50, the other 50, then 200.
    std::stable_sort(
        segments.begin(), segments.end(),
        [](const OverviewSegment &a, const OverviewSegment &b) { return a.bits < b.bits; });
    return segments;
}

} // namespace

// m_columns is built from m_all, as the parameter has been moved from by then. m_all must stay
// declared before it, since members are initialised in order of declaration.
BlastHitModel::BlastHitModel(search::QueryResult query, QList<search::BlastColumn> columns,
                             QObject *parent)
    : ResultTableModel(parent), m_query(std::move(query)), m_all(std::move(columns)),
      m_columns(search::shownColumns(m_all))
{
}

int BlastHitModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_query.hits.size());
}

int BlastHitModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant BlastHitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnHeader(m_columns, section, orientation, role);
}

QVariant BlastHitModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_query.hits.size())
        return {};
    const search::Hit &hit = m_query.hits.at(index.row());
    // Stands in for the first HSP of a hit that has none. As a const lvalue it lets the
    // conditional below pick a reference without copying, and as a static it outlives the cell.
    static const search::Hsp none;
    const search::HitCell cell{m_query, hit, hit.hsps.isEmpty() ? none : hit.hsps.first(),
                               index.row()};
    return cellData(m_columns, cell, index.column(), role);
}

QList<OverviewSegment> BlastHitModel::segments(int row) const
{
    QList<OverviewSegment> out;
    const search::Hit &hit = m_query.hits.at(row);
    for (const search::Hsp &hsp : hit.hsps) {
        // A match can run backwards on the query, say 300 to 120: the bar needs 120 to 300, while
        // the tooltip keeps the direction.
        out.append({qMin(hsp.queryFrom, hsp.queryTo), qMax(hsp.queryFrom, hsp.queryTo),
                    hsp.bitScore,
                    QStringLiteral("%1\nE-value %2\nquery %3-%4, subject %5-%6")
                        .arg(search::subjectName(hit), search::formatEValue(hsp.evalue))
                        .arg(hsp.queryFrom)
                        .arg(hsp.queryTo)
                        .arg(hsp.hitFrom)
                        .arg(hsp.hitTo)});
    }
    return weakestFirst(std::move(out));
}

QString BlastHitModel::rowId(int row) const
{
    return search::subjectName(m_query.hits.at(row));
}

QString BlastHitModel::rowDescription(int row) const
{
    return m_query.hits.at(row).title;
}

// The first HSP stands for the whole hit, as in data() and hitSpan(). A hit with none gives 0 and
// so passes every maximum of 0 or more.
double BlastHitModel::rowEvalue(int row) const
{
    const search::Hit &hit = m_query.hits.at(row);
    return hit.hsps.isEmpty() ? 0 : hit.hsps.first().evalue;
}

QString BlastHitModel::detailText(int row) const
{
    return search::alignmentText(m_query, m_query.hits.at(row));
}

QString BlastHitModel::fetchId(int row) const
{
    return search::fetchId(m_query.hits.at(row));
}

std::optional<search::Hsp> BlastHitModel::hitSpan(int row) const
{
    const search::Hit &hit = m_query.hits.at(row);
    if (hit.hsps.isEmpty())
        return std::nullopt;
    return hit.hsps.first();
}

// Writes from m_all, so a column the window does not show can still be saved. The pointers refer
// into m_query, which must stay unchanged during the call.
QString BlastHitModel::savedTable(const QList<int> &rows) const
{
    QList<const search::Hit *> hits;
    for (const int row : rows)
        hits << &m_query.hits.at(row);
    return search::blastTableText(m_query, hits, m_all);
}

HmmTargetModel::HmmTargetModel(search::HmmResult result, QList<search::HmmColumn> columns,
                               QObject *parent)
    : ResultTableModel(parent), m_result(std::move(result)), m_all(std::move(columns)),
      m_columns(search::shownColumns(m_all))
{
}

int HmmTargetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_result.targets.size());
}

int HmmTargetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant HmmTargetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnHeader(m_columns, section, orientation, role);
}

QVariant HmmTargetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_result.targets.size())
        return {};
    return cellData(m_columns, m_result.targets.at(index.row()), index.column(), role);
}

QList<OverviewSegment> HmmTargetModel::segments(int row) const
{
    QList<OverviewSegment> out;
    const search::HmmTarget &t = m_result.targets.at(row);
    for (const search::HmmDomain &d : t.domains) {
        // The bar lies on the profile's axis, so it takes the hmm range; the range on the target
        // goes into the tooltip.
        out.append({d.hmmFrom, d.hmmTo, d.score,
                    QStringLiteral("%1 domain %2\ni-E-value %3\nprofile %4-%5, target %6-%7")
                        .arg(t.name)
                        .arg(d.number)
                        .arg(QString::number(d.independentEvalue, 'g', 2))
                        .arg(d.hmmFrom)
                        .arg(d.hmmTo)
                        .arg(d.alignmentFrom)
                        .arg(d.alignmentTo)});
    }
    return weakestFirst(std::move(out));
}

QString HmmTargetModel::rowId(int row) const
{
    return m_result.targets.at(row).name;
}

QString HmmTargetModel::rowDescription(int row) const
{
    return m_result.targets.at(row).description;
}

double HmmTargetModel::rowEvalue(int row) const
{
    return m_result.targets.at(row).evalue;
}

QString HmmTargetModel::fetchId(int row) const
{
    return m_result.targets.at(row).name;
}

std::optional<search::Hsp> HmmTargetModel::hitSpan(int row) const
{
    const search::HmmTarget &t = m_result.targets.at(row);
    if (t.domains.isEmpty())
        return std::nullopt;
    // Only the range on the target is filled in, from the first domain's alignment and not its
    // envelope. The other Hsp fields keep their defaults, so callers must not read them as
    // results.
    search::Hsp span;
    span.hitFrom = t.domains.first().alignmentFrom;
    span.hitTo = t.domains.first().alignmentTo;
    return span;
}

QString HmmTargetModel::savedTable(const QList<int> &rows) const
{
    QList<const search::HmmTarget *> targets;
    for (const int row : rows)
        targets << &m_result.targets.at(row);
    return search::hmmTableText(targets, m_all);
}

QString HmmTargetModel::detailText(int row) const
{
    const search::HmmTarget &t = m_result.targets.at(row);
    QString text = QStringLiteral(">%1 %2\nLength=%3  E-value %4  score %5  bias %6\n\n")
                       .arg(t.name, t.description)
                       .arg(t.length)
                       .arg(QString::number(t.evalue, 'g', 2))
                       .arg(t.score, 0, 'f', 1)
                       .arg(t.bias, 0, 'f', 1);
    text += QStringLiteral(
        "  #   score  bias  c-Evalue  i-Evalue  hmm from-to  ali from-to  env from-to\n");
    for (const search::HmmDomain &d : t.domains) {
        // Each arg() replaces the lowest-numbered marker left, so the calls must stay in the order
        // of the markers. Widths pad on the left: a profile range of 5 to 120 is written as
        // "5-120" after six spaces of padding.
        text += QStringLiteral("%1  %2  %3  %4  %5  %6-%7  %8-%9  %10-%11\n")
                    .arg(d.number, 3)
                    .arg(d.score, 6, 'f', 1)
                    .arg(d.bias, 4, 'f', 1)
                    .arg(QString::number(d.conditionalEvalue, 'g', 2), 8)
                    .arg(QString::number(d.independentEvalue, 'g', 2), 8)
                    .arg(d.hmmFrom, 7)
                    .arg(d.hmmTo)
                    .arg(d.alignmentFrom, 7)
                    .arg(d.alignmentTo)
                    .arg(d.envelopeFrom, 7)
                    .arg(d.envelopeTo);
    }
    return text;
}

ResultFilterModel::ResultFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::UserRole);
}

void ResultFilterModel::setText(const QString &text)
{
    // Blank input trims to an empty text, which filterAcceptsRow takes as no text filter.
    m_text = text.trimmed();
    invalidateFilter();
}

void ResultFilterModel::setMaxEvalue(double maxEvalue)
{
    m_maxEvalue = maxEvalue;
    invalidateFilter();
}

bool ResultFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto *model = qobject_cast<const ResultTableModel *>(sourceModel());
    if (!model)
        return true;
    // The limit is inclusive: at 0.01 a row with 0.01 stays and one with 0.02 goes. The initial -1
    // skips the test, while 0 still applies it.
    if (m_maxEvalue >= 0 && model->rowEvalue(sourceRow) > m_maxEvalue)
        return false;
    if (m_text.isEmpty())
        return true;
    return model->rowId(sourceRow).contains(m_text, Qt::CaseInsensitive) ||
           model->rowDescription(sourceRow).contains(m_text, Qt::CaseInsensitive);
}

} // namespace seqdock::ui
