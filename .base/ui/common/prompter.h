// Every message box, question, input box, file dialog and folder dialog goes through here, so
// that tests answer them.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace seqdock
{

class Prompter
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompter() = default;

    /// A message box titled "Seqdock" with an OK button.
    virtual void message(QWidget *parent, const QString &text, Icon icon = Icon::None) = 0;
    /// A message box titled "Seqdock" with Yes and No buttons; true for Yes.
    virtual bool question(QWidget *parent, const QString &text, Icon icon = Icon::None) = 0;
    /// An input box; no value when cancelled.
    virtual std::optional<QString> input(QWidget *parent, const QString &prompt,
                                         const QString &title, const QString &value) = 0;
    /// An open-file dialog for an existing file; empty when cancelled. filter is a Qt filter
    /// ("*.*;;*.txt"); fileName is offered first.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &fileName,
                                 const QString &filter) = 0;
    /// A save-file dialog; empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &fileName,
                                 const QString &filter) = 0;
    /// A save-file dialog that starts on the filter choice *selectedFilter (one entry of filter,
    /// empty for the first) and leaves the choice made there; empty when cancelled. An existing
    /// file is chosen without an overwrite question. A prompter without filter choices asks as
    /// saveFileName does.
    virtual QString saveFileNameWithChoice(QWidget *parent, const QString &title,
                                           const QString &fileName, const QString &filter,
                                           QString *selectedFilter)
    {
        Q_UNUSED(selectedFilter);
        return saveFileName(parent, title, fileName, filter);
    }
    /// The folder picker; empty when cancelled.
    virtual QString selectFolder(QWidget *parent) = 0;
};

/// The application title on every message box.
inline QString appTitle()
{
    return QStringLiteral("Seqdock");
}

} // namespace seqdock
