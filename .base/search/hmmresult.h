// A profile HMM search result as the program reads it back: HMMER's per-domain table
// (--domtblout) read into plain values.
#pragma once

#include <QList>
#include <QString>

namespace seqdock::search
{

/// One domain of a target, with its coordinates on the profile and on the target.
struct HmmDomain {
    int number = 0;
    double conditionalEvalue = 0;
    double independentEvalue = 0;
    double score = 0;
    double bias = 0;
    int hmmFrom = 0;
    int hmmTo = 0;
    qint64 alignmentFrom = 0;
    qint64 alignmentTo = 0;
    qint64 envelopeFrom = 0;
    qint64 envelopeTo = 0;
};

/// One database sequence that matched the profile.
struct HmmTarget {
    QString name;
    QString accession; ///< "-" in the table becomes empty
    QString description;
    qint64 length = 0;
    double evalue = 0; ///< of the full sequence
    double score = 0;
    double bias = 0;
    int domainCount = 0;
    QList<HmmDomain> domains;
};

/// The targets of one profile, in the table's order (best first).
struct HmmResult {
    QString profileName;
    int profileLength = 0;
    QList<HmmTarget> targets;
};

/// A result read back, or why it could not be.
struct HmmResultRead {
    HmmResult result;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

/// Reads HMMER's per-domain table. A line with too few columns or a number that does not
/// read, or a table without HMMER's closing "[ok]" line (cut short), is an error naming it.
[[nodiscard]] HmmResultRead readDomainTable(const QByteArray &table);

/// Reads the table file at @p path; a missing or unreadable file is an error too.
[[nodiscard]] HmmResultRead readDomainTableFile(const QString &path);

} // namespace seqdock::search
