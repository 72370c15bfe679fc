// A polite end (SIGTERM, SIGINT, SIGHUP) closes the main window, so temp/ is cleaned up as
// when the user closes it.
#pragma once

class QWidget;

namespace seqdock
{

/// Installs the handlers; window is closed on the first such signal.
void closeOnSignal(QWidget *window);

} // namespace seqdock
