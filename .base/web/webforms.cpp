/*
 * Maps a form index to its menu caption and page file through one constant table, so both lookups
 * use the same row.
 */
#include "web/webforms.h"

namespace seqdock
{

namespace
{
struct Form {
    const char16_t *caption;
    const char16_t *file;
};
constexpr Form kForms[webFormCount] = {
    {u"blastp", u"blastp.mht"},   {u"blastn", u"blastn.mht"},
    {u"blastx", u"blastx.mht"},   {u"tblastn", u"tblastn.mht"},
    {u"tblastx", u"tblastx.mht"}, {u"PSI-/PHI-Blast", u"PSI_PHI-Blast.mht"},
};
} // namespace

QString webFormCaption(int index)
{
    // An index outside the table, such as -1 or 6, gives an empty string.
    return index >= 0 && index < webFormCount ? QString::fromUtf16(kForms[index].caption)
                                              : QString();
}

QString webFormFile(int index)
{
    return index >= 0 && index < webFormCount ? QString::fromUtf16(kForms[index].file) : QString();
}

} // namespace seqdock
