// A Prompter for tests: answers come from a script, and every prompt is recorded.
#pragma once

#include "ui/common/prompter.h"

#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace seqdock
{

class ScriptedPrompter : public Prompter
{
public:
    struct Shown {
        QString kind; // "message", "question", "input", "open", "save", "folder"
        QString text; // message text, prompt, or dialog title
        Icon icon = Icon::None;
        QString filter;           // file dialogs
        QString fileName;         // file dialogs: the name offered
        QPointer<QWidget> parent; // the widget the prompt was given as its parent
    };

    /// Answers, taken in order by the prompts that need one: bool for question, QString for
    /// input/open/save/folder (a null QVariant means cancel). A prompt with no answer left
    /// gets No / cancel. A save dialog with filter choices also takes a QStringList of the
    /// path and the choice picked.
    QQueue<QVariant> answers;
    /// Called at each prompt before it is answered (for a test to look at the window).
    std::function<void(const Shown &)> onPrompt;
    QList<Shown> shown;
    /// The filter choice each save dialog with choices started on, in order.
    QStringList choicesOffered;

    QStringList messages() const;

    void message(QWidget *parent, const QString &text, Icon icon) override;
    bool question(QWidget *parent, const QString &text, Icon icon) override;
    std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &title,
                                 const QString &value) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &fileName,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &fileName,
                         const QString &filter) override;
    QString saveFileNameWithChoice(QWidget *parent, const QString &title, const QString &fileName,
                                   const QString &filter, QString *selectedFilter) override;
    QString selectFolder(QWidget *parent) override;

private:
    QVariant next();
    void record(const Shown &s);
};

} // namespace seqdock
