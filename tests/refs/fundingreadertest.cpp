#include "refs/fundingreader.h"

#include "testrunner.h"

#include <QTest>

// The funders of a submission's funding HTML as article funder groups.
class FundingReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void groups_data();
    void groups();
};

void FundingReaderTest::groups_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("groups");
    const QString funder = QStringLiteral("<span class=\"funder\">");
    QTest::newRow("name, identifier and grants")
        << funder + "<span class=\"fundref-name\" data-id=\"501100000270\">Research \"Council\"</span>"
                    "<span class=\"fundref-grant\"> G-1 </span><span class=\"fundref-grant\">  </span></span>"
        << QStringList{"<fundgroup><funder-name id=\"https://doi.test/10.13039/501100000270\" >Research "
                       "\\\"Council\\\"</funder-name><award-group award-type=\"grant\" ><award-number>G-1"
                       "</award-number></award-group></fundgroup>"};
    QTest::newRow("spans before the first funder are dropped")
        << "<span class=\"fundref-name\">Lost</span>" + funder + "<span class=\"fundref-name\">Kept</span></span>"
        << QStringList{"<fundgroup><funder-name>Kept</funder-name></fundgroup>"};
    QTest::newRow("no funder span") << "<span class=\"fundref-name\">Name</span>" << QStringList();
    QTest::newRow("subname identifier wins, grant group")
        << funder + "<span class=\"fundref-name\" data-id=\"1\">A</span><span class=\"fundref-subname\" "
                    "data-id=\"2\">B</span><span class=\"fundref-grant-group\"><span class=\"fundref-grant-id\">N7"
                    "</span><span class=\"fundref-grant-recipient\">R. Roe</span></span></span>" +
               funder + "<span class=\"fundref-name\">C</span><span class=\"fundref-grant-group\"></span></span>"
        << QStringList{"<fundgroup><funder-name id=\"https://doi.test/10.13039/2\" >A, B</funder-name><award-group "
                       "award-type=\"award\" ><award-number>N7</award-number><award-recipient>R. Roe"
                       "</award-recipient></award-group></fundgroup>",
                       "<fundgroup><funder-name>C</funder-name></fundgroup>"};
}

void FundingReaderTest::groups()
{
    QFETCH(QString, html);
    QFETCH(QStringList, groups);
    QCOMPARE(FundingReader(QStringLiteral("https://doi.test/")).groups(html), groups);
}

KESTROW_TEST(FundingReaderTest)
#include "fundingreadertest.moc"
