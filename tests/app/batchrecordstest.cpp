#include "app/batchrecords.h"
#include "common/textescape.h"

#include "testjob.h"
#include "testrunner.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The files a macromolecular production run leaves for the preprint
// service's submission system.
class BatchRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void perlRecordsCompile_data();
    void perlRecordsCompile();
    void userRecord();
    void skeletonPlacesTablesInLastSection();
    void reportPage();
};

namespace
{

// Whether perl accepts the text as a program; an empty error when it does.
QString perlCheck(const QString &text)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("record.pl")));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write");
    file.write(text.toUtf8());
    file.close();
    QProcess perl;
    const jobStatus status = testJob::run(perl, QStringLiteral("perl"), {QStringLiteral("-c"), file.fileName()});
    if (status != 0)
        return status.note + QString::fromUtf8(perl.readAllStandardError()) + text;
    return QString();
}

} // namespace

void BatchRecordsTest::perlRecordsCompile_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("memberId");
    QTest::newRow("plain") << "A kinase"
                           << "f"
                           << "/x/p12/submit/"
                           << "m17";
    QTest::newRow("title holding \\'") << "The 5\\' end of it's chain"
                                       << "f"
                                       << "/x/p12/submit/"
                                       << "m17";
    QTest::newRow("quotes and backslashes in the journal, folder and id") << "A"
                                                                          << "f', 'x"
                                                                          << "/x/o'neil\\/submit/"
                                                                          << "1\\'; system('id');";
}

void BatchRecordsTest::perlRecordsCompile()
{
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
        QSKIP("perl is not installed");
    QFETCH(QString, title);
    QFETCH(QString, journal);
    QFETCH(QString, folder);
    QFETCH(QString, memberId);
    // The records as the preprint builder begins them.
    const QString article = QStringLiteral("#!/usr/bin/perl\nuse Storable;\n%article = (\n'cat' => 'fa',\n"
                                           "'struct' => 'yes',\n'title' => '") +
                            textEscape::perlString(title) + QStringLiteral("',\n");
    const QString finished = batchRecords::finishedArticleRecord(article, journal, folder);
    QCOMPARE(perlCheck(finished), QString());
    QVERIFY(finished.endsWith(QStringLiteral("'lang' => 'en'\n);\nstore(\\%article, '") +
                              textEscape::perlString(folder) + QStringLiteral("article_details');\n")));

    const QString author = QStringLiteral("#!/usr/bin/perl\nuse Storable;\n%author = (\n'email' => 'a@b.org',\n"
                                          "'pelloraUserId' => ''\n);\n");
    const QString authors = batchRecords::finishedAuthorRecord(author, memberId, folder);
    QCOMPARE(perlCheck(authors), QString());
    QVERIFY(authors.contains(QStringLiteral("'pelloraUserId' => '") + textEscape::perlString(memberId) + "'\n"));
}

void BatchRecordsTest::userRecord()
{
    const QString xml =
        QStringLiteral("<user><title>Dr</title><firstname lang=\"en\">Ana</firstname><initials>A. B.</initials>"
                       "<surname>Ruiz</surname><email>ana@lab.example</email><vexaid>m17</vexaid>"
                       "<address><department>Chemistry</department><organization>Uni</organization><city>Lund</city>"
                       "<country>Sweden</country></address><address><city>Other</city></address></user>");
    const batchRecords::userRecord user = batchRecords::readUserRecord(xml);
    QCOMPARE(user.title, QString("Dr"));
    QCOMPARE(user.firstName, QString("Ana"));
    QCOMPARE(user.surname, QString("Ruiz"));
    QCOMPARE(user.dynasty, QString());
    QCOMPARE(user.memberId, QString("m17"));
    // The first address alone, its parts in their order.
    QCOMPARE(user.postalAddress, QString("Chemistry, Uni, Lund, Sweden"));
    // A submission folder must hold "/submit/" after its start.
    QVERIFY(!batchRecords::startProduction("/submit/p12/", "f", xml).submission);
    const batchRecords::production run = batchRecords::startProduction("/x/p12/submit/", "f", xml);
    QVERIFY(run.submission);
    QCOMPARE(run.user.memberId, QString("m17"));
    QCOMPARE(run.articleRecord, QString("#!/usr/bin/perl\nuse Storable;\n%article = (\n"));
    QCOMPARE(batchRecords::besideSubmission("/x/p12/submit/", "articledetails.pl"),
             QString("/x/p12/articledetails.pl"));
}

void BatchRecordsTest::skeletonPlacesTablesInLastSection()
{
    batchRecords::skeletonPieces pieces;
    pieces.front = "<ti>T</ti>";
    pieces.body = "<sec>a</sec><sec>b\\1</sec>\n ";
    pieces.tables = "<tbl>\\1</tbl>";
    pieces.figures = "<fig/>";
    pieces.back = "<ack/>";
    pieces.coden = "ZC\"F";
    const QString skeleton = batchRecords::articleSkeleton(pieces);
    QVERIFY(skeleton.startsWith("<!DOCTYPE VEXA-ART PUBLIC \"Vexa//DTD Vexa article dtd V1.1//EN\"><vexa-art jid="));
    QVERIFY(skeleton.contains("coden=\"ZC&quot;F\""));
    QVERIFY(skeleton.endsWith("<fm><ti>T</ti></fm><bdy><sec>a</sec><sec>b\\1<p><tbl>\\1</tbl></p><p><fig/></p></sec>"
                              "</bdy><bm><ack/></bm></vexa-art>"));
    pieces.body = "<sec>a</sec><p>after</p>";
    QVERIFY(batchRecords::articleSkeleton(pieces).contains("<bdy><sec>a</sec><p>after</p></bdy>"));
}

void BatchRecordsTest::reportPage()
{
    QCOMPARE(batchRecords::reportPage(QString(), QString()), QString());
    QCOMPARE(batchRecords::reportPage("<p>m</p>", "<p>a</p>"),
             QString("<div name=\"mainreport\"><p>m</p></div><div name=\"authorreport\"><p>a</p></div>"));
}

KESTROW_TEST(BatchRecordsTest)
#include "batchrecordstest.moc"
