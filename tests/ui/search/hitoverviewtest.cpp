// The results window's overview tooltips after real searches (bin/blastall over BLAST+,
// bin/hmmsearch.sh over HMMER): every painted bar names its hit, E-value and coordinates as
// the tool's own tables give them, a place without a bar shows no tooltip, and where a hit's
// HSPs overlap the strongest is the one painted and named.
#include "ui/search/hitoverview.h"
#include "../hardening/searchfixture.h"
#include "ui/search/resultswindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QToolTip>

using namespace seqdock;

using seqdock::ui::HitOverview;
using seqdock::ui::ResultsWindow;

namespace
{

// Runs during static initialisation, before main. kSwapped is built from the result, so this
// definition must stay above it.
const QByteArray kHbbResidues = [] {
    // Drops the FASTA header up to the first line feed, then joins the sequence lines by removing
    // both kinds of line-end character. Positions in the result are therefore residue positions
    // counted from 0.
    QByteArray hbb = TestAppFolder::read(kHbb);
    return hbb.mid(hbb.indexOf('\n') + 1).replace("\n", "").replace("\r", "");
}();

// Human beta globin with its halves swapped: two HSPs on the query, a gap between them, and at
// a loose E-value a weak HSP across the gap that overlaps both.
const QByteArray kSwapped =
    ">SWAP_HBB beta globin halves swapped\n" + kHbbResidues.mid(89) + kHbbResidues.left(50) + '\n';

/// One row of what "Copy" puts on the clipboard (BLAST+'s tabular columns).
struct TabularHsp {
    // Identifier and E-value stay as text because the tooltip is searched for exactly these
    // characters; a trip through a number could change the notation. The bit score is a number
    // since strongestHspOnTop ranks by it.
    QString id;
    QString evalue;
    qint64 queryFrom = 0;
    qint64 queryTo = 0;
    double bits = 0;
};

int yOfRow(int row)
{
    // The vertical middle of a row, counted from 0 below the header. Passing the row count gives a
    // point one row past the last hit, which the "below" case uses.
    return HitOverview::kHeaderHeight + row * HitOverview::kRowHeight + HitOverview::kRowHeight / 2;
}

/// The tooltip the overview shows at @p at, or a null string when it shows none.
QString tipAt(HitOverview *overview, QPoint at)
{
    // Qt hides a tooltip with a short delay, so the previous one could be taken for the answer to
    // this event. If it stays, the text returned is not null and matches no expected tip, so
    // either kind of caller fails.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(the last tooltip stayed)");
    // sendEvent delivers the event at once, so there is no hover time to wait for and the
    // tooltip's state can be read on the next line.
    QHelpEvent help(QEvent::ToolTip, at, overview->mapToGlobal(at));
    QApplication::sendEvent(overview, &help);
    // Null means no tooltip at all; noBarNoTooltip tests for that.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

/// The runs of one colour other than the background along a row's middle line, left to
/// right, as [first, last].
QList<QPair<int, int>> barsOf(const QImage &image, int y, QRgb background)
{
    // A pixel extends the last run only if it is its direct neighbour and has the same colour. Red
    // at 10 to 19 followed by black at 20 to 29 gives [10, 19] and [20, 29], so touching bars of
    // different colours stay apart. At x = 0 the list is still empty, so pixel(x - 1) is never
    // read outside the image.
    QList<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == background)
            continue;
        if (!runs.isEmpty() && runs.last().second == x - 1 &&
            image.pixel(x - 1, y) == image.pixel(x, y))
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

} // namespace

// initTestCase runs the same BLAST search twice, with a strict and a loose E-value, and the BLAST
// tests only read the two windows it leaves. They compare three views of a hit: the row's copied
// table, the pixels of the painted overview and the tooltip at a point. Image pixels double as
// widget coordinates, which holds at a device pixel ratio of 1.
class HitOverviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void barsNameTheirHsp_data();
    void barsNameTheirHsp();
    void noBarNoTooltip_data();
    void noBarNoTooltip();
    void strongestHspOnTop_data();
    void strongestHspOnTop();
    void domainBarsNameTheirDomain();

private:
    int rowOf(const QString &id, const ResultsWindow *window = nullptr) const;
    QList<TabularHsp> tabularOf(int row, ResultsWindow *window = nullptr) const;

    // Owns the main window. The results windows are found as its children, so the raw pointers
    // below are borrowed and last only as long as the fixture.
    std::unique_ptr<SearchFixture> m_f;
    ResultsWindow *m_window = nullptr;
    /// The same search at E-value 10, where SWAP_HBB's HSPs overlap.
    ResultsWindow *m_loose = nullptr;
    // Both belong to m_window, the strict search; tests on another window look up their own.
    HitOverview *m_overview = nullptr;
    QTableView *m_table = nullptr;
};

void HitOverviewTest::initTestCase()
{
    m_f = std::make_unique<SearchFixture>();
    // Skipping inside initTestCase skips every test of the class, including the HMMER one, which
    // needs this fixture too.
    if (!m_f->databaseReady)
        QSKIP("BLAST+ is not installed (Debian package ncbi-blast+)");
    // The swapped sequence is added to the sample globins so that the search has one hit whose HSP
    // layout is known in advance.
    QVERIFY(makeDatabase(m_f->app.paths().appDir, QStringLiteral("globins"),
                         TestAppFolder::read(kGlobins) + kSwapped));
    QVERIFY(m_f->start());
    // Only the two halves: no weak HSP across the gap between them.
    auto *evalue = m_f->w.findChild<QLineEdit *>(QStringLiteral("txtBlast_e"));
    QVERIFY(evalue);
    evalue->setText(QStringLiteral("0.001"));
    m_f->selectRow(0);
    m_f->clickBlast();
    QTRY_VERIFY(!m_f->w.findChildren<ResultsWindow *>().isEmpty());
    // Relies on a new window coming last among the main window's children. The check that m_loose
    // differs from m_window guards this for the second search.
    m_window = m_f->w.findChildren<ResultsWindow *>().last();
    m_overview = m_window->findChild<HitOverview *>(QStringLiteral("picOverview"));
    m_table = m_window->findChild<QTableView *>(QStringLiteral("grdHits"));
    QVERIFY(m_overview && m_table);
    // Bars are measured in pixels later, so the window has to be shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    evalue->setText(QStringLiteral("10"));
    // Only the E-value text has changed; the query row selected for the first search still
    // applies.
    m_f->clickBlast();
    QTRY_VERIFY(m_f->w.findChildren<ResultsWindow *>().size() > 1);
    m_loose = m_f->w.findChildren<ResultsWindow *>().last();
    QVERIFY(m_loose != m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_loose));
}

int HitOverviewTest::rowOf(const QString &id, const ResultsWindow *window) const
{
    // A null window stands for m_window. Column 1 of a BLAST hit table holds the identifier, which
    // must match in full.
    const QAbstractItemModel *rows =
        (window ? window : m_window)->findChild<QTableView *>(QStringLiteral("grdHits"))->model();
    for (int r = 0; r < rows->rowCount(); ++r) {
        if (rows->index(r, 1).data().toString() == id)
            return r;
    }
    return -1;
}

QList<TabularHsp> HitOverviewTest::tabularOf(int row, ResultsWindow *window) const
{
    if (!window)
        window = m_window;
    // Copy works on the selected row, so this moves the table's selection and replaces the
    // clipboard's contents as side effects.
    window->findChild<QTableView *>(QStringLiteral("grdHits"))->selectRow(row);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdCopy")), Qt::LeftButton);
    QList<TabularHsp> hsps;
    const QStringList lines =
        QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line is the column header. Of the twelve columns, index 1 is the hit's id, 6 and 7
    // are the query range, 10 is the E-value and 11 the bit score; the size check protects the
    // highest index.
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() >= 12)
            hsps.append({f.at(1), f.at(10), f.at(6).toLongLong(), f.at(7).toLongLong(),
                         f.at(11).toDouble()});
    }
    // Order by query start is the left-to-right order of the bars, so entry i here belongs to run
    // i from barsOf.
    std::sort(hsps.begin(), hsps.end(),
              [](const TabularHsp &a, const TabularHsp &b) { return a.queryFrom < b.queryFrom; });
    return hsps;
}

void HitOverviewTest::barsNameTheirHsp_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("bars");
    // "#first" and "#last" are turned into rows at run time, so the data does not depend on which
    // globins rank there. The number is both the HSPs expected in the copied table and the bars
    // expected in the row.
    QTest::newRow("best hit") << QStringLiteral("#first") << 1;
    QTest::newRow("two HSPs with a gap") << QStringLiteral("SWAP_HBB") << 2;
    QTest::newRow("weakest hit") << QStringLiteral("#last") << 1;
}

void HitOverviewTest::barsNameTheirHsp()
{
    QFETCH(QString, id);
    QFETCH(int, bars);
    const int row = id == u"#first"  ? 0
                    : id == u"#last" ? m_table->model()->rowCount() - 1
                                     : rowOf(id);
    QVERIFY2(row >= 0, qPrintable(id));
    // Replaces a placeholder by the real identifier, which the copied rows and the tooltips are
    // checked against.
    id = m_table->model()->index(row, 1).data().toString();
    const QList<TabularHsp> hsps = tabularOf(row);
    QCOMPARE(hsps.size(), bars);

    const QImage image = m_overview->grab().toImage();
    const int y = yOfRow(row);
    const QList<QPair<int, int>> runs =
        barsOf(image, y, m_overview->palette().base().color().rgb());
    // With equal counts, bars and HSPs can be paired by index in the loop.
    QCOMPARE(runs.size(), bars);
    for (int i = 0; i < bars; ++i) {
        const QString want =
            QStringLiteral("query %1-%2").arg(hsps.at(i).queryFrom).arg(hsps.at(i).queryTo);
        QCOMPARE(hsps.at(i).id, id);
        // Both ends of a bar and its middle: what is painted is what is named.
        for (const int x :
             {runs.at(i).first, (runs.at(i).first + runs.at(i).second) / 2, runs.at(i).second}) {
            const QString tip = tipAt(m_overview, QPoint(x, y));
            const QString where = QStringLiteral("x %1: \"%2\"").arg(x).arg(tip);
            QVERIFY2(tip.contains(id), qPrintable(where));
            QVERIFY2(tip.contains(QStringLiteral("E-value ") + hsps.at(i).evalue),
                     qPrintable(where));
            QVERIFY2(tip.contains(want), qPrintable(where + QStringLiteral(", want ") + want));
        }
    }
    // tabularOf moved the selection to the tested row; this puts it back on the first hit.
    m_table->selectRow(0);
}

void HitOverviewTest::noBarNoTooltip_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("gap between two HSPs") << QStringLiteral("gap");
    QTest::newRow("after a hit's last HSP") << QStringLiteral("after");
    QTest::newRow("left margin of a row") << QStringLiteral("margin");
    QTest::newRow("legend") << QStringLiteral("legend");
    QTest::newRow("ruler") << QStringLiteral("ruler");
    QTest::newRow("below the last hit") << QStringLiteral("below");
}

void HitOverviewTest::noBarNoTooltip()
{
    QFETCH(QString, place);
    const int row = rowOf(QStringLiteral("SWAP_HBB"));
    QVERIFY(row >= 0);
    const int y = yOfRow(row);
    const QImage image = m_overview->grab().toImage();
    const QList<QPair<int, int>> runs =
        barsOf(image, y, m_overview->palette().base().color().rgb());
    // The two bars serve as landmarks for most of the places below, so their number must be
    // certain before they are indexed. They come from the query's first 50 residues and those from
    // 90 on, which leaves the stretch between them unpainted.
    QCOMPARE(runs.size(), 2);
    QPoint at;
    // The middle between the end of the first bar and the start of the second: with bars [100,
    // 199] and [300, 399] that is x = 249.
    if (place == u"gap")
        at = {(runs.at(0).second + runs.at(1).first) / 2, y};
    else if (place == u"margin")
        at = {runs.at(0).first - 2, y};
    else if (place == u"legend")
        at = {runs.at(0).first + 2, 8};
    else if (place == u"ruler")
        at = {m_overview->width() / 2, 31};
    else if (place == u"below")
        at = {m_overview->width() / 2, yOfRow(m_table->model()->rowCount())};
    else {
        // A hit that ends before the query does: the stretch right of its bar.
        int weak = -1;
        // Looks for a hit with a single bar that stops short of SWAP_HBB's second bar, whose end
        // stands for the query's end. If that is x = 399, a bar ending at 396 qualifies and is
        // probed at 398, while one ending at 397 does not. The loop stops once weak is set, so
        // bars still holds that row's runs.
        QList<QPair<int, int>> bars;
        for (int r = 0; r < m_table->model()->rowCount() && weak < 0; ++r) {
            bars = barsOf(image, yOfRow(r), m_overview->palette().base().color().rgb());
            if (bars.size() == 1 && bars.first().second + 2 < runs.at(1).second)
                weak = r;
        }
        if (weak < 0)
            QSKIP("every hit reaches the query's end");
        at = {bars.first().second + 2, yOfRow(weak)};
    }
    // Outside the widget a missing tooltip would prove nothing, so the point has to lie within it.
    QVERIFY(QRect(QPoint(0, 0), m_overview->size()).contains(at));
    const QString tip = tipAt(m_overview, at);
    QVERIFY2(tip.isNull(),
             qPrintable(QStringLiteral("at %1,%2: \"%3\"").arg(at.x()).arg(at.y()).arg(tip)));
}

void HitOverviewTest::strongestHspOnTop_data()
{
    // The rank is an index into the HSPs sorted by falling bit score. Rank 1 needs at least three
    // of them: one stronger, the one tested and a weaker one.
    QTest::addColumn<int>("rank");
    QTest::newRow("weak HSP across the strongest") << 0;
    QTest::newRow("weak HSP across the second strongest") << 1;
}

void HitOverviewTest::strongestHspOnTop()
{
    QFETCH(int, rank);
    auto *overview = m_loose->findChild<HitOverview *>(QStringLiteral("picOverview"));
    QVERIFY(overview);
    const int row = rowOf(QStringLiteral("SWAP_HBB"), m_loose);
    QVERIFY(row >= 0);
    QList<TabularHsp> hsps = tabularOf(row, m_loose);
    // Replaces tabularOf's order by query start with strongest first; the stable sort keeps the
    // query order among equal scores.
    std::stable_sort(hsps.begin(), hsps.end(),
                     [](const TabularHsp &a, const TabularHsp &b) { return a.bits > b.bits; });
    QVERIFY2(hsps.size() > rank + 1, qPrintable(QString::number(hsps.size())));
    const TabularHsp &strong = hsps.at(rank);
    // The middle of its overlap with a weaker HSP that no stronger one covers.
    qint64 at = 0;
    const TabularHsp *weak = nullptr;
    for (qsizetype i = rank + 1; i < hsps.size() && !weak; ++i) {
        // The overlap runs from the later start to the earlier end and is empty when from exceeds
        // to. For 1-50 and 40-100 it is 40 to 50, and the probe goes to 45. Equal scores are
        // passed over, since neither would have to be on top.
        const qint64 from = qMax(strong.queryFrom, hsps.at(i).queryFrom);
        const qint64 to = qMin(strong.queryTo, hsps.at(i).queryTo);
        if (hsps.at(i).bits < strong.bits && from <= to) {
            at = (from + to) / 2;
            weak = &hsps.at(i);
        }
    }
    QVERIFY2(weak, "no weaker HSP overlaps it");
    // A stronger HSP at this position would rightly be painted instead, so the probe must lie
    // outside all of them. For rank 0 there is nothing to check.
    for (const TabularHsp &s : hsps.first(rank))
        QVERIFY(at < s.queryFrom || at > s.queryTo);
    const QColor band = HitOverview::bandColour(strong.bits);
    // If both HSPs had the same band colour, the pixel could not tell which of them is on top.
    QVERIFY(band != HitOverview::bandColour(weak->bits));

    // The query's position as the overview places it: the ruler spans the whole query.
    const QImage image = overview->grab().toImage();
    // The ruler's first and last dark grey pixels, on the line y = 31, give the horizontal scale,
    // so the test need not know the overview's margins.
    const QRgb ruler = QColor(Qt::darkGray).rgb();
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, 31) == ruler) {
            right = x;
            if (left < 0)
                left = x;
        }
    }
    QVERIFY(left >= 0);
    const qint64 length = kHbbResidues.size();
    // Position 1 falls on the ruler's left end. With a ruler from 20 to 319 (300 pixels) and a
    // query of 150 residues, position 45 gives 20 + 44 * 300 / 150 = 108. Multiplying before
    // dividing keeps the precision that integer division would lose.
    const QPoint point(left + static_cast<int>((at - 1) * (right + 1 - left) / length),
                       yOfRow(row));

    const QString where = QStringLiteral("query %1 (x %2)").arg(at).arg(point.x());
    QVERIFY2(image.pixel(point) == band.rgb(),
             qPrintable(where + QStringLiteral(": painted %1, want %2")
                                    .arg(QColor(image.pixel(point)).name(), band.name())));
    // The pixel showed what is painted; the tooltip at the same point must name the same HSP.
    const QString tip = tipAt(overview, point);
    const QString want = QStringLiteral("query %1-%2").arg(strong.queryFrom).arg(strong.queryTo);
    QVERIFY2(tip.contains(want) && tip.contains(QStringLiteral("E-value ") + strong.evalue),
             qPrintable(QStringLiteral("%1: \"%2\", want %3, E-value %4")
                            .arg(where, tip, want, strong.evalue)));
}

void HitOverviewTest::domainBarsNameTheirDomain()
{
    const QString profile = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins4.hmm");
    if (!QFile::exists(profile) ||
        QStandardPaths::findExecutable(QStringLiteral("hmmsearch")).isEmpty())
        QSKIP("HMMER is not installed (Debian packages hmmer, hmmer-examples)");
    // The BLAST windows are already open, so the new one is recognised by the count going up.
    const qsizetype before = m_f->w.findChildren<ResultsWindow *>().size();
    m_f->w.findChild<QAction *>(QStringLiteral("mnuHmmSearch"))->trigger();
    QWidget *dialog = m_f->w.findChild<QWidget *>(QStringLiteral("frmHmmSearch"));
    QVERIFY(dialog);
    dialog->findChild<QLineEdit *>(QStringLiteral("txtHmmFile"))->setText(profile);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdHmmSearch")),
                      Qt::LeftButton);
    QTRY_VERIFY(m_f->w.findChildren<ResultsWindow *>().size() > before);
    ResultsWindow *window = m_f->w.findChildren<ResultsWindow *>().last();
    auto *overview = window->findChild<HitOverview *>(QStringLiteral("picOverview"));
    auto *table = window->findChild<QTableView *>(QStringLiteral("grdHits"));
    QVERIFY(overview && table && table->model()->rowCount() > 1);

    // HMMER's own per-domain table: target, domain number, i-E-value, profile and target
    // coordinates of each domain.
    const QStringList tables =
        QDir(m_f->app.paths().tempPath).entryList({QStringLiteral("*.domtbl")}, QDir::Files);
    // With more than one table it would be unclear which belongs to this search. Its name is
    // joined straight to tempPath, which must therefore end in a separator.
    QCOMPARE(tables.size(), 1);
    QMultiHash<QString, QStringList> domains;
    for (const QString &line :
         QString::fromUtf8(TestAppFolder::read(m_f->app.paths().tempPath + tables.first()))
             .split(QLatin1Char('\n'))) {
        // The table is padded with blanks, and simplified() reduces them to one so that the split
        // yields columns. Index 18, the end on the target, is the highest one used, hence the size
        // check.
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (!line.startsWith(QLatin1Char('#')) && f.size() > 18)
            domains.insert(f.at(0), f);
    }

    const QImage image = overview->grab().toImage();
    for (const int row : {0, table->model()->rowCount() - 1}) {
        // In this table the target's name is in column 0, not in column 1 as for BLAST hits, so
        // rowOf would not work here.
        const QString target = table->model()->index(row, 0).data().toString();
        QList<QStringList> want = domains.values(target);
        // A multi-hash does not return values by coordinate. Sorting by profile start (index 15)
        // matches the bars, which run along the profile here, so domain i belongs to run i.
        std::sort(want.begin(), want.end(), [](const QStringList &a, const QStringList &b) {
            return a.at(15).toInt() < b.at(15).toInt();
        });
        const int y = yOfRow(row);
        const QList<QPair<int, int>> runs =
            barsOf(image, y, overview->palette().base().color().rgb());
        QCOMPARE(runs.size(), want.size());
        for (int i = 0; i < runs.size(); ++i) {
            const QStringList &d = want.at(i);
            const QString tip =
                tipAt(overview, QPoint((runs.at(i).first + runs.at(i).second) / 2, y));
            // The table's fields are compared as text. A domain covering profile 1 to 149 and
            // target 2 to 148 must appear as "profile 1-149, target 2-148".
            for (const QString &part : {target + QStringLiteral(" domain ") + d.at(9),
                                        QStringLiteral("i-E-value ") + d.at(12),
                                        QStringLiteral("profile %1-%2, target %3-%4")
                                            .arg(d.at(15), d.at(16), d.at(17), d.at(18))})
                QVERIFY2(tip.contains(part),
                         qPrintable(QStringLiteral("\"%1\" lacks \"%2\"").arg(tip, part)));
        }
    }
}

QTEST_MAIN(HitOverviewTest)
#include "hitoverviewtest.moc"
