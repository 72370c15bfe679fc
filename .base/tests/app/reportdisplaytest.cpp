// Showing a report: the full path under the application folder goes to the opener as a local
// file, whether or not the file is there.
#include "app/reportdisplay.h"

#include "recordingopener.h"

#include <QTest>

using namespace seqdock;

// RecordingOpener collects the addresses it is handed, so the tests check the path without a
// viewer. No test creates the report file.
class ReportDisplayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullPath_data();
    void fullPath();
    void eachReportOpensAgain();
};

void ReportDisplayTest::fullPath_data()
{
    QTest::addColumn<QString>("appDir");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("file");
    // The application folder comes without a closing slash here and with one in the next row; both
    // must join to a path with exactly one slash.
    QTest::newRow("search report")
        << QStringLiteral("/opt/seqdock") << QStringLiteral("temp/blastp3.htm")
        << QStringLiteral("/opt/seqdock/temp/blastp3.htm");
    QTest::newRow("local page") << QStringLiteral("/opt/seqdock/")
                                << QStringLiteral("bin/sms2/index.html")
                                << QStringLiteral("/opt/seqdock/bin/sms2/index.html");
    // Signs that mean something in an address stay part of the file name.
    QTest::newRow("blanks and address signs")
        << QStringLiteral("/home/a b/My #1 100%") << QStringLiteral("temp/bl1_2.htm")
        << QStringLiteral("/home/a b/My #1 100%/temp/bl1_2.htm");
    QTest::newRow("non-ASCII") << QStringLiteral("/home/李/序列") << QStringLiteral("temp/x.htm")
                               << QStringLiteral("/home/李/序列/temp/x.htm");
}

void ReportDisplayTest::fullPath()
{
    QFETCH(QString, appDir);
    QFETCH(QString, relative);
    QFETCH(QString, file);
    RecordingOpener opener;
    showReport(opener, AppPaths::forAppDir(appDir), relative);
    QCOMPARE(opener.opened.size(), 1);
    const QUrl url = opener.opened.first();
    // Reading the path back from the address proves the round trip: parsed as address text, "My #1
    // 100%" would be cut at the "#", which starts a fragment.
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), file);
}

// Showing the same report twice must reach the opener twice, so showReport may not skip a path it
// has already shown, as when a report is asked for again.
void ReportDisplayTest::eachReportOpensAgain()
{
    RecordingOpener opener;
    const AppPaths paths = AppPaths::forAppDir(QStringLiteral("/opt/seqdock"));
    showReport(opener, paths, QStringLiteral("temp/blastp1.htm"));
    showReport(opener, paths, QStringLiteral("temp/blastp1.htm"));
    QCOMPARE(opener.opened.size(), 2);
}

QTEST_GUILESS_MAIN(ReportDisplayTest)
#include "reportdisplaytest.moc"
