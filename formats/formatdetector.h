// Tells a sequence file's format by its content (never by its name): the first non-blank
// lines of its text, after any decompression.
#pragma once

#include "formats/seqformat.h"

#include <QByteArrayView>
#include <QString>

namespace seqdock
{

struct DetectedFormat {
    SeqFormat format = SeqFormat::Fasta;
    /// The first lines of the text, quoted and cut short, for a message when the content fits
    /// no format.
    QString firstLines;
};

/// The format of a text whose first bytes are head (a few kilobytes are enough; the whole
/// text when it is shorter). Text that fits none of the other formats is FASTA or plain text,
/// read by the FASTA rules; binary content (a NUL byte before any ">" header) is Unknown.
[[nodiscard]] DetectedFormat detectFormat(QByteArrayView head);

/// True when line holds only what a FASTQ sequence line may: letters, "-", "." and "*" (an
/// empty line too). How the detector and the FASTQ reader's threads tell a sequence line.
[[nodiscard]] bool looksLikeResidues(QByteArrayView line);

/// Bytes of text the detector wants to see when the file holds that many.
constexpr qsizetype kDetectionBytes = 16 * 1024;

} // namespace seqdock
