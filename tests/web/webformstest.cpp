// The WebBlast menu's forms: one per BLAST program that has one, in the programs' order, then
// PSI-/PHI-Blast; an index outside the list names no form.
#include "web/webforms.h"

#include <QTest>

using namespace seqdock;

class WebFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forms_data();
    void forms();
};

void WebFormsTest::forms_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    QTest::newRow("first") << 0 << "blastp"
                           << "blastp.mht";
    QTest::newRow("last program") << 4 << "tblastx"
                                  << "tblastx.mht";
    QTest::newRow("last form") << webFormCount - 1 << "PSI-/PHI-Blast"
                               << "PSI_PHI-Blast.mht";
    QTest::newRow("before the list") << -1 << QString() << QString();
    QTest::newRow("after the list") << webFormCount << QString() << QString();
}

void WebFormsTest::forms()
{
    QFETCH(int, index);
    QTEST(webFormCaption(index), "caption");
    QTEST(webFormFile(index), "file");
}

QTEST_GUILESS_MAIN(WebFormsTest)
#include "webformstest.moc"
