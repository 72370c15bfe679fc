// The two kinds of sequence database, shared by the searches and the database manager.
#pragma once

#include <QChar>
#include <QString>

namespace seqdock
{

/// Database kind: index 0 protein ("p"), 1 nucleotide ("n").
enum class DbKind { Protein = 0, Nucleotide = 1 };

/// "p" or "n".
QChar kindLetter(DbKind kind);
/// The kind of an index as the kind selector gives it: 0 protein, anything else nucleotide.
DbKind kindOfIndex(int index);

/// The kind of database a program text searches: that of the BLAST program of exactly that
/// name (case-sensitive, untrimmed, as the program list offers it). A text that names no
/// program (empty, partial, mistyped) keeps @p kindOn, the kind already on, so typing in the
/// program box never switches the databases.
DbKind databaseKindForProgram(const QString &programText, DbKind kindOn);

} // namespace seqdock
