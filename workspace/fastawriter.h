// FastaWriter: sequences out of the workspace as FASTA text, into a file or as clipboard text.
// Each record is ">" + name and the whole residue string on one line, every line ended by
// CR LF; names and residues are written byte for byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace seqdock
{

class FastaWriter
{
public:
    /// One record to write: shares of its name and residues (no copy), so that a record made
    /// from a view that is gone by the time it is written stays whole.
    /// A record given quality letters (one per residue) is written as FASTQ instead: "@" +
    /// name, residues, "+", qualities, each line ended by CR LF.
    struct Record {
        QByteArray name;
        QByteArray residues;
        QByteArray quality = {};
    };

    /// Gives record i (0-based) of the file, or no value when it cannot be found; that ends
    /// the write as a failure.
    using RecordAt = std::function<std::optional<Record>(qsizetype index)>;

    /// The two lines of one record: ">" + name, CR LF, residues, CR LF.
    static QByteArray recordBytes(QByteArrayView name, QByteArrayView residues);

    /// The clipboard form of one record: ">" + name, CR LF, residues, with no line break at
    /// the end.
    static QByteArray clipboardBytes(QByteArrayView name, QByteArrayView residues);

    /// Writes count records to path, replacing any file there. The bytes go to a temporary file
    /// beside the target, which takes the target's place only when every byte was written, so
    /// a failure (no such folder, no permission, a full disk, a record not found) leaves any
    /// earlier file whole. Only where the folder allows no new file but the file there may be
    /// written is that file emptied and rewritten in place; a failure then leaves what was
    /// written so far. Returns false on failure with the reason in *error (when given).
    [[nodiscard]] static bool writeFile(const QString &path, qsizetype count,
                                        const RecordAt &recordAt, QString *error = nullptr);
};

} // namespace seqdock
