// The sequence file formats Seqdock reads, and the record every reader of them hands on.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace seqdock
{

enum class SeqFormat {
    Fasta, // FASTA or plain text: the fast reader's own rules
    Fastq,
    GenBank, // GenBank and GenPept
    Embl,
    SwissProt,
    Pir,
    Clustal,
    Stockholm,
    Phylip,
    Nexus,
    Msf,
    Unknown,
};

/// The format's name as a user knows it ("GenBank", "Swiss-Prot" ...).
QString seqFormatName(SeqFormat format);

/// One choice of an open dialog's file types: its caption and its name patterns.
struct SequenceFileType {
    QString caption;
    QStringList patterns;
};

/// The file types an open dialog offers: "All sequence files" (every file: the content tells
/// the format) first, then "FASTA", "FASTQ", "GenBank", "EMBL", "Swiss-Prot", "PIR" and
/// "Alignments", each with its usual suffixes, plain and compressed.
QList<SequenceFileType> sequenceFileTypes();

/// A record as a format reader hands it on: its name (ID, a space and the description), its
/// residues as the file holds them (gaps of an alignment row removed) and, for FASTQ, its
/// quality letters (one per residue).
struct ParsedRecord {
    QByteArray name;
    QByteArray residues;
    QByteArray quality;
};

/// The name a record is listed under: id, then a space and the description unless it is empty
/// or already starts with id as its first word, each without blanks at either end (as
/// Biopython names a record when it writes FASTA).
QByteArray recordName(QByteArrayView id, QByteArrayView description);

} // namespace seqdock
