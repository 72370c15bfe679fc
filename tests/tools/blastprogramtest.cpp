// The table of BLAST programs: names are found exactly, and every program of the table, run
// through bin/blastall with every legacy switch that reaches only some programs, is accepted
// by the real BLAST+ against a database of the kind its row names.
#include "tools/blastprogram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock::tools;

namespace
{

const QString kGlobins = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");

// A coding sequence whose translation is a globin: a hit for every program and query kind.
const QByteArray kGlobinCoding =
    "ATGGTGCTGTCTCCTGCCGACAAGACCAACGTCAAGGCCGCCTGGGGTAAGGTCGGCGCGCACGCTGGCGAGTATGGTGCGGAGGCC"
    "CTGGAGAGGATGTTCCTGTCCTTCCCCACCACCAAGACCTACTTCCCGCACTTCGACCTGAGCCACGGCTCTGCCCAGGTTAAGGGC"
    "CACGGCAAGAAGGTG";

// Splits on blanks and drops empty parts, so a switch and its value become separate arguments: "-q
// -3" gives "-q" and "-3". There is no quoting, so a value holding a blank can't be passed this
// way.
QStringList words(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// True only if the file opens and the byte count written matches. The file closes when f goes out
// of scope, so the content is flushed before a tool is started on it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An exit code of -1 stands for a process that did not start, did not finish in time or crashed,
// so comparing with 0 covers those cases too.
struct Run {
    int exitCode = -1;
    QString standardError;
};

} // namespace

// Qt Test calls each _data slot before the slot of the same name, then runs that slot once per
// row. One object serves all the rows, which lets the databases built for the first integration
// row be used by the later ones.
class BlastProgramTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void found_data();
    void found();
    void namesForMessages();
    void blastPlusTakesEverySwitchThatReaches_data();
    void blastPlusTakesEverySwitchThatReaches();

private:
    QString missingTools() const;
    bool prepare();
    Run run(const QString &tool, const QStringList &arguments) const;

    // Deletes the whole tree when the test object is destroyed.
    QTemporaryDir m_root;
    // Empty until prepare() sets it; run() uses it as the working directory, so prepare() has to
    // come first.
    QString m_app;
    bool m_prepared = false;
};

void BlastProgramTest::found_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    // The accepted names come from the table itself, so a program added there is tested here
    // without a new row.
    for (const BlastProgram &program : kBlastPrograms)
        QTest::newRow(program.name) << program.programName() << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("partial") << QStringLiteral("blast") << false;
    QTest::newRow("capitals") << QStringLiteral("BLASTP") << false;
    QTest::newRow("blank before") << QStringLiteral(" blastn") << false;
    QTest::newRow("blank after") << QStringLiteral("blastn ") << false;
    QTest::newRow("longer") << QStringLiteral("blastpx") << false;
}

void BlastProgramTest::found()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    const BlastProgram *program = findBlastProgram(text);
    QCOMPARE(program != nullptr, found);
    // A non-null result is not enough: the row found must carry the name asked for, or a lookup
    // returning the wrong row would pass.
    if (program)
        QCOMPARE(program->programName(), text);
}

void BlastProgramTest::namesForMessages()
{
    // The expected text is spelled out, so adding, renaming or reordering programs in the table
    // means changing it here too.
    QCOMPARE(blastProgramNamesText(), QStringLiteral("blastp, blastn, blastx, tblastn or tblastx"));
}

void BlastProgramTest::blastPlusTakesEverySwitchThatReaches_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("line");
    // Every switch the table lets through to some programs only. Composition statistics
    // exist in gapped searches only, so the ungapped line leaves -C out. One thread: BLAST+
    // 2.12's blastx sometimes crashes in its Smith-Waterman traceback (-s T) on several.
    const QStringList reaching = words("-M BLOSUM62 -X 15 -Z 25 -q -3 -r 1 -Q 1 -D 1 -f 11 "
                                       "-t 3000 -S 3 -F T");
    for (const BlastProgram &program : kBlastPrograms) {
        const QByteArray name(program.name);
        QTest::newRow(name + ", gapped")
            << program.programName() << reaching + words("-g T -C 2 -s T -a 1");
        QTest::newRow(name + ", ungapped") << program.programName() << reaching + words("-g F");
    }
}

void BlastProgramTest::blastPlusTakesEverySwitchThatReaches()
{
    QFETCH(QString, program);
    QFETCH(QStringList, line);
    const QString missing = missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The failure was already recorded by a QVERIFY inside prepare(), so a bare return is enough
    // to end this row as failed.
    if (!prepare())
        return;
    const BlastProgram *row = findBlastProgram(program);
    QVERIFY(row);
    // The table row picks the files. For blastx, with a nucleotide query and a protein database,
    // that gives temp/n.ts and data/db/prot.
    const bool proteinQuery = row->query == Molecule::Protein;
    const bool proteinDatabase = row->database == Molecule::Protein;
    const QString report = QStringLiteral("temp/%1.htm").arg(program);
    // The gapped and ungapped rows of a program write to the same report name. Without this
    // removal, a run that wrote nothing could pass on the page left by the row before.
    QFile::remove(m_app + QLatin1Char('/') + report);
    QStringList arguments = {
        QStringLiteral("-p"),
        program,
        QStringLiteral("-i"),
        proteinQuery ? QStringLiteral("temp/p.ts") : QStringLiteral("temp/n.ts"),
        QStringLiteral("-d"),
        proteinDatabase ? QStringLiteral("data/db/prot") : QStringLiteral("data/db/nucl"),
        QStringLiteral("-o"),
        report,
        QStringLiteral("-T"),
        QStringLiteral("T")};
    arguments << line;
    const Run r = run(QStringLiteral("blastall"), arguments);
    QVERIFY2(r.exitCode == 0, qPrintable(r.standardError));
    QFile page(m_app + QLatin1Char('/') + report);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // Exit code 0 would also come from a search without hits, so the page must show a scored
    // alignment. On failure the first 2000 bytes of it become the message.
    QVERIFY2(html.contains("Score =") && html.contains("Identities ="),
             html.left(2000).constData());
}

// Returns an empty string when everything needed is there, otherwise the reason the row is
// skipped.
QString BlastProgramTest::missingTools() const
{
    for (const char *tool : {"blastp", "blastn", "blastx", "tblastn", "tblastx", "makeblastdb"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("BLAST+ is not installed (Debian package ncbi-blast+)");
    }
    if (!QFile::exists(kGlobins))
        return QStringLiteral("HMMER's tutorial files are not installed (Debian package "
                              "hmmer-examples)");
    return QString();
}

// Builds a protein and a nucleotide database of globins once, for the integration rows.
bool BlastProgramTest::prepare()
{
    if (m_prepared)
        return true;
    // QVERIFY returns from the enclosing function without a value, which a function returning bool
    // can't do. The lambda gives it a void function to leave; m_prepared then stays false and is
    // what prepare() returns.
    [&] {
        QVERIFY(m_root.isValid());
        m_app = m_root.filePath(QStringLiteral("app folder"));
        QVERIFY(QDir().mkpath(m_app + QStringLiteral("/data/db")));
        QVERIFY(QDir().mkpath(m_app + QStringLiteral("/temp")));
        QVERIFY(QFile::copy(kGlobins, m_app + QStringLiteral("/data/db/prot")));
        QByteArray changed = kGlobinCoding;
        // Position 30 is the first base of the eleventh codon, so GTC becomes TTC and valine
        // becomes phenylalanine. The two database entries thus differ by one residue. Writing to
        // the copy leaves kGlobinCoding as it was.
        changed[30] = 'T';
        QVERIFY(writeFile(m_app + QStringLiteral("/data/db/nucl"),
                          ">n1\n" + kGlobinCoding + "\n>n2\n" + changed + "\n"));
        QVERIFY(writeFile(m_app + QStringLiteral("/temp/n.ts"), ">n\n" + kGlobinCoding + "\n"));
        // This is the translation of kGlobinCoding without its leading M, so the protein query
        // matches the nucleotide database as well.
        QVERIFY(writeFile(m_app + QStringLiteral("/temp/p.ts"),
                          ">p\nVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHFDLSHGSAQVKGHGKKV\n"));
        // The value of -p also selects the input: "T" formats the protein file, "F" the nucleotide
        // one.
        for (const char *kind : {"T", "F"}) {
            const Run built =
                run(QStringLiteral("formatdb"),
                    {QStringLiteral("-i"),
                     *kind == 'T' ? QStringLiteral("data/db/prot") : QStringLiteral("data/db/nucl"),
                     QStringLiteral("-p"), QLatin1String(kind)});
            QVERIFY2(built.exitCode == 0, qPrintable(built.standardError));
        }
        // Set last, so a failed step above can't leave half-built databases marked as ready.
        m_prepared = true;
    }();
    return m_prepared;
}

Run BlastProgramTest::run(const QString &tool, const QStringList &arguments) const
{
    QProcess p;
    // The relative data/ and temp/ paths in the arguments resolve against this folder.
    p.setWorkingDirectory(m_app);
    p.start(QStringLiteral(SEQDOCK_APP_DIR "/bin/") + tool, arguments);
    Run r;
    // Waits at most five minutes. On a timeout or a failed start, the result keeps exit code -1
    // and an empty error text.
    if (!p.waitForFinished(300000))
        return r;
    // exitCode() is only meaningful after a normal exit, so a crash is mapped to -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.standardError = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QTEST_GUILESS_MAIN(BlastProgramTest)
#include "blastprogramtest.moc"
