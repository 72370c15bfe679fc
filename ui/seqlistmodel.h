// The model behind lstSeqs: one entry per stored record, in the order of adding, each carrying
// its record's identifier.
#pragma once

#include "workspace/seqs.h"

#include <QAbstractListModel>
#include <QVector>

class SeqListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit SeqListModel(const seqs &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    /// The list view asks for every row's index when it lays out: kept to a bounds check.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    /// Identifier carried by the entry at row, 0 outside the list.
    qint32 idAt(int row) const;
    /// Row of the entry carrying id, -1 when none (linear search).
    int rowOf(qint32 id) const;

    /// Appends entries for identifiers first..last.
    void appendRange(qint32 first, qint32 last);
    /// Removes the entries at the given rows (ascending, no repeats) in one step.
    void removeRows(const QVector<int> &rows);
    /// Tells the views that the entry at row shows a new name.
    void refreshRow(int row);

private:
    const seqs &m_store;
    QVector<qint32> m_ids;
};
