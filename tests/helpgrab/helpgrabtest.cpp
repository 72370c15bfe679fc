// The help page and the picture grabber agree: the grabber draws every window offscreen
// without failing (the results window after a real search of the sample), each picture the
// page shows is one the grabber makes, and each window it draws is shown on the page. The
// page's text escapes the characters of its markup.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks the shipped help page in two independent slots. The first runs the built grabber into a
// temporary folder, collects the names of the pictures it leaves there, and compares that set in
// both directions with the picture names found in the page's HTML. The second runs no program: it
// strips the markup from the same page and looks for special characters left over. The slots share
// no state, so either can run alone, and only the first depends on installed tools.
class HelpGrabTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagePicturesAreGrabbed()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("blastp")).isEmpty() ||
            !QFile::exists(QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa")))
            QSKIP("BLAST+ or the HMMER sample is not installed (Debian packages ncbi-blast+, "
                  "hmmer-examples)");
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess grab;
        grab.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        grab.start(QStringLiteral(SEQDOCK_BUILD_DIR "/helpgrab/seqdock-helpgrab"), {out.path()});
        // False covers both a grabber that never started and one still running after two minutes;
        // errorString tells which.
        QVERIFY2(grab.waitForFinished(120000), qPrintable(grab.errorString()));
        QCOMPARE(grab.exitStatus(), QProcess::NormalExit);
        QCOMPARE(grab.exitCode(), 0);

        QSet<QString> grabbed;
        for (const QString &name :
             QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files)) {
            const QImage image(out.filePath(name));
            // A file that cannot be decoded gives a null image. The size limits are strict, so 41
            // by 21 is the smallest picture that passes.
            QVERIFY2(!image.isNull() && image.width() > 40 && image.height() > 20,
                     qPrintable(name));
            grabbed.insert(name);
        }
        // Guards the loops below, which would pass without checking anything if both sets were
        // empty.
        QVERIFY(grabbed.contains(QStringLiteral("frmMain.png")));

        QFile page(QStringLiteral(SEQDOCK_APP_DIR "/help/help.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QSet<QString> shown;
        // Other attributes may stand before src, but the match cannot leave the tag: <img alt="x"
        // src="images/frmMain.png"> captures frmMain.png.
        const QRegularExpression img(QStringLiteral("<img\\s[^>]*src=\"images/([^\"]+)\""));
        for (auto it = img.globalMatch(html); it.hasNext();)
            shown.insert(it.next().captured(1));

        for (const QString &name : std::as_const(shown)) {
            QVERIFY2(grabbed.contains(name),
                     qPrintable(name + QStringLiteral(" is shown but not grabbed")));
            // The grabber wrote to a temporary folder, so a grabbed name does not yet prove that
            // the page's own copy exists.
            QVERIFY2(QFile::exists(QStringLiteral(SEQDOCK_APP_DIR "/help/images/") + name),
                     qPrintable(name + QStringLiteral(" is missing from the application folder")));
        }
        for (const QString &name : std::as_const(grabbed))
            QVERIFY2(shown.contains(name),
                     qPrintable(name + QStringLiteral(" is grabbed but not on the help page")));
    }

    void pageTextIsEscaped()
    {
        QFile page(QStringLiteral(SEQDOCK_APP_DIR "/help/help.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QString text = html;
        // Removed with its contents, since CSS may hold a bare > of its own. The option lets the
        // dot cross line ends.
        text.remove(QRegularExpression(QStringLiteral("<style>.*</style>"),
                                       QRegularExpression::DotMatchesEverythingOption));
        // A letter must follow < or </, so <p class="x"> goes while the < in "a < b" stays for the
        // loop below.
        text.remove(QRegularExpression(
            QStringLiteral("<(!DOCTYPE[^<>]*|/?[A-Za-z][A-Za-z0-9]*(\\s[^<>]*)?)>")));
        for (const QChar c : {QLatin1Char('<'), QLatin1Char('>')}) {
            const qsizetype at = text.indexOf(c);
            QVERIFY2(at < 0, qPrintable(QStringLiteral("a bare %1 in \"%2\"")
                                            .arg(c)
                                            .arg(text.mid(qMax<qsizetype>(0, at - 40), 80))));
        }
        // The lookahead lets &amp;, &#62; and &#x3E; through and matches the & in "a & b". It
        // searches the whole HTML, so attribute values are checked too.
        const QRegularExpression entity(
            QStringLiteral("&(?!(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);)"));
        const QRegularExpressionMatch bare = entity.match(html);
        QVERIFY2(!bare.hasMatch(),
                 qPrintable(QStringLiteral("a bare & in \"%1\"")
                                .arg(html.mid(qMax<qsizetype>(0, bare.capturedStart() - 40), 80))));
    }
};

QTEST_GUILESS_MAIN(HelpGrabTest)
#include "helpgrabtest.moc"
