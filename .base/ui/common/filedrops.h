// Files dropped from the desktop.
#pragma once

#include <QStringList>

class QMimeData;

namespace seqdock
{

/// The local file paths a drop carries, in its order; empty for a drop of text or addresses.
QStringList droppedFiles(const QMimeData *mime);

} // namespace seqdock
