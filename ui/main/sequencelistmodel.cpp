#include "ui/main/sequencelistmodel.h"

namespace seqdock
{

SequenceListModel::SequenceListModel(const Workspace &workspace, QObject *parent)
    : QAbstractListModel(parent), m_workspace(workspace)
{
    connect(&workspace, &Workspace::rowsAboutToBeRemoved, this,
            &SequenceListModel::onRowsAboutToBeRemoved);
    connect(&workspace, &Workspace::rowsRemoved, this, &SequenceListModel::onRowsRemoved);
    connect(&workspace, &Workspace::seqChanged, this, &SequenceListModel::onSeqChanged);
}

int SequenceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QModelIndex SequenceListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_shown)
        return {};
    return createIndex(row, 0);
}

QVariant SequenceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    const qint32 id = m_workspace.idAt(index.row());
    if (role == IdRole)
        return id;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        const RecordView record = m_workspace.store().find(id);
        // Names are bytes; invalid UTF-8 shows replacement characters and stays as it is.
        return record ? QString::fromUtf8(record->name) : QString();
    }
    return {};
}

qint32 SequenceListModel::idAt(int row) const
{
    return row >= 0 && row < m_shown ? m_workspace.idAt(row) : 0;
}

int SequenceListModel::rowOf(qint32 id) const
{
    const qsizetype row = m_workspace.rowOf(id);
    return row < m_shown ? int(row) : -1;
}

void SequenceListModel::showAll()
{
    const int total = int(m_workspace.entryCount());
    if (total <= m_shown)
        return;
    beginInsertRows({}, m_shown, total - 1);
    m_shown = total;
    endInsertRows();
}

void SequenceListModel::onRowsAboutToBeRemoved(const QVector<int> &rows)
{
    m_removingShown = 0;
    for (int row : rows)
        if (row < m_shown)
            ++m_removingShown;
    if (m_removingShown == 0)
        return;
    // Many rows: one reset is far cheaper than a signal per row.
    if (rows.size() == 1)
        beginRemoveRows({}, rows.front(), rows.front());
    else
        beginResetModel();
}

void SequenceListModel::onRowsRemoved(const QVector<int> &rows)
{
    if (m_removingShown == 0)
        return;
    m_shown -= m_removingShown;
    m_removingShown = 0;
    if (rows.size() == 1)
        endRemoveRows();
    else
        endResetModel();
}

void SequenceListModel::onSeqChanged(qint32, qsizetype row)
{
    if (row >= m_shown)
        return;
    const QModelIndex i = index(int(row));
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}

} // namespace seqdock
