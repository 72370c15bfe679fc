// Files dropped from the desktop.
#pragma once

#include <QStringList>

class QMimeData;

/// The local file paths a drop carries, in its order; empty for a drop of text or addresses.
QStringList droppedFiles(const QMimeData *mime);
