// Reads a legacy NCBI toolkit command line ("-p blastp -e 10.0 -F F") into switch values.
#pragma once

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace seqdock::tools
{

/// What a legacy switch takes as its value; decides how the value is checked.
enum class LegacyValue {
    Text,    ///< any text, passed on as it stands
    Integer, ///< a whole number, sign allowed ("-q -3")
    Real,    ///< a decimal or exponent number ("10.0", "1e-5")
    Flag,    ///< T or F (also t, f, 1, 0); a bare switch means T
};

/// One switch a legacy tool accepts.
struct LegacySwitch {
    QChar letter;
    LegacyValue kind;
};

/// The switches of one legacy command line after parsing, keyed by letter.
class LegacyLine
{
public:
    /// Parses @p args (argv without the program name) against @p known.
    /// Both "-e 10" and "-e10" are accepted. An empty value (an empty text box in the
    /// caller) counts as "not given"; blanks around a number are dropped before its form is
    /// checked, so a number of blanks only is not given either. Returns false with a one-line
    /// message in @p error for an unknown switch, a switch without its value, a value of the wrong
    /// form or a stray word that belongs to no switch.
    bool parse(const QStringList &args, const QList<LegacySwitch> &known, QString *error);

    bool has(QChar letter) const { return m_values.contains(letter); }
    QString value(QChar letter) const { return m_values.value(letter); }
    /// The flag value of @p letter: true for T, false for F, @p fallback when absent.
    bool flag(QChar letter, bool fallback) const;
    /// The numeric switch @p letter is present and not the legacy "0 = default".
    bool hasNonZero(QChar letter) const;

private:
    QMap<QChar, QString> m_values;
};

} // namespace seqdock::tools
