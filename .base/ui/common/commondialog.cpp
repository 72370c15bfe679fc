/*
 * Keeps the title, filter, last name and filter choice between uses and passes them to the
 * prompter. A cancelled dialog returns an empty name and leaves them as they were.
 */
#include "ui/common/commondialog.h"

#include "ui/common/prompter.h"

#include <QStringList>

namespace seqdock
{

QString CommonDialog::toQtFilter(const QString &legacyFilter)
{
    const QStringList parts = legacyFilter.split(u'|');
    QStringList filters;
    // Takes caption and pattern in pairs: "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)". A last
    // caption without a pattern is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // A caption that is its own pattern is shown as it stands: "*.txt", not "*.txt (*.txt)".
        if (parts[i] == patterns)
            filters.append(patterns);
        else
            filters.append(parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString CommonDialog::showOpen(QWidget *parent)
{
    const QString chosen =
        m_prompter.openFileName(parent, m_title, m_fileName, toQtFilter(m_filter));
    if (!chosen.isEmpty())
        m_fileName = chosen;
    return chosen;
}

QString CommonDialog::showSave(QWidget *parent)
{
    const QString qtFilter = toQtFilter(m_filter);
    const QStringList choices = qtFilter.split(QStringLiteral(";;"));
    // The choice counts from 1 and may date from a longer filter, so it is brought into range
    // before the list lookup.
    const int index = qBound(1, m_filterIndex, int(choices.size()));
    QString choice = choices.value(index - 1);
    const QString chosen =
        m_prompter.saveFileNameWithChoice(parent, m_title, m_fileName, qtFilter, &choice);
    if (!chosen.isEmpty()) {
        m_fileName = chosen;
        const int picked = int(choices.indexOf(choice));
        // A choice that is not in the list gives -1 and keeps the old index.
        if (picked >= 0)
            m_filterIndex = picked + 1;
    }
    return chosen;
}

} // namespace seqdock
