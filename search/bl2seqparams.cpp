// The parameter set of the two-sequence comparison and its twelve-line parameter files.
#include "search/bl2seqparams.h"

#include "tools/blastprogram.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <limits>

namespace seqdock
{

namespace
{

// A parameter file is twelve short lines; reading more than this cannot reach a control.
constexpr qint64 kMaxParaFileBytes = 1 << 20;

// Accepts only ASCII digits, where QChar::isDigit would also take digits of other scripts and let
// them into the number text.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Each CR and each LF becomes a blank of its own, so a CR LF inside a text turns into two blanks.
// The local 8-bit encoding must stay the one splitParaSlots decodes with.
QByteArray lineBytes(const QString &text)
{
    QString flat = text;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    return flat.toLocal8Bit();
}

// The choice of a list of count items: -1 (none) or an item index.
bool applyChoice(const QString &slot, int count, int &target)
{
    // The range is checked on the 64-bit number before the cast, so a saturated huge value is
    // refused instead of wrapping into a valid index. An empty slot reads as 0 and selects the
    // first item, not "none".
    const qint64 n = paraSlotNumber(slot);
    if (n < -1 || n >= count)
        return false;
    target = int(n);
    return true;
}

bool applyCheckState(const QString &slot, int &target)
{
    const qint64 n = paraSlotNumber(slot);
    if (n < 0 || n > 2)
        return false;
    target = int(n);
    return true;
}

} // namespace

QStringList bl2seqPrograms()
{
    // Parameter files store a position in this list, so reordering kBlastPrograms or changing a
    // twoSequence flag changes what saved files select.
    QStringList names;
    for (const tools::BlastProgram &program : tools::kBlastPrograms) {
        if (program.twoSequence)
            names << program.programName();
    }
    return names;
}

QStringList bl2seqMatrices()
{
    // The position is what gets saved: 1 means BLOSUM62. Inserting or moving a name would change
    // the meaning of existing files.
    return {QStringLiteral("BLOSUM45"), QStringLiteral("BLOSUM62"), QStringLiteral("BLOSUM80"),
            QStringLiteral("PAM30"), QStringLiteral("PAM70")};
}

// Scans by hand for the longest numeric prefix, then converts just that part, so trailing text
// does no harm: " 2.5 bits" gives 2, "3.5" gives 4 and "abc" gives 0.
qint64 paraSlotNumber(const QString &slot)
{
    qsizetype i = 0;
    const qsizetype n = slot.size();
    while (i < n && (slot[i] == u' ' || slot[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (slot[i] == u'+' || slot[i] == u'-'))
        ++i;
    // Digits on both sides of the point share one counter, so ".5" and "5." are numbers while "-"
    // and "." are not.
    qsizetype digits = 0;
    while (i < n && isDigit(slot[i]))
        ++i, ++digits;
    if (i < n && slot[i] == u'.') {
        ++i;
        while (i < n && isDigit(slot[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it ("2e" is the number 2).
    if (i < n && (slot[i] == u'e' || slot[i] == u'E')) {
        // j looks ahead, and i moves past the exponent only once a digit is found; for "2e+" i
        // stays behind the 2.
        qsizetype j = i + 1;
        if (j < n && (slot[j] == u'+' || slot[j] == u'-'))
            ++j;
        if (j < n && isDigit(slot[j])) {
            while (j < n && isDigit(slot[j]))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    // An overflowing text such as "1e999" fails the conversion but yields infinity, which is let
    // through so that it saturates below.
    const double value = slot.mid(start, i - start).toDouble(&ok);
    if (!ok && !std::isinf(value))
        return 0;
    // nearbyint rounds in the default mode: to nearest, a half to even.
    const double rounded = std::nearbyint(value);
    // The limit lies below 2^63 (about 9.22e18), so the final cast cannot overflow; anything from
    // 9.0e18 up already becomes the maximum.
    constexpr double limit = 9.0e18;
    if (rounded >= limit)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

QByteArray formatParaFile(const Bl2seqParams &p)
{
    const QByteArray crlf("\r\n");
    QByteArray out;
    out += QByteArray::number(p.program) + crlf;
    out += QByteArray::number(p.matrix) + crlf;
    // This order must match slots 2 to 9 in applyParaSlots.
    for (const QString *text : {&p.gapOpen, &p.dbSize, &p.gapExtend, &p.xDropoff, &p.mismatch,
                                &p.match, &p.wordSize, &p.eValue})
        out += lineBytes(*text) + crlf;
    out += QByteArray::number(p.filter) + crlf;
    out += QByteArray::number(p.gapped) + crlf;
    return out;
}

ParaSlots splitParaSlots(const QByteArray &bytes)
{
    ParaSlots slots;
    std::size_t line = 0;
    qsizetype begin = 0;
    const qsizetype n = bytes.size();
    // Empty lines keep their slot, because values are found by position alone.
    while (line < slots.size() && begin < n) {
        qsizetype end = begin;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        slots[line++] = QString::fromLocal8Bit(bytes.mid(begin, end - begin));
        // Steps over the LF of a CR LF pair; otherwise it would count as an empty line and shift
        // every later value.
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
    return slots;
}

// Writes straight into p, so a caller that needs all or nothing must pass a copy. Missing lines
// are not refused: their choices and check states read as 0 and their texts become empty.
ParaApply applyParaSlots(const ParaSlots &s, Bl2seqParams &p)
{
    if (!applyChoice(s[0], int(bl2seqPrograms().size()), p.program))
        return ParaApply::Refused;
    if (!applyChoice(s[1], int(bl2seqMatrices().size()), p.matrix))
        return ParaApply::Refused;
    // The texts are taken without any check, so a refused filter or gapped state leaves them
    // already replaced.
    p.gapOpen = s[2];
    p.dbSize = s[3];
    p.gapExtend = s[4];
    p.xDropoff = s[5];
    p.mismatch = s[6];
    p.match = s[7];
    p.wordSize = s[8];
    p.eValue = s[9];
    if (!applyCheckState(s[10], p.filter))
        return ParaApply::Refused;
    if (!applyCheckState(s[11], p.gapped))
        return ParaApply::Refused;
    return ParaApply::Applied;
}

ParaRead readParaFile(const QString &path, Bl2seqParams &params, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return ParaRead::Unreadable;
    }
    const QByteArray bytes = file.read(kMaxParaFileBytes);
    // A failed read returns an empty array just as an empty file does, so only the error state
    // tells them apart.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return ParaRead::Unreadable;
    }
    return applyParaSlots(splitParaSlots(bytes), params) == ParaApply::Applied ? ParaRead::Applied
                                                                               : ParaRead::Refused;
}

bool writeParaFile(const QString &path, const Bl2seqParams &params, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = formatParaFile(params);
    // The chain commits only after every byte was written. QSaveFile writes to a temporary file
    // and replaces the target on commit; without one, the old file stays.
    const bool ok =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace seqdock
