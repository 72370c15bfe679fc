// readTypedSequence: the name and residue text of a sequence typed into the editor, with its
// optional FASTA header line.
#pragma once

#include "workspace/workspace.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace seqdock
{

/// The text with leading and trailing spaces removed (line breaks and tabs stay).
QByteArrayView trimSpaces(QByteArrayView text);

/// A name typed into a one-line box as the store keeps it: a pasted line break (CR or LF)
/// becomes a space, since a name is one header line of every file it is written to.
QByteArray oneLineName(QByteArrayView typed);

/// Splits what was typed into the editor's sequence box and name box into the text and the
/// name to add. The sequence box is trimmed of spaces and every line feed becomes a carriage
/// return. When it begins with ">" its first line is a header: with at least two characters
/// after the ">" they are the name (untrimmed) and the rest, from the line break on, is the
/// sequence text; with fewer nothing is split off. A name box that is not blank replaces the
/// header's name, as typed (oneLineName). No value when the text begins with ">" and has no line
/// break. The sequence text is not cleaned; addSequence does that.
std::optional<IncomingSeq> readTypedSequence(QByteArrayView sequenceBox, QByteArrayView nameBox);

} // namespace seqdock
