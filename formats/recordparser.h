// RecordParser: the common frame of the format readers other than FASTA. Bytes come in pieces
// of any size and are cut into lines (LF or CR LF); each format reads its lines, hands on its
// records in file order and stops at the first damage with the line it was found on.
#pragma once

#include "formats/seqformat.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

namespace seqdock
{

class RecordParser
{
public:
    using Sink = std::function<void(ParsedRecord &&)>;

    /// What is wrong with damaged input: the line (from 1) and a sentence saying what.
    struct Damage {
        qint64 line = 0;
        QString what;
    };

    /// A parser for format (any but Fasta and Unknown), handing its records to sink.
    [[nodiscard]] static std::unique_ptr<RecordParser> create(SeqFormat format, Sink sink);

    virtual ~RecordParser();
    RecordParser(const RecordParser &) = delete;
    RecordParser &operator=(const RecordParser &) = delete;

    /// Feeds the next bytes. After a damage the rest is ignored.
    void feed(const char *data, qsizetype size);
    /// Ends the input: the last line is read and an entry left open is damage.
    void finish();

    bool damaged() const { return m_damaged; }
    const Damage &damage() const { return m_damage; }
    /// Records left out because they hold no sequence (a contig entry, an empty row).
    qint64 withoutSequence() const { return m_withoutSequence; }
    /// Why such records hold none, in a few words ("CONTIG entries or an empty ORIGIN").
    virtual QString withoutSequenceReason() const;
    /// Bytes of the record still being read (for the reader's memory ceiling).
    virtual qsizetype heldBytes() const { return m_partial.size(); }

protected:
    explicit RecordParser(Sink sink) : m_sink(std::move(sink)) {}
    /// One line without its line end; lineNumber() tells which.
    virtual void line(QByteArrayView text) = 0;
    /// The input ended after the last line.
    virtual void end() = 0;

    void emitRecord(ParsedRecord &&record);
    /// Counts a record that holds no residues, or hands it on.
    void emitOrSkip(ParsedRecord &&record);
    void fail(const QString &what) { failAt(m_lineNumber, what); }
    void failAt(qint64 line, const QString &what);
    qint64 lineNumber() const { return m_lineNumber; }

private:
    void takeLine(QByteArrayView text);

    Sink m_sink;
    QByteArray m_partial; // a line that goes on in the next bytes
    qint64 m_lineNumber = 0;
    qint64 m_withoutSequence = 0;
    bool m_damaged = false;
    bool m_finished = false;
    Damage m_damage;
};

/// A copy of the bytes of view.
inline QByteArray toBytes(QByteArrayView view)
{
    return view.toByteArray();
}
/// The text of a line after its first word (e.g. after "DEFINITION"), without blanks at
/// either end.
QByteArrayView afterKeyword(QByteArrayView line);
/// The first blank-separated word of text.
QByteArrayView firstWord(QByteArrayView text);
/// Appends the letters of a sequence line to out: blanks and digits (position numbers)
/// dropped, everything else kept as it is.
void appendSequenceText(QByteArray &out, QByteArrayView text);
/// text without blanks at either end.
QByteArrayView trimmed(QByteArrayView text);

} // namespace seqdock
