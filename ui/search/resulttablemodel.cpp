#include "ui/search/resulttablemodel.h"

#include <QFont>
#include <QFontDatabase>

#include <algorithm>

namespace seqdock::ui
{

namespace
{

QString percentText(double value)
{
    return QString::number(value, 'f', 1);
}

/// The overview paints in list order, so the strongest bar must come last to be on top.
QList<OverviewSegment> weakestFirst(QList<OverviewSegment> segments)
{
    std::stable_sort(
        segments.begin(), segments.end(),
        [](const OverviewSegment &a, const OverviewSegment &b) { return a.bits < b.bits; });
    return segments;
}

} // namespace

BlastHitModel::BlastHitModel(search::QueryResult query, QObject *parent)
    : ResultTableModel(parent), m_query(std::move(query))
{
}

int BlastHitModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_query.hits.size());
}

int BlastHitModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 9;
}

QVariant BlastHitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const names[] = {"Rank",    "ID",         "Description", "Length", "Bits",
                                        "E-value", "Identity %", "Coverage %",  "HSPs"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 9)
        return QString::fromLatin1(names[section]);
    return {};
}

QVariant BlastHitModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_query.hits.size())
        return {};
    const search::Hit &hit = m_query.hits.at(index.row());
    const search::Hsp best = hit.hsps.isEmpty() ? search::Hsp{} : hit.hsps.first();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return index.row() + 1;
        case 1:
            return search::subjectName(hit);
        case 2:
            return hit.title;
        case 3:
            return hit.length;
        case 4:
            return search::formatBitScore(best.bitScore);
        case 5:
            return search::formatEValue(best.evalue);
        case 6:
            return percentText(search::identityPercent(best));
        case 7:
            return percentText(search::coveragePercent(best, m_query.queryLength));
        case 8:
            return static_cast<int>(hit.hsps.size());
        }
    } else if (role == Qt::UserRole) {
        switch (index.column()) {
        case 0:
            return index.row();
        case 1:
            return search::subjectName(hit);
        case 2:
            return hit.title;
        case 3:
            return hit.length;
        case 4:
            return best.bitScore;
        case 5:
            return best.evalue;
        case 6:
            return search::identityPercent(best);
        case 7:
            return search::coveragePercent(best, m_query.queryLength);
        case 8:
            return static_cast<int>(hit.hsps.size());
        }
    } else if (role == Qt::TextAlignmentRole && index.column() != 1 && index.column() != 2) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QList<OverviewSegment> BlastHitModel::segments(int row) const
{
    QList<OverviewSegment> out;
    const search::Hit &hit = m_query.hits.at(row);
    for (const search::Hsp &hsp : hit.hsps) {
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

double BlastHitModel::rowEvalue(int row) const
{
    const search::Hit &hit = m_query.hits.at(row);
    return hit.hsps.isEmpty() ? 0 : hit.hsps.first().evalue;
}

QString BlastHitModel::detailText(int row) const
{
    return search::alignmentText(m_query, m_query.hits.at(row));
}

HmmTargetModel::HmmTargetModel(search::HmmResult result, QObject *parent)
    : ResultTableModel(parent), m_result(std::move(result))
{
}

int HmmTargetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_result.targets.size());
}

int HmmTargetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant HmmTargetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const names[] = {"Target", "Accession", "Description", "E-value",
                                        "Score",  "Bias",      "Domains"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7)
        return QString::fromLatin1(names[section]);
    return {};
}

QVariant HmmTargetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_result.targets.size())
        return {};
    const search::HmmTarget &t = m_result.targets.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::UserRole) {
        const bool key = role == Qt::UserRole;
        switch (index.column()) {
        case 0:
            return t.name;
        case 1:
            return t.accession;
        case 2:
            return t.description;
        case 3:
            return key ? QVariant(t.evalue) : QVariant(QString::number(t.evalue, 'g', 2));
        case 4:
            return key ? QVariant(t.score) : QVariant(QString::number(t.score, 'f', 1));
        case 5:
            return key ? QVariant(t.bias) : QVariant(QString::number(t.bias, 'f', 1));
        case 6:
            return t.domainCount;
        }
    } else if (role == Qt::TextAlignmentRole && index.column() >= 3) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QList<OverviewSegment> HmmTargetModel::segments(int row) const
{
    QList<OverviewSegment> out;
    const search::HmmTarget &t = m_result.targets.at(row);
    for (const search::HmmDomain &d : t.domains) {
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
    if (m_maxEvalue >= 0 && model->rowEvalue(sourceRow) > m_maxEvalue)
        return false;
    if (m_text.isEmpty())
        return true;
    return model->rowId(sourceRow).contains(m_text, Qt::CaseInsensitive) ||
           model->rowDescription(sourceRow).contains(m_text, Qt::CaseInsensitive);
}

} // namespace seqdock::ui
