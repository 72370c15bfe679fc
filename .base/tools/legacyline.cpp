// Reads a legacy NCBI toolkit command line into switch values, checking each value's form.
#include "tools/legacyline.h"

#include <QRegularExpression>

namespace seqdock::tools
{

namespace
{

// Ignores case, so "t" and "false" pass too. parse also uses this to decide whether the word after
// a bare flag belongs to it.
bool isFlagText(const QString &text)
{
    static const QStringList words = {QStringLiteral("T"),    QStringLiteral("F"),
                                      QStringLiteral("1"),    QStringLiteral("0"),
                                      QStringLiteral("TRUE"), QStringLiteral("FALSE")};
    return words.contains(text.toUpper());
}

bool valueHasForm(const QString &value, LegacyValue kind)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    // Digits are needed on at least one side of the point: "10.", ".5" and "1e-5" pass, "." and
    // "e5" do not.
    static const QRegularExpression real(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    switch (kind) {
    case LegacyValue::Text:
        return true;
    case LegacyValue::Integer:
        return integer.match(value).hasMatch();
    case LegacyValue::Real:
        return real.match(value).hasMatch();
    case LegacyValue::Flag:
        return isFlagText(value);
    }
    return false;
}

QString kindName(LegacyValue kind)
{
    switch (kind) {
    case LegacyValue::Integer:
        return QStringLiteral("a whole number");
    case LegacyValue::Real:
        return QStringLiteral("a number");
    case LegacyValue::Flag:
        return QStringLiteral("T or F");
    case LegacyValue::Text:
        break;
    }
    // Text passes any value in valueHasForm, so parse does not need this wording for its messages.
    return QStringLiteral("a value");
}

} // namespace

// Reads from left to right and stops at the first error; the switches stored before it then
// remain, so the values are complete only when this returns true.
bool LegacyLine::parse(const QStringList &args, const QList<LegacySwitch> &known, QString *error)
{
    m_values.clear();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        // The letter after the dash is what marks a switch, so a lone "-" or a number such as "-3"
        // is turned down in this place.
        if (word.size() < 2 || !word.startsWith(QLatin1Char('-')) || !word.at(1).isLetter()) {
            *error = QStringLiteral("unexpected argument \"%1\" (switches look like -p)").arg(word);
            return false;
        }
        // Case matters here: -f and -F are two different switches.
        const QChar letter = word.at(1);
        const auto it = std::find_if(known.cbegin(), known.cend(), [letter](const LegacySwitch &s) {
            return s.letter == letter;
        });
        if (it == known.cend()) {
            *error = QStringLiteral("unknown switch -%1").arg(letter);
            return false;
        }
        QString value;
        // The value is joined to the letter: "-e10" gives e the value "10".
        if (word.size() > 2) {
            value = word.mid(2);
        } else if (it->kind == LegacyValue::Flag) {
            // A bare flag means T; a following T/F word is its value.
            if (i + 1 < args.size() && isFlagText(args.at(i + 1)))
                value = args.at(++i);
            else
                value = QStringLiteral("T");
        } else if (i + 1 < args.size()) {
            // The next word is taken even if it starts with a dash, so that "-q -3" gives q the
            // value "-3".
            value = args.at(++i);
        } else {
            *error = QStringLiteral("switch -%1 needs a value").arg(letter);
            return false;
        }
        // The legacy tools got one command line, where blanks around a number only
        // separated words: " 11 " from a parameter file was 11.
        const bool numeric = it->kind == LegacyValue::Integer || it->kind == LegacyValue::Real;
        const QString checked = numeric ? value.trimmed() : value;
        // An empty value also cancels an earlier one: after "-e 5", an empty -e leaves e as not
        // given.
        if (checked.isEmpty()) {
            m_values.remove(letter);
            continue;
        }
        if (!valueHasForm(checked, it->kind)) {
            *error = QStringLiteral("bad value \"%1\" for -%2: expected %3")
                         .arg(value, QString(letter), kindName(it->kind));
            return false;
        }
        // A switch given twice keeps its last value.
        m_values.insert(letter, checked);
    }
    return true;
}

bool LegacyLine::flag(QChar letter, bool fallback) const
{
    if (!has(letter))
        return fallback;
    const QString v = value(letter).toUpper();
    // F, 0 and FALSE end up as false here; parse lets no other text through for a flag.
    return v == QLatin1String("T") || v == QLatin1String("1") || v == QLatin1String("TRUE");
}

bool LegacyLine::hasNonZero(QChar letter) const
{
    if (!has(letter))
        return false;
    bool ok = false;
    const double number = value(letter).toDouble(&ok);
    // Text that cannot be read as a number counts as non-zero, while "0", "0.0" and "0e5" do not.
    return !ok || number != 0.0;
}

} // namespace seqdock::tools
