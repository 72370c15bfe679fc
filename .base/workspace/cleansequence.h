// The residue filter every sequence passes before it is stored or changed.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace seqdock
{

/// Upper-cases the text and keeps only the characters of "QWERTYUIPASDFGHKLZXCVBNM*"
/// (A to Z without J and O, and the stop sign), in their order.
QByteArray cleanSequence(QByteArrayView text);

/// Appends the cleaned form of text to out; the building block of cleanSequence for readers that
/// clean as they go.
void appendCleaned(QByteArray &out, QByteArrayView text);

/// Cleans text where it stands, without a second buffer (for residue strings of any length).
void cleanInPlace(QByteArray &text);

/// The cleaned form of one byte, or 0 when the byte is dropped.
char cleanedResidue(unsigned char byte);

} // namespace seqdock
