// CommonDialog1: the one file dialog of the main window, which offers the last name again.
#pragma once

#include <QString>

class QWidget;

namespace seqdock
{

class Prompter;

class CommonDialog
{
public:
    explicit CommonDialog(Prompter &prompter) : m_prompter(prompter) {}

    /// Sets the filter in the legacy form "*.*|*.*|*.txt|*.txt" (caption|pattern pairs).
    void setFilter(const QString &legacyFilter) { m_filter = legacyFilter; }
    void setDialogTitle(const QString &title) { m_title = title; }
    /// The filter choice, 1 for the first; kept between uses of the dialog.
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    /// The name chosen last (offered again), or one a command sets.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    /// Asks for an existing file; the chosen path, empty when cancelled.
    QString showOpen(QWidget *parent);
    /// Asks for a file to write, starting on the filter choice; the chosen path, empty when
    /// cancelled. The choice made is kept.
    QString showSave(QWidget *parent);

    /// "*.*|*.*|*.txt|*.txt" as a Qt filter "*.*;;*.txt"; a caption other than its pattern
    /// gets the pattern after it: "Text|*.txt" gives "Text (*.txt)".
    static QString toQtFilter(const QString &legacyFilter);

private:
    Prompter &m_prompter;
    QString m_filter;
    QString m_title;
    QString m_fileName;
    int m_filterIndex = 1;
};

} // namespace seqdock
