// The benchmark harness: generates large sequence files and measures reading, storing,
// listing, deleting, writing a query file and showing a genome-sized sequence. Each command
// prints one line of key=value figures for bench/run.sh to compare with other tools.
#include "app/opener.h"
#include "search/queryfile.h"
#include "tests/support/signalwaits.h"
#include "ui/common/prompter.h"
#include "ui/common/sequenceview.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequenceeditor.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"
#include "workspace/fastareader.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

using namespace seqdock;

// Handed to posix_spawnp so that seqtk, seqkit and this program's own child runs inherit the
// environment, PATH included.
extern char **environ;

namespace
{
// Ends the process at once, as a user closing the program does not wait for millions of
// records to be freed one by one; the figures are printed already.
[[noreturn]] void quickExit(int code)
{
    // _exit() skips the stdio flush and every destructor. The streams are therefore flushed here,
    // and callers must remove their temporary folders before calling.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

// The highest resident size over the whole life of the process, in KB on Linux. It never falls, so
// a figure for one step needs either a fresh process or resetPeakRss() with currentPeakRssKb().
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The peak resident size since the last reset (the kernel's high-water mark).
long currentPeakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return peakRssKb();
    // A line such as "VmHWM:   123456 kB" loses its six-character key and the padding, and the
    // part before the next space gives 123456. Without such a line the lifetime peak is returned.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return peakRssKb();
}

void resetPeakRss()
{
    // Writing 5 to clear_refs makes the kernel set the high-water mark back to the present
    // resident size. If the file cannot be opened nothing changes, and a later peak still includes
    // what came before.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

long currentRssKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages, so it is scaled by the page size:
    // 25600 pages of 4 KB are 102400 KB.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// A small fast generator so that 1 GB is written in seconds.
struct Rng {
    // The fixed seed makes every generated file the same from run to run. The state must not be
    // zero, since shifts and exclusive-ors would then give zero for ever.
    quint64 s = 0x9E3779B97F4A7C15ull;
    quint32 next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return quint32(s >> 11);
    }
};

// A short write, as on a full disk, counts as failure.
bool writeAll(FILE *f, const QByteArray &b)
{
    return std::fwrite(b.constData(), 1, size_t(b.size()), f) == size_t(b.size());
}

// Records of about equal size that fill `bytes`, residues in lines of 60.
int genProteins(const QString &path, qint64 bytes, qint64 records)
{
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return 1;
    static const char amino[] = "ACDEFGHIKLMNPQRSTVWY";
    Rng rng;
    // An integer division, so records must not be zero.
    const qint64 perRecord = bytes / records;
    QByteArray out;
    out.reserve(8 << 20);
    for (qint64 i = 1; i <= records; ++i) {
        out += ">sp|P" + QByteArray::number(i).rightJustified(7, '0') + "|PROT" +
               QByteArray::number(i) + " Generated protein OS=Bench\n";
        // About 40 bytes are set aside for the header, 60/61 allows for the line break after every
        // 60 residues, and the random part varies the length by up to 10 either way. For
        // 1,000,000,000 bytes in 2,000,000 records, perRecord is 500, the base length 460 * 60 /
        // 61 = 452, and records have 442 to 462 residues. Tiny targets still get one residue.
        const qint64 residues =
            qMax<qint64>(1, (perRecord - 40) * 60 / 61 + qint64(rng.next() % 21) - 10);
        for (qint64 r = 0; r < residues; r += 60) {
            const qint64 n = qMin<qint64>(60, residues - r);
            for (qint64 k = 0; k < n; ++k)
                out += amino[rng.next() % 20];
            out += '\n';
        }
        // Written out in blocks of more than 7 MiB, so memory stays small whatever the file size
        // and there are few write calls.
        if (out.size() > (7 << 20)) {
            if (!writeAll(f, out))
                return 1;
            out.clear();
        }
    }
    // The result of fclose() counts too, because data still in the stdio buffer is written only
    // then and can fail there.
    const bool ok = writeAll(f, out) && std::fclose(f) == 0;
    return ok ? 0 : 1;
}

// One record of `bases` nucleotides in lines of `width` (0: all on one line, CR LF ended, as
// "SaveSeqs" writes it).
int genGenome(const QString &path, qint64 bases, qint64 width)
{
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return 1;
    static const char nuc[] = "ACGT";
    Rng rng;
    const QByteArray lineEnd = width > 0 ? "\n" : "\r\n";
    // With width 0 this is only the size of the pieces in which the single line is generated, 1
    // MiB, and not a line length in the file.
    const qint64 line = width > 0 ? width : qint64(1) << 20;
    QByteArray out = ">chrB generated chromosome of " + QByteArray::number(bases) + " bp" + lineEnd;
    out.reserve(8 << 20);
    for (qint64 r = 0; r < bases; r += line) {
        const qint64 n = qMin<qint64>(line, bases - r);
        for (qint64 k = 0; k < n; ++k)
            out += nuc[rng.next() & 3];
        // With a width, every piece is a line and gets its end: 250 bases at width 60 make lines
        // of 60, 60, 60, 60 and 10. With width 0, only the piece that reaches the last base is
        // ended, so the pieces join into one line.
        if (width > 0 || r + n == bases)
            out += lineEnd;
        if (out.size() > (7 << 20)) {
            if (!writeAll(f, out))
                return 1;
            out.clear();
        }
    }
    const bool ok = writeAll(f, out) && std::fclose(f) == 0;
    return ok ? 0 : 1;
}

// Reads, cleans and stores a file without any window: the reader's own throughput.
int readBench(const QString &path, int threads, qint64 chunkBytes)
{
    // The baseline is taken before the workspace exists, so its fixed cost is spread over the
    // records as well.
    const long rssBefore = currentRssKb();
    // Left to the process's end: freeing two million records is no part of reading them.
    Workspace &workspace = *new Workspace;
    qint64 residues = 0;
    QElapsedTimer timer;
    timer.start();
    FastaReader::Options options;
    options.threads = threads;
    // Zero, which is also what main() passes when the argument is absent, keeps the reader's own
    // default.
    if (chunkBytes > 0)
        options.chunkSize = chunkBytes;
    const FastaReader::Result result = FastaReader::readFile(
        path,
        [&](std::vector<IncomingSeq> &&batch) {
            // The residues are counted before the batch is moved into the workspace; afterwards
            // its contents must not be relied on.
            for (const IncomingSeq &s : batch)
                residues += s.sequence.size();
            workspace.addCleanedBatch(std::move(batch));
        },
        nullptr, {}, options);
    // The clock is read before the memory, so the accounting is no part of the reading time.
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long rssAfter = currentRssKb();
    const qint64 records = workspace.store().count();
    // Growth of the resident size less the residues, per record. A growth of 1000 KB (1,024,000
    // bytes) with 1,000,000 residues in 100 records gives 240 bytes each; no records give 0
    // instead of a division by zero.
    const double overhead =
        records ? ((rssAfter - rssBefore) * 1024.0 - double(residues)) / records : 0;
    std::printf(
        "read threads=%d seconds=%.3f MBps=%.0f records=%lld residues=%lld "
        "peak_bytes_per_residue=%.3f held_bytes_per_record_beyond_residues=%.0f status=%d\n",
        threads, seconds, result.bytesRead / 1e6 / seconds, records, residues,
        peakRssKb() * 1024.0 / double(qMax<qint64>(1, residues)), overhead, int(result.status));
    return result.status == FastaReader::Status::Ok ? 0 : 1;
}

// Answers every dialog at once, so that no modal window can stop a measurement: questions get no,
// inputs and file choices get nothing. The exception is the save dialog, which returns saveAs and
// so lets the "SaveSeqs" command run unattended to a chosen file.
class QuietPrompter : public Prompter
{
public:
    int messages = 0;
    void message(QWidget *, const QString &, Icon) override { ++messages; }
    bool question(QWidget *, const QString &, Icon) override { return false; }
    std::optional<QString> input(QWidget *, const QString &, const QString &,
                                 const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return saveAs;
    }
    QString selectFolder(QWidget *) override { return {}; }
    QString saveAs;
};

// Claims success without starting a viewer, whose start would disturb the timing.
class NoOpener : public Opener
{
public:
    bool open(const QUrl &) override { return true; }
};

// Reads the timer and restarts it, so successive calls measure laps. Whatever runs between two
// calls belongs to the second one unless the caller restarts the timer itself.
double msSince(QElapsedTimer &t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

// The sequence view and the list of a window that holds a large file: scrolling, painted.
void benchViewAndList(MainWindow &w, QElapsedTimer &t)
{
    SequenceListView *list = w.list();
    const int rows = w.listModel()->rowCount();
    // The sequence view: shows the current record without a copy of its residues.
    SequenceView *view = w.sequenceView();
    const RecordView current = w.workspace().current();
    // Compares the addresses, not the contents: equal pointers prove that the view shows the
    // store's own bytes. Without a current record the test stops early and gives false.
    const bool shared = current && view->text().constData() == current->residues.constData();
    QScrollBar *vbar = view->verticalScrollBar();
    double viewWorst = 0;
    for (int i = 0; i <= 10; ++i) {
        t.restart();
        // Eleven stops from the top to the very end. The product is formed in 64 bits because the
        // maximum of a long record times 10 could overflow an int.
        vbar->setValue(int(qint64(vbar->maximum()) * i / 10));
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // it out of the measured time.
        view->viewport()->repaint();
        viewWorst = qMax(viewWorst, msSince(t));
    }
    std::printf("view residues=%lld shares_store_bytes=%d worst_scroll_paint_ms=%.2f\n",
                qlonglong(current ? current->residues.size() : 0), int(shared), viewWorst);

    // The list: jumps across the whole list, each painted.
    QScrollBar *lbar = list->verticalScrollBar();
    double listWorst = 0;
    for (int i = 0; i <= 20; ++i) {
        t.restart();
        lbar->setValue(int(qint64(lbar->maximum()) * ((i * 7) % 21) / 20));
        list->viewport()->repaint();
        listWorst = qMax(listWorst, msSince(t));
    }
    std::printf("list rows=%d worst_scroll_paint_ms=%.2f\n", rows, listWorst);
}

// A search's query file for the biggest record, and "SaveSeqs" of every entry.
void benchQueryAndSave(MainWindow &w, const AppPaths &paths, qint32 biggestId, qint64 biggest,
                       const QString &saveTo, QElapsedTimer &t)
{
    SequenceListView *list = w.list();
    SequenceListModel *model = w.listModel();
    const int rows = model->rowCount();
    // A search's query file for the biggest record.
    t.restart();
    QString error;
    // The id comes from the caller's pass over the whole list, so this has to run before any entry
    // is deleted.
    const bool written = writeQueryFile(w.workspace().store(), paths, biggestId, &error);
    const double queryMs = msSince(t);
    std::printf("query residues=%lld seconds=%.3f ok=%d\n", qlonglong(biggest), queryMs / 1000,
                int(written));
    // The query file is named after the record's id in the temp folder; it is removed so that
    // nothing of it remains for the steps after this one.
    QFile::remove(paths.tempPath + QString::number(biggestId) + QStringLiteral(".ts"));

    // "SaveSeqs" of every entry, when a target is given.
    if (!saveTo.isEmpty() && rows > 0) {
        QAction *saveSeqs = w.findChild<QAction *>(QStringLiteral("mnuSaveSeqs"));
        // The selection is made before the timer restarts, so selecting millions of rows is not
        // charged to the save.
        list->selectionModel()->select(QItemSelection(model->index(0), model->index(rows - 1)),
                                       QItemSelectionModel::ClearAndSelect);
        t.restart();
        // The command gets its file name from the prompter, so saveTo must be the same path that
        // windowBench() stored in QuietPrompter::saveAs. Otherwise the size read below would
        // belong to another file.
        saveSeqs->trigger();
        const double saveMs = msSince(t);
        const qint64 saved = QFileInfo(saveTo).size();
        std::printf("save seconds=%.3f MBps=%.0f bytes=%lld\n", saveMs / 1000,
                    saved / 1e6 / (saveMs / 1000), saved);
        QFile::remove(saveTo);
    }
}

// Deleting many selected entries at once.
void benchDeletes(MainWindow &w, QElapsedTimer &t)
{
    SequenceListView *list = w.list();
    SequenceListModel *model = w.listModel();
    // Deleting 100,000 selected entries (or half of a smaller list), first as one run of
    // entries, then as 10,000 runs of ten spread over the list (as control-clicks leave it).
    QAction *del = w.findChild<QAction *>(QStringLiteral("mnuDelete"));
    // The time covers the command, the events it leaves behind and the repaint of the list, but
    // not the selecting. The number of entries is read beforehand, because the deletion takes the
    // selection with it.
    auto timedDelete = [&](const QItemSelection &selection, const char *shape) {
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        const int count = list->selectedCount();
        t.restart();
        del->trigger();
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        const double delMs = msSince(t);
        std::printf("delete shape=%s entries=%d seconds=%.3f remaining=%d\n", shape, count,
                    delMs / 1000, model->rowCount());
    };
    if (model->rowCount() > 1) {
        const int rowsNow = model->rowCount();
        // The block sits in the middle of the list: of 2,000,000 rows it takes 100,000 from row
        // 950,000 on, and of 3 rows just the one at index 1.
        const int count = qMin(100000, rowsNow / 2);
        const int from = (rowsNow - count) / 2;
        timedDelete(QItemSelection(model->index(from), model->index(from + count - 1)), "run");
    }
    // The row count is read anew, since the first deletion has shortened the list; runs of ten
    // need at least 20 rows.
    if (model->rowCount() >= 20) {
        const int rowsNow = model->rowCount();
        const int runs = qMin(10000, rowsNow / 20);
        // Never less than 20, because runs is at most a twentieth of the rows; so the runs of ten
        // cannot touch and merge. With 1,900,000 rows there are 10,000 runs at a stride of 190:
        // rows 0 to 9, 190 to 199 and so on.
        const int stride = rowsNow / runs;
        QItemSelection spread;
        for (int i = 0; i < runs; ++i)
            spread.select(model->index(i * stride), model->index(i * stride + 9));
        timedDelete(spread, "spread");
    }
}

// The main window offscreen: open until the list shows the last entry, then the commands
// that must stay quick at this size.
[[noreturn]] void windowBench(const QString &path, const QString &saveTo, bool openOnly = false)
{
    // A throwaway application folder keeps the run apart from any real data. quickExit() does not
    // run destructors, so each way out below removes the folder by hand.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const AppPaths paths = AppPaths::forAppDir(dir.path());
    QuietPrompter prompter;
    prompter.saveAs = saveTo;
    NoOpener opener;
    MainWindow w(paths, prompter, opener);
    w.startUp({});
    w.show();
    QCoreApplication::processEvents();
    // Taken with the empty window already shown, so that the memory of Qt and the widgets is not
    // charged to the records.
    const long rssBefore = currentRssKb();

    // How long the window goes without handling its events while it reads.
    QElapsedTimer sinceTick;
    double worstGapMs = 0;
    QTimer tick;
    tick.setInterval(5);
    // Each tick measures the time since the one before. An idle window gives about the 5 ms
    // interval; if reading holds up the event loop for 80 ms, the next tick comes late and records
    // about 80.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worstGapMs = qMax(worstGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer t;
    t.start();
    sinceTick.start();
    tick.start();
    openAndWait(w, path);
    tick.stop();
    // Pending events and one forced paint are still inside the open time, so it ends when the list
    // has been drawn, not when the reader has finished.
    QCoreApplication::processEvents();
    SequenceListView *list = w.list();
    SequenceListModel *model = w.listModel();
    const int rows = model->rowCount();
    const QModelIndex last = model->index(rows - 1);
    list->viewport()->repaint();
    const double openMs = msSince(t);
    // The moment the window is idle with the file shown, on the clock a script reads too: the
    // whole process's figure ends here, not after this program's own accounting below.
    timespec idle{};
    // The timer used above has no meaning outside this process, whereas the real-time clock can be
    // compared with a start time that a script noted.
    clock_gettime(CLOCK_REALTIME, &idle);
    // The last entry counts as shown if any part of it lies within the viewport. An empty list has
    // no such entry and makes the run fail.
    const bool lastShown = list->viewport()->rect().intersects(list->visualRect(last));
    // The list and the workspace are both asked: the last row has to be the only one selected, and
    // its record has to be the workspace's current one.
    const bool lastSelected = list->selectedCount() == 1 &&
                              list->selectionModel()->isSelected(last) &&
                              w.workspace().currentId() == model->idAt(rows - 1);
    const long rssAfter = currentRssKb();
    qint64 residues = 0;
    qint64 names = 0;
    qint64 biggest = 0;
    qint32 biggestId = 0;
    for (int r = 0; r < rows; ++r) {
        // Dereferenced without a test, which relies on every id in the list model having its
        // record in the store.
        const RecordView s = w.workspace().store().find(model->idAt(r));
        residues += s->residues.size();
        names += s->name.size();
        // Among records of equal length the first one stays. The id remains 0 if no record has
        // residues.
        if (s->residues.size() > biggest) {
            biggest = s->residues.size();
            biggestId = s->id;
        }
    }
    const double fileBytes = double(QFileInfo(path).size());
    std::printf("open seconds=%.3f MBps=%.0f records=%d last_shown=%d last_only_selected=%d "
                "peak_bytes_per_residue=%.3f held_bytes_per_record_beyond_residues=%.0f "
                "worst_event_gap_ms=%.1f peak_above_empty_bytes_per_residue=%.3f "
                "idle_at=%lld.%09ld\n",
                openMs / 1000, fileBytes / 1e6 / (openMs / 1000), rows, int(lastShown),
                int(lastSelected), peakRssKb() * 1024.0 / double(qMax<qint64>(1, residues)),
                rows ? ((rssAfter - rssBefore) * 1024.0 - double(residues)) / rows : 0.0,
                worstGapMs, (peakRssKb() - rssBefore) * 1024.0 / double(qMax<qint64>(1, residues)),
                qlonglong(idle.tv_sec), long(idle.tv_nsec));
    // The per-record budget: all that is held but the residues and the names as stored
    // (compressed); the names' own bytes and what storing them takes; and how the store's
    // own blocks are used.
    const SequenceStore &store = w.workspace().store();
    // The names as they are held, which may be fewer bytes than the names themselves; this is the
    // amount subtracted from the growth below, while name_bytes_per_residue uses the full lengths.
    const double storedNames = double(store.nameBytes());
    std::printf("open held_bytes_per_record_beyond_residues_and_name=%.1f "
                "name_bytes_per_residue=%.3f name_stored_bytes_per_record=%.1f "
                "store_block_mb=%.1f store_live_mb=%.1f store_blocks=%lld\n",
                rows ? ((rssAfter - rssBefore) * 1024.0 - double(residues) - storedNames) / rows
                     : 0.0,
                double(names) / double(qMax<qint64>(1, residues)), rows ? storedNames / rows : 0.0,
                store.blockBytes() / 1e6, store.liveBytes() / 1e6, qlonglong(store.blockCount()));

    // For the "open" command the process ends here, so its total time holds nothing but start,
    // reading and showing.
    if (openOnly) {
        dir.remove();
        quickExit(lastShown && lastSelected ? 0 : 1);
    }

    // The deletions come last because they change the list; scrolling, the query file and the save
    // are measured on the complete one.
    benchViewAndList(w, t);
    benchQueryAndSave(w, paths, biggestId, biggest, saveTo, t);
    benchDeletes(w, t);
    dir.remove();
    // The exit code tells whether the file was properly shown; the figures of the later steps do
    // not affect it.
    quickExit(lastShown && lastSelected ? 0 : 1); // no need to free every record one by one
}

// One finished child process: its wall time, processor time and peak memory, and what it
// printed when its output was kept.
struct Run {
    double wall = 0;
    double cpu = 0;
    long peakKb = 0;
    // Stays -1 if the process could not be started, and is -1 again if a signal ended it.
    int exitCode = -1;
    QByteArray out;
};

// Starts argv[0] (found on PATH) with the argument vector, no shell; stdout goes to a pipe
// that is read whole (keepOutput), to the file toFile, or to /dev/null.
Run spawnAndWait(const QStringList &argv, bool keepOutput, const QString &toFile = {})
{
    const QByteArray target =
        toFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(toFile);
    Run run;
    std::vector<QByteArray> bytes;
    for (const QString &a : argv)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> args;
    for (QByteArray &b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOutput) {
        if (pipe(pipeFds) != 0)
            return run;
        // In the child the write end becomes standard output, and then both original descriptors
        // are closed; the actions run in the order in which they were added.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, target.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end. While it is open the pipe still has a
    // writer, and the read loop below would never see the end of the output.
    if (keepOutput)
        close(pipeFds[1]);
    if (err != 0) {
        if (keepOutput)
            close(pipeFds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(err));
        return run;
    }
    // The output is drained before waiting. A child that printed more than the pipe can hold would
    // block in its write, and waiting for it first would never end.
    if (keepOutput) {
        char buf[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
            run.out.append(buf, n);
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    // wait4() returns the resources of this one child, while getrusage(RUSAGE_CHILDREN) would mix
    // in all children waited for earlier.
    wait4(pid, &status, 0, &usage);
    run.wall = timer.nsecsElapsed() / 1e9;
    run.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
              usage.ru_stime.tv_usec / 1e6;
    run.peakKb = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// key=value pairs of the lines that start with `kind`.
std::map<QByteArray, double> figures(const QByteArray &out, const QByteArray &kind)
{
    // Lines of the same kind are merged, and for a repeated key the last value wins. The two
    // "open" lines of a window run have different keys and so complement each other; the "delete"
    // lines share theirs and must be passed in one at a time.
    std::map<QByteArray, double> map;
    for (const QByteArray &line : out.split('\n')) {
        // The added space makes the whole first word count, so that "open" does not match a longer
        // word beginning the same way.
        if (!line.startsWith(kind + ' '))
            continue;
        for (const QByteArray &field : line.split(' ')) {
            const qsizetype eq = field.indexOf('=');
            // Words without "=" or with nothing before it are skipped. "seconds=1.250" is stored
            // as 1.25 under "seconds", while a value that is not a number, such as shape=run,
            // becomes 0.
            if (eq > 0)
                map[field.left(eq)] = field.mid(eq + 1).toDouble();
        }
    }
    return map;
}

// Takes its own copy to sort. No values give 0, so a step that never ran prints as zero; 4, 1, 3,
// 2 gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Reads the file once and throws the bytes away, so that it lies in the page cache. Otherwise the
// tool that happens to run first would pay for the disk and the others would not.
void warmCache(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray buf(8 << 20, Qt::Uninitialized);
    while (f.read(buf.data(), buf.size()) > 0) {
    }
}

// The sequence editor on one long record: opening it in modify mode until painted, a typed
// residue until painted (at spread places, median and worst), a Backspace, and "&Modify"
// until the list and the main view show the change.
[[noreturn]] void editorBench(qint64 bases, int runs)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const AppPaths paths = AppPaths::forAppDir(dir.path());
    QuietPrompter prompter;
    NoOpener opener;
    MainWindow w(paths, prompter, opener);
    w.startUp({});
    w.show();
    QCoreApplication::processEvents();
    const long rssEmpty = currentRssKb();
    {
        // The inner block ends the life of this local array before the peak is reset, so it does
        // not count as a second copy held during editing.
        QByteArray residues(bases, Qt::Uninitialized);
        Rng rng;
        for (qint64 i = 0; i < bases; ++i)
            residues[i] = "ACGT"[rng.next() & 3];
        if (w.workspace().addSequence(residues, "genome") != Workspace::AddResult::Added)
            quickExit(1);
    }
    QCoreApplication::processEvents();
    // The peak from here on: the record made above is held once by the store.
    resetPeakRss();
    std::vector<double> opens, keys, saves;
    double worstKey = 0;
    bool intact = true;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        auto *editor = new SequenceEditor(w.prompter(), w.workspace(), EditorMode::Modify, &w);
        editor->show();
        QCoreApplication::processEvents();
        auto *box = editor->findChild<SequenceView *>(QStringLiteral("txtSequence"));
        if (!box)
            quickExit(1);
        box->viewport()->repaint();
        opens.push_back(msSince(t));
        // Taken once per run; the box grows by one residue with each key, but the places stay at
        // 0, 5, 10 up to 95 percent of this length.
        const qint64 length = box->text().size();
        for (int k = 0; k < 20; ++k) {
            // Moving the cursor and the events that follow are handled before the timer restarts,
            // so only the key itself is measured.
            box->setSelStart(length * k / 20);
            QCoreApplication::processEvents();
            t.restart();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            // sendEvent() delivers the key directly and returns when it has been handled, so no
            // waiting in the event queue enters the time.
            QApplication::sendEvent(box, &press);
            box->viewport()->repaint();
            const double ms = msSince(t);
            keys.push_back(ms);
            worstKey = qMax(worstKey, ms);
            if (qEnvironmentVariableIsSet("SEQDOCK_BENCH_TRACE"))
                std::fprintf(stderr, "run %d key %d %.2f ms\n", run, k, ms);
        }
        // Removes the residue typed last, as the cursor still stands behind it. Its time can raise
        // the worst key but is left out of the median, which is for typed residues only.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        t.restart();
        QApplication::sendEvent(box, &back);
        box->viewport()->repaint();
        const double backMs = msSince(t);
        worstKey = qMax(worstKey, backMs);
        if (qEnvironmentVariableIsSet("SEQDOCK_BENCH_TRACE"))
            std::fprintf(stderr, "run %d backspace %.2f ms\n", run, backMs);
        t.restart();
        editor->findChild<QPushButton *>(QStringLiteral("cmdModify"))->click();
        // The click has to update the list and the main view as well, so both are painted before
        // the time is taken.
        w.list()->viewport()->repaint();
        w.sequenceView()->viewport()->repaint();
        saves.push_back(msSince(t));
        const RecordView record = w.workspace().current();
        // Each run adds 20 residues and takes one away, and the next run starts from the saved
        // result. From 1000 bases the first run must leave 1019 and the second 1038; any other
        // length makes the benchmark fail.
        intact = intact && record && record->residues.size() == bases + 20 * (run + 1) - (run + 1);
        // The main window is the parent and would keep every editor until its own end; deleting it
        // here stops the memory of one run from adding to the peak of the next.
        delete editor;
        QCoreApplication::processEvents();
    }
    std::printf("editor bases=%lld runs=%d open_ms=%.1f key_ms=%.2f worst_key_ms=%.2f "
                "modify_ms=%.1f intact=%d peak_bytes_per_residue=%.3f\n",
                qlonglong(bases), runs, median(opens), median(keys), worstKey, median(saves),
                int(intact), (currentPeakRssKb() - rssEmpty) * 1024.0 / double(bases));
    dir.remove();
    quickExit(intact ? 0 : 1);
}

// Everything in one run: the files are generated (unless present), then each measurement
// runs `runs` times in turn with the others, and the medians and their ratios are printed.
// Every figure of one input over the runs.
struct InputFigures {
    // The vectors get one value per run, except the two for deletions, which stay empty when the
    // list is too short for that step. The plain numbers describe the input itself and simply hold
    // the last run's value.
    std::vector<double> seqtk, seqtkWrite, seqkit, read1, readN, open, openWall, save, peak1, peakN,
        peakOpen, held, gap, del, delSpread, listPaint, viewPaint, query, seqkitPeak, seqtkPeak;
    double records = 0, residues = 0, saved = 0;
};

// Runs every tool once per round instead of one tool many times, so a slow phase of the machine
// touches all of them. This program's own measurements are spawned too, since a peak memory figure
// belongs to a whole process.
InputFigures measureInput(const QString &self, const QString &path, const QString &saveTo, int runs)
{
    InputFigures f;
    for (int r = 0; r < runs; ++r) {
        const Run t = spawnAndWait({QStringLiteral("seqtk"), QStringLiteral("seq"), path}, false);
        f.seqtk.push_back(t.wall);
        f.seqtkPeak.push_back(t.peakKb);
        f.seqtkWrite.push_back(
            spawnAndWait({QStringLiteral("seqtk"), QStringLiteral("seq"), path}, false, saveTo)
                .wall);
        // The window run below saves to this same path, so seqtk's output is cleared away first.
        QFile::remove(saveTo);
        const Run k =
            spawnAndWait({QStringLiteral("seqkit"), QStringLiteral("stats"), path}, false);
        f.seqkit.push_back(k.wall);
        f.seqkitPeak.push_back(k.peakKb);
        auto f1 = figures(
            spawnAndWait({self, QStringLiteral("read"), path, QStringLiteral("1")}, true).out,
            "read");
        f.read1.push_back(f1["seconds"]);
        f.peak1.push_back(f1["peak_bytes_per_residue"]);
        // The same reading with "0" threads, which the reader takes as one per core; the record
        // and residue counts are taken from this run.
        auto fN = figures(
            spawnAndWait({self, QStringLiteral("read"), path, QStringLiteral("0")}, true).out,
            "read");
        f.readN.push_back(fN["seconds"]);
        f.peakN.push_back(fN["peak_bytes_per_residue"]);
        f.records = fN["records"];
        f.residues = fN["residues"];
        // One process yields the open, view, list, query, save and delete lines, which are picked
        // out of its output below.
        const Run w = spawnAndWait({self, QStringLiteral("window"), path, saveTo}, true);
        auto fo = figures(w.out, "open");
        f.open.push_back(fo["seconds"]);
        f.peakOpen.push_back(fo["peak_bytes_per_residue"]);
        f.held.push_back(fo["held_bytes_per_record_beyond_residues"]);
        f.gap.push_back(fo["worst_event_gap_ms"]);
        f.openWall.push_back(w.wall);
        // The run's figures are kept all the same; the message warns that they may not describe a
        // fully shown file.
        if (fo["last_shown"] != 1 || fo["last_only_selected"] != 1)
            std::printf("  run %d: the last record was not shown current and only selected\n",
                        r + 1);
        auto fs = figures(w.out, "save");
        f.save.push_back(fs["seconds"]);
        f.saved = fs["bytes"];
        for (const QByteArray &l : w.out.split('\n')) {
            if (l.startsWith("delete shape=run "))
                f.del.push_back(figures(l, "delete")["seconds"]);
            if (l.startsWith("delete shape=spread "))
                f.delSpread.push_back(figures(l, "delete")["seconds"]);
        }
        f.listPaint.push_back(figures(w.out, "list")["worst_scroll_paint_ms"]);
        f.viewPaint.push_back(figures(w.out, "view")["worst_scroll_paint_ms"]);
        f.query.push_back(figures(w.out, "query")["seconds"]);
    }
    return f;
}

// The medians of one input's figures, beside seqtk's and seqkit's.
void printInput(const QString &label, const QString &path, double mb, int runs,
                const InputFigures &f)
{
    const double tk = median(f.seqtk), kt = median(f.seqkit);
    // A ratio above 1 means that this program was faster: with seqtk at 2.0 s and a step at 1.6 s,
    // seqtk/this is 1.25. The bytes are passed in and divided down again to give MB/s.
    auto line = [&](const char *what, double seconds, double bytes) {
        std::printf("  %-44s %8.3f s %7.0f MB/s   seqtk/this %5.2f   seqkit/this %5.2f\n", what,
                    seconds, bytes / 1e6 / seconds, tk / seconds, kt / seconds);
    };
    std::printf("\n%s: %s, %.0f MB, %.0f records, %.0f residues (medians of %d runs)\n",
                qPrintable(label), qPrintable(QFileInfo(path).fileName()), mb, f.records,
                f.residues, runs);
    // A spawned tool's peak is at least this harness's own size when it starts (about 30 MB).
    std::printf("  %-44s %8.3f s %7.0f MB/s   peak %ld KB\n", "seqtk seq FILE >/dev/null", tk,
                mb / tk, long(median(f.seqtkPeak)));
    std::printf("  %-44s %8.3f s %7.0f MB/s   peak %ld KB\n", "seqkit stats FILE", kt, mb / kt,
                long(median(f.seqkitPeak)));
    line("read+clean+store, 1 thread", median(f.read1), mb * 1e6);
    line("read+clean+store, all threads", median(f.readN), mb * 1e6);
    line("open to shown in frmMain (offscreen)", median(f.open), mb * 1e6);
    std::printf("  %-44s %8.3f s %7.0f MB/s\n", "seqtk seq FILE >OUT (a write, not synced)",
                median(f.seqtkWrite), mb / median(f.seqtkWrite));
    std::printf("  %-44s %8.3f s %7.0f MB/s   seqtk>OUT/this %5.2f\n",
                "SaveSeqs of every entry (committed to disk)", median(f.save),
                f.saved / 1e6 / median(f.save), median(f.seqtkWrite) / median(f.save));
    std::printf("  %-44s %8.3f s (whole process, start to exit)\n",
                "frmMain run: open, scroll, save, delete", median(f.openWall));
    std::printf(
        "  peak memory per residue: %.3f B (1 thread), %.3f B (all threads), %.3f B (window)\n",
        median(f.peak1), median(f.peakN), median(f.peakOpen));
    // With a single record the figure per record is the whole overhead, so it is printed in MB.
    if (f.records > 1)
        std::printf("  held per record beyond its residues: %.0f B\n", median(f.held));
    else
        std::printf("  held beyond the residues: %.1f MB\n", median(f.held) / 1e6);
    std::printf("  longest the window went without handling events while reading: %.1f ms\n",
                median(f.gap));
    std::printf("  worst paint after a scroll jump: list %.2f ms, sequence view %.2f ms\n",
                median(f.listPaint), median(f.viewPaint));
    std::printf("  query file of the longest record: %.3f s\n", median(f.query));
    if (f.records > 1)
        std::printf("  delete of %s selected entries: %.3f s as one run, %.3f s as 10,000 runs "
                    "of ten\n",
                    f.records >= 200000 ? "100,000" : "half the", median(f.del),
                    median(f.delSpread));
}

int suite(const QString &dirPath, int runs, bool keep)
{
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    // The suite starts its own executable for generating and measuring, with the same commands
    // that main() accepts.
    const QString self = QCoreApplication::applicationFilePath();
    struct Input {
        QString label;
        QString path;
        QStringList gen;
    };
    // Each gen list is a complete command line, so the generator runs as a child and its buffers
    // do not enlarge this process. The second input leaves out the width and gets the default of
    // 60; the third passes 0 for a single line.
    const QList<Input> inputs = {
        {QStringLiteral("1 GB protein FASTA, 2,000,000 records"),
         dir.filePath(QStringLiteral("proteins.fa")),
         {self, QStringLiteral("gen-proteins"), dir.filePath(QStringLiteral("proteins.fa")),
          QStringLiteral("1000000000"), QStringLiteral("2000000")}},
        {QStringLiteral("one 250 Mbp nucleotide record"),
         dir.filePath(QStringLiteral("genome.fa")),
         {self, QStringLiteral("gen-genome"), dir.filePath(QStringLiteral("genome.fa")),
          QStringLiteral("250000000")}},
        {QStringLiteral("one 250 Mbp record on one line, as SaveSeqs writes it"),
         dir.filePath(QStringLiteral("genome-one-line.fa")),
         {self, QStringLiteral("gen-genome"), dir.filePath(QStringLiteral("genome-one-line.fa")),
          QStringLiteral("250000000"), QStringLiteral("0")}},
    };
    const QString saveTo = dir.filePath(QStringLiteral("saved.fa"));
    for (const Input &in : inputs) {
        // A file that is already there is used as it stands, without a look at its size. After a
        // change to the sizes above, the old files have to be deleted by hand.
        if (!QFileInfo::exists(in.path)) {
            std::printf("generating %s ...\n", qPrintable(in.path));
            std::fflush(stdout);
            if (spawnAndWait(in.gen, false).exitCode != 0)
                return 1;
        }
        warmCache(in.path);
        const double mb = QFileInfo(in.path).size() / 1e6;
        const InputFigures f = measureInput(self, in.path, saveTo, runs);
        printInput(in.label, in.path, mb, runs, f);
        // Shows each finished block at once, even if standard output is a file or a pipe, because
        // the next input can take minutes.
        std::fflush(stdout);
        QFile::remove(saveTo);
        // Without --keep the input is deleted even if it was there before this run.
        if (!keep)
            QFile::remove(in.path);
    }
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // The window is measured offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // value() gives an empty string when there is no argument, so a bare call falls through to the
    // usage text.
    const QString command = args.value(1);
    if (command == QLatin1String("gen-proteins") && args.size() == 5)
        return genProteins(args[2], args[3].toLongLong(), args[4].toLongLong());
    if (command == QLatin1String("gen-genome") && (args.size() == 4 || args.size() == 5))
        return genGenome(args[2], args[3].toLongLong(),
                         args.size() == 5 ? args[4].toLongLong() : 60);
    // Leaves through quickExit() so that the workspace, which readBench() never frees, is dropped
    // with the process. A missing fourth value reads as 0 and keeps the default piece size.
    if (command == QLatin1String("read") && (args.size() == 4 || args.size() == 5))
        quickExit(readBench(args[2], args[3].toInt(), args.value(4).toLongLong()));
    // Needs no return statement, as windowBench() ends the process itself. Without SAVE_TO the
    // path is empty and the save step is skipped.
    if (command == QLatin1String("window") && (args.size() == 3 || args.size() == 4))
        windowBench(args[2], args.value(3));
    // Five runs by default; a count that is zero, negative or not a number becomes one, so the
    // medians always have a value.
    if (command == QLatin1String("editor") && (args.size() == 3 || args.size() == 4))
        editorBench(args[2].toLongLong(), args.size() == 4 ? qMax(1, args[3].toInt()) : 5);
    if (command == QLatin1String("open") && args.size() == 3)
        windowBench(args[2], {}, true);
    if (command == QLatin1String("suite") && args.size() >= 3) {
        const int runs = args.size() > 3 ? qMax(1, args[3].toInt()) : 3;
        return suite(args[2], runs, args.contains(QLatin1String("--keep")));
    }
    std::fprintf(
        stderr,
        "usage: seqdockbench gen-proteins FILE BYTES RECORDS | gen-genome FILE BASES [WIDTH]\n"
        "       | read FILE THREADS [PIECE_BYTES] (0 threads: one per core) | window FILE "
        "[SAVE_TO] | open FILE\n"
        "       | editor BASES [RUNS] | suite DIR [RUNS] [--keep]\n");
    return 2;
}
