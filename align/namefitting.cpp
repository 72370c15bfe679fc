#include "align/namefitting.h"

#include <QSet>

namespace seqdock
{

FittedNames fitNames(const QVector<QByteArray> &names, const NameRules &rules)
{
    FittedNames out;
    out.names.reserve(names.size());
    QSet<QByteArray> taken;
    if (!rules.repeats)
        taken.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QByteArray name = names.at(i);
        if (name.trimmed().isEmpty())
            name = "seq" + QByteArray::number(i + 1);
        // Control characters (a tab among them) end or split a name in every reader that
        // looks for its end: they always become "_", spaces when the format has no room.
        for (char &c : name) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f || (!rules.spaces && c == ' ') || rules.forbidden.contains(c))
                c = '_';
        }
        if (!name.isEmpty() && rules.leading.contains(name.front()))
            name[0] = '_';
        if (rules.maxLength > 0 && name.size() > rules.maxLength)
            name.truncate(rules.maxLength);
        if (!rules.repeats) {
            // A repeat takes the first free number, cut so that the number still fits.
            if (taken.contains(name)) {
                for (int n = 2;; ++n) {
                    const QByteArray suffix = '_' + QByteArray::number(n);
                    QByteArray base = name;
                    if (rules.maxLength > 0 && base.size() + suffix.size() > rules.maxLength)
                        base.truncate(std::max<qsizetype>(0, rules.maxLength - suffix.size()));
                    if (!taken.contains(base + suffix)) {
                        name = base + suffix;
                        break;
                    }
                }
            }
            taken.insert(name);
        }
        if (name != names.at(i))
            out.changes.append(QStringLiteral("\"%1\" -> \"%2\"")
                                   .arg(QString::fromUtf8(names.at(i)), QString::fromUtf8(name)));
        out.names.append(std::move(name));
    }
    return out;
}

} // namespace seqdock
