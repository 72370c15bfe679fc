// The model behind lstSeqs: it shows the workspace's entries, in the workspace's order, each
// carrying its record's identifier. The order lives in the workspace; this only shows it.
#pragma once

#include "workspace/workspace.h"

#include <QAbstractListModel>
#include <QVector>

namespace seqdock
{

class SequenceListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit SequenceListModel(const Workspace &workspace, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    /// The list view asks for every row's index when it lays out: kept to a bounds check.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    /// Identifier carried by the entry at row, 0 outside the list.
    qint32 idAt(int row) const;
    /// Row of the entry carrying id, -1 when none (linear search).
    int rowOf(qint32 id) const;
    /// The first of the rows from, from + 1, ... (count of them, none past the last row) whose
    /// shown name starts with text, compared as QString::startsWith(text, cs) compares the
    /// display text; -1 when none does. Names in ASCII are compared as bytes, without making
    /// a QString of each.
    int findNameStart(const QString &text, Qt::CaseSensitivity cs, int from, int count) const;

    /// True when the workspace holds entries not shown yet.
    bool hasUnshown() const { return m_shown < m_workspace.entryCount(); }
    /// Shows every entry the workspace holds. New entries are shown only when this is called,
    /// so that a long read changes the list a few times a second, not once per batch.
    void showAll();

private:
    void onRowsAboutToBeRemoved(const QVector<int> &rows);
    void onRowsRemoved(const QVector<int> &rows);
    void onSeqChanged(qint32 id, qsizetype row);

    const Workspace &m_workspace;
    int m_shown = 0;         // the first m_shown entries of the workspace are rows here
    int m_removingShown = 0; // shown rows of the removal under way
};

} // namespace seqdock
