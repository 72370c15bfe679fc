// GenBank and GenPept flat files: entries from "LOCUS" to "//", named by ACCESSION.VERSION
// (the VERSION line, else the first accession, else the locus name) and DEFINITION, with the
// residues of ORIGIN. An entry without residues (a CONTIG entry, an empty ORIGIN) is counted,
// not handed on.
#pragma once

#include "formats/recordparser.h"

namespace seqdock
{

class GenBankParser final : public RecordParser
{
public:
    explicit GenBankParser(Sink sink) : RecordParser(std::move(sink)) {}
    qsizetype heldBytes() const override { return m_residues.size(); }
    QString withoutSequenceReason() const override;

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    void headerLine(QByteArrayView text);
    enum class State { Between, Header, Origin };
    State m_state = State::Between;
    bool m_inDefinition = false;
    qint64 m_entryLine = 0;
    QByteArray m_locus, m_accession, m_version, m_definition, m_residues;
};

} // namespace seqdock
