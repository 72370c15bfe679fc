// The Prompter of the running program: real Qt dialogs.
#pragma once

#include "ui/common/prompter.h"

#include <functional>

namespace seqdock
{

class QtPrompter : public Prompter
{
public:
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

    /// The folder picker is a dialog of its own; it registers itself here.
    static void setFolderPicker(std::function<QString(QWidget *)> picker);
};

} // namespace seqdock
