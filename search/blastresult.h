// A BLAST+ search result as the program reads it back: BLAST+'s single-file JSON
// (-outfmt 15) read into plain values, and the texts the results window shows of them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace seqdock::search
{

/// One high-scoring segment pair. Coordinates are 1-based and inclusive, as BLAST+ prints
/// them; on a minus strand "from" is greater than "to".
struct Hsp {
    double bitScore = 0;
    int score = 0;
    double evalue = 0;
    int identity = 0;
    int positive = 0;
    int gaps = 0;
    int alignLength = 0;
    qint64 queryFrom = 0;
    qint64 queryTo = 0;
    qint64 hitFrom = 0;
    qint64 hitTo = 0;
    int queryFrame = 0; ///< 0 when the query is not translated or has no strand
    int hitFrame = 0;
    QString querySequence; ///< aligned query residues, gaps as "-"
    QString hitSequence;
    QString midline;
};

/// One database sequence that matched, with its segment pairs, best first.
struct Hit {
    QString id; ///< BLAST+'s identifier ("MYG_HORSE", "sp|P1|X", "gnl|BL_ORD_ID|3")
    QString accession;
    QString title; ///< the definition line after the identifier
    qint64 length = 0;
    QList<Hsp> hsps;
};

/// The hits of one query.
struct QueryResult {
    QString queryId;    ///< BLAST+'s internal name ("Query_1") unless the line is parsed
    QString queryTitle; ///< the query's definition line
    qint64 queryLength = 0;
    QString message; ///< BLAST+'s note, for example "No hits found"
    QList<Hit> hits;
};

/// A whole result: the program, the database and one entry per query.
struct BlastResult {
    QString program;
    QString database;
    QList<QueryResult> queries;
};

/// A result read back, or why it could not be.
struct BlastResultRead {
    BlastResult result;
    QString error; ///< empty when the result was read
    bool ok() const { return error.isEmpty(); }
};

/// Reads BLAST+'s single-file JSON (-outfmt 15). A truncated or damaged text, or one that
/// is not a BLAST+ result, gives an error saying so.
[[nodiscard]] BlastResultRead readBlastJson(const QByteArray &json);

/// Reads the JSON result file at @p path; a missing or unreadable file is an error too.
[[nodiscard]] BlastResultRead readBlastJsonFile(const QString &path);

/// The query's name as BLAST+'s tabular output prints it: the first word of its definition
/// line, BLAST+'s own name when the line is empty.
QString queryName(const QueryResult &query);

/// The subject's name as BLAST+'s tabular output prints it: the identifier, or for a
/// database built without identifiers the first word of the definition line.
QString subjectName(const Hit &hit);

/// The identifier to fetch the hit by from its database; empty when the database has no
/// identifiers of its own (built without identifier parsing).
QString fetchId(const Hit &hit);

/// E-value and bit score written as BLAST+'s tabular output writes them.
QString formatEValue(double evalue);
QString formatBitScore(double bitScore);

/// Identity of @p hsp in percent of its alignment length.
double identityPercent(const Hsp &hsp);
/// The part of a query of @p queryLength residues that @p hsp covers, in percent.
double coveragePercent(const Hsp &hsp, qint64 queryLength);

/// The 12 standard tabular columns of one segment pair, as `-outfmt 6` prints them.
QStringList tabularFields(const QueryResult &query, const Hit &hit, const Hsp &hsp);

/// The header line of the saved table: the saved headings of blastColumns() (hitcolumns.h),
/// BLAST+'s 12 tabular column names and "description".
QString tableHeader();

/// The saved table of @p hits (in that order): the header line, then one line per segment
/// pair with the saved columns of blastColumns(), tab-separated.
QString tableText(const QueryResult &query, const QList<const Hit *> &hits);

/// A 1-based inclusive range of a sequence.
struct Region {
    qint64 from = 0;
    qint64 to = 0;
};

/// The subject range of @p hsp widened by @p flank residues on each side and clipped to a
/// sequence of @p length residues (1..length). A minus-strand pair gives its range in
/// ascending order.
Region flankedRegion(const Hsp &hsp, qint64 length, qint64 flank);

/// The alignment pane's text of @p hit: each segment pair as BLAST+'s pairwise report shows
/// it (score, E-value, identities, positives, gaps; query, middle and subject lines with
/// their coordinates in blocks of @p lineLength).
QString alignmentText(const QueryResult &query, const Hit &hit, int lineLength = 60);

} // namespace seqdock::search
