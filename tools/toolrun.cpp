// What the bin/ tools share when they run BLAST+: messages on stderr, the page that stands in
// for a report that could not be written, the trailer of one that was.
#include "tools/toolrun.h"

#include <QFile>

#include <cstdio>

namespace seqdock::tools
{

// Turns the outcome of a BLAST+ run into what the user sees, on stderr or in the report. For a
// failure, reasonOf boils the child's error output down to a short reason, which failurePage sets
// in HTML and writeFailure puts in place of the report. For a success, reportTrailer builds the
// text that appendTo adds at the end. Nothing is remembered between calls; the caller carries the
// strings from one step to the next.
void printLine(const QString &tool, const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(tool), qPrintable(message));
}

void forwardOutput(const QByteArray &bytes, std::FILE *stream)
{
    // The length comes from the array, not from a terminating zero, so output that holds zero
    // bytes still passes whole.
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// The lines of a BLAST+ error output worth a one-line message: its "Error" lines first.
QString reasonOf(const QByteArray &errorOutput, int maxLines)
{
    const QStringList lines = QString::fromLocal8Bit(errorOutput).split(QLatin1Char('\n'));
    QStringList picked;
    for (const QString &line : lines) {
        // Without its first letter the word matches both "Error" and "error". The earliest such
        // lines win.
        if (line.contains(QLatin1String("rror")) && !line.trimmed().isEmpty() &&
            picked.size() < maxLines)
            picked << line.trimmed();
    }
    // Entered when no error line was picked: walks back over blank lines to the last one with
    // text, so "a\nb\n\n" gives "b".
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
    // Truncating drops whatever the search had already written, so the page never follows half a
    // report.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(failurePage(tool, reason, details, command).toUtf8());
}

QString notFoundMessage(const QString &program)
{
    return QStringLiteral("%1 not found on PATH: install the Debian package %2")
        .arg(program, QLatin1String(kBlastPackage));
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

QString failurePage(const QString &tool, const QString &reason, const QString &details,
                    const QString &command)
{
    // Both values go in through one arg call, so a "%2" inside the tool name is not taken for a
    // placeholder.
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
        // The hidden comment holds the text unescaped with its dashes split; the visible block
        // shows the command escaped, dashes intact.
        return QStringLiteral("\n<!--\n%1\n-->\n<pre class=\"blastplus-command\">"
                              "BLAST+ command: %2\nBLAST+ version: %3</pre>\n")
            .arg(comment, htmlEscaped(command), htmlEscaped(version));
    }
    case ReportKind::Text:
        return QStringLiteral("\nBLAST+ command: %1\nBLAST+ version: %2\n").arg(command, version);
    case ReportKind::Other:
        // The empty string returned below leaves such a report unchanged when appended.
        break;
    }
    return QString();
}

QString searchFailureReason(const QByteArray &errorOutput)
{
    return reasonOf(errorOutput);
}

} // namespace seqdock::tools
