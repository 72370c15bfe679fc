// The two kinds of sequence database, shared by the searches and the database manager.
#pragma once

#include <QChar>

namespace seqdock
{

/// Database kind: index 0 protein ("p"), 1 nucleotide ("n").
enum class DbKind { Protein = 0, Nucleotide = 1 };

/// "p" or "n".
QChar kindLetter(DbKind kind);
/// The kind of an index as the kind selector gives it: 0 protein, anything else nucleotide.
DbKind kindOfIndex(int index);

} // namespace seqdock
