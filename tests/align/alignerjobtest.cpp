// The aligner job with the real aligners: every aligner on a small set of globins gives the
// rows the same aligner gives run alone with the same options, under the sequences' own names;
// Cancel leaves no process of the aligner's group; the refusals run nothing.
#include "align/alignerjob.h"
#include "align/alignmentformat.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

using namespace seqdock;

Q_DECLARE_METATYPE(seqdock::AlignerKind)

namespace
{
const QString kGlobins = QStringLiteral("/usr/share/EMBOSS/test/data/hmmnew/globins630.fa");

/// The first count records of a FASTA file (residues upper case, as the list holds them).
QVector<AlignerInput> firstRecords(const QString &path, int count)
{
    // A record is closed by the header after it, so reading stops at the first header too many,
    // with the last record whole. Lines before the first header are dropped. An unreadable file
    // gives an empty list, and a short one fewer records than asked.
    QFile f(path);
    QVector<AlignerInput> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith('>')) {
            if (out.size() == count)
                break;
            out.append({line.mid(1).trimmed(), {}});
        } else if (!out.isEmpty()) {
            out.last().residues += line.trimmed().toUpper();
        }
    }
    return out;
}

/// The aligner run alone on s1..sN with the same options: its rows by number.
QVector<QByteArray> alignAlone(AlignerKind kind, const QVector<AlignerInput> &in,
                               const QString &folder, int threads)
{
    // An empty result stands for any failure on the way, which the caller catches by comparing
    // sizes.
    const QString input = QDir(folder).filePath(QStringLiteral("alone.fa"));
    const QString output = QDir(folder).filePath(QStringLiteral("alone.out.fa"));
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    for (int i = 0; i < in.size(); ++i)
        f.write(">s" + QByteArray::number(i + 1) + '\n' + in.at(i).residues + '\n');
    // Closed before the aligner starts, so that no part of the input is still in the buffer when
    // it reads.
    f.close();
    const AlignerCommand c = alignerCommand(kind, input, output, threads, int(in.size()));
    QProcess p;
    if (c.alignmentOnStdout)
        p.setStandardOutputFile(output);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(c.program, c.arguments);
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {};
    const AlignmentRead read = readAlignmentFile(output);
    if (!read.ok())
        return {};
    QVector<QByteArray> rows(in.size());
    // An aligner may write its rows in another order, so the number in the name decides the place:
    // s3 goes to index 2. Upper case makes the rows comparable with the upper-case input.
    for (qsizetype r = 0; r < read.alignment->rowCount(); ++r)
        rows[read.alignment->name(r).mid(1).toInt() - 1] =
            read.alignment->rowView(r).toByteArray().toUpper();
    return rows;
}

bool groupGone(qint64 group)
{
    // A negative id addresses the whole process group, and signal 0 only asks whether it exists.
    // ESRCH means no process is left in it; another error, such as EPERM, would mean one is. group
    // must be positive, since 0 would address the test's own group.
    return ::kill(pid_t(-group), 0) == -1 && errno == ESRCH;
}
} // namespace

class AlignerJobTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameAsAlone_data();
    void sameAsAlone();
    void progressLineRedrawnLive_data();
    void progressLineRedrawnLive();
    void cancelEndsTheGroup_data();
    void cancelEndsTheGroup();
    void crashedAlignerShowsNothing();
    void refusals_data();
    void refusals();
    void muscleTakesSuper5ForMany();

private:
    QTemporaryDir m_dir;
};

void AlignerJobTest::initTestCase()
{
    qRegisterMetaType<AlignerResult>();
    // A skip in initTestCase skips every test of the class, including those that read no globins.
    if (!QFile::exists(kGlobins))
        QSKIP("emboss-test is not installed");
}

void AlignerJobTest::sameAsAlone_data()
{
    QTest::addColumn<AlignerKind>("kind");
    for (AlignerKind k : alignerKinds())
        QTest::newRow(qPrintable(alignerLabel(k))) << k;
}

void AlignerJobTest::sameAsAlone()
{
    QFETCH(AlignerKind, kind);
    QVector<AlignerInput> in = firstRecords(kGlobins, 8);
    QCOMPARE(in.size(), 8);
    // One thread: MAFFT on several threads may not give the same alignment twice.
    // Names aligners would cut or rewrite: spaces, a long one, a repeat.
    in[0].name = "first globin " + in[0].name + " with a name longer than any aligner keeps whole";
    // A second record of the same name shows whether the job pairs rows with records by more than
    // the name.
    in[1].name = in[0].name;
    in[2].name = "sp|P02185|MYG_PHYCD Myoglobin OS=Physeter catodon";
    AlignerJob job(m_dir.filePath(QStringLiteral("scratch")));
    QSignalSpy finished(&job, &AlignerJob::finished);
    QSignalSpy progress(&job, &AlignerJob::progressLine);
    // start returns the reason for a refusal, so an empty string means that the job was accepted.
    QCOMPARE(job.start(in, kind, 1), QString());
    QVERIFY(finished.wait(300000));
    const auto result = finished.first().first().value<AlignerResult>();
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(!progress.isEmpty());
    // Same records, thread count and options, but under the plain names s1 to s8, so a difference
    // in the rows points to the job's own handling.
    const QVector<QByteArray> alone = alignAlone(kind, in, m_dir.path(), 1);
    QCOMPARE(alone.size(), in.size());
    const Alignment &a = *result.alignment;
    QCOMPARE(a.rowCount(), in.size());
    // Rows must come back in input order under their full names. The last check compares with the
    // input rather than with the other run, so residues lost by both would still show.
    for (qsizetype r = 0; r < a.rowCount(); ++r) {
        QCOMPARE(a.name(r), in.at(r).name);
        QCOMPARE(a.rowView(r).toByteArray(), alone.at(r));
        QCOMPARE(a.ungapped(r), in.at(r).residues);
    }
    // The scratch files are gone.
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("scratch"))).entryList(QDir::Files), QStringList());
}

void AlignerJobTest::progressLineRedrawnLive_data()
{
    QTest::addColumn<AlignerKind>("kind");
    QTest::addColumn<int>("sequences");
    QTest::newRow("MAFFT L-INS-i") << AlignerKind::MafftLinsi << 200;
    QTest::newRow("Clustal Omega") << AlignerKind::ClustalOmega << 200;
    QTest::newRow("MUSCLE") << AlignerKind::Muscle << 250;
}

// Each redraw of the aligner's progress line (ended by a carriage return) is a line of its
// own as it comes, not one line when the stage ends: the same line with other figures many
// times over.
void AlignerJobTest::progressLineRedrawnLive()
{
    QFETCH(AlignerKind, kind);
    QFETCH(int, sequences);
    AlignerJob job(m_dir.filePath(QStringLiteral("live")));
    QSignalSpy finished(&job, &AlignerJob::finished);
    QHash<QString, int> redraws;
    int most = 0;
    // With digits replaced, "12 / 200" and "13 / 200" share the shape "# / #", so the count of a
    // shape is the number of redraws of one line. most is the highest such count.
    connect(&job, &AlignerJob::progressLine, &job, [&](const QString &line) {
        QString shape = line;
        shape.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("#"));
        most = std::max(most, ++redraws[shape]);
    });
    QCOMPARE(job.start(firstRecords(kGlobins, sequences), kind, 1), QString());
    // Waiting ends at the fifth redraw, or earlier if the aligner finishes first; the check after
    // it tells the two apart and prints the shapes seen.
    QTRY_VERIFY_WITH_TIMEOUT(most >= 5 || !finished.isEmpty(), 120000);
    QVERIFY2(most >= 5, qPrintable(QStringList(redraws.keys()).join(u'\n')));
    // Five redraws are enough, so the rest of the alignment is cut short.
    if (job.isRunning()) {
        job.cancel();
        QVERIFY(finished.wait(10000));
    }
}

void AlignerJobTest::cancelEndsTheGroup_data()
{
    QTest::addColumn<AlignerKind>("kind");
    QTest::addColumn<int>("sequences");
    // MAFFT is a script that starts helper programs; MUSCLE is one program.
    QTest::newRow("MAFFT L-INS-i") << AlignerKind::MafftLinsi << 200;
    QTest::newRow("MUSCLE") << AlignerKind::Muscle << 250;
}

void AlignerJobTest::cancelEndsTheGroup()
{
    QFETCH(AlignerKind, kind);
    QFETCH(int, sequences);
    AlignerJob job(m_dir.filePath(QStringLiteral("cancel")));
    QSignalSpy finished(&job, &AlignerJob::finished);
    QSignalSpy progress(&job, &AlignerJob::progressLine);
    QCOMPARE(job.start(firstRecords(kGlobins, sequences), kind, 1), QString());
    // Taken while the job runs, because the group is looked for after the job has ended. The
    // process id serves as the group id.
    const qint64 group = job.processId();
    QVERIFY(group > 0);
    QVERIFY(progress.wait(60000)); // it is at work
    job.cancel();
    QVERIFY(finished.wait(10000));
    const auto result = finished.first().first().value<AlignerResult>();
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok());
    // Polled, so that helpers of the script may take a moment to go after finished has been
    // emitted.
    QTRY_VERIFY(groupGone(group));
    QVERIFY(!job.isRunning());
}

void AlignerJobTest::crashedAlignerShowsNothing()
{
    AlignerJob job(m_dir.filePath(QStringLiteral("crash")));
    QSignalSpy finished(&job, &AlignerJob::finished);
    QSignalSpy progress(&job, &AlignerJob::progressLine);
    QCOMPARE(job.start(firstRecords(kGlobins, 250), AlignerKind::Muscle, 1), QString());
    QVERIFY(progress.wait(60000));
    ::kill(pid_t(job.processId()), SIGSEGV);
    // The signal goes to the process alone and not through cancel, so the end must count as a
    // failure and not as a cancelled run.
    QVERIFY(finished.wait(10000));
    const auto result = finished.first().first().value<AlignerResult>();
    QVERIFY(!result.ok());
    QVERIFY(!result.cancelled);
    QVERIFY2(result.error.startsWith(QStringLiteral("MUSCLE ended abnormally.")),
             qPrintable(result.error));
    // The last line it wrote is the one shown.
    const QString last = progress.last().first().toString();
    QVERIFY2(!last.isEmpty() && result.error.endsWith(last), qPrintable(result.error));
}

void AlignerJobTest::refusals_data()
{
    // noPath hides the installed aligners from the search, and says is a piece of the refusal
    // text, not the whole.
    QTest::addColumn<QVector<AlignerInput>>("sequences");
    QTest::addColumn<AlignerKind>("kind");
    QTest::addColumn<bool>("noPath");
    QTest::addColumn<QString>("says");
    const QVector<AlignerInput> two = {{"a", "MKVLAAGW"}, {"b", "MKVAAGW"}};
    QTest::newRow("one sequence") << QVector<AlignerInput>{{"a", "MKVL"}} << AlignerKind::MafftAuto
                                  << false << QStringLiteral("Choose two or more sequences");
    QTest::newRow("protein and nucleotide")
        << QVector<AlignerInput>{{"p", "MKVLAAGWQE"}, {"n", "ACGTACGTTA"}} << AlignerKind::Kalign
        << false << QStringLiteral("mix protein and nucleotide");
    // One sequence more than the limit named in the expected text.
    QVector<AlignerInput> many(201, AlignerInput{"s", "MKVLAAGW"});
    QTest::newRow("L-INS-i over 200")
        << many << AlignerKind::MafftLinsi << false << QStringLiteral("up to 200 sequences");
    QTest::newRow("aligner missing") << two << AlignerKind::ClustalOmega << true
                                     << QStringLiteral("Install the Debian package clustalo");
}

Q_DECLARE_METATYPE(QVector<seqdock::AlignerInput>)

void AlignerJobTest::refusals()
{
    QFETCH(QVector<AlignerInput>, sequences);
    QFETCH(AlignerKind, kind);
    QFETCH(bool, noPath);
    QFETCH(QString, says);
    const QByteArray path = qgetenv("PATH");
    // The test creates no such folder, so no program is found through PATH. The old value is put
    // back before the first check, since a failing check leaves the function at once and would
    // pass the change on to later tests.
    if (noPath)
        qputenv("PATH", m_dir.filePath(QStringLiteral("empty")).toLocal8Bit());
    AlignerJob job(m_dir.filePath(QStringLiteral("refused")));
    QSignalSpy finished(&job, &AlignerJob::finished);
    const QString refused = job.start(sequences, kind, 1);
    qputenv("PATH", path);
    QVERIFY2(refused.contains(says), qPrintable(refused));
    QVERIFY(!job.isRunning());
    // A refusal must come before any file is written. The data rows share this folder, so one left
    // behind would fail the later rows too.
    QVERIFY(!QDir(m_dir.filePath(QStringLiteral("refused"))).exists());
    // Runs the event loop, so that a finished signal queued by mistake would arrive and be
    // counted.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 0);
}

void AlignerJobTest::muscleTakesSuper5ForMany()
{
    // Only the argument lists are built here; no aligner runs. The switch falls exactly at
    // kMuscleSuper5From: one sequence fewer still gets -align.
    const auto few = alignerCommand(AlignerKind::Muscle, QStringLiteral("in"),
                                    QStringLiteral("out"), 3, kMuscleSuper5From - 1);
    const auto many = alignerCommand(AlignerKind::Muscle, QStringLiteral("in"),
                                     QStringLiteral("out"), 3, kMuscleSuper5From);
    QCOMPARE(few.arguments.first(), QStringLiteral("-align"));
    QCOMPARE(many.arguments.first(), QStringLiteral("-super5"));
    QVERIFY(many.arguments.contains(QStringLiteral("-threads")));
}

// Gives the spies an application and its event loop without needing a display.
QTEST_GUILESS_MAIN(AlignerJobTest)
#include "alignerjobtest.moc"
