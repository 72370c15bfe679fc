// The file-size limit (ulimit -f): past it the system ends the program with SIGXFSZ unless the
// signal is handled. Handled, the write that crosses the limit fails (EFBIG) like any other
// failed write, so a save reports its usual message and the unsaved list lives on.
#pragma once

namespace seqdock
{

/// Installs a handler for SIGXFSZ that does nothing. A handler (not SIG_IGN) is used so that
/// the tools the program starts get the default again when they are executed.
void handleFileSizeLimit();

} // namespace seqdock
