// AlignmentParser: the common part of the alignment formats' readers. Rows are gathered by
// name in the order they first appear and handed on at the alignment's end, gaps removed.
#pragma once

#include "formats/recordparser.h"

#include <QHash>
#include <vector>

namespace seqdock
{

class AlignmentParser : public RecordParser
{
public:
    qsizetype heldBytes() const override { return m_held; }
    QString withoutSequenceReason() const override;

protected:
    explicit AlignmentParser(Sink sink) : RecordParser(std::move(sink)) {}
    /// Appends text (blanks dropped) to the row named name, opening it on first sight.
    void appendRow(QByteArrayView name, QByteArrayView text);
    /// Sets the description of the row named name, whether it has appeared yet or not.
    void describeRow(QByteArrayView name, QByteArrayView description);
    /// Hands on every row (gaps "-", "." and "~" removed) and forgets them.
    void emitRows();
    bool hasRows() const { return !m_rows.empty(); }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    /// Columns of the row at index, gaps included.
    qsizetype rowLength(qsizetype index) const { return m_rows[size_t(index)].text.size(); }

private:
    struct Row {
        QByteArray name;
        QByteArray text;
    };
    std::vector<Row> m_rows;
    QHash<QByteArray, qsizetype> m_index;
    QHash<QByteArray, QByteArray> m_descriptions; // rows may be described before they appear
    qsizetype m_held = 0;
};

/// The reader of an alignment format (Clustal, Stockholm, PHYLIP, NEXUS, MSF).
[[nodiscard]] std::unique_ptr<RecordParser> createAlignmentParser(SeqFormat format,
                                                                  RecordParser::Sink sink);

} // namespace seqdock
