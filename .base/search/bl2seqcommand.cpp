/*
 * Turns the comparison parameters and two sequence ids into the argument list for bl2seq. The ids
 * name both query files and the report, and the parameters supply the other values. The report
 * path comes from the function that callers can use too, so both sides agree on it.
 */
#include "search/bl2seqcommand.h"

#include "search/queryfile.h"

namespace seqdock
{

namespace
{

QString choiceText(const QStringList &items, int index)
{
    // An index outside the list, such as -1, gives an empty text; the switch still keeps its value
    // slot.
    return index >= 0 && index < items.size() ? items[index] : QString();
}

QString flag(int checkState)
{
    return checkState != 0 ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

QString bl2seqReportRelative(qint32 idA, qint32 idB)
{
    // The underscore keeps id pairs apart: 1 and 23 give bl1_23, 12 and 3 give bl12_3.
    return QStringLiteral("temp/bl") + QString::number(idA) + u'_' + QString::number(idB) +
           QStringLiteral(".htm");
}

ToolCommand bl2seqCommand(const Bl2seqParams &p, qint32 idA, qint32 idB)
{
    return {QStringLiteral("bin/bl2seq"),
            {QStringLiteral("-i"), queryFileRelative(idA),
             QStringLiteral("-j"), queryFileRelative(idB),
             QStringLiteral("-p"), choiceText(bl2seqPrograms(), p.program),
             QStringLiteral("-M"), choiceText(bl2seqMatrices(), p.matrix),
             QStringLiteral("-G"), p.gapOpen,
             QStringLiteral("-W"), p.wordSize,
             QStringLiteral("-d"), p.dbSize,
             QStringLiteral("-e"), p.eValue,
             QStringLiteral("-X"), p.xDropoff,
             QStringLiteral("-E"), p.gapExtend,
             QStringLiteral("-q"), p.mismatch,
             QStringLiteral("-r"), p.match,
             QStringLiteral("-F"), flag(p.filter),
             QStringLiteral("-g"), flag(p.gapped),
             QStringLiteral("-o"), bl2seqReportRelative(idA, idB),
             QStringLiteral("-T"), QStringLiteral("T")}};
}

} // namespace seqdock
