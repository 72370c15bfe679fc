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

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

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

// The threads a translated search line gives BLAST+ (-num_threads; one without it).
int searchThreads(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("-num_threads"));
    return at >= 0 && at + 1 < arguments.size() ? qMax(1, arguments.at(at + 1).toInt()) : 1;
}

// Whether the search's query file holds one record at most (a file that cannot be read counts
// as more: the search itself then says what is wrong with it).
bool singleQuery(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("-query"));
    if (at < 0 || at + 1 >= arguments.size())
        return false;
    QFile file(arguments.at(at + 1));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    int records = 0;
    char last = '\n';
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty())
            break;
        for (const char c : chunk) {
            if (c == '>' && last == '\n' && ++records > 1)
                return false;
            last = c;
        }
    }
    return true;
}

// Writes bytes into the standard input of each fed child at once, closing each input when all
// is written or when its child has stopped reading (it then fails on its own).
void feedAll(const QByteArray &bytes, ChildProcess *const (&children)[2])
{
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous); // a reader gone is an error of write, not our end
    qsizetype written[2] = {0, 0};
    for (ChildProcess *child : children)
        if (child->inputFd() >= 0)
            fcntl(child->inputFd(), F_SETFL, fcntl(child->inputFd(), F_GETFL) | O_NONBLOCK);
    for (;;) {
        pollfd fds[2];
        int of[2];
        int n = 0;
        for (int i = 0; i < 2; ++i) {
            if (children[i]->inputFd() < 0)
                continue;
            if (written[i] >= bytes.size()) {
                children[i]->closeInput();
                continue;
            }
            fds[n] = {children[i]->inputFd(), POLLOUT, 0};
            of[n++] = i;
        }
        if (n == 0)
            break;
        if (poll(fds, nfds_t(n), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int k = 0; k < n; ++k) {
            const int i = of[k];
            if (fds[k].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                children[i]->closeInput();
            } else if (fds[k].revents & POLLOUT) {
                const ssize_t put =
                    write(fds[k].fd, bytes.constData() + written[i],
                          size_t(qMin<qsizetype>(bytes.size() - written[i], 1 << 16)));
                if (put > 0)
                    written[i] += put;
                else if (put < 0 && errno != EINTR && errno != EAGAIN)
                    children[i]->closeInput();
            }
        }
    }
    for (ChildProcess *child : children)
        child->closeInput();
    sigaction(SIGPIPE, &previous, nullptr);
}

} // namespace

bool archiveRouteFits(const BlastPlusCommand &search)
{
    // The twin only gets the processors the page search leaves idle: a search on more than
    // half of them leaves it too few, and one search into BLAST+'s archive costs less than
    // two. BLAST+ 2.12 formats every query of a multi-query archive with the first query's
    // statistics, so only a single query goes that way.
    return 2 * searchThreads(search.arguments) > QThread::idealThreadCount() &&
           singleQuery(search.arguments);
}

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

namespace
{

// The ends of a search that did not give its page: the reason on stderr and in the report.
int searchNotStarted(const QString &tool, const BlastPlusCommand &c, const QString &path,
                     const ChildProcess &search, const QString &command)
{
    const QString reason = QStringLiteral("cannot start %1: %2").arg(path, search.startError());
    printLine(tool, reason);
    writeFailure(c.reportPath, tool, reason, QString(), command);
    return 127;
}

int searchFailed(const QString &tool, const BlastPlusCommand &c, int status,
                 const ChildProcess &search, const QString &command)
{
    const QString reason = QStringLiteral("%1 failed (exit status %2): %3")
                               .arg(c.program)
                               .arg(status)
                               .arg(reasonOf(search.standardError()));
    printLine(tool, reason);
    writeFailure(c.reportPath, tool, reason, QString::fromLocal8Bit(search.standardError()),
                 command);
    return 1;
}

// One search into BLAST+'s archive, formatted into the page and the JSON result at once by two
// formatters started beside it (their start-up hidden behind the search), so the result comes
// with the page. Returns the tool's exit status, or nothing when the page could not come from
// the archive (BLAST+ cannot read some archives back, a definition line of tens of thousands of
// characters among them): the page then comes from a search of its own.
template <typename Trailer>
std::optional<int> runArchived(const QString &tool, const BlastPlusCommand &c, const QString &path,
                               const QString &command, Trailer &appendTrailer)
{
    const QString formatter = findOnPath(QStringLiteral("blast_formatter"));
    QTemporaryDir scratch(QFileInfo(c.reportPath).absolutePath() +
                          QStringLiteral("/.blastall-XXXXXX"));
    ArchivedSearch a;
    if (formatter.isEmpty() || !scratch.isValid() ||
        !archivedSearch(c, scratch.filePath(QStringLiteral("archive.asn")), &a))
        return std::nullopt;
    // An earlier result must never pass for this search's.
    QFile::remove(a.jsonPath);
    QFile::remove(a.json.reportPath);
    ChildProcess page;
    ChildProcess json;
    page.feedInput();
    json.feedInput();
    auto abandon = [&] {
        for (ChildProcess *child : {&page, &json}) {
            child->kill();
            child->finish();
        }
        QFile::remove(a.json.reportPath);
    };
    if (!page.start(formatter, a.page.arguments) || !json.start(formatter, a.json.arguments)) {
        abandon();
        return std::nullopt;
    }
    ChildProcess search;
    if (!search.start(path, a.search.arguments)) {
        abandon();
        return searchNotStarted(tool, c, path, search, command);
    }
    const int status = search.finish();
    if (status != 0) {
        abandon();
        return searchFailed(tool, c, status, search, command);
    }
    QFile archive(a.search.reportPath);
    const QByteArray archived =
        archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
    ChildProcess *const formatters[2] = {&page, &json};
    feedAll(archived, formatters);
    const int pageStatus = page.finish();
    if (pageStatus != 0 || archived.isEmpty()) {
        abandon();
        printLine(tool, QStringLiteral("the page could not be formatted from the archive (%1); "
                                       "searching again for it")
                            .arg(reasonOf(page.standardError())));
        return std::nullopt;
    }
    forward(search.standardError(), stderr);
    forward(page.standardError(), stderr);
    appendTrailer(printableCommand(a.search.program, a.search.arguments) +
                  QStringLiteral("\nBLAST+ formatter: ") +
                  printableCommand(a.page.program, a.page.arguments));
    std::fputs(kPageCompleteLine, stdout);
    std::fflush(stdout);
    // The page stands whatever becomes of its result; the program says so when it reads it.
    if (json.finish() == 0) {
        const QByteArray from = QFile::encodeName(a.json.reportPath);
        const QByteArray to = QFile::encodeName(a.jsonPath);
        if (std::rename(from.constData(), to.constData()) == 0)
            return 0;
        printLine(tool, QStringLiteral("no JSON result: cannot write %1").arg(a.jsonPath));
    } else {
        printLine(tool, QStringLiteral("no JSON result: %1").arg(reasonOf(json.standardError())));
    }
    QFile::remove(a.json.reportPath);
    return 0;
}

} // namespace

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
    // The page is complete once it has its trailer.
    auto appendTrailer = [&](const QString &shownCommand) {
        if (!haveVersion)
            return;
        if (knownVersion.isEmpty()) {
            const bool answered = version.finish() == 0;
            knownVersion = versionLine(version.standardOutput());
            if (answered && knownVersion != QLatin1String("unknown"))
                storeVersion(key, knownVersion);
        }
        if (!appendTo(c.reportPath, reportTrailer(c.report, shownCommand, knownVersion)))
            printLine(tool, QStringLiteral("cannot append to %1").arg(c.reportPath));
    };
    const bool keepResult = qEnvironmentVariable(kKeepResultsVariable) == QLatin1String("1");
    if (keepResult && archiveRouteFits(c)) {
        if (const std::optional<int> status = runArchived(tool, c, path, command, appendTrailer))
            return *status;
    }
    JsonTwin twin;
    std::optional<JsonTwinRun> json;
    if (keepResult && jsonTwinSearch(c, &twin))
        json.emplace(twin);
    // On one processor the two searches would only share it, so the page comes first.
    const bool alongside = json && twinRunsAlongside();
    ChildProcess search;
    if (!search.start(path, c.arguments))
        return searchNotStarted(tool, c, path, search, command);
    if (alongside)
        json->start(tool, path);
    const int status = search.finish();
    if (status != 0) {
        if (json)
            json->abandon();
        return searchFailed(tool, c, status, search, command);
    }
    forward(search.standardError(), stderr);
    appendTrailer(command);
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
