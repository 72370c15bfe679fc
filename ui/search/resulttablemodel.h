// The hit tables of the results window: one model per kind of result (BLAST+ hits, profile
// HMM targets) over its column list (search/hitcolumns.h), each also giving what the overview
// draws, the alignment pane shows and the saved table writes.
#pragma once

#include "search/blastresult.h"
#include "search/hitcolumns.h"
#include "search/hmmresult.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <optional>

namespace seqdock::ui
{

/// One bar of the overview: a range on the axis and the score that colours it.
struct OverviewSegment {
    qint64 from = 0;
    qint64 to = 0;
    double bits = 0;
    QString tip;
};

/// The table behind the results window. Qt::UserRole of every cell is its sort key (numbers
/// as numbers); the rest is for the overview, the alignment pane and the filter.
class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    /// The axis the overview draws: the query (BLAST+) or the profile (HMM).
    virtual qint64 axisLength() const = 0;
    virtual QString axisName() const = 0;
    /// A row's bars, weakest bit score first (ties in the result's order): the overview paints
    /// them in this order, so the strongest is on top and its tooltip is the one shown.
    virtual QList<OverviewSegment> segments(int row) const = 0;
    /// The identifier shown for a row, also what the filter matches with the description.
    virtual QString rowId(int row) const = 0;
    virtual QString rowDescription(int row) const = 0;
    /// The E-value the maximum E-value box compares.
    virtual double rowEvalue(int row) const = 0;
    /// The alignment pane's text for a row.
    virtual QString detailText(int row) const = 0;
    /// The identifier a row's sequence is fetched by from the database; empty when the
    /// database has none of its own.
    virtual QString fetchId(int row) const = 0;
    /// The part of a row's sequence its best match covers (hitFrom, hitTo); nullopt when
    /// the row has none.
    virtual std::optional<search::Hsp> hitSpan(int row) const = 0;
    /// What "Save table..." and "Copy" write for @p rows (in that order): the saved columns
    /// of the row type's column list, with their header line.
    virtual QString savedTable(const QList<int> &rows) const = 0;
};

/// BLAST+ hits of one query.
class BlastHitModel : public ResultTableModel
{
    Q_OBJECT
public:
    /// The hits of @p query over @p columns: the window shows those with a header, the
    /// saved table writes those with a saved name.
    explicit BlastHitModel(search::QueryResult query,
                           QList<search::BlastColumn> columns = search::blastColumns(),
                           QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    qint64 axisLength() const override { return m_query.queryLength; }
    QString axisName() const override { return search::queryName(m_query); }
    QList<OverviewSegment> segments(int row) const override;
    QString rowId(int row) const override;
    QString rowDescription(int row) const override;
    double rowEvalue(int row) const override;
    QString detailText(int row) const override;
    QString fetchId(int row) const override;
    std::optional<search::Hsp> hitSpan(int row) const override;
    QString savedTable(const QList<int> &rows) const override;

    const search::QueryResult &query() const { return m_query; }

private:
    search::QueryResult m_query;
    QList<search::BlastColumn> m_all;
    QList<search::BlastColumn> m_columns; ///< the shown ones
};

/// Targets of a profile HMM search.
class HmmTargetModel : public ResultTableModel
{
    Q_OBJECT
public:
    /// The targets of @p result over @p columns, as BlastHitModel's.
    explicit HmmTargetModel(search::HmmResult result,
                            QList<search::HmmColumn> columns = search::hmmColumns(),
                            QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    qint64 axisLength() const override { return m_result.profileLength; }
    QString axisName() const override { return m_result.profileName; }
    QList<OverviewSegment> segments(int row) const override;
    QString rowId(int row) const override;
    QString rowDescription(int row) const override;
    double rowEvalue(int row) const override;
    QString detailText(int row) const override;
    QString fetchId(int row) const override;
    std::optional<search::Hsp> hitSpan(int row) const override;
    QString savedTable(const QList<int> &rows) const override;

private:
    search::HmmResult m_result;
    QList<search::HmmColumn> m_all;
    QList<search::HmmColumn> m_columns; ///< the shown ones
};

/// Sorting by each column's number and filtering by text (identifier or description) and
/// by a maximum E-value.
class ResultFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ResultFilterModel(QObject *parent = nullptr);
    void setText(const QString &text);
    /// A negative value lets every E-value through.
    void setMaxEvalue(double maxEvalue);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
    double m_maxEvalue = -1;
};

} // namespace seqdock::ui
