// NEXUS (.nex) written: "#NEXUS", a DATA block with its dimensions and a MATRIX of "name cells"
// lines up to ";". A name with spaces or punctuation is quoted, '' inside (read by
// formats/nexusreader.cpp).
#include "align/formatcodecs.h"
#include "align/namefitting.h"

namespace seqdock
{

AlignmentText writeNexus(const Alignment &alignment)
{
    // Taxa are found by name: names must differ. Any name can be quoted.
    FittedNames fitted = fitNames(alignment.names(), NameRules::of(true, 0, false));
    static const QByteArray punctuation = "()[]{}/\\,;:=*'\"`+-<> \t";
    AlignmentText out;
    out.changedNames = fitted.changes;
    out.text =
        "#NEXUS\nbegin data;\n\tdimensions ntax=" + QByteArray::number(alignment.rowCount()) +
        " nchar=" + QByteArray::number(alignment.columnCount()) +
        ";\n\tformat datatype=" + (alignment.isNucleotide() ? "dna" : "protein") +
        " missing=? gap=-;\nmatrix\n";
    for (qsizetype r = 0; r < alignment.rowCount(); ++r) {
        QByteArray name = fitted.names.at(r);
        bool quote = false;
        for (char c : name)
            quote = quote || punctuation.contains(c);
        if (quote)
            name = '\'' + name.replace('\'', "''") + '\'';
        out.text.append(name).append(' ');
        const qsizetype at = out.text.size();
        out.text.append(alignment.rowData(r), alignment.columnCount());
        // "." means "as the first row" in NEXUS: every gap is written as "-".
        for (qsizetype i = at; i < out.text.size(); ++i)
            if (Alignment::isGap(out.text[i]))
                out.text[i] = '-';
        out.text.append('\n');
    }
    out.text.append(";\nend;\n");
    return out;
}

} // namespace seqdock
