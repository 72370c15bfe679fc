// The shared file-drop handler: which drags it takes, what a drop reports, and that a drag it
// refuses goes on to the widget below.
#include "ui/common/filedrops.h"

#include <QApplication>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace seqdock;

class FileDropsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drop_data();
    void drop();
    void scrollAreaTakesDropsAtItsViewport();
};

namespace
{

// Sends a drag's entry and its drop to target, as the window system does; returns whether
// the entry was accepted.
bool dragAndDrop(QWidget *target, const QMimeData *mime)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted();
}

} // namespace

void FileDropsTest::drop_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/data/a b.fa"));
    const QUrl c = QUrl::fromLocalFile(QStringLiteral("/data/c.fa"));
    QTest::newRow("files in their order")
        << QList<QUrl>{c, a} << QString()
        << QStringList{QStringLiteral("/data/c.fa"), QStringLiteral("/data/a b.fa")};
    QTest::newRow("addresses left out")
        << QList<QUrl>{QUrl(QStringLiteral("https://example.org/x.fa")), a} << QString()
        << QStringList{QStringLiteral("/data/a b.fa")};
    QTest::newRow("addresses only") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/x.fa"))}
                                    << QString() << QStringList();
    QTest::newRow("text") << QList<QUrl>() << QStringLiteral(">x\nMKV") << QStringList();
}

void FileDropsTest::drop()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(QStringList, files);
    // The handler on a child and on its parent: a drag the child refuses reaches the parent,
    // whose handler refuses it too.
    QWidget parent;
    auto *child = new QWidget(&parent);
    auto *childDrops = new FileDrops(child);
    auto *parentDrops = new FileDrops(&parent);
    QSignalSpy onChild(childDrops, &FileDrops::filesDropped);
    QSignalSpy onParent(parentDrops, &FileDrops::filesDropped);
    QMimeData mime;
    if (!urls.isEmpty())
        mime.setUrls(urls);
    if (!text.isEmpty())
        mime.setText(text);
    const bool accepted = dragAndDrop(child, &mime);
    QCOMPARE(accepted, !files.isEmpty());
    QCOMPARE(onParent.count(), 0);
    if (files.isEmpty()) {
        QCOMPARE(onChild.count(), 0);
    } else {
        QCOMPARE(onChild.count(), 1);
        QCOMPARE(onChild.at(0).at(0).toStringList(), files);
    }
}

void FileDropsTest::scrollAreaTakesDropsAtItsViewport()
{
    // A list view handles no drops of its own here: what it would insert, the handler takes.
    QWidget parent;
    auto *list = new QListView(&parent);
    list->setDragDropMode(QAbstractItemView::DropOnly);
    auto *listDrops = new FileDrops(list);
    auto *parentDrops = new FileDrops(&parent);
    QSignalSpy onList(listDrops, &FileDrops::filesDropped);
    QSignalSpy onParent(parentDrops, &FileDrops::filesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/a.fa"))});
    QVERIFY(dragAndDrop(list->viewport(), &mime));
    QCOMPARE(onList.count(), 1);
    QCOMPARE(onParent.count(), 0);
}

QTEST_MAIN(FileDropsTest)
#include "filedropstest.moc"
