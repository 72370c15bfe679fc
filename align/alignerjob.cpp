/*
 * Runs an external aligner over a set of sequences, driven by signals once it has started. start
 * checks the request with refusal, writes a numbered scratch FASTA and hands the command to a
 * Launcher. Output lines go through onLine to progressLine; the end of the run goes through
 * onFinished, which calls readBack after a successful exit, and then through finish. A non-null
 * m_launcher marks a run as going, and m_names, filled by start, lets readBack restore names and
 * order.
 */
#include "align/alignerjob.h"

#include "align/alignmentformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

namespace seqdock
{

bool looksNucleotide(QByteArrayView residues)
{
    // Gaps are left out of both counts, and a sequence without residues is not nucleotide. The
    // test stays in whole numbers: 9 matches in 10 residues pass (90 >= 90), 8 do not (80 < 90).
    qsizetype n = 0, all = 0;
    for (char c : residues) {
        if (Alignment::isGap(c))
            continue;
        ++all;
        // Clearing bit 0x20 turns an ASCII lower-case letter into its capital.
        const char u = char(c & ~0x20);
        n += (u == 'A' || u == 'C' || u == 'G' || u == 'T' || u == 'U' || u == 'N');
    }
    return all > 0 && n * 10 >= all * 9;
}

AlignerJob::AlignerJob(const QString &scratchFolder, QObject *parent)
    : QObject(parent), m_folder(scratchFolder)
{
}

AlignerJob::~AlignerJob()
{
    // The launcher ends the aligner's whole group as it goes.
    delete m_launcher;
    // The files go only after the launcher, which ends the aligner that may still be using them.
    removeScratch();
}

QString AlignerJob::refusal(const QVector<AlignerInput> &sequences, AlignerKind kind)
{
    if (sequences.size() < 2)
        return QStringLiteral("Choose two or more sequences to align.");
    qsizetype nucleotides = 0;
    for (const AlignerInput &s : sequences) {
        if (s.residues.isEmpty())
            return QStringLiteral("The sequence \"%1\" is empty and cannot be aligned.")
                .arg(QString::fromUtf8(s.name));
        nucleotides += looksNucleotide(s.residues) ? 1 : 0;
    }
    // Either none or all must look like nucleotide: 2 of 3 is refused, 0 of 3 and 3 of 3 pass.
    if (nucleotides > 0 && nucleotides < sequences.size())
        return QStringLiteral("The sequences mix protein and nucleotide: align one kind at a "
                              "time.");
    const int most = alignerMostSequences(kind);
    if (most > 0 && sequences.size() > most)
        return QStringLiteral("%1 aligns up to %2 sequences; %3 are chosen. Choose MAFFT "
                              "(auto) for more.")
            .arg(alignerName(kind))
            .arg(most)
            .arg(sequences.size());
    LaunchRequest probe;
    probe.program = alignerProgram(kind);
    if (probe.resolvedProgram().isEmpty())
        return QStringLiteral("%1 is not installed. Install the Debian package %2 "
                              "(sudo apt install %2).")
            .arg(alignerName(kind), alignerPackage(kind));
    return {};
}

QString AlignerJob::start(const QVector<AlignerInput> &sequences, AlignerKind kind, int threads)
{
    Q_ASSERT(!isRunning());
    const QString refused = refusal(sequences, kind);
    if (!refused.isEmpty())
        return refused;
    m_kind = kind;
    m_tail.clear();
    m_clock.start();
    QDir().mkpath(m_folder);
    // Aligners cut and rewrite names: they see s1, s2 ... and the names come back from here.
    const QString stem = QDir(m_folder).filePath(QStringLiteral("align-%1-%2")
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(quintptr(this), 0, 16));
    m_input = stem + QStringLiteral(".in.fa");
    m_output = stem + QStringLiteral(".out.fa");
    // A file left from an earlier run must not be read back as the result of this one.
    QFile::remove(m_output);
    QFile in(m_input);
    if (!in.open(QIODevice::WriteOnly))
        return QStringLiteral("The scratch file %1 cannot be written: %2")
            .arg(m_input, in.errorString());
    m_names.clear();
    for (qsizetype i = 0; i < sequences.size(); ++i) {
        m_names.append(sequences.at(i).name);
        in.write(">s" + QByteArray::number(i + 1) + '\n');
        in.write(sequences.at(i).residues);
        in.write("\n");
    }
    // Writes are buffered, so an error such as a full disk may show only here. The data must also
    // be out before the aligner opens the file.
    if (!in.flush())
        return QStringLiteral("The scratch file %1 cannot be written: %2")
            .arg(m_input, in.errorString());
    in.close();

    const AlignerCommand command =
        alignerCommand(kind, m_input, m_output, threads, int(sequences.size()));
    LaunchRequest launch;
    launch.program = command.program;
    launch.arguments = command.arguments;
    launch.workingFolder = m_folder;
    // Aligners redraw their progress line with carriage returns: each redraw comes as it is
    // written, not when the stage ends.
    launch.carriageReturnEndsLine = true;
    if (command.alignmentOnStdout)
        launch.stdoutFile = m_output;
    m_printable = launch.printable();
    m_launcher = new Launcher(launch, this);
    // The signals are connected before start, so nothing the launcher emits while starting is
    // lost.
    connect(m_launcher, &Launcher::outputLine, this, &AlignerJob::onLine);
    connect(m_launcher, &Launcher::errorLine, this, &AlignerJob::onLine);
    connect(m_launcher, &Launcher::finished, this, &AlignerJob::onFinished);
    m_launcher->start();
    return {};
}

qint64 AlignerJob::processId() const
{
    return m_launcher ? m_launcher->processId() : 0;
}

void AlignerJob::onLine(const QString &line)
{
    const QString latest = line.trimmed();
    if (latest.isEmpty())
        return;
    // Blank lines never get here, so the last entry always has text for an error message. The list
    // is cut to the latest 20.
    m_tail.append(latest);
    if (m_tail.size() > 20)
        m_tail.removeFirst();
    Q_EMIT progressLine(latest);
}

void AlignerJob::cancel()
{
    // The job stays running until the launcher reports its end to onFinished.
    if (m_launcher)
        m_launcher->cancel();
}

AlignerResult AlignerJob::readBack()
{
    AlignerResult r;
    const AlignmentRead read = readAlignmentFile(m_output);
    if (!read.ok()) {
        // The aligner's own last line is preferred to the reader's error, which is used when the
        // aligner printed nothing.
        r.error = QStringLiteral("%1 left no alignment that can be read: %2")
                      .arg(alignerName(m_kind), m_tail.isEmpty() ? read.error : m_tail.last());
        return r;
    }
    // Back to the sequences' own names, in the order they were chosen.
    const Alignment &out = *read.alignment;
    QVector<QByteArray> rows(m_names.size());
    QVector<bool> seen(m_names.size(), false);
    for (qsizetype i = 0; i < out.rowCount(); ++i) {
        const QByteArray id = out.name(i).split(' ').first();
        bool ok = false;
        // The number in the name leads back to the index: "s3 text" gives the id "s3", then 3,
        // then k = 2. A name in another form, a number out of range or a second row for the same k
        // ends in the error below.
        const qsizetype k = id.startsWith('s') ? id.mid(1).toLongLong(&ok) - 1 : -1;
        if (!ok || k < 0 || k >= m_names.size() || seen[k]) {
            r.error = QStringLiteral("%1 returned a row that was not asked for: %2")
                          .arg(alignerName(m_kind), QString::fromUtf8(out.name(i)));
            return r;
        }
        seen[k] = true;
        rows[k] = out.rowView(i).toByteArray().toUpper();
    }
    // The rows accepted above are all different, so an equal count means that none is missing. A
    // missing one would leave an empty row, which fromRows does not accept.
    if (out.rowCount() != m_names.size()) {
        r.error = QStringLiteral("%1 returned %2 of the %3 sequences.")
                      .arg(alignerName(m_kind))
                      .arg(out.rowCount())
                      .arg(m_names.size());
        return r;
    }
    r.alignment = std::make_shared<Alignment>(Alignment::fromRows(m_names, rows));
    return r;
}

void AlignerJob::onFinished(const ToolResult &run)
{
    AlignerResult r;
    const QString last = m_tail.isEmpty() ? QString() : m_tail.last();
    // A cancel is tested first, so it is reported as such, with no error text, and the exit code
    // counts only when the program did not crash.
    if (run.outcome == ToolOutcome::Cancelled) {
        r.cancelled = true;
    } else if (run.outcome != ToolOutcome::Finished) {
        r.error = QStringLiteral("%1 could not be run: %2").arg(alignerName(m_kind), run.message);
    } else if (run.crashed) {
        r.error = QStringLiteral("%1 ended abnormally. %2").arg(alignerName(m_kind), last);
    } else if (run.exitCode != 0) {
        r.error = QStringLiteral("%1 failed (exit code %2): %3")
                      .arg(alignerName(m_kind))
                      .arg(run.exitCode)
                      .arg(last);
    } else {
        r = readBack();
    }
    finish(r);
}

void AlignerJob::removeScratch()
{
    for (const QString &path : {m_input, m_output})
        if (!path.isEmpty())
            QFile::remove(path);
}

void AlignerJob::finish(AlignerResult result)
{
    result.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    if (m_launcher) {
        // finish runs inside the launcher's own finished signal, so the launcher is deleted later,
        // from the event loop, and not here.
        m_launcher->disconnect(this);
        m_launcher->deleteLater();
    }
    m_launcher = nullptr;
    // Both the pointer and the files are cleared before the signal, because a slot may start the
    // next run at once. That run uses the same paths, and a later removal would delete its input.
    removeScratch();
    Q_EMIT finished(result);
}

} // namespace seqdock
