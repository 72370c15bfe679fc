// AppContext: the services of one run of the program, made once at start-up and handed to
// every window that needs them: folders, settings, the tool runner, the opener of reports,
// the prompter and the one file dialog.
#pragma once

#include "app/apppaths.h"
#include "app/settings.h"
#include "app/toolrunner.h"
#include "databases/cataloguenotifier.h"
#include "ui/common/commondialog.h"

namespace seqdock
{

class Opener;
class Prompter;

class AppContext
{
public:
    /// The prompter and the opener must outlive the context.
    AppContext(const AppPaths &paths, Prompter &prompter, Opener &opener);
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    const AppPaths &paths() const { return m_paths; }
    const Settings &settings() const { return m_settings; }
    Prompter &prompter() const { return m_prompter; }
    Opener &opener() const { return m_opener; }
    /// The one runner of outside tools: a tool started replaces the one running.
    ToolRunner &runner() { return m_runner; }
    /// The file dialog shared by the windows, which offers the last name chosen again.
    CommonDialog &commonDialog() { return m_commonDialog; }
    /// Announces changes of the databases to the windows that list them.
    CatalogueNotifier &catalogue() { return m_catalogue; }

private:
    AppPaths m_paths;
    Settings m_settings;
    Prompter &m_prompter;
    Opener &m_opener;
    ToolRunner m_runner;
    CommonDialog m_commonDialog;
    CatalogueNotifier m_catalogue;
};

} // namespace seqdock
