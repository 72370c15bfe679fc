// The search history: the result files of every finished search copied into data/results/,
// and a small list of them (data/results.json) written atomically, newest first.
#pragma once

#include "search/batchresult.h"
#include "search/searchresult.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace seqdock::search
{

/// One finished search as the history keeps it.
struct HistoryEntry {
    QDateTime time;
    /// What the result is. An entry of an older history, written without it, takes the kind
    /// its result file's name shows.
    ResultKind kind = ResultKind::BlastHits;
    QString program;
    QString database;
    QString query;
    int hits = 0;
    QString folder; ///< the folder holding its files, relative to the data folder
    QString page;   ///< file names inside folder
    QString result;
};

class ResultHistory
{
public:
    /// The history in @p dataFolder (the application's data/ folder, ending in "/").
    explicit ResultHistory(const QString &dataFolder);

    /// The entries, newest first. A damaged history file is moved aside (its name gets
    /// ".damaged-" and the time) and an empty history returned, with the message saying so
    /// in @p message; it is never silently emptied.
    [[nodiscard]] QList<HistoryEntry> load(QString *message) const;

    /// Copies the page and result files of a finished search into a folder of its own and
    /// puts the search first in the history. False, with the reason in @p error, when the
    /// files or the history cannot be written; the history is then unchanged. A damaged
    /// history is set aside first, as load does, and @p notice (when given) says so; one that
    /// cannot be set aside is never written over: the search is not recorded.
    [[nodiscard]] bool record(HistoryEntry entry, const QString &pagePath,
                              const QString &resultPath, QString *error,
                              QString *notice = nullptr) const;

    /// Copies the pages and results of a finished batch (@p batch, as summarizeBatch gives
    /// it) into a folder of their own with the batch's list file, and puts the batch first
    /// in the history; the entry's page and result are that list. False, with the reason in
    /// @p error, when the files or the history cannot be written; the history is then
    /// unchanged. A damaged history is dealt with as record does.
    [[nodiscard]] bool recordBatch(HistoryEntry entry, const BatchResults &batch, QString *error,
                                   QString *notice = nullptr) const;

    /// Removes the entry at @p index (as load gives them) and its files.
    [[nodiscard]] bool remove(int index, QString *error) const;

    /// Full paths of an entry's files, and whether they are still there.
    QString pagePath(const HistoryEntry &entry) const;
    QString resultPath(const HistoryEntry &entry) const;
    bool isMissing(const HistoryEntry &entry) const;
    /// The entry's result as the results window opens it: its kind and kept files.
    SearchResult resultOf(const HistoryEntry &entry) const;

    QString historyFile() const { return m_data + QStringLiteral("results.json"); }
    QString resultsFolder() const { return m_data + QStringLiteral("results/"); }

private:
    // The entries before a change. A damaged history set aside gives its message in notice;
    // false, with the message in error, when it is still there (it must not be written over).
    [[nodiscard]] bool loadForChange(QList<HistoryEntry> *entries, QString *error,
                                     QString *notice) const;

    [[nodiscard]] bool save(const QList<HistoryEntry> &entries, QString *error) const;
    // A new folder of its own under the results folder for an entry made at time; its name,
    // or empty with the reason in error.
    [[nodiscard]] QString makeEntryFolder(const QDateTime &time, QString *error) const;
    // Saves entries; when that fails, the entry folder target it was to name goes again.
    [[nodiscard]] bool saveOrDropFolder(const QList<HistoryEntry> &entries, const QString &target,
                                        QString *error) const;

    QString m_data;
};

} // namespace seqdock::search
