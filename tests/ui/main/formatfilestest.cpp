// Sequence files of every format through the main window offscreen: the open command's file
// types, a GenBank file listed as Biopython names its records, damage and records without a
// sequence told once, compressed files dropped on the list, and "SaveSeqs" offering FASTQ only
// while every listed record has qualities (its file read back by Biopython).
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAction>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace seqdock;

namespace
{
struct Fixture {
    TestAppFolder app;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w{app.paths(), prompter, opener};
    Fixture() { w.startUp({}); }
    void trigger(const char *name) { w.findChild<QAction *>(QLatin1String(name))->trigger(); }
    QByteArrayList names()
    {
        QByteArrayList out;
        for (int row = 0; row < w.listModel()->rowCount(); ++row)
            out.append(w.workspace().store().find(w.listModel()->idAt(row)).name);
        return out;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto &shown : prompter.shown)
            if (shown.kind == QLatin1String("message"))
                out.append(shown.text);
        return out;
    }
};

QByteArray python(const QString &script, const QString &path, bool *ok)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    *ok = p.waitForFinished(60000) && p.exitCode() == 0;
    return p.readAllStandardOutput();
}
} // namespace

class FormatFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openOffersTheFormatsAndListsGenBankAsBiopythonNamesIt();
    void damageIsToldOnceWithItsLine();
    void recordsWithoutSequenceAreToldOnce();
    void compressedFilesDropOntoTheList();
    void saveSeqsOffersFastqOnlyWhileEveryRecordHasQualities();
};

void FormatFilesTest::openOffersTheFormatsAndListsGenBankAsBiopythonNamesIt()
{
    const QString gb = QStringLiteral("/usr/share/EMBOSS/test/genbank/gbvrt.seq");
    if (!QFile::exists(gb))
        QSKIP("EMBOSS's test data (Debian emboss-test) is not installed");
    Fixture f;
    f.prompter.answers.enqueue(gb);
    f.trigger("mnuFileOpen");
    const QStringList types = f.prompter.shown.first().filter.split(QStringLiteral(";;"));
    QStringList captions;
    for (const QString &t : types)
        captions.append(t.section(QStringLiteral(" ("), 0, 0));
    QCOMPARE(captions, (QStringList{QStringLiteral("All sequence files"), QStringLiteral("FASTA"),
                                    QStringLiteral("FASTQ"), QStringLiteral("GenBank"),
                                    QStringLiteral("EMBL"), QStringLiteral("Swiss-Prot"),
                                    QStringLiteral("PIR"), QStringLiteral("Alignments")}));
    QCOMPARE(types.first(), QStringLiteral("All sequence files (*)"));
    QVERIFY(types[2].contains(QLatin1String("*.fastq.zst")));
    bool ok = false;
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
    QCOMPARE(f.names(), QByteArrayList{"a"});
    const QStringList messages = f.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(f.app.path(QStringLiteral("reads.fq"))));
    QVERIFY2(messages[0].contains(QLatin1String("line 8: the quality of \"b\" is shorter")),
             qPrintable(messages[0]));
}

void FormatFilesTest::recordsWithoutSequenceAreToldOnce()
{
    Fixture f;
    QByteArray text = "LOCUS       A\nACCESSION   A\nORIGIN\n 1 mkv\n//\n";
    for (int i = 0; i < 3; ++i)
        text += "LOCUS       C\nCONTIG      join(A:1..3)\n//\n";
    QVERIFY(f.app.write(QStringLiteral("con.gb"), text));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("con.gb")));
    f.trigger("mnuFileOpen");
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
    for (const auto &[tool, file] : {std::pair{"zstd", "r.fastq"}, std::pair{"xz", "s.aln"}}) {
        QProcess p;
        p.start(QString::fromLatin1(tool), {QStringLiteral("-q"), f.app.path(QLatin1String(file))});
        QVERIFY(p.waitForFinished() && p.exitCode() == 0);
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(f.app.path(QStringLiteral("r.fastq.zst"))),
                  QUrl::fromLocalFile(f.app.path(QStringLiteral("s.aln.xz")))});
    QWidget *target = f.w.list()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QTRY_COMPARE(f.w.listModel()->rowCount(), 3);
    QCOMPARE(f.names(), (QByteArrayList{"r1", "s1", "s2"}));
    QCOMPARE(f.w.workspace().store().find(f.w.listModel()->idAt(1)).residues, QByteArray("MKV"));
}

void FormatFilesTest::saveSeqsOffersFastqOnlyWhileEveryRecordHasQualities()
{
    Fixture f;
    const QByteArray reads = "@r1 first\nACGTN\n+\nII#!~\n@r2\nGG\n+\n@@\n";
    QVERIFY(f.app.write(QStringLiteral("in.fq"), reads));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("in.fq")));
    f.trigger("mnuFileOpen");
    const QString fastqChoice = QStringLiteral("FASTQ (*.fastq *.fq)");
    const QString out = f.app.path(QStringLiteral("out.fastq"));
    f.prompter.answers.enqueue(QStringList{out, fastqChoice});
    f.trigger("mnuSaveSeqs");
    QVERIFY(f.prompter.shown.last().filter.endsWith(QStringLiteral(";;") + fastqChoice));
    bool ok = false;
    const QByteArray back = python(
        QStringLiteral("import sys\nfrom Bio import SeqIO\nfor r in SeqIO.parse(sys.argv[1], "
                       "'fastq'):\n    print(r.description, r.seq, "
                       "''.join(chr(q + 33) for q in r.letter_annotations['phred_quality']))\n"),
        out, &ok);
    QVERIFY(ok);
    QCOMPARE(back, QByteArray("r1 first ACGTN II#!~\nr2 GG @@\n"));

    // A record without qualities in the list: FASTA only.
    QVERIFY(f.app.write(QStringLiteral("more.fa"), ">p\nMKV\n"));
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("more.fa")));
    f.trigger("mnuFileOpen");
    f.prompter.answers.enqueue(f.app.path(QStringLiteral("out.txt")));
    f.trigger("mnuSaveSeqs");
    QCOMPARE(f.prompter.shown.last().filter, QStringLiteral("*.txt;;*.*"));
    QCOMPARE(TestAppFolder::read(f.app.path(QStringLiteral("out.txt"))),
             QByteArray(">r1 first\r\nACGTN\r\n>r2\r\nGG\r\n>p\r\nMKV\r\n"));
}

QTEST_MAIN(FormatFilesTest)
#include "formatfilestest.moc"
