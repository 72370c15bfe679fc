// The benchmark harness: generates large sequence files and measures reading, storing,
// listing, deleting, writing a query file and showing a genome-sized sequence. Each command
// prints one line of key=value figures for bench/run.sh to compare with other tools.
#include "app/opener.h"
#include "search/queryfile.h"
#include "ui/frmmain.h"
#include "ui/prompter.h"
#include "ui/seqlistmodel.h"
#include "ui/seqlistview.h"
#include "ui/seqview.h"
#include "workspace/fastareader.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentRssKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// A small fast generator so that 1 GB is written in seconds.
struct Rng
{
    quint64 s = 0x9E3779B97F4A7C15ull;
    quint32 next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return quint32(s >> 11);
    }
};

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
    const qint64 perRecord = bytes / records;
    QByteArray out;
    out.reserve(8 << 20);
    for (qint64 i = 1; i <= records; ++i) {
        out += ">sp|P" + QByteArray::number(i).rightJustified(7, '0') + "|PROT" + QByteArray::number(i)
               + " Generated protein OS=Bench\n";
        const qint64 residues = qMax<qint64>(1, (perRecord - 40) * 60 / 61 + qint64(rng.next() % 21) - 10);
        for (qint64 r = 0; r < residues; r += 60) {
            const qint64 n = qMin<qint64>(60, residues - r);
            for (qint64 k = 0; k < n; ++k)
                out += amino[rng.next() % 20];
            out += '\n';
        }
        if (out.size() > (7 << 20)) {
            if (!writeAll(f, out))
                return 1;
            out.clear();
        }
    }
    const bool ok = writeAll(f, out) && std::fclose(f) == 0;
    return ok ? 0 : 1;
}

int genGenome(const QString &path, qint64 bases)
{
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return 1;
    static const char nuc[] = "ACGT";
    Rng rng;
    QByteArray out = ">chrB generated chromosome of " + QByteArray::number(bases) + " bp\n";
    out.reserve(8 << 20);
    for (qint64 r = 0; r < bases; r += 60) {
        const qint64 n = qMin<qint64>(60, bases - r);
        for (qint64 k = 0; k < n; ++k)
            out += nuc[rng.next() & 3];
        out += '\n';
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
    const long rssBefore = currentRssKb();
    Workspace workspace;
    qint64 residues = 0;
    QElapsedTimer timer;
    timer.start();
    FastaReader::Options options;
    options.threads = threads;
    if (chunkBytes > 0)
        options.chunkSize = chunkBytes;
    const FastaReader::Result result = FastaReader::readFile(
        path,
        [&](std::vector<IncomingSeq> &&batch) {
            for (const IncomingSeq &s : batch)
                residues += s.sequence.size();
            workspace.addCleanedBatch(std::move(batch));
        },
        nullptr, {}, options);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long rssAfter = currentRssKb();
    const qint64 records = workspace.store().Count();
    const double overhead = records ? ((rssAfter - rssBefore) * 1024.0 - double(residues)) / records : 0;
    std::printf("read threads=%d seconds=%.3f MBps=%.0f records=%lld residues=%lld "
                "peak_bytes_per_residue=%.3f held_bytes_per_record_beyond_residues=%.0f status=%d\n",
                threads, seconds, result.bytesRead / 1e6 / seconds, records, residues,
                peakRssKb() * 1024.0 / double(qMax<qint64>(1, residues)), overhead,
                int(result.status));
    return result.status == FastaReader::Status::Ok ? 0 : 1;
}

class QuietPrompter : public Prompter
{
public:
    int messages = 0;
    void message(QWidget *, const QString &, Icon) override { ++messages; }
    bool question(QWidget *, const QString &, Icon) override { return false; }
    std::optional<QString> input(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return saveAs;
    }
    QString selectFolder(QWidget *) override { return {}; }
    QString saveAs;
};

class NoOpener : public Opener
{
public:
    bool open(const QUrl &) override { return true; }
};

double msSince(QElapsedTimer &t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

// The main window offscreen: open until the list shows the last entry, then the commands
// that must stay quick at this size.
int windowBench(const QString &path, const QString &saveTo)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const AppPaths paths = AppPaths::forAppDir(dir.path());
    QuietPrompter prompter;
    prompter.saveAs = saveTo;
    NoOpener opener;
    frmMain w(paths, prompter, opener);
    w.startUp({});
    w.show();
    QCoreApplication::processEvents();
    const long rssBefore = currentRssKb();

    QElapsedTimer t;
    t.start();
    w.OpenSeqFile(path);
    QCoreApplication::processEvents();
    SeqListView *list = w.list();
    SeqListModel *model = w.listModel();
    const int rows = model->rowCount();
    const QModelIndex last = model->index(rows - 1);
    list->viewport()->repaint();
    const double openMs = msSince(t);
    const bool lastShown = list->viewport()->rect().intersects(list->visualRect(last));
    const bool lastSelected = list->selectedCount() == 1 && list->selectionModel()->isSelected(last)
                              && w.workspace().CurSeqID() == model->idAt(rows - 1);
    const long rssAfter = currentRssKb();
    qint64 residues = 0;
    qint64 biggest = 0;
    qint32 biggestId = 0;
    for (int r = 0; r < rows; ++r) {
        const seq *s = w.workspace().store().GetSeq(model->idAt(r));
        residues += s->seqSequence.size();
        if (s->seqSequence.size() > biggest) {
            biggest = s->seqSequence.size();
            biggestId = s->seqid;
        }
    }
    const double fileBytes = double(QFileInfo(path).size());
    std::printf("open seconds=%.3f MBps=%.0f records=%d last_shown=%d last_only_selected=%d "
                "peak_bytes_per_residue=%.3f held_bytes_per_record_beyond_residues=%.0f\n",
                openMs / 1000, fileBytes / 1e6 / (openMs / 1000), rows, int(lastShown),
                int(lastSelected), peakRssKb() * 1024.0 / double(qMax<qint64>(1, residues)),
                rows ? ((rssAfter - rssBefore) * 1024.0 - double(residues)) / rows : 0.0);

    // The sequence view: shows the current record without a copy of its residues.
    SeqView *view = w.sequenceView();
    const seq *current = w.workspace().current();
    const bool shared = current && view->text().constData() == current->seqSequence.constData();
    QScrollBar *vbar = view->verticalScrollBar();
    double viewWorst = 0;
    for (int i = 0; i <= 10; ++i) {
        t.restart();
        vbar->setValue(int(qint64(vbar->maximum()) * i / 10));
        view->viewport()->repaint();
        viewWorst = qMax(viewWorst, msSince(t));
    }
    std::printf("view residues=%lld shares_store_bytes=%d worst_scroll_paint_ms=%.2f\n",
                qlonglong(current ? current->seqSequence.size() : 0), int(shared), viewWorst);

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

    // A search's query file for the biggest record.
    t.restart();
    QString error;
    const bool written = WriteQueryFile(w.workspace().store(), paths, biggestId, &error);
    const double queryMs = msSince(t);
    std::printf("query residues=%lld seconds=%.3f ok=%d\n", qlonglong(biggest), queryMs / 1000,
                int(written));
    QFile::remove(paths.TempPath + QString::number(biggestId) + QStringLiteral(".ts"));

    // "SaveSeqs" of every entry, when a target is given.
    if (!saveTo.isEmpty() && rows > 0) {
        QAction *saveSeqs = w.findChild<QAction *>(QStringLiteral("mnuSaveSeqs"));
        list->selectionModel()->select(
            QItemSelection(model->index(0), model->index(rows - 1)),
            QItemSelectionModel::ClearAndSelect);
        t.restart();
        saveSeqs->trigger();
        const double saveMs = msSince(t);
        const qint64 saved = QFileInfo(saveTo).size();
        std::printf("save seconds=%.3f MBps=%.0f bytes=%lld\n", saveMs / 1000,
                    saved / 1e6 / (saveMs / 1000), saved);
        QFile::remove(saveTo);
    }

    // Deleting 100,000 selected entries (or half of a smaller list).
    if (rows > 1) {
        const int count = qMin(100000, rows / 2);
        const int from = (rows - count) / 2;
        list->selectionModel()->select(QItemSelection(model->index(from), model->index(from + count - 1)),
                                       QItemSelectionModel::ClearAndSelect);
        QAction *del = w.findChild<QAction *>(QStringLiteral("mnuDelete"));
        t.restart();
        del->trigger();
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        const double delMs = msSince(t);
        std::printf("delete entries=%d seconds=%.3f remaining=%d\n", count, delMs / 1000,
                    model->rowCount());
    }
    return lastShown && lastSelected ? 0 : 1;
}
} // namespace

int main(int argc, char *argv[])
{
    // The window is measured offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("gen-proteins") && args.size() == 5)
        return genProteins(args[2], args[3].toLongLong(), args[4].toLongLong());
    if (command == QLatin1String("gen-genome") && args.size() == 4)
        return genGenome(args[2], args[3].toLongLong());
    if (command == QLatin1String("read") && (args.size() == 4 || args.size() == 5))
        return readBench(args[2], args[3].toInt(), args.value(4).toLongLong());
    if (command == QLatin1String("window") && (args.size() == 3 || args.size() == 4))
        return windowBench(args[2], args.value(3));
    std::fprintf(stderr,
                 "usage: seqdockbench gen-proteins FILE BYTES RECORDS | gen-genome FILE BASES\n"
                 "       | read FILE THREADS [PIECE_BYTES] (0 threads: one per core) | window FILE [SAVE_TO]\n");
    return 2;
}
