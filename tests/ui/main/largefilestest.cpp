// The main window with files of many records and with one long record: after reading, deleting
// many entries and saving, the list, the store, the current record and the status bar end as
// they do for a small file; a read from a pipe can be cancelled from the status bar.
#include "gzipped.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/common/sequenceview.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace seqdock;

namespace
{
struct Generated {
    QByteArray file;
    QByteArrayList names;
    QByteArrayList residues;  // as stored: cleaned
    QList<qint64> recordEnds; // file offset after each record's last line
};

// Records of varied length in lines of 60, lower and upper case, LF and CR LF line ends; the
// record at `refusedAt` (0-based, -1 for none) holds digits only.
Generated generate(int records, int meanLength, int refusedAt = -1)
{
    static const char amino[] = "ACDEFGHIKLMNPQRSTVWY";
    Generated g;
    quint32 x = 12345;
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (int i = 0; i < records; ++i) {
        const QByteArray name = "p" + QByteArray::number(i + 1) + " generated protein";
        const QByteArray end = i % 3 ? "\n" : "\r\n";
        g.file += ">" + name + end;
        if (i == refusedAt) {
            g.file += "0123 4567" + end;
        } else {
            const int length = 1 + int(next() >> 8) % (2 * meanLength);
            QByteArray r(length, Qt::Uninitialized);
            for (int k = 0; k < length; ++k)
                r[k] = amino[(next() >> 16) % 20];
            for (int k = 0; k < length; k += 60) {
                const QByteArray line = r.mid(k, 60);
                g.file += (i % 2 ? line.toLower() : line) + end;
            }
            g.names << name;
            g.residues << r;
        }
        g.recordEnds << g.file.size();
    }
    return g;
}

QByteArray savedForm(const QByteArrayList &names, const QByteArrayList &residues)
{
    QByteArray out;
    for (qsizetype i = 0; i < names.size(); ++i)
        out += ">" + names[i] + "\r\n" + residues[i] + "\r\n";
    return out;
}
} // namespace

class LargeFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void manyRecordsOpenDeleteSave();
    void refusedRecordSeenInFileOrder();
    void oneLongRecord();
    void cancelKeepsRecordsReadSoFar();
    void dropDuringReadIsReadAfterIt();
    void commandsWhileRecordsAreReleased_data();
    void commandsWhileRecordsAreReleased();
    void compressedOpensAsPlain_data();
    void compressedOpensAsPlain();

private:
    struct Fixture {
        TestAppFolder app;
        ScriptedPrompter prompter;
        RecordingOpener opener;
        MainWindow w{app.paths(), prompter, opener};
    };
    static QAction *action(MainWindow &w, const char *name)
    {
        return w.findChild<QAction *>(QLatin1String(name));
    }
    // The end state every command that leaves one current entry must leave.
    static void verifyCurrentRow(MainWindow &w, int row)
    {
        QCOMPARE(w.list()->selectedRowsAscending(), QVector<int>{row});
        const qint32 id = w.listModel()->idAt(row);
        QCOMPARE(w.workspace().currentId(), id);
        const RecordView record = w.workspace().store().find(id);
        QVERIFY(record);
        // The view shows the stored residues themselves, not a copy.
        QCOMPARE(w.sequenceView()->text().constData(), record->residues.constData());
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label3"))->text(),
                 QString::fromUtf8(record->name));
        QCOMPARE(w.statusPanel(1)->text(),
                 QStringLiteral("Total Sequences:%1").arg(w.listModel()->rowCount()));
        QCOMPARE(w.statusPanel(3)->text(),
                 QStringLiteral("Sequence Length:%1").arg(record->residues.size()));
        QVERIFY(action(w, "mnuSaveSeq")->isEnabled());
        QVERIFY(action(w, "mnuCopy")->isEnabled());
    }
    // The list holds exactly these records of g, in this order, and the store nothing else
    // (once the records of removed entries are released).
    static void verifyListed(MainWindow &w, const Generated &g, const QList<int> &indexes)
    {
        QCOMPARE(w.listModel()->rowCount(), int(indexes.size()));
        QTRY_VERIFY(!w.workspace().isReleasing());
        QCOMPARE(w.workspace().store().count(), qint32(indexes.size()));
        for (int row = 0; row < indexes.size(); ++row) {
            const RecordView record = w.workspace().store().find(w.listModel()->idAt(row));
            QVERIFY2(record, qPrintable(QStringLiteral("row %1").arg(row)));
            if (record->name != g.names[indexes[row]] ||
                record->residues != g.residues[indexes[row]])
                QFAIL(qPrintable(QStringLiteral("row %1 holds %2")
                                     .arg(row)
                                     .arg(QString::fromUtf8(record->name))));
        }
    }
};

void LargeFilesTest::manyRecordsOpenDeleteSave()
{
    const int n = 200000;
    const Generated g = generate(n, 40);
    Fixture f;
    f.w.startUp({});
    QVERIFY(f.app.write(QStringLiteral("many.fa"), g.file));
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("many.fa"))), FastaReader::Status::Ok);
    QList<int> all;
    for (int i = 0; i < n; ++i)
        all << i;
    verifyListed(f.w, g, all);
    verifyCurrentRow(f.w, n - 1);
    QCOMPARE(f.w.workspace().currentId(), qint32(n));
    QVERIFY(f.prompter.messages().isEmpty());
    QVERIFY(!f.w.findChild<QProgressBar *>(QStringLiteral("readProgress"))->isVisible());

    // Delete 100,000 entries selected in 10,000 runs of ten: the others stay in order and
    // the first entry becomes current and the only one selected.
    QItemSelection selection;
    QList<int> kept;
    for (int row = 0; row < n; row += 20) {
        selection.select(f.w.listModel()->index(row + 5), f.w.listModel()->index(row + 14));
        for (int k = 0; k < 20; ++k)
            if (k < 5 || k >= 15)
                kept << row + k;
    }
    f.w.list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(f.w.list()->selectedCount(), 100000);
    QVERIFY(action(f.w, "mnuDelete")->isEnabled());
    action(f.w, "mnuDelete")->trigger();
    // The list changes at once; the records go over the next turns of the event loop.
    QCOMPARE(f.w.listModel()->rowCount(), int(kept.size()));
    QVERIFY(f.w.workspace().isReleasing());
    verifyCurrentRow(f.w, 0);
    verifyListed(f.w, g, kept);
    verifyCurrentRow(f.w, 0);
    QVERIFY(!f.w.workspace().store().find(6));             // the sixth record was deleted
    QCOMPARE(f.w.workspace().store().lastId(), qint32(n)); // identifiers are not reused

    // "SaveSeqs" writes every entry in list order, selected or not, byte for byte.
    QByteArrayList names, residues;
    for (int i : kept) {
        names << g.names[i];
        residues << g.residues[i];
    }
    const QString saved = f.app.path(QStringLiteral("saved.fa"));
    f.prompter.answers.enqueue(saved);
    action(f.w, "mnuSaveSeqs")->trigger();
    QVERIFY(f.prompter.messages().isEmpty());
    const QByteArray written = TestAppFolder::read(saved);
    const QByteArray expected = savedForm(names, residues);
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);

    // Read back, the saved file gives the same records again.
    Fixture again;
    again.w.startUp({});
    QCOMPARE(again.w.openSequenceFile(saved), FastaReader::Status::Ok);
    verifyListed(again.w, g, kept);
    verifyCurrentRow(again.w, int(kept.size()) - 1);
}

void LargeFilesTest::refusedRecordSeenInFileOrder()
{
    // The message for a record without residues comes when the records before it are listed
    // and the last of them is current; reading then goes on to the end.
    const int n = 60000, refused = 41234;
    const Generated g = generate(n, 30, refused);
    Fixture f;
    f.w.startUp({});
    QVERIFY(f.app.write(QStringLiteral("one bad.fa"), g.file));
    int rowsAtMessage = -1;
    qint32 currentAtMessage = -1;
    f.prompter.onPrompt = [&](const ScriptedPrompter::Shown &) {
        rowsAtMessage = f.w.listModel()->rowCount();
        currentAtMessage = f.w.workspace().currentId();
    };
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("one bad.fa"))),
             FastaReader::Status::Ok);
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("Error! Please check your sequence!")});
    QCOMPARE(rowsAtMessage, refused);
    QCOMPARE(currentAtMessage, qint32(refused));
    QList<int> all;
    for (int i = 0; i < n - 1; ++i)
        all << i;
    verifyListed(f.w, g, all);
    verifyCurrentRow(f.w, n - 2);
}

void LargeFilesTest::oneLongRecord()
{
    // One record of 20,000,000 residues, read in many pieces on several threads.
    QByteArray residues(20000000, Qt::Uninitialized);
    static const char nuc[] = "ACGT";
    quint32 x = 7;
    for (qsizetype i = 0; i < residues.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        residues[i] = nuc[x >> 30];
    }
    QByteArray file = ">chrT test chromosome\n";
    file.reserve(residues.size() * 62 / 60);
    for (qsizetype i = 0; i < residues.size(); i += 60)
        file += residues.mid(i, 60).toLower() + "\n";
    Fixture f;
    f.w.startUp({});
    QVERIFY(f.app.write(QStringLiteral("chrT.fa"), file));
    file = QByteArray();
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("chrT.fa"))), FastaReader::Status::Ok);
    QCOMPARE(f.w.listModel()->rowCount(), 1);
    verifyCurrentRow(f.w, 0);
    QCOMPARE(f.w.statusPanel(3)->text(), QStringLiteral("Sequence Length:20000000"));
    QVERIFY(f.w.workspace().current()->residues == residues);

    const QString saved = f.app.path(QStringLiteral("chrT saved.txt"));
    f.prompter.answers.enqueue(saved);
    action(f.w, "mnuSaveSeq")->trigger();
    const QByteArray written = TestAppFolder::read(saved);
    QCOMPARE(written.size(), qsizetype(20000000 + 25));
    QVERIFY(written == ">chrT test chromosome\r\n" + residues + "\r\n");
}

void LargeFilesTest::cancelKeepsRecordsReadSoFar()
{
    // A pipe gives the first part of a file, then waits: the progress bar shows, its Cancel
    // button is clicked, the pipe gives the rest. The records read before stay; the one
    // being read when the read stopped is dropped.
    const int n = 50000, firstPart = 20000;
    const Generated g = generate(n, 30);
    Fixture f;
    f.w.startUp({});
    const QString fifo = f.app.path(QStringLiteral("pipe.fa"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The first part ends after the header line of the next record, which completes the
    // records before it.
    const qint64 cut = g.recordEnds[firstPart - 1] + g.names[firstPart].size() + 2;
    std::atomic<bool> go{false};
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd < 0)
            return;
        auto put = [fd](const char *p, qint64 size) {
            while (size > 0) {
                const ssize_t w = ::write(fd, p, size_t(size));
                if (w <= 0)
                    return; // the reader stopped and closed its end
                p += w;
                size -= w;
            }
        };
        put(g.file.constData(), cut);
        while (!go)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        put(g.file.constData() + cut, g.file.size() - cut);
        ::close(fd);
    });
    auto *progress = f.w.findChild<QProgressBar *>(QStringLiteral("readProgress"));
    auto *cancel = f.w.findChild<QToolButton *>(QStringLiteral("readCancel"));
    QVERIFY(progress && cancel);
    f.w.show();
    QString progressText;
    QTimer poll;
    poll.setInterval(2);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!progress->isVisible() || !cancel->isVisible())
            return;
        progressText = progress->format();
        poll.stop();
        QTest::mouseClick(cancel, Qt::LeftButton);
        go = true;
    });
    poll.start();
    const FastaReader::Status status = f.w.openSequenceFile(fifo);
    poll.stop();
    go = true;
    writer.join();
    QCOMPARE(status, FastaReader::Status::Cancelled);
    QVERIFY(progressText.endsWith(QStringLiteral(" MB")));
    QVERIFY(!progress->isVisible());
    QVERIFY(!cancel->isVisible());
    const int kept = f.w.listModel()->rowCount();
    QVERIFY2(kept >= firstPart && kept < n, qPrintable(QString::number(kept)));
    QList<int> prefix;
    for (int i = 0; i < kept; ++i)
        prefix << i;
    verifyListed(f.w, g, prefix);
    verifyCurrentRow(f.w, kept - 1);
    QVERIFY(f.prompter.messages().isEmpty());
}

void LargeFilesTest::dropDuringReadIsReadAfterIt()
{
    // A file dropped on the list while a slow read goes on is read once that read has ended
    // (from the event loop), and the window ends as after reading the two one after the other.
    const Generated first = generate(3000, 30);
    const Generated second = generate(500, 20);
    Fixture f;
    f.w.startUp({});
    f.w.show();
    QVERIFY(f.app.write(QStringLiteral("second.fa"), second.file));
    const QString fifo = f.app.path(QStringLiteral("slow.fa"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> go{false};
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd < 0)
            return;
        const qint64 half = first.file.size() / 2;
        qint64 done = 0;
        while (done < first.file.size()) {
            if (done >= half)
                while (!go)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const ssize_t w = ::write(fd, first.file.constData() + done,
                                      size_t(qMin<qint64>(4096, first.file.size() - done)));
            if (w <= 0)
                break;
            done += w;
        }
        ::close(fd);
    });
    auto *progress = f.w.findChild<QProgressBar *>(QStringLiteral("readProgress"));
    int rowsWhenDropped = -1;
    QTimer poll;
    poll.setInterval(2);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!progress->isVisible())
            return;
        poll.stop();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(f.app.path(QStringLiteral("second.fa")))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.w.list()->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.w.list()->viewport(), &drop);
        rowsWhenDropped = f.w.listModel()->rowCount();
        go = true;
    });
    poll.start();
    const FastaReader::Status status = f.w.openSequenceFile(fifo);
    poll.stop();
    go = true;
    writer.join();
    QCOMPARE(status, FastaReader::Status::Ok);
    QVERIFY(rowsWhenDropped >= 0 && rowsWhenDropped < 3000); // the drop did not read at once
    QTRY_COMPARE(f.w.listModel()->rowCount(), 3500);
    Generated both = first;
    both.names += second.names;
    both.residues += second.residues;
    QList<int> all;
    for (int i = 0; i < 3500; ++i)
        all << i;
    verifyListed(f.w, both, all);
    verifyCurrentRow(f.w, 3499);
    QVERIFY(!progress->isVisible());
}

void LargeFilesTest::compressedOpensAsPlain_data()
{
    // How the file reaches the window; the compressed file's name says nothing of gzip.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("damaged");
    for (const char *way : {"open", "command line", "drop"}) {
        QTest::addRow("%s", way) << QString::fromLatin1(way) << false;
        QTest::addRow("%s, damaged", way) << QString::fromLatin1(way) << true;
    }
}

void LargeFilesTest::compressedOpensAsPlain()
{
    QFETCH(QString, way);
    QFETCH(bool, damaged);
    const int n = 20000;
    const Generated g = generate(n, 40);
    QByteArray packed =
        gzipped(g.file.left(g.file.size() / 3)) + gzipped(g.file.mid(g.file.size() / 3));
    if (damaged)
        packed.chop(packed.size() / 4);
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("proteins.dat"), packed));
    const QString path = f.app.path(QStringLiteral("proteins.dat"));
    if (way == QLatin1String("command line")) {
        f.w.startUp({path});
    } else {
        f.w.startUp({});
        if (way == QLatin1String("open")) {
            f.prompter.answers.enqueue(path);
            action(f.w, "mnuFileOpen")->trigger();
        } else {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(f.w.list()->viewport(), &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.w.list()->viewport(), &drop);
        }
    }
    QTRY_VERIFY(!f.w.isReading());
    const int listed = f.w.listModel()->rowCount();
    QList<int> indexes;
    for (int i = 0; i < listed; ++i)
        indexes << i;
    // The records of the plain text, in order, each whole.
    verifyListed(f.w, g, indexes);
    verifyCurrentRow(f.w, listed - 1);
    if (!damaged) {
        QCOMPARE(listed, n);
        QCOMPARE(f.prompter.messages(), QStringList{});
        return;
    }
    // Those before the damage stay; the one it cut does not: it ends after them in the file.
    QVERIFY(listed > 0 && listed < n);
    QVERIFY(g.recordEnds[listed - 1] <= g.file.size());
    // Each box stands on the main window, also when it comes from the start-up read.
    for (const ScriptedPrompter::Shown &shown : std::as_const(f.prompter.shown))
        QCOMPARE(shown.parent.data(), static_cast<QWidget *>(&f.w));
    QCOMPARE(f.prompter.messages(),
             QStringList{QStringLiteral("\"%1\" is damaged: it ends before its compressed data "
                                        "does. %2 sequences read before the damage stay in the "
                                        "list; the one it cut off was left out.")
                             .arg(path, QLocale(QLocale::English).toString(listed))});
}

QTEST_MAIN(LargeFilesTest)
#include "largefilestest.moc"

void LargeFilesTest::commandsWhileRecordsAreReleased_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("another large delete") << QStringLiteral("delete large");
    QTest::newRow("a delete of the current entry") << QStringLiteral("delete current");
    QTest::newRow("a read") << QStringLiteral("read");
}

void LargeFilesTest::commandsWhileRecordsAreReleased()
{
    // A large delete leaves the list at once and releases its records over the next turns of
    // the event loop; what the user does meanwhile ends as it would after the release.
    QFETCH(QString, then);
    const int n = 30000;
    const Generated g = generate(n, 20);
    const Generated more = generate(40, 25);
    Fixture f;
    f.w.startUp({});
    QVERIFY(f.app.write(QStringLiteral("many.fa"), g.file));
    QVERIFY(f.app.write(QStringLiteral("more.fa"), more.file));
    QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("many.fa"))), FastaReader::Status::Ok);
    QList<int> kept;
    for (int i = 0; i < n; ++i)
        kept << i;
    // Every other entry from row 1 on: 15,000 runs of one.
    auto selectEveryOther = [&f] {
        QItemSelection selection;
        for (int row = 1; row < f.w.listModel()->rowCount(); row += 2)
            selection.select(f.w.listModel()->index(row), f.w.listModel()->index(row));
        f.w.list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    };
    auto keepEveryOther = [](const QList<int> &from) {
        QList<int> left;
        for (int i = 0; i < from.size(); i += 2)
            left << from[i];
        return left;
    };
    selectEveryOther();
    action(f.w, "mnuDelete")->trigger();
    kept = keepEveryOther(kept);
    QVERIFY(f.w.workspace().isReleasing());
    QCOMPARE(f.w.listModel()->rowCount(), int(kept.size()));
    verifyCurrentRow(f.w, 0);

    int current = 0;
    if (then == QLatin1String("delete large")) {
        selectEveryOther();
        action(f.w, "mnuDelete")->trigger();
        kept = keepEveryOther(kept);
    } else if (then == QLatin1String("delete current")) {
        // Row 0 is current and the only one selected: the next entry takes its place.
        action(f.w, "mnuDelete")->trigger();
        kept.removeFirst();
    } else {
        QCOMPARE(f.w.openSequenceFile(f.app.path(QStringLiteral("more.fa"))),
                 FastaReader::Status::Ok);
        current = int(kept.size()) + more.names.size() - 1;
    }
    QCOMPARE(f.w.listModel()->rowCount(), then == QLatin1String("read")
                                              ? int(kept.size()) + int(more.names.size())
                                              : int(kept.size()));
    verifyCurrentRow(f.w, current);
    QTRY_VERIFY(!f.w.workspace().isReleasing());
    if (then == QLatin1String("read")) {
        QCOMPARE(f.w.workspace().store().count(), qint32(kept.size() + more.names.size()));
        for (int i = 0; i < more.names.size(); ++i) {
            const RecordView record =
                f.w.workspace().store().find(f.w.listModel()->idAt(int(kept.size()) + i));
            QVERIFY(record && record->name == more.names[i]);
        }
    } else {
        verifyListed(f.w, g, kept);
    }
    verifyCurrentRow(f.w, current);
}
