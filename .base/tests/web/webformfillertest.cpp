// The web form filler on the shipped archives, on archives as browsers save them and on plain
// HTML pages: which text area is filled, how the text is escaped, and what fails.
#include "web/webformfiller.h"
#include "testappfolder.h"
#include "web/webforms.h"

#include <QFile>
#include <QTest>

using namespace seqdock;

namespace
{

// A file that cannot be opened and an empty file both give empty bytes; the tests that use this
// check the content before they rely on it.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page as a browser saves it: a base64 document part and an image part, CR LF line ends.
QByteArray base64Archive(const QByteArray &html)
{
    QByteArray encoded = html.toBase64();
    QByteArray lines;
    // MIME limits a base64 line to 76 characters. An encoding of 100 characters gives lines of 76
    // and 24, as mid() stops at the end of the data.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    // The image part comes first, so taking the first part as the page would fail. The boundary is
    // itself "----b0", and a delimiter line adds two dashes, hence six in front of b0 and two more
    // behind the last one. The Content-Type header is folded over lines that start with a tab.
    return "From: <Saved by Blink>\r\n"
           "Subject: Search\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/related;\r\n"
           "\ttype=\"text/html\";\r\n"
           "\tboundary=\"----b0\"\r\n"
           "\r\n"
           "------b0\r\n"
           "Content-Type: image/png\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Location: https://example.org/logo.png\r\n"
           "\r\n"
           "iVBORw0KGgo=\r\n"
           "------b0\r\n"
           "Content-Type: text/html\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Location: https://example.org/search/form.html\r\n"
           "\r\n" +
           lines + "------b0--\r\n";
}

// A form page saved by Chromium (Page.captureSnapshot, as "Save page as... single file")
// from a loopback server: quoted-printable document, base64 image, quoted-printable style sheet.
QByteArray chromiumArchive()
{
    return readFile(QStringLiteral(SEQDOCK_SOURCE_DIR "/tests/web/data/chromium-saved.mht"));
}

// Builds an archive with a single part. The 8bit encoding passes the bytes of the page unchanged,
// and the character set goes into the quoted header value just as given, escapes included.
QByteArray archiveWithCharset(const QByteArray &charset, const QByteArray &html)
{
    return "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/html; charset=\"" +
           charset +
           "\"\r\n"
           "Content-Transfer-Encoding: 8bit\r\n\r\n" +
           html + "\r\n--b--\r\n";
}

// Holds two decoys ahead of the real areas: a text area inside a comment and a tag inside a script
// string. A plain search for the first "<textarea" would stop at one of them. The old text in the
// first area shows that filling replaces and does not append.
const QByteArray kTwoAreas = "<!DOCTYPE html><html><head><title>t</title></head><body>"
                             "<!-- <textarea name=\"commented\"></textarea> -->"
                             "<script>var s = '<textarea>';</script>"
                             "<form><textarea name=\"first\">old text</textarea>"
                             "<textarea name=\"second\">keep</textarea></form></body></html>";

} // namespace

// The results are read in two steps: ok says that an HTML page was found in the stored bytes,
// filled says that one of its text areas took the query. A page without an area is therefore ok
// but not filled, while input with no page in it is not ok and carries an error.
class WebFormFillerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The query is one FASTA record: the header, CR LF and the residues, with no line break at the
    // end.
    void text() { QCOMPARE(webFormText("abc", "MKV"), QByteArray(">abc\r\nMKV")); }

    void escape_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("markup")
            << QByteArray("</textarea><script>alert('x')</script>")
            << QByteArray("&lt;/textarea&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;");
        QTest::newRow("ampersand and quote")
            << QByteArray("a&b \"c\"") << QByteArray("a&amp;b &quot;c&quot;");
        // CR, LF and tab pass through unescaped, so the header and the residues stay on separate
        // lines in the form.
        QTest::newRow("line ends kept")
            << QByteArray(">n\r\nMK\tV") << QByteArray("&gt;n\r\nMK\tV");
        // Characters beyond ASCII become decimal references: the bytes CE B1 are U+03B1, which is
        // 945, and the four-byte character is U+1F9EC, which is 129516. The result is plain ASCII
        // and reads the same in whatever character set the page declares.
        QTest::newRow("non-ASCII") << QByteArray("\xCE\xB1-helix \xF0\x9F\xA7\xAC")
                                   << QByteArray("&#945;-helix &#129516;");
        // The byte FF cannot occur in UTF-8; it turns into the replacement character U+FFFD,
        // 65533.
        QTest::newRow("invalid UTF-8") << QByteArray("a\xFF") << QByteArray("a&#65533;");
        // The letter z is no hexadecimal digit, so the escape ends after 01 and the literal holds
        // three bytes.
        QTest::newRow("control") << QByteArray("a\x01z", 3) << QByteArray("a&#1;z");
    }
    void escape()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(htmlEscape(in), out);
    }

    // Every shipped page is a quoted-printable archive whose first text area takes the query.
    void shippedPages_data()
    {
        QTest::addColumn<QString>("file");
        // One row for each form, named after its file, so a failure tells which page is at fault.
        for (int i = 0; i < webFormCount; ++i)
            QTest::newRow(qPrintable(webFormFile(i))) << webFormFile(i);
    }
    void shippedPages()
    {
        QFETCH(QString, file);
        // The pages are read from the source tree, so this tests the archives themselves.
        const QByteArray stored =
            readFile(QStringLiteral(SEQDOCK_SOURCE_DIR "/appfolder/data/") + file);
        QVERIFY(!stored.isEmpty());
        QVERIFY(stored.contains("Content-Transfer-Encoding: quoted-printable"));
        const FilledPage page = fillWebForm(stored, webFormText("abc", "MKV"));
        QVERIFY(page.ok);
        QVERIFY(page.filled);
        // The attributes behind the name must survive, and the query must start right after the
        // tag and end right before the closing one.
        QVERIFY(
            page.html.contains("name=\"QUERY\" spellcheck=\"false\">&gt;abc\r\nMKV</textarea>"));
        QVERIFY(page.html.contains("action=\"https://blast.ncbi.nlm.nih.gov/Blast.cgi\""));
        QVERIFY(page.html.contains("name=\"PAGE_TYPE\" value=\"BlastSearch\""));
        QVERIFY(!page.html.contains("=3D")); // the transfer encoding is undone
        QCOMPARE(page.html.count("<textarea"), 1);
    }

    void browserArchive()
    {
        // The document is the second part and is base64: it has to be picked by its type and
        // decoded before a text area can be found.
        const FilledPage page = fillWebForm(base64Archive(kTwoAreas), webFormText("q1", "ACGT"));
        QVERIFY(page.ok);
        QVERIFY(page.filled);
        QVERIFY(page.html.contains("<textarea name=\"first\">&gt;q1\r\nACGT</textarea>"));
        QVERIFY(page.html.contains("<textarea name=\"second\">keep</textarea>"));
        QVERIFY(page.html.contains("<!-- <textarea name=\"commented\"></textarea> -->"));
        QVERIFY(page.html.contains("var s = '<textarea>';"));
        // Relative links of a saved page keep pointing at the site it came from.
        QVERIFY(page.html.contains(
            "<head><base href=\"https://example.org/search/form.html\"><title>"));
    }

    void chromiumSavedArchive()
    {
        const QByteArray stored = chromiumArchive();
        QVERIFY(stored.startsWith("From: <Saved by Blink>"));
        const FilledPage page = fillWebForm(stored, webFormText("q1", "ACGT"));
        QVERIFY(page.ok);
        QVERIFY(page.filled);
        QVERIFY(
            page.html.contains("<textarea name=\"QUERY\" rows=\"5\">&gt;q1\r\nACGT</textarea>"));
        QVERIFY(page.html.contains("<textarea name=\"NOTES\">keep these notes</textarea>"));
        // The dash and the Greek letter are expected as raw UTF-8 bytes. Quoted-printable decoding
        // restores them, and only the query is escaped, not the page around it.
        QVERIFY(page.html.contains("<title>Saved search \xE2\x80\x94 \xCE\xB1</title>"));
        // The copy stands alone: the archive's image and style sheet go in as data: addresses.
        QVERIFY(page.html.contains(
            "<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91Jpz"));
        // The expected address is built from the decoded style sheet, so its quoted-printable form
        // must be undone before it is written as base64. The closing quote proves that no byte
        // follows the sheet.
        QVERIFY(page.html.contains(
            "<link rel=\"stylesheet\" href=\"data:text/css;base64," +
            QByteArray("@charset \"utf-8\";\r\n\r\ntextarea { width: 40em; }").toBase64() + '"'));
        QVERIFY(!page.html.contains("href=\"http://127.0.0.1:8765/style.css\""));
        // The base element stands first in the head, ahead of the elements that carry addresses.
        // It names the location of the document part.
        QVERIFY(page.html.contains(
            "<head><base href=\"http://127.0.0.1:8765/form.html\"><meta http-equiv="));
        QVERIFY(page.html.contains("action=\"http://127.0.0.1:8765/search.cgi\""));
    }

    // A character set named only by the archive's part header moves into the page.
    void archiveCharset_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QByteArray>("head");
        // The byte E9 is an accented e in windows-1252 but is not valid UTF-8 by itself, so such a
        // page needs its character set named once it leaves the archive.
        const QByteArray bare =
            "<html><head><title>t\xE9</title></head><body><textarea></textarea></body></html>";
        QTest::newRow("header only") << QByteArray("windows-1252") << bare
                                     << QByteArray("<head><meta charset=\"windows-1252\"><title>");
        // The header and the page disagree here; the declaration in the page wins and no second
        // one is added.
        QTest::newRow("page declares it")
            << QByteArray("windows-1252")
            << QByteArray("<html><head><meta "
                          "charset=\"iso-8859-1\"><title>t</title></head><body><textarea></"
                          "textarea></body></html>")
            << QByteArray("<head><meta charset=\"iso-8859-1\"><title>");
        // In the quoted header value a backslash and a quote mean a plain quote, so the name reads
        // x"><script>. That is no character set name, and the head must stay without a meta
        // element.
        QTest::newRow("not a charset name")
            << QByteArray("x\\\"><script>") << bare << QByteArray("<head><title>");
        // Where the head tag is left out, the declaration goes right behind the html start tag,
        // which is where a browser begins the implied head.
        QTest::newRow("no head written")
            << QByteArray("utf-8")
            << QByteArray("<!DOCTYPE html><html lang=en><body><textarea></textarea></body></html>")
            << QByteArray("<!DOCTYPE html><html lang=en><meta charset=\"utf-8\"><body>");
    }
    void archiveCharset()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, html);
        QFETCH(QByteArray, head);
        // This archive gives its document no Content-Location, so no base element is expected
        // between the head tag and the character set.
        const FilledPage page =
            fillWebForm(archiveWithCharset(charset, html), webFormText("a", "M"));
        QVERIFY(page.ok);
        QVERIFY(page.filled);
        QVERIFY2(page.html.contains(head), page.html.constData());
        // Matters for the row whose character set name holds markup: none of it may reach the
        // page.
        QVERIFY(!page.html.contains("<script>"));
    }

    // Parts named by cid: or by an address relative to the document are found too; an address
    // that names no part is left alone.
    void archiveReferences()
    {
        // The document lies at /a/page.html, so img/one.png resolves to /a/img/one.png, the
        // location of the second part. The address cid:two@x matches the Content-ID <two@x>
        // without its angle brackets. The parts name no transfer encoding, so their bodies are
        // taken as they stand.
        const QByteArray stored =
            "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
            "--b\r\nContent-Type: text/html\r\nContent-Location: "
            "https://example.org/a/page.html\r\n\r\n"
            "<html><head></head><body><img src=\"img/one.png\"><img src='cid:two@x'>"
            "<img src=\"https://example.org/elsewhere.png\"><a href=\"img/one.png\">link</a>"
            "<textarea></textarea></body></html>\r\n"
            "--b\r\nContent-Type: image/png\r\nContent-Location: "
            "https://example.org/a/img/one.png\r\n\r\nONE\r\n"
            "--b\r\nContent-Type: image/gif\r\nContent-ID: <two@x>\r\n\r\nTWO\r\n--b--\r\n";
        // No query is given: putting the parts into the page does not depend on filling it.
        const FilledPage page = fillWebForm(stored, std::nullopt);
        QVERIFY(page.ok);
        // The body is the three bytes ONE, T05F in base64. The line break before the next
        // delimiter belongs to the delimiter and must not be encoded with them.
        QVERIFY2(page.html.contains("<img src=\"data:image/png;base64," +
                                    QByteArray("ONE").toBase64() + "\">"),
                 page.html.constData());
        // The page had this address in single quotes; it comes out in double ones.
        QVERIFY(page.html.contains("<img src=\"data:image/gif;base64," +
                                   QByteArray("TWO").toBase64() + "\">"));
        QVERIFY(page.html.contains("<img src=\"https://example.org/elsewhere.png\">"));
        QVERIFY(page.html.contains("<a href=\"img/one.png\">link</a>")); // links stay links
        QVERIFY(page.html.contains("<head><base href=\"https://example.org/a/page.html\"></head>"));
    }

    void plainPages_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QByteArray>("expected");
        // Only the old text differs from the input. A plain page has no known address, so it gets
        // no base element either.
        QTest::newRow("two areas")
            << kTwoAreas << true << QByteArray(kTwoAreas).replace("old text", "&gt;q1\r\nACGT");
        const QByteArray none = "<html><body><form><input name=\"QUERY\"></form></body></html>";
        // An input field does not count, even under the name QUERY. The page comes back unchanged
        // and is still ok.
        QTest::newRow("no area") << none << false << none;
        // Without an end tag the content runs to the end of the page, so the line break and "left"
        // are replaced and no end tag is added. The byte-order mark and the blanks in front are
        // kept and do not hide the page.
        QTest::newRow("unclosed area")
            << QByteArray("\xEF\xBB\xBF  <p>x<textarea rows=3>\nleft") << true
            << QByteArray("\xEF\xBB\xBF  <p>x<textarea rows=3>&gt;q1\r\nACGT");
        // Tag names match in either case, and the page keeps its own spelling.
        QTest::newRow("upper case tags")
            << QByteArray("<BODY><TEXTAREA NAME=Q></TEXTAREA></BODY>") << true
            << QByteArray("<BODY><TEXTAREA NAME=Q>&gt;q1\r\nACGT</TEXTAREA></BODY>");
    }
    void plainPages()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, filled);
        QFETCH(QByteArray, expected);
        const FilledPage page = fillWebForm(stored, webFormText("q1", "ACGT"));
        QVERIFY(page.ok);
        QCOMPARE(page.filled, filled);
        QCOMPARE(page.html, expected);
    }

    // A name cannot close the text area or add an element: the page keeps one script and one
    // text area end, and the name reads back as text.
    void hostileName()
    {
        const QByteArray name = "x</textarea><script>alert(1)</script><textarea>";
        const FilledPage page = fillWebForm(kTwoAreas, webFormText(name, "MKV"));
        QVERIFY(page.filled);
        QCOMPARE(page.html.count("<script>"), 1);
        QCOMPARE(page.html.count("</textarea>"), 3); // the commented one, the two real ones
        // The whole name stands escaped between the tags, and the "<" after MKV is the start of
        // the real end tag.
        QVERIFY(page.html.contains(">&gt;x&lt;/textarea&gt;&lt;script&gt;alert(1)&lt;/"
                                   "script&gt;&lt;textarea&gt;\r\nMKV<"));
    }

    void unfilled()
    {
        FilledPage page = fillWebForm(kTwoAreas, std::nullopt);
        QVERIFY(page.ok);
        QVERIFY(!page.filled);
        QCOMPARE(page.html, kTwoAreas);
        // An archive is unpacked even when there is nothing to fill in; its text area then keeps
        // the old text.
        page = fillWebForm(base64Archive(kTwoAreas), std::nullopt);
        QVERIFY(page.ok);
        QVERIFY(!page.filled);
        QVERIFY(page.html.contains("<textarea name=\"first\">old text</textarea>"));
    }

    void notAPage_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // Three ways to hold no page: no bytes, words without markup, and an archive whose single
        // part is an image.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("just some words\r\n");
        QTest::newRow("archive without html") << QByteArray(
            "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
            "--b\r\nContent-Type: image/png\r\n\r\nxx\r\n--b--\r\n");
    }
    void notAPage()
    {
        QFETCH(QByteArray, stored);
        const FilledPage page = fillWebForm(stored, webFormText("a", "M"));
        QVERIFY(!page.ok);
        QVERIFY(!page.error.isEmpty());
    }

    void writeCopy()
    {
        TestAppFolder app;
        QVERIFY(app.write(QStringLiteral("data/PSI_PHI-Blast.mht"), base64Archive(kTwoAreas)));
        // A file is put into temp first, so that the folder exists when the copy is written.
        QVERIFY(app.write(QStringLiteral("temp/.keep"), {}));
        QString error;
        const QString relative = writeFilledForm(app.paths(), QStringLiteral("PSI_PHI-Blast.mht"),
                                                 webFormText("a", "M"), 12, &error);
        // The name is the stem of the page, the record number and .html. The path is relative to
        // the application folder, so app.path() has to be applied before reading it.
        QCOMPARE(relative, QStringLiteral("temp/PSI_PHI-Blast12.html"));
        QVERIFY(TestAppFolder::read(app.path(relative))
                    .contains("<textarea name=\"first\">&gt;a\r\nM</textarea>"));

        // Unfilled, the copy carries no record number.
        QCOMPARE(writeFilledForm(app.paths(), QStringLiteral("PSI_PHI-Blast.mht"), std::nullopt, 12,
                                 &error),
                 QStringLiteral("temp/PSI_PHI-Blast.html"));
        // Failure is told by an empty path, and the message names the page that was asked for.
        QVERIFY(writeFilledForm(app.paths(), QStringLiteral("missing.mht"), std::nullopt, 0, &error)
                    .isEmpty());
        QVERIFY(error.contains(QStringLiteral("missing.mht")));
        // This page exists and could be filled, but it lies outside the data folder. The name must
        // be refused for leading out of that folder, not because the file is absent.
        QVERIFY(app.write(QStringLiteral("secret.mht"), kTwoAreas));
        QVERIFY(
            writeFilledForm(app.paths(), QStringLiteral("../secret.mht"), std::nullopt, 0, &error)
                .isEmpty());
    }
};

// Nothing here needs a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(WebFormFillerTest)
#include "webformfillertest.moc"
