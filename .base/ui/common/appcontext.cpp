/*
 * Builds the shared services from the paths and keeps the prompter and opener by reference.
 */
#include "ui/common/appcontext.h"

namespace seqdock
{

AppContext::AppContext(const AppPaths &paths, Prompter &prompter, Opener &opener)
    : m_paths(paths), m_settings(paths), m_prompter(prompter), m_opener(opener),
      m_runner(paths.appDir), m_commonDialog(prompter)
{
}

} // namespace seqdock
