// A shared table of awkward sequence files and the records a reader must hand on for each:
// line ends of every kind, byte-order marks, blank and space-led lines, bare headers, names
// kept or trimmed, refused records. Any test of a reading path can run over it.
#pragma once

#include <QByteArray>
#include <QList>

namespace seqdock
{

namespace messyfasta
{

/// One record as handed on by the reader: the name as read (before any default name) and
/// the cleaned residues; empty residues mean the store refuses the record.
struct Record {
    QByteArray name;
    QByteArray residues;
    bool operator==(const Record &) const = default;
};

struct Case {
    const char *tag;
    QByteArray input;
    QList<Record> expected;
};

inline QList<Case> cases()
{
    using R = Record;
    auto b = [](const char *s, qsizetype n = -1) { return QByteArray(s, n); };
    return {
        {"empty file", "", {}},
        {"blank lines only", "\n   \n\r\n  \r", {}},
        {"header without sequence", ">abc\n", {}},
        {"two headers in a row", ">a\n>b\nMKV\n", {R{"b", "MKV"}}},
        {"no header", "ACGT\nTTGA\n", {R{"", "ACGTTTGA"}}},
        {"words before the first header",
         "some words\n>x\nMKV\n",
         {R{"", "SMEWRDS"}, R{"x", "MKV"}}},
        {"first line with spaces around", "  >abc  \nMK\n", {R{"abc", "MK"}}},
        {"first header keeps its leading blanks",
         ">  abc\nMK\n>  abc\nKV\n",
         {R{"  abc", "MK"}, R{"abc", "KV"}}},
        {"first header after blank lines",
         "\n  \n\n>  abc \nMK\n>  d\nKV\n",
         {R{"  abc", "MK"}, R{"d", "KV"}}},
        {"tab before the header", "\t>abc\nMK\n", {R{"", "ABCMK"}}},
        {"tab line first", "\t\n>a\nMK\n", {R{"", ""}, R{"a", "MK"}}},
        {"spaces inside lines", ">r\n ACG  T \ntt\n", {R{"r", "ACGTTT"}}},
        {"blank lines inside a record", ">r\n\nAC\n\n  \nGT\n", {R{"r", "ACGT"}}},
        {"bare header first, then sequence", ">\nACG\n", {R{"", "ACG"}}},
        {"bare header first, then header", ">\n>y\nMK\n", {R{"", ""}, R{"y", "MK"}}},
        {"bare header first after a blank", " \n>\n>y\nMK\n", {R{"", ""}, R{"y", "MK"}}},
        {"bare header later", ">a\nMK\n>\n>b\nKV\n", {R{"a", "MK"}, R{"b", "KV"}}},
        {"bare header later with sequence", ">a\nMK\n>\nKV\n", {R{"a", "MK"}, R{"", "KV"}}},
        {"three records", ">a\nMK\n>b\nKV\n>c\nWW\n", {R{"a", "MK"}, R{"b", "KV"}, R{"c", "WW"}}},
        {"refused record in the middle",
         ">a\nMK\n>b\n123 -\n>c\nKV\n",
         {R{"a", "MK"}, R{"b", ""}, R{"c", "KV"}}},
        {"no final line end", ">a\nMK\n>b\nKV", {R{"a", "MK"}, R{"b", "KV"}}},
        {"header at the end without line end", ">a\nMK\n>b", {R{"a", "MK"}}},
        {"later header led by spaces", ">a\nMK\n   >  b  \nKV\n", {R{"a", "MK"}, R{"b", "KV"}}},
        {"byte-order mark", "\xEF\xBB\xBF>a\nMK\n", {R{"a", "MK"}}},
        {"byte-order mark, no header", "\xEF\xBB\xBFmk\n", {R{"", "MK"}}},
        {"byte-order mark only", "\xEF\xBB\xBF", {}},
        {"part of a byte-order mark is text", "\xEF\xBBMK\n>b\nKV\n", {R{"", "MK"}, R{"b", "KV"}}},
        {"byte-order mark later is text", ">a\nMK\xEF\xBB\xBFV\n", {R{"a", "MKV"}}},
        {"CR LF line ends", ">a\r\nMK\r\nV\r\n>b\r\nKK\r\n", {R{"a", "MKV"}, R{"b", "KK"}}},
        {"lone CR line ends", ">a\rMK\rV\r>b\rKK", {R{"a", "MKV"}, R{"b", "KK"}}},
        {"mixed line ends",
         ">a\r\n MK \r>b\nKK\r\r\n>c\n\rW\n",
         {R{"a", "MK"}, R{"b", "KK"}, R{"c", "W"}}},
        {"CR LF after the first header keeps its blanks", ">  a  \r\nMK\r\n", {R{"  a", "MK"}}},
        {"NUL bytes", b(">a\nM\0K\n>b\0c\nV\n", 14), {R{"a", "MK"}, R{b("b\0c", 3), "V"}}},
        {"names are bytes", ">\xFF\xFE name\nmkv*\n", {R{"\xFF\xFE name", "MKV*"}}},
        {"name with tabs", ">\ta b\t\n>c\nK\n", {R{"c", "K"}}},
        {"bare header then names", ">\n>\n>\nK\n", {R{"", ""}, R{"", "K"}}},
    };
}

/// A larger file of many records with every kind of line end, for comparing reading paths.
inline QByteArray mixedFile(int records)
{
    QByteArray out;
    const char *ends[] = {"\n", "\r\n", "\r", "\n\n", " \r\n"};
    for (int i = 0; i < records; ++i) {
        const char *end = ends[i % 5];
        out += (i % 7 == 3 ? "  >" : ">");
        out += (i % 11 == 0 ? " " : "") + QByteArray::number(i) + " name " + end;
        if (i % 13 == 5)
            continue; // a header without sequence: dropped
        const int lines = 1 + i % 4;
        for (int l = 0; l < lines; ++l) {
            out += (i % 17 == 2 ? "123" : "acdefghik MNPQRSTVWY");
            out += QByteArray(i % 3, 'L');
            out += end;
        }
    }
    return out;
}

} // namespace messyfasta

} // namespace seqdock
