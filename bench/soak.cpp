// soak [CYCLES] [RECORDS]: the main window offscreen through CYCLES rounds (default 10000) of
// open a FASTA file of RECORDS records (default 20), edit one in the editor, delete half of
// them, save the rest and delete those too. Prints the resident memory every tenth of the
// run; a leak shows as growth here and, in a build with LeakSanitizer, as a report at exit.
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "tests/support/signalwaits.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequenceeditor.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace seqdock;

namespace
{

// Reads the second field of statm, the resident size in pages, and scales it by the page size in
// KiB: with 4096-byte pages the factor is 4, so 2500 pages give 10000. Returns -1 if the file
// can't be opened or has no second field.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
}

void selectRows(MainWindow &w, int first, int last)
{
    QItemSelection rows(w.listModel()->index(first), w.listModel()->index(last));
    w.list()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is built, since its constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int records = argc > 2 ? std::atoi(argv[2]) : 20;

    TestAppFolder folder;
    QTemporaryDir files;
    const QString input = files.filePath(QStringLiteral("in.fa"));
    const QString output = files.filePath(QStringLiteral("out.fa"));
    {
        // The inner scope closes the file, which flushes it, before the window reads it. Record
        // lengths and letters vary with i: record 3 is 321 times E.
        QFile in(input);
        in.open(QIODevice::WriteOnly);
        for (int i = 0; i < records; ++i)
            in.write(">seq" + QByteArray::number(i) + " soak record\r\n" +
                     QByteArray(300 + 7 * i, "ACDEFGHIKLMNPQRSTVWY"[i % 20]) + "\r\n");
    }
    ScriptedPrompter prompter;
    RecordingOpener opener;
    // Declared after the folder, prompter and opener it is given, so it is destroyed before them.
    MainWindow w(folder.paths(), prompter, opener);
    w.startUp({});
    w.show();
    QAction *remove = w.findChild<QAction *>(QStringLiteral("mnuDelete"));
    QAction *saveAll = w.findChild<QAction *>(QStringLiteral("mnuSaveSeqs"));

    QElapsedTimer clock;
    clock.start();
    // Taken once the window is up, so start-up memory is not counted as growth.
    const long startKiB = residentKiB();
    std::printf("cycle %6d  rss %7ld KiB\n", 0, startKiB);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // The row count can match only if the previous cycle left the list empty.
        if (openAndWait(w, input) != FastaReader::Status::Ok ||
            w.listModel()->rowCount() != records) {
            std::fprintf(stderr, "cycle %d: the file was not read whole\n", cycle);
            return 1;
        }
        // Edit the first record in the editor, as a double-click does.
        selectRows(w, 0, 0);
        {
            // Lives on the stack so that it goes at the end of each cycle; left to its parent, one
            // editor per cycle would pile up until the window closed.
            SequenceEditor editor(w.prompter(), w.workspace(), EditorMode::Modify, &w);
            editor.findChild<QPlainTextEdit *>(QStringLiteral("txtSequence"))
                ->setPlainText(QStringLiteral("MKV").repeated(1 + cycle % 50));
            editor.findChild<QLineEdit *>(QStringLiteral("txtSeqName"))
                ->setText(QStringLiteral("edited %1").arg(cycle));
            QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("cmdModify")),
                              Qt::LeftButton);
        }
        // With 20 records this takes rows 0 to 9 and leaves 10.
        selectRows(w, 0, records / 2 - 1);
        remove->trigger();
        selectRows(w, 0, w.listModel()->rowCount() - 1);
        // Queued before the trigger, because the save asks for its file name while trigger() is
        // still running.
        prompter.answers.enqueue(output);
        saveAll->trigger();
        remove->trigger();
        if (w.workspace().store().count() != 0 || !prompter.messages().isEmpty()) {
            std::fprintf(stderr, "cycle %d: %d records left, %d prompts\n", cycle,
                         int(w.workspace().store().count()), int(prompter.messages().size()));
            return 1;
        }
        // These records of past prompts would otherwise grow every cycle and show up as a leak.
        prompter.shown.clear();
        prompter.choicesOffered.clear();
        QCoreApplication::processEvents();
        // Prints every cycles / 10 rounds, so 25 cycles print every second one; below 10 the step
        // is 1, which avoids a modulo by zero.
        if (cycle % (cycles / 10 > 0 ? cycles / 10 : 1) == 0)
            std::printf("cycle %6d  rss %7ld KiB  %.1f s\n", cycle, residentKiB(),
                        clock.elapsed() / 1000.0);
    }
    const long endKiB = residentKiB();
    std::printf("%d cycles of %d records in %.1f s; rss %ld KiB -> %ld KiB (%+ld KiB)\n", cycles,
                records, clock.elapsed() / 1000.0, startKiB, endKiB, endKiB - startKiB);
    // Growth does not change the exit status; only a failed cycle returns 1.
    return 0;
}
