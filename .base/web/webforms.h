// The stored web search forms of the WebBlast menu.
#pragma once

#include <QString>

namespace seqdock
{

/// Number of web search forms.
constexpr int webFormCount = 6;
/// Menu caption of form index (0 to 5): "blastp" ... "PSI-/PHI-Blast".
QString webFormCaption(int index);
/// File name of form index in data/: "blastp.mht" ... "PSI_PHI-Blast.mht".
QString webFormFile(int index);

} // namespace seqdock
