#include "scriptedprompter.h"

namespace seqdock
{

QStringList ScriptedPrompter::messages() const
{
    QStringList texts;
    for (const Shown &s : shown)
        if (s.kind == QStringLiteral("message") || s.kind == QStringLiteral("question"))
            texts.append(s.text);
    return texts;
}

QVariant ScriptedPrompter::next()
{
    return answers.isEmpty() ? QVariant() : answers.dequeue();
}

void ScriptedPrompter::record(const Shown &s)
{
    shown.append(s);
    if (onPrompt)
        onPrompt(s);
}

void ScriptedPrompter::message(QWidget *parent, const QString &text, Icon icon)
{
    record({QStringLiteral("message"), text, icon, {}, {}, parent});
}

bool ScriptedPrompter::question(QWidget *parent, const QString &text, Icon icon)
{
    record({QStringLiteral("question"), text, icon, {}, {}, parent});
    const QVariant answer = next();
    return answer.isValid() && answer.toBool();
}

std::optional<QString> ScriptedPrompter::input(QWidget *parent, const QString &prompt,
                                               const QString &, const QString &value)
{
    record({QStringLiteral("input"), prompt, Icon::None, {}, value, parent});
    const QVariant answer = next();
    if (!answer.isValid() || answer.isNull())
        return std::nullopt;
    return answer.toString();
}

QString ScriptedPrompter::openFileName(QWidget *parent, const QString &title,
                                       const QString &fileName, const QString &filter)
{
    record({QStringLiteral("open"), title, Icon::None, filter, fileName, parent});
    return next().toString();
}

QString ScriptedPrompter::saveFileName(QWidget *parent, const QString &title,
                                       const QString &fileName, const QString &filter)
{
    record({QStringLiteral("save"), title, Icon::None, filter, fileName, parent});
    return next().toString();
}

QString ScriptedPrompter::saveFileNameWithChoice(QWidget *parent, const QString &title,
                                                 const QString &fileName, const QString &filter,
                                                 QString *selectedFilter)
{
    choicesOffered.append(selectedFilter ? *selectedFilter : QString());
    record({QStringLiteral("save"), title, Icon::None, filter, fileName, parent});
    const QVariant answer = next();
    if (answer.typeId() == QMetaType::QStringList) {
        const QStringList pathAndChoice = answer.toStringList();
        if (selectedFilter && pathAndChoice.size() > 1)
            *selectedFilter = pathAndChoice[1];
        return pathAndChoice.value(0);
    }
    return answer.toString();
}

QString ScriptedPrompter::selectFolder(QWidget *parent)
{
    record({QStringLiteral("folder"), {}, Icon::None, {}, {}, parent});
    return next().toString();
}

} // namespace seqdock
