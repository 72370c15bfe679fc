/*
 * Presents the first m_shown entries of the workspace as a flat list model, reading identifiers
 * and names from the workspace on demand and keeping no copy of them. Entries added to the
 * workspace stay out of sight until showAll() announces them as one insertion. A removal arrives
 * as two signals, one before and one after, and m_removingShown carries the number of affected
 * rows from the first to the second. Lookups treat an entry past m_shown as absent.
 */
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
    // An entry the workspace holds but the model does not show yet counts as missing: with 100
    // rows shown, workspace row 120 gives -1.
    return row < m_shown ? int(row) : -1;
}

int SequenceListModel::findNameStart(const QString &text, Qt::CaseSensitivity cs, int from,
                                     int count) const
{
    // Added in 64 bits, so from plus count cannot overflow int; from 90 with count 50 and 100 rows
    // shown ends at 100.
    const int end = int(qMin(qint64(from) + qMax(count, 0), qint64(m_shown)));
    bool asciiText = true;
    for (QChar c : text)
        asciiText = asciiText && c.unicode() < 0x80;
    const bool folded = cs == Qt::CaseInsensitive;
    auto fold = [folded](char c) { return folded && c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    QByteArray want = asciiText ? text.toLatin1() : QByteArray();
    for (char &c : want)
        c = fold(c);
    for (int row = qMax(from, 0); row < end; ++row) {
        const RecordView record = m_workspace.store().find(m_workspace.idAt(row));
        if (!record)
            continue;
        const QByteArray &name = record->name;
        if (asciiText) {
            // A display text has no more characters than its name has bytes.
            if (name.size() < want.size())
                continue;
            // The loop stops at the end of want (a match), at a differing ASCII byte (no match),
            // or at a byte from 0x80 up, which leaves the decision to the QString comparison
            // below. An empty want matches at once.
            int i = 0;
            while (i < want.size() && !(name[i] & 0x80) && fold(name[i]) == want[i])
                ++i;
            if (i == want.size())
                return row;
            if (!(name[i] & 0x80))
                continue;
            // Other bytes are UTF-8 (or not): a character such as the Kelvin sign folds to an
            // ASCII letter, so Qt compares them.
        }
        if (QString::fromUtf8(name).startsWith(text, cs))
            return row;
    }
    return -1;
}

void SequenceListModel::showAll()
{
    const int total = int(m_workspace.entryCount());
    if (total <= m_shown)
        return;
    // The range is inclusive: going from 300 to 450 entries announces rows 300 to 449. m_shown may
    // change only between the begin and the end call.
    beginInsertRows({}, m_shown, total - 1);
    m_shown = total;
    endInsertRows();
}

void SequenceListModel::onRowsAboutToBeRemoved(const QVector<int> &rows)
{
    // Rows not shown yet are left out: with 100 shown, removing rows 5, 98 and 120 counts 2, and
    // onRowsRemoved() then lowers m_shown to 98.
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
    // Must choose by the same test as onRowsAboutToBeRemoved(), because each begin call has to be
    // closed by its own end call.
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
