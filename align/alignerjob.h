// AlignerJob: aligns sequences with one of the aligners: refuses what cannot be aligned before
// anything runs, writes a scratch FASTA under safe short names, runs the aligner (an argument
// list, through the launcher, in a process group of its own), passes on its progress lines, and
// reads the alignment back with the sequences' own names in their own order.
#pragma once

#include "align/aligner.h"
#include "align/alignment.h"
#include "app/launcher.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

namespace seqdock
{

/// One sequence to align: its name (kept whole) and residues.
struct AlignerInput {
    QByteArray name;
    QByteArray residues;
};

/// How an aligner run ended.
struct AlignerResult {
    std::shared_ptr<Alignment> alignment; // null unless it worked
    bool cancelled = false;
    QString error;        // why it failed, for a message
    qint64 elapsedMs = 0; // from the start to the alignment read back
    bool ok() const { return alignment != nullptr; }
};

class AlignerJob : public QObject
{
    Q_OBJECT
public:
    /// scratchFolder: where the scratch files go (the program's temp/ folder).
    explicit AlignerJob(const QString &scratchFolder, QObject *parent = nullptr);
    /// Ends an aligner that still runs, with its children.
    ~AlignerJob() override;

    /// The refusal for these sequences and this aligner, empty when they can be aligned:
    /// fewer than two, protein and nucleotide mixed, more than the aligner takes, or the
    /// aligner not installed (the message names the Debian package).
    static QString refusal(const QVector<AlignerInput> &sequences, AlignerKind kind);

    /// Starts aligning; returns the refusal (and runs nothing) when there is one, else empty.
    /// Must not be called while a run is going.
    [[nodiscard]] QString start(const QVector<AlignerInput> &sequences, AlignerKind kind,
                                int threads);
    /// Ends the aligner and everything it started; finished then reports a cancel.
    void cancel();
    bool isRunning() const { return m_launcher != nullptr; }
    qint64 elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    /// The command line of the run, for display.
    QString printableLine() const { return m_printable; }
    /// The process id of the aligner while it runs (its process group has the same id).
    qint64 processId() const;

Q_SIGNALS:
    /// The aligner's latest progress line.
    void progressLine(const QString &line);
    /// The run ended (worked, failed or cancelled).
    void finished(const seqdock::AlignerResult &result);

private:
    void onLine(const QString &line);
    void onFinished(const ToolResult &run);
    void finish(AlignerResult result);
    AlignerResult readBack();
    void removeScratch();

    QString m_folder;
    QString m_input, m_output;
    QVector<QByteArray> m_names;
    AlignerKind m_kind = AlignerKind::MafftAuto;
    QPointer<Launcher> m_launcher;
    QElapsedTimer m_clock;
    QStringList m_tail; // the last lines, for the error of a failed run
    QString m_printable;
};

/// True when at least 90% of the residues are A, C, G, T, U or N.
bool looksNucleotide(QByteArrayView residues);

} // namespace seqdock

Q_DECLARE_METATYPE(seqdock::AlignerResult)
