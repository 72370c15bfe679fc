#include "ui/seqlistmodel.h"

SeqListModel::SeqListModel(const seqs &store, QObject *parent)
    : QAbstractListModel(parent), m_store(store)
{
}

int SeqListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QModelIndex SeqListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_ids.size())
        return {};
    return createIndex(row, 0);
}

QVariant SeqListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return {};
    const qint32 id = m_ids[index.row()];
    if (role == IdRole)
        return id;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        const seq *record = m_store.GetSeq(id);
        // Names are bytes; invalid UTF-8 shows replacement characters and stays as it is.
        return record ? QString::fromUtf8(record->seqSeqname) : QString();
    }
    return {};
}

qint32 SeqListModel::idAt(int row) const
{
    return row >= 0 && row < m_ids.size() ? m_ids[row] : 0;
}

int SeqListModel::rowOf(qint32 id) const
{
    return int(m_ids.indexOf(id));
}

void SeqListModel::appendRange(qint32 first, qint32 last)
{
    if (last < first)
        return;
    const int row = int(m_ids.size());
    beginInsertRows({}, row, row + (last - first));
    m_ids.reserve(m_ids.size() + (last - first) + 1);
    for (qint32 id = first; id <= last; ++id)
        m_ids.append(id);
    endInsertRows();
}

void SeqListModel::removeRows(const QVector<int> &rows)
{
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        beginRemoveRows({}, rows.front(), rows.front());
        m_ids.remove(rows.front());
        endRemoveRows();
        return;
    }
    // Many rows: one compaction pass and one reset are far cheaper than a signal per row.
    beginResetModel();
    qsizetype out = 0;
    qsizetype next = 0;
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        if (next < rows.size() && rows[next] == i) {
            ++next;
            continue;
        }
        m_ids[out++] = m_ids[i];
    }
    m_ids.resize(out);
    endResetModel();
}

void SeqListModel::refreshRow(int row)
{
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}
