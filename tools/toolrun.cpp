// Runs BLAST+ for the bin/ tools and turns its failures into messages a user can act on.
#include "tools/toolrun.h"

#include "tools/childprocess.h"
#include "tools/resultfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <optional>

namespace seqdock::tools
{

namespace
{

void printLine(const QString &tool, const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(tool), qPrintable(message));
}

void forward(const QByteArray &bytes, std::FILE *stream)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// The lines of a BLAST+ error output worth a one-line message: its "Error" lines first.
QString reasonOf(const QByteArray &errorOutput, int maxLines = 1)
{
    const QStringList lines = QString::fromLocal8Bit(errorOutput).split(QLatin1Char('\n'));
    QStringList picked;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("rror")) && !line.trimmed().isEmpty() &&
            picked.size() < maxLines)
            picked << line.trimmed();
    }
    for (qsizetype i = lines.size() - 1; picked.isEmpty() && i >= 0; --i) {
        if (!lines.at(i).trimmed().isEmpty())
            picked << lines.at(i).trimmed();
    }
    return picked.isEmpty() ? QStringLiteral("no message") : picked.join(QStringLiteral(" / "));
}

void writeFailure(const QString &path, const QString &tool, const QString &reason,
                  const QString &details, const QString &command)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(failurePage(tool, reason, details, command).toUtf8());
}

QString notFoundMessage(const QString &program)
{
    return QStringLiteral("%1 not found on PATH: install the Debian package %2")
        .arg(program, QLatin1String(kBlastPackage));
}

// "blastp: 2.12.0+\n Package: blast 2.12.0, build ..." onto one line.
QString versionLine(const QByteArray &output)
{
    QStringList parts;
    for (const QString &line : QString::fromLocal8Bit(output).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            parts << line.trimmed();
    }
    return parts.isEmpty() ? QStringLiteral("unknown") : parts.join(QStringLiteral("; "));
}

// Asking BLAST+ for its version costs a program start (tens of milliseconds of CPU) on every
// search, and the answer only changes with the program file; so it is kept per file.
QString versionCacheFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/seqdock/blastplus-versions");
}

QString versionKey(const QString &program)
{
    const QFileInfo info(program);
    return QStringLiteral("%1\t%2\t%3")
        .arg(info.canonicalFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QStringList versionCacheLines()
{
    QFile file(versionCacheFile());
    if (versionCacheFile().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.read(1 << 16)).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

QString cachedVersion(const QString &key)
{
    const QString lead = key + QLatin1Char('\t');
    for (const QString &line : versionCacheLines()) {
        if (line.startsWith(lead) && line.size() > lead.size())
            return line.mid(lead.size());
    }
    return QString();
}

// Best effort: a cache that cannot be written only costs the next search the query again.
void storeVersion(const QString &key, const QString &version)
{
    const QString path = versionCacheFile();
    if (path.isEmpty() || version.contains(QLatin1Char('\n')))
        return;
    QStringList lines;
    for (const QString &line : versionCacheLines()) {
        if (!line.startsWith(key + QLatin1Char('\t')))
            lines << line;
    }
    lines << key + QLatin1Char('\t') + version;
    while (lines.size() > 16)
        lines.removeFirst();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        file.commit();
    }
}

bool appendTo(const QString &path, const QString &text)
{
    if (path.isEmpty()) {
        std::fputs(text.toUtf8().constData(), stdout);
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

} // namespace

JsonTwinRun::JsonTwinRun(const JsonTwin &twin) : m_twin(twin)
{
    QFile::remove(m_twin.jsonPath);
    QFile::remove(m_twin.search.reportPath);
}

bool JsonTwinRun::start(const QString &tool, const QString &programPath)
{
    // The page search is what the user waits for: the twin only gets what it leaves idle.
    m_started = m_child.start(programPath, m_twin.search.arguments, false, QString(),
                              ChildProcess::Priority::Idle);
    if (!m_started)
        printLine(tool, QStringLiteral("no JSON result: cannot start %1: %2")
                            .arg(programPath, m_child.startError()));
    return m_started;
}

bool JsonTwinRun::finish(const QString &tool)
{
    if (!m_started)
        return false;
    m_started = false;
    const int status = m_child.finish();
    if (status == 0) {
        const QByteArray from = QFile::encodeName(m_twin.search.reportPath);
        const QByteArray to = QFile::encodeName(m_twin.jsonPath);
        if (std::rename(from.constData(), to.constData()) == 0)
            return true;
        printLine(tool, QStringLiteral("no JSON result: cannot write %1").arg(m_twin.jsonPath));
    } else {
        printLine(tool,
                  QStringLiteral("no JSON result: %1").arg(reasonOf(m_child.standardError())));
    }
    QFile::remove(m_twin.search.reportPath);
    return false;
}

void JsonTwinRun::abandon()
{
    if (m_started) {
        m_child.kill();
        m_child.finish();
        m_started = false;
    }
    QFile::remove(m_twin.search.reportPath);
}

bool twinRunsAlongside()
{
    // Qt counts the processors this process may run on (its affinity), not all of them.
    return QThread::idealThreadCount() > 1;
}

QString failurePage(const QString &tool, const QString &reason, const QString &details,
                    const QString &command)
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                  "<title>%1: search failed</title></head>\n<body>\n"
                                  "<h2>The search did not run</h2>\n<p>%2</p>\n")
                       .arg(htmlEscaped(tool), htmlEscaped(reason));
    if (!details.isEmpty())
        page += QStringLiteral("<pre>%1</pre>\n").arg(htmlEscaped(details));
    if (!command.isEmpty())
        page += QStringLiteral("<p>BLAST+ command:</p>\n<pre>%1</pre>\n").arg(htmlEscaped(command));
    page += QStringLiteral("</body></html>\n");
    return page;
}

QString reportTrailer(ReportKind kind, const QString &command, const QString &version)
{
    switch (kind) {
    case ReportKind::Html: {
        // "--" may not appear inside an HTML comment.
        QString comment =
            QStringLiteral("BLAST+ command: %1\nBLAST+ version: %2").arg(command, version);
        comment.replace(QStringLiteral("--"), QStringLiteral("- -"));
        return QStringLiteral("\n<!--\n%1\n-->\n<pre class=\"blastplus-command\">"
                              "BLAST+ command: %2\nBLAST+ version: %3</pre>\n")
            .arg(comment, htmlEscaped(command), htmlEscaped(version));
    }
    case ReportKind::Text:
        return QStringLiteral("\nBLAST+ command: %1\nBLAST+ version: %2\n").arg(command, version);
    case ReportKind::Other:
        break;
    }
    return QString();
}

bool isIdentifierParseFailure(const QString &errorText)
{
    static const QRegularExpression pattern(
        QStringLiteral("Duplicate seq_ids|id is too long|seq_?id|Seq-?id|sequence id|"
                       "Bad (identifier|ID)|Invalid (identifier|ID)|accession"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(errorText).hasMatch();
}

int runSearch(const QString &tool, const Translation &translation)
{
    const BlastPlusCommand &c = translation.command;
    if (!translation.ok()) {
        printLine(tool, translation.error);
        writeFailure(c.reportPath, tool, translation.error, QString(), QString());
        return 2;
    }
    const QString command = printableCommand(c.program, c.arguments);
    const QString path = findOnPath(c.program);
    if (path.isEmpty()) {
        printLine(tool, notFoundMessage(c.program));
        writeFailure(c.reportPath, tool, notFoundMessage(c.program), QString(), command);
        return 127;
    }
    // A version not known yet is asked for beside the search, so it adds no waiting time.
    const bool wantVersion = c.report != ReportKind::Other;
    const QString key = wantVersion ? versionKey(path) : QString();
    QString knownVersion = wantVersion ? cachedVersion(key) : QString();
    ChildProcess version;
    const bool haveVersion =
        wantVersion &&
        (!knownVersion.isEmpty() || version.start(path, {QStringLiteral("-version")}, true));
    JsonTwin twin;
    std::optional<JsonTwinRun> json;
    if (qEnvironmentVariable(kKeepResultsVariable) == QLatin1String("1") &&
        jsonTwinSearch(c, &twin))
        json.emplace(twin);
    // On one processor the two searches would only share it, so the page comes first.
    const bool alongside = json && twinRunsAlongside();
    ChildProcess search;
    if (!search.start(path, c.arguments)) {
        const QString reason = QStringLiteral("cannot start %1: %2").arg(path, search.startError());
        printLine(tool, reason);
        writeFailure(c.reportPath, tool, reason, QString(), command);
        return 127;
    }
    if (alongside)
        json->start(tool, path);
    const int status = search.finish();
    if (status != 0) {
        if (json)
            json->abandon();
        const QString reason = QStringLiteral("%1 failed (exit status %2): %3")
                                   .arg(c.program)
                                   .arg(status)
                                   .arg(reasonOf(search.standardError()));
        printLine(tool, reason);
        writeFailure(c.reportPath, tool, reason, QString::fromLocal8Bit(search.standardError()),
                     command);
        return 1;
    }
    forward(search.standardError(), stderr);
    if (haveVersion) {
        if (knownVersion.isEmpty()) {
            const bool answered = version.finish() == 0;
            knownVersion = versionLine(version.standardOutput());
            if (answered && knownVersion != QLatin1String("unknown"))
                storeVersion(key, knownVersion);
        }
        if (!appendTo(c.reportPath, reportTrailer(c.report, command, knownVersion)))
            printLine(tool, QStringLiteral("cannot append to %1").arg(c.reportPath));
    }
    // The page is complete: the program may show it while the twin still runs.
    if (json) {
        std::fputs(kPageCompleteLine, stdout);
        std::fflush(stdout);
    }
    // The page stands whatever becomes of its result; the program says so when it reads it.
    if (json && (alongside || json->start(tool, path)))
        (void)json->finish(tool);
    return 0;
}

int runFetch(const QString &tool, const Translation &translation)
{
    const BlastPlusCommand &c = translation.command;
    // Whatever happens next, an earlier fetch must not pass for this one.
    if (!c.reportPath.isEmpty()) {
        QFile out(c.reportPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            printLine(tool,
                      QStringLiteral("cannot write %1: %2").arg(c.reportPath, out.errorString()));
            return 1;
        }
    }
    if (!translation.ok()) {
        printLine(tool, translation.error);
        return 2;
    }
    const QString path = findOnPath(c.program);
    if (path.isEmpty()) {
        printLine(tool, notFoundMessage(c.program));
        return 127;
    }
    ChildProcess fetch;
    if (!fetch.start(path, c.arguments)) {
        printLine(tool, QStringLiteral("cannot start %1: %2").arg(path, fetch.startError()));
        return 127;
    }
    const int status = fetch.finish();
    if (status != 0) {
        if (!c.reportPath.isEmpty())
            QFile(c.reportPath).resize(0);
        printLine(tool, QStringLiteral("nothing fetched: %1").arg(reasonOf(fetch.standardError())));
        return 1;
    }
    forward(fetch.standardError(), stderr);
    return 0;
}

namespace
{

// Moves the finished database files from the scratch folder next to their final place;
// the sequence files (".psq"/".nsq", the mark of a database) and alias files go last.
bool moveDatabaseInto(const QDir &scratch, const QDir &target, const QString &baseName,
                      bool protein, QString *error)
{
    const QChar kind = protein ? QLatin1Char('p') : QLatin1Char('n');
    const QRegularExpression ours(QStringLiteral("^%1\\.(\\d+\\.)?%2[a-z]{2}$")
                                      .arg(QRegularExpression::escape(baseName), QString(kind)));
    QStringList built = scratch.entryList(QDir::Files | QDir::Hidden);
    built.erase(std::remove_if(built.begin(), built.end(),
                               [&](const QString &n) { return !ours.match(n).hasMatch(); }),
                built.end());
    auto rank = [](const QString &n) {
        return n.endsWith(QLatin1String("al")) ? 2 : n.endsWith(QLatin1String("sq")) ? 1 : 0;
    };
    std::stable_sort(built.begin(), built.end(),
                     [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    if (built.isEmpty()) {
        *error = QStringLiteral("makeblastdb wrote no database files");
        return false;
    }
    for (const QString &name : built) {
        const QByteArray from = QFile::encodeName(scratch.filePath(name));
        const QByteArray to = QFile::encodeName(target.filePath(name));
        // rename(2) replaces an older file of the same name in one step.
        if (std::rename(from.constData(), to.constData()) != 0) {
            *error = QStringLiteral("cannot move %1 into %2").arg(name, target.path());
            for (const QString &moved : built) {
                if (moved == name)
                    break;
                QFile::remove(target.filePath(moved));
            }
            return false;
        }
    }
    // Files of an older database of this name that the new one does not have (volumes).
    for (const QString &name : target.entryList(QDir::Files | QDir::Hidden)) {
        if (ours.match(name).hasMatch() && !built.contains(name))
            QFile::remove(target.filePath(name));
    }
    return true;
}

} // namespace

int runBuild(const QString &tool, const DatabaseBuild &build)
{
    if (!build.ok()) {
        printLine(tool, build.error);
        return 2;
    }
    const QString path = findOnPath(QStringLiteral("makeblastdb"));
    if (path.isEmpty()) {
        printLine(tool, notFoundMessage(QStringLiteral("makeblastdb")));
        return 127;
    }
    const QFileInfo input(build.input);
    if (!input.isFile()) {
        printLine(tool, QStringLiteral("input file %1 not found").arg(build.input));
        return 1;
    }
    const QFileInfo output(build.outputBase);
    const QDir target(output.absolutePath());
    if (!target.exists()) {
        printLine(tool, QStringLiteral("folder %1 not found").arg(target.path()));
        return 1;
    }
    // The scratch folder sits beside the target so that the final moves are renames on one
    // file system, and the database is built under its final name because makeblastdb
    // writes that name into its index files.
    QTemporaryDir scratch(target.filePath(QStringLiteral(".formatdb-XXXXXX")));
    if (!scratch.isValid()) {
        printLine(tool, QStringLiteral("cannot create a scratch folder in %1").arg(target.path()));
        return 1;
    }
    // makeblastdb reads blanks in -in as a list of files, so it reads the input through a
    // link with a plain name.
    const QString inputName = QStringLiteral("input.fasta");
    if (!QFile::link(input.absoluteFilePath(), scratch.filePath(inputName)) &&
        !QFile::copy(input.absoluteFilePath(), scratch.filePath(inputName))) {
        printLine(tool, QStringLiteral("cannot read %1").arg(build.input));
        return 1;
    }
    DatabaseBuild inScratch = build;
    if (!build.logFile.isEmpty())
        inScratch.logFile = QFileInfo(build.logFile).absoluteFilePath();

    bool parseSeqids = build.parseSeqids;
    int status = -1;
    QByteArray errorOutput;
    for (;;) {
        ChildProcess run;
        if (!run.start(path,
                       makeblastdbArguments(inScratch, inputName, output.fileName(), parseSeqids),
                       true, scratch.path())) {
            printLine(tool, QStringLiteral("cannot start %1: %2").arg(path, run.startError()));
            return 127;
        }
        status = run.finish();
        errorOutput = run.standardError();
        if (status == 0 || !parseSeqids ||
            !isIdentifierParseFailure(QString::fromLocal8Bit(errorOutput)))
            break;
        printLine(tool, QStringLiteral("identifiers could not be parsed (%1); building again "
                                       "without -parse_seqids, so fetching by identifier may "
                                       "not find every entry")
                            .arg(reasonOf(errorOutput).replace(inputName, build.input)));
        parseSeqids = false;
        for (const QString &name : QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (name != inputName)
                QFile::remove(scratch.filePath(name));
        }
    }
    if (status != 0) {
        printLine(tool, QStringLiteral("makeblastdb failed (exit status %1): %2")
                            .arg(status)
                            .arg(reasonOf(errorOutput, 3).replace(inputName, build.input)));
        return 1;
    }
    QString error;
    if (!moveDatabaseInto(QDir(scratch.path()), target, output.fileName(), build.protein, &error)) {
        printLine(tool, error);
        return 1;
    }
    // A protein file built as nucleotide (or the reverse) gives one warning per line.
    int residueWarnings = 0;
    QStringList otherWarnings;
    for (const QString &line : QString::fromLocal8Bit(errorOutput).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("invalid residues")))
            ++residueWarnings;
        else if (!line.trimmed().isEmpty() && otherWarnings.size() < 5)
            otherWarnings << line.trimmed();
    }
    for (const QString &warning : otherWarnings)
        printLine(tool, warning);
    if (residueWarnings > 0)
        printLine(tool, QStringLiteral("makeblastdb ignored invalid residues on %1 lines; is this "
                                       "a %2 file?")
                            .arg(residueWarnings)
                            .arg(build.protein ? QStringLiteral("protein")
                                               : QStringLiteral("nucleotide")));
    return 0;
}

QString blastPlusVersion(const QString &programPath)
{
    const QString key = versionKey(programPath);
    QString known = cachedVersion(key);
    if (!known.isEmpty())
        return known;
    ChildProcess version;
    if (!version.start(programPath, {QStringLiteral("-version")}, true))
        return QStringLiteral("unknown");
    const bool answered = version.finish() == 0;
    known = versionLine(version.standardOutput());
    if (answered && known != QLatin1String("unknown"))
        storeVersion(key, known);
    return known;
}

QString searchFailureReason(const QByteArray &errorOutput)
{
    return reasonOf(errorOutput);
}

} // namespace seqdock::tools
