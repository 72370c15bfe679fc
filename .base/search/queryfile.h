// The query file of a search: one stored record as a one-record FASTA file in temp/.
#pragma once

#include "app/apppaths.h"
#include "workspace/sequencestore.h"

#include <QString>

namespace seqdock
{

/// "temp/" + id + ".ts", relative to the application folder.
QString queryFileRelative(qint32 id);

/// Writes tempPath + id + ".ts": ">" + name, CR LF, the whole residue string, CR LF, bytes as
/// stored. The file is replaced only when everything was written. Returns false (with the
/// reason in error) when there is no such record or the file cannot be written.
[[nodiscard]] bool writeQueryFile(const SequenceStore &store, const AppPaths &paths, qint32 id,
                                  QString *error = nullptr);

} // namespace seqdock
