// EMBL and Swiss-Prot/UniProt flat files: entries from "ID" to "//" with two-letter line
// codes. EMBL entries are named by their primary accession and sequence version (AC, SV or
// the ID line's "SV"), Swiss-Prot entries by their primary accession; both by their DE lines.
// The residues follow the SQ line. An entry without residues (a CON entry) is counted.
#pragma once

#include "formats/recordparser.h"

namespace seqdock
{

class EmblParser final : public RecordParser
{
public:
    EmblParser(Sink sink, bool swissProt) : RecordParser(std::move(sink)), m_swiss(swissProt) {}
    qsizetype heldBytes() const override { return m_residues.size(); }
    QString withoutSequenceReason() const override;

protected:
    void line(QByteArrayView text) override;
    void end() override;

private:
    void startEntry(QByteArrayView text);
    QByteArray entryId() const;
    bool m_swiss;
    bool m_inEntry = false;
    bool m_inSequence = false;
    qint64 m_entryLine = 0;
    QByteArray m_name, m_accession, m_version, m_description, m_residues;
};

} // namespace seqdock
