// The two-sequence comparison for real: sequences read from sample files, compared through the
// dialog with our bin/bl2seq over BLAST+, and the alignment found in the report it wrote.
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"
#include "ui/search/twosequencedialog.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace seqdock;

namespace
{

// Absolute paths of installed sample data. The second ends in a slash because file names are
// appended to it directly.
const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");
const QString kEmboss = QStringLiteral("/usr/share/EMBOSS/test/data/");

// Every alignment line of one kind ("Query" or "Sbjct") on the plus strand must show exactly
// the residues of seq between its coordinates, gaps aside. Returns how many lines it checked.
int checkAlignmentLines(const QString &report, const QString &kind, const QByteArray &seq)
{
    // Captures the start coordinate, the residues and the end coordinate. MultilineOption lets ^
    // and $ match at each line of the report, and the closing \s* also takes a carriage return.
    // The residue class has no lower-case letters, so a line that shows any is not matched and not
    // counted.
    const QRegularExpression line(u'^' + kind +
                                      QStringLiteral(R"(\s+(\d+)\s+([A-Z*-]+)\s+(\d+)\s*$)"),
                                  QRegularExpression::MultilineOption);
    int checked = 0;
    for (const QRegularExpressionMatch &m : line.globalMatch(report)) {
        const int start = m.captured(1).toInt();
        const int end = m.captured(3).toInt();
        if (start > end)
            continue; // minus strand
        // Gap characters take up no coordinate, so they go before the comparison. "Sbjct 1 MG-LSD
        // 5" becomes MGLSD, five residues for coordinates 1 to 5.
        const QByteArray shown = m.captured(2).remove(u'-').toLatin1();
        // Report coordinates count from 1 and include both ends, while mid() takes an offset from
        // 0 and a length: 1 to 5 becomes mid(0, 5).
        if (seq.mid(start - 1, end - start + 1) != shown) {
            qWarning("%s line %s does not match the sequence", qPrintable(kind),
                     qPrintable(m.captured(0)));
            // Callers ask for a result above 0, which rejects a mismatch (-1) as well as a report
            // where no line was checked (0).
            return -1;
        }
        ++checked;
    }
    return checked;
}

// The first list row whose shown name starts with name, -1 when none does.
int rowNamed(const SequenceListModel &model, const QString &name)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row), Qt::DisplayRole).toString().startsWith(name))
            return row;
    return -1;
}

} // namespace

// Each test builds its own application folder and main window, so nothing carries over between
// them. Both select two list rows, press the dialog's cmdOK, wait for comparisonEnded, and then
// check the command line before the report that it produced.
class Bl2seqRunTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compareTwoSequences_data()
    {
        // The number is used twice: as the index of the entry picked in cmbP and as the index into
        // bl2seqPrograms() for the expected command line, so both must keep the same order.
        QTest::addColumn<int>("program");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("queryName");
        QTest::addColumn<QString>("subjectName");
        QTest::newRow("blastp, two myoglobins")
            << 0 << QStringList{kGlobins} << QStringLiteral("MYG_ESCGI")
            << QStringLiteral("MYG_HORSE");
        QTest::newRow("blastn, two tropomyosin fusion mRNAs")
            << 1 << QStringList{kEmboss + QStringLiteral("tropomyosin.fasta")}
            << QStringLiteral("embl:AF186109") << QStringLiteral("embl:AF186110");
        // The file with the query has to be opened first, because the test insists that the
        // query's row comes before the subject's.
        QTest::newRow("blastx, a gene against its protein")
            << 2
            << QStringList{kEmboss + QStringLiteral("paamir.fasta"),
                           kEmboss + QStringLiteral("paamir.pep")}
            << QStringLiteral("X13776") << QStringLiteral("PAAMIR_1");
    }
    void compareTwoSequences()
    {
        QFETCH(int, program);
        QFETCH(QStringList, files);
        QFETCH(QString, queryName);
        QFETCH(QString, subjectName);
        for (const QString &file : files)
            QVERIFY2(QFile::exists(file),
                     qPrintable(file + QStringLiteral(" (sample data missing)")));

        TestAppFolder app(true);
        QVERIFY2(QFile::exists(app.path(QStringLiteral("bin/bl2seq"))), "bin/bl2seq not built");
        // QFile::copy does not overwrite, so this also fails if the folder already has such a
        // file. It must be in place before the dialog is built.
        QVERIFY(QFile::copy(QStringLiteral(SEQDOCK_APP_DIR "/data/bl2seq.dftpara"),
                            app.path(QStringLiteral("data/bl2seq.dftpara"))));
        // Locals are destroyed in reverse order, so the window goes before the prompter, the
        // opener and the folder it was built with.
        ScriptedPrompter prompter;
        RecordingOpener opener;
        MainWindow w(app.paths(), prompter, opener);
        w.startUp({});
        for (const QString &file : files)
            openAndWait(w, file);
        const int rowA = rowNamed(*w.listModel(), queryName);
        const int rowB = rowNamed(*w.listModel(), subjectName);
        QVERIFY(rowA >= 0 && rowB > rowA);
        QItemSelection selection;
        // The lower row is added first on purpose: the command line must still name the upper row
        // as -i, so the roles have to follow list order and not the order of selection.
        for (int row : {rowB, rowA})
            selection.select(w.listModel()->index(row), w.listModel()->index(row));
        // ClearAndSelect drops whatever opening the files left selected, so exactly these two rows
        // remain.
        w.list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        const qint32 idA = w.listModel()->idAt(rowA);
        const qint32 idB = w.listModel()->idAt(rowB);

        // A first opening starts from the shipped default set; only the program is chosen.
        TwoSequenceDialog d(w.context(), w, &w);
        d.show();
        d.findChild<QComboBox *>(QStringLiteral("cmbP"))->setCurrentIndex(program);
        // The spies must exist before the click, or a start signalled during it would be missed.
        // wait() returns true only for an emission that arrives while it waits, so the comparison
        // has to end from the event loop.
        QSignalSpy started(&w.runner(), &ToolRunner::toolStarted);
        QSignalSpy ended(&d, &TwoSequenceDialog::comparisonEnded);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(ended.wait(60000));
        QVERIFY(!d.isVisible());
        QCOMPARE(started.size(), 1);
        // The whole line is compared, so a change to any shipped default shows up here. With ids 3
        // and 7 it reads temp/3.ts and temp/7.ts and writes temp/bl3_7.htm.
        QCOMPARE(
            started[0][0].toString(),
            QStringLiteral("bin/bl2seq -i temp/%1.ts -j temp/%2.ts -p %3 -M BLOSUM62 -G 0 -W 0 "
                           "-d 0 -e 10.0 -X 0 -E 0 -q -3 -r 1 -F F -g T -o temp/bl%1_%2.htm -T T")
                .arg(idA)
                .arg(idB)
                .arg(bl2seqPrograms().at(program)));

        const QString reportPath = app.path(QStringLiteral("temp/bl%1_%2.htm").arg(idA).arg(idB));
        // Comparing the whole list also catches a report opened twice or some other file opened
        // beside it.
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(reportPath)});
        QCOMPARE(w.runner().lastExitCode(), 0);
        const QString report = QString::fromLocal8Bit(TestAppFolder::read(reportPath));
        QVERIFY2(report.contains(QStringLiteral("Query=</b> ") + queryName),
                 qPrintable(report.left(2000)));
        QVERIFY2(report.contains(QStringLiteral("</a> ") + subjectName),
                 qPrintable(report.left(2000)));
        QVERIFY(report.contains(QStringLiteral("Identities = ")));

        const SequenceStore &store = w.workspace().store();
        // The subject can be checked for every program here: even with blastx it is shown as
        // stored, untranslated.
        QVERIFY(checkAlignmentLines(report, QStringLiteral("Sbjct"), store.find(idB)->residues) >
                0);
        if (program != 2) // blastx shows the query translated
            QVERIFY(checkAlignmentLines(report, QStringLiteral("Query"),
                                        store.find(idA)->residues) > 0);
    }

    // The legacy tools got one command line, where blanks around a number only separated
    // words: a parameter set whose lines hold " 10 " runs with those values.
    void blanksAroundNumbersFromParameterFile()
    {
        TestAppFolder app(true);
        // Twelve lines with CRLF endings, written before the dialog exists. The padded ones are
        // the third, fifth, ninth and tenth, which come out below as -G, -E, -W and -e.
        QVERIFY(app.write(QStringLiteral("data/bl2seq.para"),
                          "0\r\n1\r\n 10 \r\n0\r\n 2 \r\n0\r\n-3\r\n1\r\n 3 \r\n 1e-5 "
                          "\r\n0\r\n1\r\n"));
        ScriptedPrompter prompter;
        RecordingOpener opener;
        MainWindow w(app.paths(), prompter, opener);
        w.startUp({});
        openAndWait(w, kGlobins);
        const int rowA = rowNamed(*w.listModel(), QStringLiteral("MYG_ESCGI"));
        const int rowB = rowNamed(*w.listModel(), QStringLiteral("MYG_HORSE"));
        QVERIFY(rowA >= 0 && rowB > rowA);
        QItemSelection selection;
        for (int row : {rowB, rowA})
            selection.select(w.listModel()->index(row), w.listModel()->index(row));
        w.list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        const qint32 idA = w.listModel()->idAt(rowA);
        const qint32 idB = w.listModel()->idAt(rowB);

        // No field is touched before the click, so the padded values in the command line can only
        // come from the parameter file.
        TwoSequenceDialog d(w.context(), w, &w);
        d.show();
        QSignalSpy started(&w.runner(), &ToolRunner::toolStarted);
        QSignalSpy ended(&d, &TwoSequenceDialog::comparisonEnded);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(ended.wait(60000));
        QCOMPARE(started.size(), 1);
        const QString line = started[0][0].toString();
        // The blanks are kept, and the quotes make each padded value a single argument.
        for (const char *part : {"-G \" 10 \"", "-W \" 3 \"", "-e \" 1e-5 \"", "-E \" 2 \""})
            QVERIFY2(line.contains(QLatin1String(part)), qPrintable(line));
        QCOMPARE(w.runner().lastExitCode(), 0);
        const QString reportPath = app.path(QStringLiteral("temp/bl%1_%2.htm").arg(idA).arg(idB));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(reportPath)});
        const QString report = QString::fromLocal8Bit(TestAppFolder::read(reportPath));
        QVERIFY2(report.contains(QStringLiteral("Identities = ")), qPrintable(report.left(2000)));
        // The report states the gap costs the search used, so 10 and 2 here prove that the padded
        // -G and -E were read as numbers and not replaced by defaults.
        QVERIFY2(report.contains(QStringLiteral("Existence: 10, Extension: 2")),
                 qPrintable(report.right(2000)));
        QVERIFY(!report.contains(QStringLiteral("bad value")));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(Bl2seqRunTest)
#include "bl2seqruntest.moc"
