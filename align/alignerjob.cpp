#include "align/alignerjob.h"

#include "align/alignmentformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace seqdock
{

bool looksNucleotide(QByteArrayView residues)
{
    qsizetype n = 0, all = 0;
    for (char c : residues) {
        if (Alignment::isGap(c))
            continue;
        ++all;
        const char u = char(c & ~0x20);
        n += (u == 'A' || u == 'C' || u == 'G' || u == 'T' || u == 'U' || u == 'N');
    }
    return all > 0 && n * 10 >= all * 9;
}

AlignerJob::AlignerJob(const QString &scratchFolder, QObject *parent)
    : QObject(parent), m_folder(scratchFolder)
{
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(300);
    connect(&m_killTimer, &QTimer::timeout, this, [this] { killGroup(SIGKILL); });
}

AlignerJob::~AlignerJob()
{
    if (m_process) {
        m_process->disconnect(this);
        killGroup(SIGKILL);
        m_process->waitForFinished(2000);
        delete m_process;
    }
    QFile::remove(m_input);
    QFile::remove(m_output);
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
    if (QStandardPaths::findExecutable(alignerProgram(kind)).isEmpty())
        return QStringLiteral("%1 is not installed. Install the Debian package %2 "
                              "(sudo apt install %2).")
            .arg(alignerName(kind), alignerPackage(kind));
    return {};
}

QString AlignerJob::start(const QVector<AlignerInput> &sequences, AlignerKind kind, int threads)
{
    Q_ASSERT(!m_process);
    const QString refused = refusal(sequences, kind);
    if (!refused.isEmpty())
        return refused;
    m_kind = kind;
    m_cancelled = false;
    m_tail.clear();
    m_pending.clear();
    m_clock.start();
    QDir().mkpath(m_folder);
    // Aligners cut and rewrite names: they see s1, s2 ... and the names come back from here.
    const QString stem = QDir(m_folder).filePath(QStringLiteral("align-%1-%2")
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(quintptr(this), 0, 16));
    m_input = stem + QStringLiteral(".in.fa");
    m_output = stem + QStringLiteral(".out.fa");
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
    if (!in.flush())
        return QStringLiteral("The scratch file %1 cannot be written: %2")
            .arg(m_input, in.errorString());
    in.close();

    const AlignerCommand command =
        alignerCommand(kind, m_input, m_output, threads, int(sequences.size()));
    m_printable = command.program + QLatin1Char(' ') + command.arguments.join(QLatin1Char(' '));
    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(QStandardPaths::findExecutable(command.program));
    process->setArguments(command.arguments);
    process->setWorkingDirectory(m_folder);
    if (command.alignmentOnStdout) {
        process->setStandardOutputFile(m_output);
        process->setReadChannel(QProcess::StandardError);
        connect(process, &QProcess::readyReadStandardError, this, &AlignerJob::onOutput);
    } else {
        process->setProcessChannelMode(QProcess::MergedChannels);
        connect(process, &QProcess::readyReadStandardOutput, this, &AlignerJob::onOutput);
    }
    // Its own process group, so that a cancel ends the helpers a script like mafft starts.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(process, &QProcess::finished, this, &AlignerJob::onFinished);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            AlignerResult r;
            r.error = QStringLiteral("%1 could not be started: %2")
                          .arg(alignerName(m_kind), m_process->errorString());
            finish(r);
        }
    });
    process->start();
    m_pid = process->processId();
    return {};
}

qint64 AlignerJob::processId() const
{
    return m_process ? m_pid : 0;
}

void AlignerJob::onOutput()
{
    if (!m_process)
        return;
    m_pending.append(m_process->readAll());
    // Aligners redraw their progress with carriage returns; both end a line here.
    qsizetype start = 0;
    QString latest;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i] != '\n' && m_pending[i] != '\r')
            continue;
        const QString line = QString::fromUtf8(m_pending.mid(start, i - start)).trimmed();
        start = i + 1;
        if (line.isEmpty())
            continue;
        latest = line;
        m_tail.append(line);
        if (m_tail.size() > 20)
            m_tail.removeFirst();
    }
    m_pending.remove(0, start);
    if (!latest.isEmpty())
        Q_EMIT progressLine(latest);
}

void AlignerJob::killGroup(int signal)
{
    if (m_pid > 0)
        ::kill(pid_t(-m_pid), signal);
}

void AlignerJob::cancel()
{
    if (!m_process || m_cancelled)
        return;
    m_cancelled = true;
    killGroup(SIGTERM);
    m_killTimer.start();
}

AlignerResult AlignerJob::readBack()
{
    AlignerResult r;
    const AlignmentRead read = readAlignmentFile(m_output);
    if (!read.ok()) {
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
        const qsizetype k = id.startsWith('s') ? id.mid(1).toLongLong(&ok) - 1 : -1;
        if (!ok || k < 0 || k >= m_names.size() || seen[k]) {
            r.error = QStringLiteral("%1 returned a row that was not asked for: %2")
                          .arg(alignerName(m_kind), QString::fromUtf8(out.name(i)));
            return r;
        }
        seen[k] = true;
        rows[k] = out.rowView(i).toByteArray().toUpper();
    }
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

void AlignerJob::onFinished(int exitCode, QProcess::ExitStatus status)
{
    onOutput();
    m_killTimer.stop();
    AlignerResult r;
    if (m_cancelled) {
        // Helpers of the aligner may still be running in its group.
        killGroup(SIGKILL);
        r.cancelled = true;
    } else if (status != QProcess::NormalExit || exitCode != 0) {
        const QString last = m_tail.isEmpty() ? QString() : m_tail.last();
        r.error = status != QProcess::NormalExit
                      ? QStringLiteral("%1 ended abnormally. %2").arg(alignerName(m_kind), last)
                      : QStringLiteral("%1 failed (exit code %2): %3")
                            .arg(alignerName(m_kind))
                            .arg(exitCode)
                            .arg(last);
    } else {
        r = readBack();
    }
    finish(r);
}

void AlignerJob::finish(AlignerResult result)
{
    result.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
    }
    m_process = nullptr;
    m_pid = 0;
    QFile::remove(m_input);
    QFile::remove(m_output);
    Q_EMIT finished(result);
}

} // namespace seqdock
