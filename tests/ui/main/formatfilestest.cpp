// Sequence files of every format through the main window offscreen: the open command's file
// types, a GenBank file listed as Biopython names its records, damage and records without a
// sequence told once, compressed files dropped on the list, and "SaveSeqs" offering FASTQ only
// while every listed record has qualities (its file read back by Biopython), with the qualities
// kept in a scratch file in temp/: saved exactly after renames and deletions, forgotten by an
// edit of the residues, dropped with one message when temp/ cannot be written, and a save
// failed whole when they cannot be read back.
#include "childwidget.h"
#include "lockedfolder.h"
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequenceeditor.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace seqdock;

namespace
{
// Members are built in the order they are declared and destroyed in reverse, so w has to stay
// last: its initialiser uses app, prompter and opener. A test queues the answer to a prompt in
// prompter.answers first, then triggers the action that asks for it, and afterwards reads what was
// shown from prompter.shown.
struct Fixture {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w{app.paths(), prompter, opener};
    Fixture() { w.startUp({}); }
    void trigger(const char *name) { w.findChild<QAction *>(QLatin1String(name))->trigger(); }
    // Goes from row to record id to stored name, so the result is in list order and can be
    // compared with the order of the records in a file.
    QByteArrayList names()
    {
        QByteArrayList out;
        for (int row = 0; row < w.listModel()->rowCount(); ++row)
            out.append(w.workspace().store().find(w.listModel()->idAt(row)).name);
        return out;
    }
    // Filters the prompter's whole history by kind, leaving out file prompts. Nothing here clears
    // that history, so a test that reads twice still counts the messages of its first read.
    QStringList messages() const
    {
        QStringList out;
        for (const auto &shown : prompter.shown)
            if (shown.kind == QLatin1String("message"))
                out.append(shown.text);
        return out;
    }
};

// Runs the script with the path as sys.argv[1], which spares quoting the path inside the script.
// The flag turns false when Python does not finish within 60 seconds or exits with a non-zero
// code; callers must check it before relying on the output.
QByteArray python(const QString &script, const QString &path, bool *ok)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    *ok = p.waitForFinished(60000) && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// Each record of a FASTQ file as Biopython reads it: "description<TAB>residues<TAB>letters".
QByteArrayList fastqAsBiopythonReadsIt(const QString &path)
{
    bool ok = false;
    const QByteArray out = python(
        QStringLiteral("import sys\nfrom Bio import SeqIO\nfor r in SeqIO.parse(sys.argv[1], "
                       "'fastq'):\n    print(r.description, r.seq, ''.join(chr(q + 33) for q in "
                       "r.letter_annotations['phred_quality']), sep='\\t')\n"),
        path, &ok);
    // A failure comes back as a single entry naming the path, so a comparison with the expected
    // records fails and shows why.
    if (!ok)
        return {QByteArray("Biopython failed on ") + path.toUtf8()};
    QByteArrayList records = out.split('\n');
    // print ends each record with a newline, so the split leaves one empty item at the end. With
    // no records at all the split gives just that empty item, and the result is an empty list.
    records.removeLast();
    return records;
}

// Reads of varied lengths and qualities, enough for the file to be cut into several pieces;
// wrapped: residues and qualities in lines of 60, which the reader takes on one thread.
QByteArray generatedReads(int count, bool wrapped)
{
    QByteArray out;
    // A fixed seed gives the same reads on each run, so a failure can be repeated.
    quint32 seed = 12345;
    // The comma operator stores the new state first and then returns its upper 16 bits, as the low
    // bits of such a generator repeat with short periods. The quint32 arithmetic wraps modulo
    // 2^32, and the unsigned result keeps the remainders below from going negative.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    auto wrap = [wrapped](const QByteArray &line) {
        if (!wrapped)
            return line + '\n';
        QByteArray lines;
        // The last piece may be shorter, as mid stops at the end of the line: 196 letters become
        // lines of 60, 60, 60 and 16.
        for (qsizetype at = 0; at < line.size(); at += 60)
            lines += line.mid(at, 60) + '\n';
        return lines;
    };
    for (int i = 0; i < count; ++i) {
        // Lengths run from 40 to 199. The first value drawn is 54236, whose remainder by 160 is
        // 156, so the first read has 196 residues.
        const int length = 40 + int(next() % 160);
        QByteArray residues, letters;
        for (int k = 0; k < length; ++k) {
            residues += "ACGTN"[next() % 5];
            // Letters run from '!' (33) to 'J' (74). '@' and '+' lie in that range, so a quality
            // line can begin like a header or a separator, and a reader has to go by the residue
            // count instead.
            letters += char(33 + next() % 42);
        }
        out += "@read" + QByteArray::number(i) + " lane=" + QByteArray::number(i % 7) + '\n' +
               wrap(residues) + "+\n" + wrap(letters);
    }
    return out;
}
} // namespace

// Each test builds its own Fixture, so no list, message or scratch file carries over from one slot
// to the next.
class FormatFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openOffersTheFormatsAndListsGenBankAsBiopythonNamesIt();
    void damageIsToldOnceWithItsLine();
    void recordsWithoutSequenceAreToldOnce();
    void compressedFilesDropOntoTheList();
    void saveSeqsOffersFastqOnlyWhileEveryRecordHasQualities();
    // Qt Test pairs this slot with the next one by its _data suffix: it fills the table, and the
    // test then runs once for each row.
    void fastqSavedAfterChangesHoldsTheFileQualities_data();
    void fastqSavedAfterChangesHoldsTheFileQualities();
    void qualitiesThatCannotBeWrittenAreDroppedWithOneMessage();
    void qualitiesThatCannotBeReadBackFailTheSave();
};

void FormatFilesTest::openOffersTheFormatsAndListsGenBankAsBiopythonNamesIt()
{
    const QString gb = QStringLiteral("/usr/share/EMBOSS/test/genbank/gbvrt.seq");
    if (!QFile::exists(gb))
        QSKIP("EMBOSS's test data (Debian emboss-test) is not installed");
    Fixture f;
    // The answer must be waiting before the trigger, because the open command asks for its file
    // while it runs.
    f.prompter.answers.enqueue(gb);
    f.trigger("mnuFileOpen");
    // Reading goes on after the trigger returns, so names and messages are examined only once the
    // reads are over.
    QVERIFY(waitForReads(f.w));
    const QStringList types = f.prompter.shown.first().filter.split(QStringLiteral(";;"));
    QStringList captions;
    // Keeps what stands before the first " (", so "All sequence files (*)" gives "All sequence
    // files".
    for (const QString &t : types)
        captions.append(t.section(QStringLiteral(" ("), 0, 0));
    QCOMPARE(captions, (QStringList{QStringLiteral("All sequence files"), QStringLiteral("FASTA"),
                                    QStringLiteral("FASTQ"), QStringLiteral("GenBank"),
                                    QStringLiteral("EMBL"), QStringLiteral("Swiss-Prot"),
                                    QStringLiteral("PIR"), QStringLiteral("Alignments")}));
    QCOMPARE(types.first(), QStringLiteral("All sequence files (*)"));
    // Index 2 is FASTQ, as the comparison of captions has just established; its patterns must
    // cover compressed files too.
    QVERIFY(types[2].contains(QLatin1String("*.fastq.zst")));
    bool ok = false;
    // Prints id, a space and the description, the form in which the list is expected to name a
    // GenBank record.
    const QByteArray titles = python(
        QStringLiteral("import sys\nfrom Bio import SeqIO\nfor r in SeqIO.parse(sys.argv[1], "
                       "'genbank'):\n    print(r.id + ' ' + r.description)\n"),
        gb, &ok);
    QVERIFY(ok);
    QCOMPARE(f.names(), titles.trimmed().split('\n'));
    QCOMPARE(f.messages(), QStringList());
}

void FormatFilesTest::damageIsToldOnceWithItsLine()
{
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("reads.fq"), "@a\nACGT\n+\nIIII\n@b\nACGT\n+\nII\n"));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("reads.fq")));
    f.trigger("mnuFileOpen");
    QVERIFY(waitForReads(f.w));
    QCOMPARE(f.names(), QByteArrayList{"a"});
    const QStringList messages = f.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(f.app.path(QStringLiteral("reads.fq"))));
    QVERIFY2(messages[0].contains(QLatin1String("line 8: the quality of \"b\" is shorter")),
             qPrintable(messages[0]));
}

// One record with residues is followed by three that have a CONTIG line and no ORIGIN. The three
// must be gathered into one message with their count, while A is listed as usual.
void FormatFilesTest::recordsWithoutSequenceAreToldOnce()
{
    Fixture f;
    QByteArray text = "LOCUS       A\nACCESSION   A\nORIGIN\n 1 mkv\n//\n";
    for (int i = 0; i < 3; ++i)
        text += "LOCUS       C\nCONTIG      join(A:1..3)\n//\n";
    QVERIFY(f.app.write(QStringLiteral("con.gb"), text));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("con.gb")));
    f.trigger("mnuFileOpen");
    QVERIFY(waitForReads(f.w));
    QCOMPARE(f.names(), QByteArrayList{"A"});
    QCOMPARE(f.messages(),
             QStringList{QStringLiteral("3 records of \"%1\" were left out: they hold no sequence "
                                        "(CONTIG entries or an empty ORIGIN).")
                             .arg(f.app.path(QStringLiteral("con.gb")))});
}

void FormatFilesTest::compressedFilesDropOntoTheList()
{
    if (QStandardPaths::findExecutable(QStringLiteral("zstd")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xz")).isEmpty())
        QSKIP("zstd and xz-utils are needed to make the inputs");
    Fixture f;
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QVERIFY(f.app.write(QStringLiteral("r.fastq"), "@r1\nACGT\n+\nIIII\n"));
    QVERIFY(f.app.write(QStringLiteral("s.aln"), "CLUSTAL W\n\ns1  MK-V\ns2  M--V\n"));
    // Run without an output name, the tools write r.fastq.zst and s.aln.xz beside their inputs,
    // which are the names the drop uses below.
    for (const auto &[tool, file] : {std::pair{"zstd", "r.fastq"}, std::pair{"xz", "s.aln"}}) {
        QProcess p;
        p.start(QString::fromLatin1(tool), {QStringLiteral("-q"), f.app.path(QLatin1String(file))});
        QVERIFY(p.waitForFinished() && p.exitCode() == 0);
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(f.app.path(QStringLiteral("r.fastq.zst"))),
                  QUrl::fromLocalFile(f.app.path(QStringLiteral("s.aln.xz")))});
    QWidget *target = f.w.list()->viewport();
    // The enter event has to come first: Qt hands a drop to the widget that accepted the drag when
    // it entered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // The drop returns before the files are read, so the count is polled until it reaches three:
    // one read and two aligned sequences.
    QTRY_COMPARE(f.w.listModel()->rowCount(), 3);
    QCOMPARE(f.names(), (QByteArrayList{"r1", "s1", "s2"}));
    // Row 1 is s1, written as "MK-V" in the alignment; its gap is not kept in the stored residues.
    QCOMPARE(f.w.workspace().store().find(f.w.listModel()->idAt(1)).residues, QByteArray("MKV"));
}

void FormatFilesTest::saveSeqsOffersFastqOnlyWhileEveryRecordHasQualities()
{
    Fixture f;
    // The letters include '!' and '~', the two ends of the printable FASTQ range, and the second
    // quality line starts with '@', which must not be taken for a new record.
    const QByteArray reads = "@r1 first\nACGTN\n+\nII#!~\n@r2\nGG\n+\n@@\n";
    QVERIFY(f.app.write(QStringLiteral("in.fq"), reads));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("in.fq")));
    f.trigger("mnuFileOpen");
    QVERIFY(waitForReads(f.w));
    const QString fastqChoice = QStringLiteral("FASTQ (*.fastq *.fq)");
    const QString out = f.app.path(QStringLiteral("out.fastq"));
    // A save prompt is answered with two strings, the path and the chosen file type; the type is
    // what selects FASTQ here.
    f.prompter.answers.enqueue(QStringList{out, fastqChoice});
    f.trigger("mnuSaveSeqs");
    QVERIFY(f.prompter.shown.last().filter.endsWith(QStringLiteral(";;") + fastqChoice));
    QCOMPARE(fastqAsBiopythonReadsIt(out),
             QByteArrayList({"r1 first\tACGTN\tII#!~", "r2\tGG\t@@"}));

    // A record without qualities in the list: FASTA only.
    QVERIFY(f.app.write(QStringLiteral("more.fa"), ">p\nMKV\n"));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("more.fa")));
    f.trigger("mnuFileOpen");
    QVERIFY(waitForReads(f.w));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("out.txt")));
    f.trigger("mnuSaveSeqs");
    // Comparing the whole filter shows that the FASTQ choice is gone: the single record p, which
    // has no qualities, withdraws it for r1 and r2 as well.
    QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.txt;;*.*"));
    // The FASTA file holds the three records in list order, with CRLF line ends.
    QCOMPARE(TestAppFolder::read(f.app.path(QStringLiteral("out.txt"))),
             QByteArray(">r1 first\r\nACGTN\r\n>r2\r\nGG\r\n>p\r\nMKV\r\n"));
}

void FormatFilesTest::fastqSavedAfterChangesHoldsTheFileQualities_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("offered");
    QTest::newRow("as read") << false << "none" << true;
    QTest::newRow("wrapped, as read") << true << "none" << true;
    QTest::newRow("one renamed") << false << "rename" << true;
    QTest::newRow("wrapped, one renamed") << true << "rename" << true;
    QTest::newRow("records deleted") << false << "delete" << true;
    // Editing the residues of one read among 20000 is enough to withdraw FASTQ for the whole list,
    // since the old letters no longer belong to the new residues.
    QTest::newRow("one's residues edited") << false << "residues" << false;
}

// Reads 20000 generated records, makes the row's change in the window and the same change in a
// list of expected records, then saves and compares the two. Where FASTQ is not offered, the check
// ends with the filter and the absence of messages.
void FormatFilesTest::fastqSavedAfterChangesHoldsTheFileQualities()
{
    QFETCH(bool, wrapped);
    QFETCH(QString, change);
    QFETCH(bool, offered);
    Fixture f;
    const QString in = f.app.path(QStringLiteral("reads.fastq"));
    QVERIFY(f.app.write(QStringLiteral("reads.fastq"), generatedReads(20000, wrapped)));
    f.prompter.answers.enqueue(in);
    f.trigger("mnuFileOpen");
    QVERIFY(waitForReads(f.w));
    QCOMPARE(f.w.listModel()->rowCount(), 20000);
    QCOMPARE(f.messages(), QStringList());
    // The letters are in temp/, not in the window's memory.
    const QStringList scratch =
        QDir(f.app.path(QStringLiteral("temp"))).entryList({QStringLiteral("qualities-*")});
    QCOMPARE(scratch.size(), 1);

    // The expected records come from Biopython's reading of the input, not from the window, so a
    // mistake made in reading cannot hide behind the same mistake in saving.
    QByteArrayList expected = fastqAsBiopythonReadsIt(in);
    // Also stops the test if Biopython failed: that gives one entry, and expected[row] below would
    // be out of range.
    QCOMPARE(expected.size(), 20000);
    if (change == QLatin1String("rename") || change == QLatin1String("residues")) {
        const int row = 12345;
        f.w.list()->selectionModel()->select(f.w.listModel()->index(row),
                                             QItemSelectionModel::ClearAndSelect);
        SequenceEditor editor(f.w.prompter(), f.w.workspace(), EditorMode::Modify, &f.w);
        editor.show();
        if (change == QLatin1String("rename")) {
            child<QLineEdit>(editor, "txtSeqName")->setText(QStringLiteral("renamed read"));
            // The fields are description, residues and letters. Only the first is replaced, as a
            // rename must leave the qualities attached to the record.
            QList<QByteArray> fields = expected[row].split('\t');
            expected[row] = "renamed read\t" + fields[1] + '\t' + fields[2];
        } else {
            child<QPlainTextEdit>(editor, "txtSequence")->setPlainText(QStringLiteral("ACGT"));
        }
        QTest::mouseClick(child<QPushButton>(editor, "cmdModify"), Qt::LeftButton);
        // The editor closing shows that the change was taken; had it stayed open, the comparison
        // below would be made against an unchanged list.
        QVERIFY(!editor.isVisible());
    } else if (change == QLatin1String("delete")) {
        // Two runs of entries, the first record and the last among them.
        QItemSelection rows(f.w.listModel()->index(0), f.w.listModel()->index(99));
        // Rows 0 to 99 and 15000 to 19999 make 5100 records, leaving 14900 of the 20000.
        rows.select(f.w.listModel()->index(15000), f.w.listModel()->index(19999));
        f.w.list()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
        f.trigger("mnuDelete");
        // Deletion goes on releasing records after the command returns, so the test waits for its
        // end before counting and saving.
        QTRY_VERIFY(!f.w.workspace().isReleasing());
        // What remains are the old positions 100 to 14999, hence 14900 entries from 100 on.
        expected = expected.mid(100, 14900);
        QCOMPARE(f.w.listModel()->rowCount(), 14900);
    }

    const QString fastqChoice = QStringLiteral("FASTQ (*.fastq *.fq)");
    const QString out = f.app.path(QStringLiteral("out.fastq"));
    f.prompter.answers.enqueue(QStringList{out, offered ? fastqChoice : QStringLiteral("*.*")});
    // One selected row must not narrow the save: the file is still compared with the full list of
    // expected records.
    f.w.list()->selectionModel()->select(f.w.listModel()->index(0),
                                         QItemSelectionModel::ClearAndSelect);
    f.trigger("mnuSaveSeqs");
    QCOMPARE(f.prompter.shown.last().filter.endsWith(fastqChoice), offered);
    QCOMPARE(f.messages(), QStringList());
    if (offered)
        QCOMPARE(fastqAsBiopythonReadsIt(out), expected);
}

// Locks temp/ during one read and checks that the records survive without their qualities, then
// reads a second file with the folder open again to show that the loss does not outlast the lock.
void FormatFilesTest::qualitiesThatCannotBeWrittenAreDroppedWithOneMessage()
{
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("reads.fastq"), generatedReads(3000, false)));
    {
        // The lock lasts as long as this object, so the braces decide when temp/ can be written
        // again.
        const LockedFolder locked(f.app.path(QStringLiteral("temp")));
        // Without a working lock the qualities would be kept as usual and the checks below would
        // test something else.
        QVERIFY(locked.isLocked());
        f.prompter.answers.enqueue(f.app.path(QStringLiteral("reads.fastq")));
        f.trigger("mnuFileOpen");
        // The wait belongs inside the braces: reading continues after the trigger, and leaving
        // early would unlock temp/ while letters were still to be written.
        QVERIFY(waitForReads(f.w));
    }
    // Every record is listed; the qualities are gone, said once.
    QCOMPARE(f.w.listModel()->rowCount(), 3000);
    const QStringList messages = f.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("The qualities of \"")) &&
                 messages[0].contains(QLatin1String("could not be kept")) &&
                 messages[0].endsWith(QLatin1String("they can be saved as FASTA only.")),
             qPrintable(messages[0]));
    // The failed attempt must leave no scratch file behind.
    QVERIFY(QDir(f.app.path(QStringLiteral("temp")))
                .entryList({QStringLiteral("qualities-*")})
                .isEmpty());
    // FASTQ is not offered, so no FASTQ file can come out without its qualities.
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("out.txt")));
    f.w.list()->selectionModel()->select(f.w.listModel()->index(0),
                                         QItemSelectionModel::ClearAndSelect);
    f.trigger("mnuSaveSeqs");
    QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.txt;;*.*"));

    // Once temp/ can be written again, a new read keeps its qualities.
    QVERIFY(f.app.write(QStringLiteral("more.fastq"), "@m1\nACGT\n+\nII#!\n@m2\nGG\n+\n@@\n"));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("more.fastq")));
    f.trigger("mnuFileOpen");
    QVERIFY(waitForReads(f.w));
    // Still one, because the count includes the message from the first read; the second read added
    // none.
    QCOMPARE(f.messages().size(), 1);
    // The last row is m2, the second record of the file just read, so its letters are "@@".
    const qint32 last = f.w.listModel()->idAt(f.w.listModel()->rowCount() - 1);
    QCOMPARE(f.w.workspace().quality(last), QByteArray("@@"));
}

void FormatFilesTest::qualitiesThatCannotBeReadBackFailTheSave()
{
    Fixture f;
    QVERIFY(f.app.write(QStringLiteral("reads.fastq"), generatedReads(500, false)));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("reads.fastq")));
    f.trigger("mnuFileOpen");
    QVERIFY(waitForReads(f.w));
    // The scratch file cut short behind the program's back (a disk gone bad, say).
    const QDir temp(f.app.path(QStringLiteral("temp")));
    const QStringList scratch = temp.entryList({QStringLiteral("qualities-*")});
    QCOMPARE(scratch.size(), 1);
    // The 500 reads have at least 40 letters each, 20000 or more together, while 1000 bytes of the
    // scratch file remain. The window is not told, so the loss comes to light when the save asks
    // for the letters.
    QVERIFY(QFile::resize(temp.filePath(scratch[0]), 1000));
    const QString out = f.app.path(QStringLiteral("out.fastq"));
    // FASTQ can still be chosen here, as the records are listed as having qualities; the failure
    // has to come from the save itself.
    f.prompter.answers.enqueue(QStringList{out, QStringLiteral("FASTQ (*.fastq *.fq)")});
    f.w.list()->selectionModel()->select(f.w.listModel()->index(0),
                                         QItemSelectionModel::ClearAndSelect);
    f.trigger("mnuSaveSeqs");
    // No FASTQ file with records missing their qualities: the save fails as a whole.
    QCOMPARE(f.messages(), QStringList{QStringLiteral("Error! Please try again!")});
    // The message alone is not enough: a partly written file must not be left under the chosen
    // name either.
    QVERIFY(!QFile::exists(out));
}

// Supplies a main function that creates the QApplication the widgets need and runs the test slots.
// The .moc include follows because the Q_OBJECT class is defined in a source file rather than a
// header.
QTEST_MAIN(FormatFilesTest)
#include "formatfilestest.moc"
