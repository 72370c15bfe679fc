// Services for programs that drive the windows with nobody at them: the help-picture grabber
// and the benchmarks.
#pragma once

#include "app/opener.h"
#include "ui/common/prompter.h"

#include <QStringList>

namespace seqdock
{

/// Answers every question "no" and every request with nothing; keeps the messages shown.
class SilentPrompter : public Prompter
{
public:
    QStringList messages;
    void message(QWidget *, const QString &text, Icon) override { messages.append(text); }
    bool question(QWidget *, const QString &, Icon) override { return false; }
    std::optional<QString> input(QWidget *, const QString &, const QString &,
                                 const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString selectFolder(QWidget *) override { return {}; }
};

/// Opens nothing and says it did.
class NoOpener : public Opener
{
public:
    bool open(const QUrl &) override { return true; }
};

} // namespace seqdock
