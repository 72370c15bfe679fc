// The run of a translated search line (bin/blastall, bin/bl2seq): the page, its trailer, and
// the JSON result kept beside it through the archive or a twin search.
#include "tools/searchrun.h"

#include "tools/blastplusversion.h"
#include "tools/resultfiles.h"
#include "tools/toolrun.h"

#include <QFile>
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
    forwardOutput(search.standardError(), stderr);
    forwardOutput(page.standardError(), stderr);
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
    forwardOutput(search.standardError(), stderr);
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

} // namespace seqdock::tools
