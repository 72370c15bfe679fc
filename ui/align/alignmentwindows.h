// Making an alignment window wired to the list: its "Add to List" adds to the workspace and
// its "Open Alignment..." opens another window wired the same way.
#pragma once

class QWidget;

namespace seqdock
{
class AppContext;
class Workspace;

namespace ui
{
class AlignmentWindow;

/// A new top-level alignment window owned by owner (it deletes itself when closed), not yet
/// shown: "Add to List" adds its rows to workspace, "Open Alignment..." opens another such
/// window. workspace must outlive the window.
AlignmentWindow *newAlignmentWindow(AppContext &context, Workspace &workspace, QWidget *owner);

} // namespace ui
} // namespace seqdock
