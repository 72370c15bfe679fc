// ToolOutcome: how one run of an outside program ended, from the caller's point of view.
#pragma once

namespace seqdock
{

enum class ToolOutcome {
    NotStarted, // the program is missing, not executable, or could not be started
    Finished,   // it ran to its own end: it exited, or crashed (see ToolResult::crashed)
    Superseded, // a newer run in the same slot ended it; its output must not be used
    Cancelled,  // it was cancelled, or its handle was destroyed, with everything it started
    TimedOut,   // it ran past its time limit and was ended with everything it started
};

} // namespace seqdock
