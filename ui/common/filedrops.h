// Files dropped from the desktop: one handler for every widget that opens them.
#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace seqdock
{

/// The local file paths a drop carries, in its order; empty for a drop of text or addresses.
QStringList droppedFiles(const QMimeData *mime);

/// Takes drops of local files on one widget (on its viewport, for a scroll area) and
/// reports them by filesDropped; a drag without files is refused there and goes on to the
/// widgets below it. The widget's own drag handlers are not reached.
class FileDrops : public QObject
{
    Q_OBJECT

public:
    /// Watches @p widget, which accepts drops from now on and owns the handler.
    explicit FileDrops(QWidget *widget);

Q_SIGNALS:
    /// Local files were dropped, in the drop's order.
    void filesDropped(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace seqdock
