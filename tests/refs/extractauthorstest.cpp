#include "refs/cifrefs.h"

#include "testrunner.h"

#include <QTest>

// Reading the author part of a reference into surnames and initials.
class ExtractAuthorsTest : public QObject
{
    Q_OBJECT

private slots:
    void authors_data();
    void authors();
};

namespace
{
const QString noInitials =
    QStringLiteral("<a href=\"javascript:void()\" class=\"reflistquery\" title=\"Author surname with no initials?\">");
}

void ExtractAuthorsTest::authors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("surnames");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("log");

    QTest::newRow("house form") << "Smith, J. K., van der Berg, A. & Jones, B. C." << true << "Smith|van der Berg|Jones"
                                << "J. K.|A.|B. C."
                                << "Smith, J. K., van der Berg, A. & Jones, B. C."
                                << "";
    QTest::newRow("missing ampersand") << "Smith, J., Jones, K., Brown, L." << true << "Smith|Jones|Brown"
                                       << "J.|K.|L."
                                       << "Smith, J., Jones, K. & Brown, L."
                                       << "<p>Missing ampersand</p>";
    QTest::newRow("two-letter initial with a stop") << "Yu, J. & Li, Yu." << true << "Yu|Li"
                                                    << "J.|Yu."
                                                    << "Yu, J. & Li, Yu."
                                                    << "";
    QTest::newRow("hyphenated initials") << "Smith, Th. & Dupont, J.-P." << true << "Smith|Dupont"
                                         << "Th.|J.-P."
                                         << "Smith, Th. & Dupont, J.-P."
                                         << "";
    QTest::newRow("hyphenated initials without stops") << "Smith, Th. & Dupont, J-P" << true << "Smith|Dupont"
                                                       << "Th.|J.-P."
                                                       << "Smith, Th. & Dupont, J.-P."
                                                       << "";
    QTest::newRow("St. J.") << "Smith, A. St. J. & Jones, K." << true << "Smith|Jones"
                            << "A. St J.|K."
                            << "Smith, A. St J. & Jones, K."
                            << "";
    QTest::newRow("Jr behind the surname") << "Smith Jr, J." << true << "Smith"
                                           << "J. Jr"
                                           << "Smith, J. Jr"
                                           << "";
    QTest::newRow("III after the initials") << "Smith, J. K., III & Jones, B." << true << "Smith|Jones"
                                            << "J. K. III|B."
                                            << "Smith, J. K. III & Jones, B."
                                            << "";
    QTest::newRow("particles after the first surname") << "Berg, van der, A. & Smith, K." << true << "Berg|Smith"
                                                       << "A. van der|K."
                                                       << "Berg, A. van der & Smith, K."
                                                       << "";
    QTest::newRow("Jr after a comma") << "Smith, J., Jr & Jones, K." << true << "Smith|Jones"
                                      << "J. Jr|K."
                                      << "Smith, J. Jr & Jones, K."
                                      << "";
    QTest::newRow("particles after the initials") << "Meer, J. D., van der, & Smith, K." << true << "Meer|Smith"
                                                  << "J. D. van der|K."
                                                  << "Meer, J. D. van der & Smith, K."
                                                  << "";
    QTest::newRow("particles after a later surname") << "Smith, K. & Berg, van der, A." << true << "Smith|van der Berg"
                                                     << "K.|A."
                                                     << "Smith, K. & van der Berg, A."
                                                     << "";
    QTest::newRow("particle before a later surname")
        << "Smith, J. K., de Groot, A. & Brown, C." << true << "Smith|de Groot|Brown"
        << "J. K.|A.|C."
        << "Smith, J. K., de Groot, A. & Brown, C."
        << "";
    QTest::newRow("accent code in a name") << "M\\\"uller, J. & \\'Alvarez, B." << true << "M\\\"uller|\\'Alvarez"
                                           << "J.|B."
                                           << "M\\\"uller, J. & \\'Alvarez, B."
                                           << "";
    QTest::newRow("list numbering") << "[3] Smith, J." << true << "Smith"
                                    << "J."
                                    << "Smith, J."
                                    << "";
    QTest::newRow("empty text") << "" << true << ""
                                << ""
                                << ""
                                << "";

    QTest::newRow("lower-case surname") << "smith, J. & Jones, K." << false << "smith|Jones"
                                        << "J.|K."
                                        << "lcSURNAMEsmith, J. & Jones, K."
                                        << "";
    QTest::newRow("author without initials") << "Smith & Jones, K." << false << "Smith|Jones"
                                             << "|K."
                                             << "INITIALS" + noInitials + "Smith</a>  & Jones, K."
                                             << "";
    QTest::newRow("two ampersands") << "Smith, J. & Jones, K. & Brown, L." << false << "Smith|Jones|Brown"
                                    << "J.|K.|L."
                                    << "AMPERSANDSmith, J., Jones, K. & Brown, L."
                                    << "<p>More than one '&' ?</p>";
    QTest::newRow("one author with ampersand") << "& Smith, J." << false << "Smith"
                                               << "J."
                                               << "AMPERSANDSmith, J."
                                               << "<p>One author but with '&' ?</p>";
    QTest::newRow("ampersand at the end") << "Smith, J. &" << false << "Smith"
                                          << ""
                                          << "AMPERSANDATEND"
                                          << "";
    QTest::newRow("initials first") << "J. K. Smith, B. Jones" << false << "Smith|Jones"
                                    << "J. K.|B."
                                    << "STARTSWITHINITIALSmith, J. K. & Jones, B."
                                    << "<p>Initial found, but expected surname!</p><p>Missing ampersand</p>";
    QTest::newRow("initials first with ampersand")
        << "J. K. Smith & B. Jones" << false << "Smith|Jones"
        << "J. K.||B."
        << "IMBALANCE"
        << "<p>Initial found, but expected surname!</p><p>Initial found, but expected surname!</p>";
}

void ExtractAuthorsTest::authors()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, surnames);
    QFETCH(QString, initials);
    QFETCH(QString, result);
    QFETCH(QString, log);
    cifRefs parser;
    QStringList foundSurnames{QStringLiteral("stale")};
    QStringList foundInitials{QStringLiteral("stale")};
    QString resultText = QStringLiteral("stale");
    QCOMPARE(parser.extractAuthors(text, &foundSurnames, &foundInitials, &resultText), accepted);
    QCOMPARE(foundSurnames.join(QLatin1Char('|')), surnames);
    QCOMPARE(foundInitials.join(QLatin1Char('|')), initials);
    QCOMPARE(resultText, result);
    QCOMPARE(parser.logText, log);
}

KESTROW_TEST(ExtractAuthorsTest)
#include "extractauthorstest.moc"
