// A chunk of batch queries in one BLAST+ search (or one a round): BLAST+ pays its start-up and
// database set-up once per process, so sharing a process between queries is what makes a large
// batch cheap.
#include "tools/chunkrun.h"

#include "tools/blastplusversion.h"
#include "tools/childprocess.h"
#include "tools/resultfiles.h"
#include "tools/toolrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <optional>

namespace seqdock::tools
{

namespace
{

QByteArray escaped(const QString &path)
{
    QByteArray out;
    for (const char c : path.toUtf8()) {
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '\t':
            out += "%09";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> unescaped(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) != '%') {
            out += field.at(i);
            continue;
        }
        const QByteArray code = field.mid(i + 1, 2).toUpper();
        if (code == "25")
            out += '%';
        else if (code == "09")
            out += '\t';
        else if (code == "0D")
            out += '\r';
        else if (code == "0A")
            out += '\n';
        else
            return std::nullopt;
        i += 2;
    }
    return QString::fromUtf8(out);
}

// Positions of lines starting with marker.
QList<qsizetype> lineStarts(const QByteArray &text, const QByteArray &marker)
{
    QList<qsizetype> found;
    if (text.startsWith(marker))
        found << 0;
    const QByteArray needle = '\n' + marker;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
        found << at + 1;
    return found;
}

void printStatus(qsizetype index, bool done, const QString &reason = QString())
{
    const QByteArray line = chunkStatusLine(index, done, reason);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

// What one query of the chunk ended with: its report or the page saying why there is none.
struct Outcome {
    bool done = false;
    QByteArray content;
    QString reason;
    QByteArray json; // the query's JSON result; empty when there is none
};

bool install(const QString &report, const QByteArray &content, QString *error)
{
    const QString part = partialReportPath(report);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size() || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(part, file.errorString());
        file.close();
        QFile::remove(part);
        return false;
    }
    file.close();
    // rename(2) puts the whole report under its name in one step, replacing an older one.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(report).constData()) !=
        0) {
        *error = QStringLiteral("cannot rename %1 to %2").arg(part, report);
        QFile::remove(part);
        return false;
    }
    return true;
}

Outcome failed(const QString &tool, const QString &reason, const QString &details,
               const QString &command)
{
    return {false, failurePage(tool, reason, details, command).toUtf8(), reason, {}};
}

// The arguments of a translated line with its -out value replaced.
QStringList withOutput(QStringList arguments, const QString &output)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("-out"));
    if (at >= 0 && at + 1 < arguments.size())
        arguments[at + 1] = output;
    return arguments;
}

struct Search {
    int status = -1;
    QString startError;
    QByteArray errorOutput;
};

Search runBlast(const QString &path, const QStringList &arguments)
{
    Search s;
    ChildProcess child;
    if (!child.start(path, arguments)) {
        s.startError = child.startError();
        return s;
    }
    s.status = child.finish();
    s.errorOutput = child.standardError();
    return s;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The arguments of the search that writes the JSON result of the pairwise search @p direct
// into @p output: the single search's twin, which finds the same hits. Empty when the search
// has no such form.
QStringList jsonSearchArguments(const BlastPlusCommand &direct, const QString &output)
{
    JsonTwin twin;
    if (!jsonTwinSearch(direct, &twin))
        return {};
    QStringList arguments = twin.search.arguments;
    const qsizetype out = arguments.lastIndexOf(QStringLiteral("-out"));
    if (out < 0 || out + 1 >= arguments.size())
        return {};
    arguments[out + 1] = output;
    return arguments;
}

// True when the one-query JSON result @p json holds a message of BLAST+ about its query.
bool jsonResultHasMessage(const QByteArray &json)
{
    const QJsonArray reports =
        QJsonDocument::fromJson(json).object().value(QLatin1String("BlastOutput2")).toArray();
    for (const QJsonValue &element : reports) {
        if (element
                .toObject()[QLatin1String("report")][QLatin1String("results")]
                           [QLatin1String("search")]
                .toObject()
                .contains(QLatin1String("message")))
            return true;
    }
    return false;
}

} // namespace

QList<QByteArray> splitJsonResult(const QByteArray &json, qsizetype count)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    const QJsonArray reports = document.object().value(QLatin1String("BlastOutput2")).toArray();
    if (error.error != QJsonParseError::NoError || count <= 0 || reports.size() != count)
        return {};
    QList<QByteArray> parts;
    for (qsizetype k = 0; k < count; ++k) {
        QJsonObject element = reports.at(k).toObject();
        QJsonObject report = element.value(QLatin1String("report")).toObject();
        QJsonObject results = report.value(QLatin1String("results")).toObject();
        QJsonObject search = results.value(QLatin1String("search")).toObject();
        if (search.isEmpty())
            return {};
        // BLAST+ numbers the queries it was given; alone, each is its first.
        if (search.value(QLatin1String("query_id")).toString() ==
            QStringLiteral("Query_%1").arg(k + 1)) {
            search.insert(QLatin1String("query_id"), QStringLiteral("Query_1"));
            results.insert(QLatin1String("search"), search);
            report.insert(QLatin1String("results"), results);
            element.insert(QLatin1String("report"), report);
        }
        parts << QJsonDocument(QJsonObject{{QLatin1String("BlastOutput2"), QJsonArray{element}}})
                     .toJson();
    }
    return parts;
}

QByteArray chunkListText(const QList<ChunkQuery> &queries)
{
    QByteArray text;
    for (const ChunkQuery &q : queries)
        text += escaped(q.query) + '\t' + escaped(q.report) + '\n';
    return text;
}

ChunkList parseChunkList(const QByteArray &text)
{
    ChunkList list;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines.at(n);
        if (line.isEmpty() && n == lines.size() - 1)
            break;
        const QList<QByteArray> fields = line.split('\t');
        const std::optional<QString> query =
            fields.size() == 2 ? unescaped(fields.at(0)) : std::nullopt;
        const std::optional<QString> report =
            fields.size() == 2 ? unescaped(fields.at(1)) : std::nullopt;
        if (!query || !report || query->isEmpty() || report->isEmpty()) {
            list.error =
                QStringLiteral("line %1 of the chunk list is not \"query<TAB>report\"").arg(n + 1);
            list.queries.clear();
            return list;
        }
        list.queries.append({*query, *report});
    }
    return list;
}

bool writeChunkList(const QString &path, const QList<ChunkQuery> &queries, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(chunkListText(queries));
        if (file.commit())
            return true;
    }
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

ChunkList readChunkList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), {}};
    return parseChunkList(file.readAll());
}

QString partialReportPath(const QString &report)
{
    const QFileInfo info(report);
    const QString dir = info.path();
    const QString name = QLatin1Char('.') + info.fileName() + QStringLiteral(".part");
    return dir == QLatin1String(".") && !report.startsWith(QLatin1String("./"))
               ? name
               : dir + QLatin1Char('/') + name;
}

QList<QByteArray> splitPairwiseReport(const QByteArray &report, ReportKind kind, qsizetype count)
{
    if (kind == ReportKind::Other || count <= 0)
        return {};
    const QList<qsizetype> starts = lineStarts(
        report, kind == ReportKind::Html ? QByteArray("<b>Query=</b> ") : QByteArray("Query= "));
    if (starts.size() != count)
        return {};
    const qsizetype footer = report.lastIndexOf("\n  Database: ") + 1;
    if (footer <= starts.last())
        return {};
    const QByteArray head = report.left(starts.first());
    const QByteArray tail = report.mid(footer);
    QList<QByteArray> parts;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype end = i + 1 < count ? starts.at(i + 1) : footer;
        parts << head + report.mid(starts.at(i), end - starts.at(i)) + tail;
    }
    return parts;
}

QList<qsizetype> warnedQueries(const QByteArray &errorOutput, qsizetype count)
{
    static const QRegularExpression numbered(QStringLiteral("\\bQuery_(\\d+)\\b"));
    QList<qsizetype> warned;
    const QStringList lines = QString::fromLocal8Bit(errorOutput).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch m = numbered.match(line);
        const qsizetype n = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        if (n < 1 || n > count) {
            // A message that names no query of ours may concern any of them.
            warned.clear();
            for (qsizetype i = 0; i < count; ++i)
                warned << i;
            return warned;
        }
        if (!warned.contains(n - 1))
            warned << n - 1;
    }
    return warned;
}

bool isSingleRecordFasta(const QByteArray &content)
{
    qsizetype first = 0;
    while (first < content.size() && QChar::isSpace(uchar(content.at(first))))
        ++first;
    if (first >= content.size() || content.at(first) != '>')
        return false;
    return content.indexOf("\n>", first) < 0;
}

bool isCompleteReport(const QByteArray &content)
{
    QByteArray text = content;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    const qsizetype lastLine = text.lastIndexOf('\n') + 1;
    const QByteArray last = text.mid(lastLine);
    if (!last.startsWith("BLAST+ version: "))
        return false;
    const qsizetype command = text.lastIndexOf("BLAST+ command: ");
    if (command < 0)
        return false;
    // An HTML report closes its visible block; a text report ends with the version line.
    const bool html = text.indexOf("<pre class=\"blastplus-command\">BLAST+ command: ") >= 0;
    return html ? last.endsWith("</pre>") : !last.contains('<');
}

QList<ChunkRound> planChunkRounds(const QList<qint64> &letters, qint64 roundLetters)
{
    QList<ChunkRound> rounds;
    if (letters.isEmpty())
        return rounds;
    if (roundLetters <= 0)
        return {{0, letters.size()}};
    ChunkRound current;
    qint64 sum = 0;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const qint64 size = qMax<qint64>(0, letters.at(i));
        if (current.end > current.first && sum + size > roundLetters) {
            rounds << current;
            current = {i, i};
            sum = 0;
        }
        current.end = i + 1;
        sum += size;
    }
    rounds << current;
    return rounds;
}

qint64 roundLettersFromEnvironment()
{
    bool ok = false;
    const qint64 letters = qEnvironmentVariable(kRoundLettersVariable).trimmed().toLongLong(&ok);
    return ok && letters > 0 ? letters : 0;
}

QByteArray chunkStatusLine(qsizetype index, bool done, const QString &reason)
{
    QByteArray line = (done ? "done\t" : "failed\t") + QByteArray::number(index);
    if (!done) {
        QString oneLine = reason;
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\t'), QLatin1Char(' '));
        line += '\t' + oneLine.toUtf8();
    }
    return line + '\n';
}

namespace
{

// What every query of a chunk shares: its own line alone, and why the chunk cannot run at all.
struct ChunkSetup {
    QList<Translation> alone; // each query's line as a search of it alone runs it
    QString refusal;          // why no query can be searched; empty when they can
    bool missing = false;     // the BLAST+ program is not installed
    QString path;             // the BLAST+ program found on PATH
    QString version;
    ReportKind kind = ReportKind::Html;
    bool keepResults = false; // results follow the reports: an earlier one must go
    ChunkMode mode = ChunkMode::Reports;
};

ChunkSetup setUpChunk(const ChunkList &list, const QStringList &switches, ChunkMode mode)
{
    ChunkSetup setup;
    const qsizetype count = list.queries.size();
    for (const ChunkQuery &q : list.queries)
        setup.alone << translateBlastall(
            switches + QStringList{QStringLiteral("-i"), q.query, QStringLiteral("-o"), q.report},
            1);
    for (const QString &s : switches) {
        if (s == QLatin1String("-i") || s == QLatin1String("-o"))
            setup.refusal = QStringLiteral("the switches of a chunk may not name -i or -o");
    }
    if (setup.refusal.isEmpty() && count > 0 && !setup.alone.first().ok())
        setup.refusal = setup.alone.first().error;
    if (setup.refusal.isEmpty() && count > 0 &&
        setup.alone.first().command.report == ReportKind::Other)
        setup.refusal = QStringLiteral("a chunk writes pairwise reports only (-m 0 to 4)");

    const QString program = count > 0 ? setup.alone.first().command.program : QString();
    setup.path = setup.refusal.isEmpty() && count > 0 ? findOnPath(program) : QString();
    setup.missing = setup.refusal.isEmpty() && count > 0 && setup.path.isEmpty();
    if (setup.missing)
        setup.refusal = QStringLiteral("%1 not found on PATH: install the Debian package %2")
                            .arg(program, QLatin1String(kBlastPackage));
    setup.version = setup.refusal.isEmpty() && count > 0 ? blastPlusVersion(setup.path) : QString();
    setup.kind = count > 0 ? setup.alone.first().command.report : ReportKind::Html;
    setup.keepResults = qEnvironmentVariable(kKeepResultsVariable) == QLatin1String("1");
    setup.mode = mode;
    if (setup.refusal.isEmpty() && count > 0 && mode == ChunkMode::Results &&
        jsonSearchArguments(setup.alone.first().command, QStringLiteral("x")).isEmpty())
        setup.refusal = QStringLiteral("this search has no JSON result form");
    return setup;
}

// Searches the queries of @p round that can share one search (one FASTA record each)
// together and cuts the report into theirs; a query whose part cannot be trusted is added to
// lone.
void searchTogether(const ChunkList &list, const ChunkRound &round, const QStringList &switches,
                    const ChunkSetup &setup, const QString &scratchBase,
                    QList<std::optional<Outcome>> &outcomes, QList<qsizetype> &lone)
{
    QList<qsizetype> shared;
    QByteArray sharedInput;
    for (qsizetype i = round.first; i < round.end; ++i) {
        QFile file(list.queries.at(i).query);
        // A query too large to read here is searched alone, as BLAST+ reads it.
        if (file.size() > (64 << 20) || !file.open(QIODevice::ReadOnly)) {
            lone << i;
            continue;
        }
        QByteArray content = file.readAll();
        if (!isSingleRecordFasta(content)) {
            lone << i;
            continue;
        }
        if (!content.endsWith('\n'))
            content += '\n';
        sharedInput += content;
        shared << i;
    }
    if (shared.isEmpty())
        return;

    const QString input = scratchBase + QStringLiteral(".fa");
    const QString output = scratchBase + QStringLiteral(".out");
    QFile in(input);
    Translation together;
    if (in.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        in.write(sharedInput) == sharedInput.size() && in.flush()) {
        in.close();
        together = translateBlastall(
            switches + QStringList{QStringLiteral("-i"), input, QStringLiteral("-o"), output}, 1);
    }
    const bool results = setup.mode == ChunkMode::Results;
    // A results chunk runs only the JSON search: a multi-query archive would give every
    // query the first one's statistics, so the results need a search of their own.
    const QStringList arguments = !together.ok() || together.command.program.isEmpty()
                                      ? QStringList{}
                                  : results ? jsonSearchArguments(together.command, output)
                                            : together.command.arguments;
    const Search s = arguments.isEmpty() ? Search{} : runBlast(setup.path, arguments);
    const QByteArray written = s.status == 0 ? readAll(output) : QByteArray();
    const QList<QByteArray> parts = s.status != 0 ? QList<QByteArray>{}
                                    : results
                                        ? splitJsonResult(written, shared.size())
                                        : splitPairwiseReport(written, setup.kind, shared.size());
    // A failed search, or one whose output does not cut cleanly, may be one query's fault:
    // each is then searched alone. So is a query BLAST+ warned about, as its report alone
    // can differ (the statistics it could not compute).
    QList<qsizetype> warned =
        parts.isEmpty() ? QList<qsizetype>{} : warnedQueries(s.errorOutput, shared.size());
    // The JSON form carries some warnings in the query's own result instead.
    for (qsizetype k = 0; results && k < parts.size(); ++k) {
        if (!warned.contains(k) && jsonResultHasMessage(parts.at(k)))
            warned << k;
    }
    for (qsizetype k = 0; k < shared.size(); ++k) {
        const qsizetype i = shared.at(k);
        if (parts.isEmpty() || warned.contains(k)) {
            lone << i;
            continue;
        }
        const BlastPlusCommand &c = setup.alone.at(i).command;
        outcomes[i] =
            results ? Outcome{true, {}, QString(), parts.at(k)}
                    : Outcome{true,
                              parts.at(k) + reportTrailer(setup.kind,
                                                          printableCommand(c.program, c.arguments),
                                                          setup.version)
                                                .toUtf8(),
                              QString(),
                              {}};
    }
    QFile::remove(input);
    QFile::remove(output);
}

// Searches each of lone by itself.
void searchAlone(const QString &tool, const ChunkSetup &setup, const QString &scratchBase,
                 QList<qsizetype> lone, QList<std::optional<Outcome>> &outcomes)
{
    std::sort(lone.begin(), lone.end());
    const QString loneOutput = scratchBase + QStringLiteral(".one");
    const bool results = setup.mode == ChunkMode::Results;
    for (const qsizetype i : std::as_const(lone)) {
        const BlastPlusCommand &c = setup.alone.at(i).command;
        const QString command = printableCommand(c.program, c.arguments);
        QFile::remove(loneOutput);
        const QStringList arguments =
            results ? jsonSearchArguments(c, loneOutput) : withOutput(c.arguments, loneOutput);
        const Search s = runBlast(setup.path, arguments);
        if (s.status == 0 && results) {
            const QByteArray json = readAll(loneOutput);
            outcomes[i] = json.isEmpty()
                              ? failed(tool, QStringLiteral("no JSON result"), QString(), command)
                              : Outcome{true, {}, QString(), json};
        } else if (s.status == 0) {
            outcomes[i] = Outcome{true,
                                  readAll(loneOutput) +
                                      reportTrailer(setup.kind, command, setup.version).toUtf8(),
                                  QString(),
                                  {}};
        } else if (s.status < 0) {
            outcomes[i] =
                failed(tool, QStringLiteral("cannot start %1: %2").arg(setup.path, s.startError),
                       QString(), command);
        } else {
            outcomes[i] = failed(tool,
                                 QStringLiteral("%1 failed (exit status %2): %3")
                                     .arg(c.program)
                                     .arg(s.status)
                                     .arg(searchFailureReason(s.errorOutput)),
                                 QString::fromLocal8Bit(s.errorOutput), command);
        }
    }
    QFile::remove(loneOutput);
}

// Writes every report of @p round, or in a results chunk every JSON result, and its status
// line; returns the number of queries without one.
int installOutcomes(const QString &tool, const ChunkList &list, const ChunkRound &round,
                    const QList<std::optional<Outcome>> &outcomes, ChunkMode mode)
{
    // In list order, so that of two queries with one report name the later one stays.
    int failures = 0;
    for (qsizetype i = round.first; i < round.end; ++i) {
        const Outcome &o = *outcomes.at(i);
        QString error;
        bool written = false;
        if (mode == ChunkMode::Results) {
            // A failed result leaves nothing: the page of a failed search is the report's.
            written =
                o.done && install(resultFilesFor(list.queries.at(i).report).json, o.json, &error);
        } else {
            written = install(list.queries.at(i).report, o.content, &error);
        }
        if (!o.done || !written) {
            ++failures;
            const QString reason = mode == ChunkMode::Results ? (o.done ? error : o.reason)
                                   : written                  ? o.reason
                                                              : error;
            std::fprintf(stderr, "%s: %s: %s\n", qPrintable(tool),
                         qPrintable(list.queries.at(i).query), qPrintable(reason));
            printStatus(i, false, reason);
        } else {
            printStatus(i, true);
        }
    }
    return failures;
}

} // namespace

int runChunk(const QString &tool, const QString &listPath, const QStringList &switches,
             ChunkMode mode)
{
    const ChunkList list = readChunkList(listPath);
    if (!list.ok()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(tool), qPrintable(list.error));
        return 2;
    }
    QList<std::optional<Outcome>> outcomes(list.queries.size());
    const ChunkSetup setup = setUpChunk(list, switches, mode);
    // An earlier result must never pass for this search's: a new report's result is still
    // to come, and a results chunk writes it anew.
    if (setup.keepResults || mode == ChunkMode::Results) {
        for (const ChunkQuery &q : list.queries) {
            const QString json = resultFilesFor(q.report).json;
            QFile::remove(json);
            QFile::remove(partialReportPath(json));
        }
    }
    int failures = 0;
    if (!setup.refusal.isEmpty()) {
        for (qsizetype i = 0; i < list.queries.size(); ++i) {
            const BlastPlusCommand &c = setup.alone.at(i).command;
            outcomes[i] =
                failed(tool, setup.refusal, QString(),
                       setup.missing ? printableCommand(c.program, c.arguments) : QString());
        }
        failures = installOutcomes(tool, list, {0, list.queries.size()}, outcomes, mode);
    } else {
        QList<qint64> letters;
        for (const ChunkQuery &q : list.queries)
            letters << QFileInfo(q.query).size();
        // Each round's reports are in place before the next round starts: a chunk ended
        // half-way (cancelled, killed, out of time) keeps every round that ended.
        for (const ChunkRound &round : planChunkRounds(letters, roundLettersFromEnvironment())) {
            QList<qsizetype> lone;
            searchTogether(list, round, switches, setup, listPath, outcomes, lone);
            searchAlone(tool, setup, listPath, lone, outcomes);
            failures += installOutcomes(tool, list, round, outcomes, mode);
            // A round's reports are written: the chunk holds one round's in memory at most.
            for (qsizetype i = round.first; i < round.end; ++i)
                outcomes[i].reset();
        }
    }
    if (setup.missing)
        return 127;
    if (!setup.refusal.isEmpty())
        return 2;
    return failures == 0 ? 0 : 1;
}

} // namespace seqdock::tools
