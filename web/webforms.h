// The stored web search forms of the WebBlast menu.
#pragma once

#include "tools/blastprogram.h"

#include <QString>

namespace seqdock
{

/// Number of web search forms: one for each BLAST program that has one, then PSI-/PHI-Blast.
constexpr int webFormCount = tools::blastWebFormCount() + 1;
/// Menu caption of form index (0 to webFormCount - 1): the program's name ("blastp" ...), then
/// "PSI-/PHI-Blast".
QString webFormCaption(int index);
/// File name of form index in data/: the program's form ("blastp.mht" ...), then
/// "PSI_PHI-Blast.mht".
QString webFormFile(int index);

} // namespace seqdock
