// FastaParser: the line rules of a FASTA (or plain text) file, fed in pieces of any size: one
// large buffer, memchr for line ends, residues cleaned while they are read.
#pragma once

#include "workspace/workspace.h"

#include <functional>

namespace seqdock
{

/// The line rules of a sequence file, fed in pieces of any size. Lines end at LF, at CR LF or
/// at a lone CR. A header is a line whose first non-space character is ">"; every record is
/// handed on with its residues already cleaned (cleanSequence), or with empty residues when its
/// text held no residue letter, so that the store refuses it in its place of the order.
class FastaParser
{
public:
    using RecordSink = std::function<void(IncomingSeq &&)>;

    explicit FastaParser(RecordSink sink) : m_sink(std::move(sink)) {}

    /// Feeds the next bytes of the file.
    void feed(const char *data, qsizetype size);
    /// Ends the file: hands on the last record when its text is not empty.
    void finish();

    /// The record still open at the end of a piece of the file: its name, its cleaned
    /// residues so far, and whether any of its lines held text.
    struct Open {
        QByteArray name;
        QByteArray residues;
        bool textNonEmpty = false;
    };
    /// Makes this parser read a piece that starts at a line start somewhere after the file's
    /// first non-blank line. The lines before the piece's first header continue the record
    /// open at the piece's start: they are kept (see takeLead) instead of handed on.
    void startMidFile();
    /// Ends the piece without handing on its last record; returns that record.
    Open finishOpen();
    /// Forgets a header line still being read, so that finishOpen does not end it (the read
    /// stopped in the middle of it).
    void dropPartialLine();
    /// After finishOpen on a piece started with startMidFile: the text before the piece's
    /// first header, and whether the piece held a header at all.
    Open takeLead() { return std::exchange(m_lead, {}); }
    bool sawHeader() const { return m_sawHeader; }
    /// Bytes of the record still being read (its name and residues so far).
    qsizetype heldBytes() const { return m_residues.size() + m_header.size() + m_name.size(); }

private:
    void piece(const char *p, const char *e);
    void endLine();
    void emitRecord();
    void reserveResidues(const char *p, const char *end);
    const char *sequenceLines(const char *p, const char *end);

    enum class Line { Start, Header, Sequence };
    RecordSink m_sink;
    Line m_line = Line::Start;
    bool m_atFileStart = true; // for the byte-order mark
    bool m_seenNonBlank = false;
    bool m_headerIsFirstLine = false;
    bool m_textNonEmpty = false;
    bool m_midFile = false; // lines before the first header continue an earlier record
    bool m_sawHeader = false;
    bool m_sizeResidues = false; // a header just ended: size the residues' buffer
    Open m_lead;
    QByteArray m_bom;
    QByteArray m_header;
    QByteArray m_name;
    QByteArray m_residues;
};

} // namespace seqdock
