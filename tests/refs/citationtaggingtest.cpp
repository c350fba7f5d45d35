#include "refs/cifrefs.h"
#include "refs/refsettings.h"

#include "testrunner.h"

#include <QDate>
#include <QTest>

// Linking the author-year citations of a text to the references they cite.
class CitationTaggingTest : public QObject
{
    Q_OBJECT

private slots:
    void strict_data();
    void strict();
    void looseAfterStrict();
    void emptyListAndUndated();
    void itemReport();
    void itemYearLikeNumbers();
    void itemAnchors();
    void hostileAuthors_data();
    void hostileAuthors();
};

namespace
{
QString green(const QString &id)
{
    return "<a href=\"" + id + "\"><font color=green>" + id + "</font></a>";
}

QString blue(const QString &id)
{
    return "<a href=\"" + id + "\"><font color=blue>" + id + "</font></a>";
}

// The list as the reference checker holds it when it tags: read, numbered,
// and with the flags its callers set before every run.
QList<CifReference> readyList(cifRefs *parser, const QStringList &texts)
{
    QList<CifReference> list = parser->getReferenceList(texts.join(QStringLiteral("\n\n")), {});
    for (CifReference &reference : list) {
        if (reference.year == QLatin1String("9999")) {
            reference.cited = false;
            continue;
        }
        bool sameFirst = false;
        bool sameFirstAndYear = false;
        for (const CifReference &other : list) {
            if (&other == &reference || other.firstAuthor != reference.firstAuthor)
                continue;
            sameFirst = true;
            sameFirstAndYear = sameFirstAndYear || other.year == reference.year;
        }
        reference.firstAuthorUnique = !sameFirst;
        reference.shortCitationOk = reference.shortCitationOk && (!sameFirst || !sameFirstAndYear);
        reference.cited = false;
    }
    return list;
}

const QStringList basicList{"Alpha, A., Beta, B. & Gamma, C. (2001). T.", "Delta, D. & Eps, E. (2002). T.",
                            "Zeta, Z. (2003). T."};
const QString syntaxWarning = QStringLiteral("Warning (possible syntax error, or inappropriate <i>et al</i>.): ");
const QString missingWarning =
    QStringLiteral("Warning (possible syntax error, or inappropriate/missing <i>et al</i>.): ");
const QString wrongEtAl = QStringLiteral("Warning: <i>et al.</i> used incorrectly: ");
} // namespace

void CitationTaggingTest::strict_data()
{
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("log");
    QTest::newRow("two authors") << basicList << "as Delta & Eps (2002) showed"
                                 << "as Delta & Eps (2002" + green("bbr002") + ") showed"
                                 << "";
    QTest::newRow("et al. for two authors") << basicList << "Delta et al. (2002)"
                                            << "Delta et al. (2002" + green("bbr002") + ")"
                                            << "<p>" + wrongEtAl + "Delta et al. (2002</p>";
    QTest::newRow("et al. for one author")
        << basicList << "Zeta et al. (2003)"
        << "Zeta et al. (2003" + green("bbr003") + ")"
        << "<p>" + syntaxWarning + "Zeta et al. (2003</p><p>Zeta, Z. (2003). T.</p><p>" + wrongEtAl +
               "Zeta et al. (2003</p>";
    QTest::newRow("all three named: short form") << basicList << "Alpha, Beta & Gamma (2001)"
                                                 << "Alpha <i>et al.</i> (2001" + green("bbr001") + ")"
                                                 << "";
    QTest::newRow("short form without bracket") << basicList << "(Alpha et al., 2001)"
                                                << "(Alpha <i>et al.</i>,  2001" + green("bbr001") + ")"
                                                << "";
    QTest::newRow("italic et al. kept") << basicList << "Alpha <i>et al.</i> (2001)"
                                        << "Alpha <i>et al.</i> (2001" + green("bbr001") + ")"
                                        << "";
    QTest::newRow("co-author missing") << basicList << "Alpha & Beta (2001)"
                                       << "Alpha & Beta (2001)"
                                       << "<p>" + missingWarning +
                                              "Alpha & Beta (2001</p><p>Alpha, A., Beta, B. & "
                                              "Gamma, C. (2001). T.</p>";
    QTest::newRow("other year") << basicList << "Delta & Eps (2004)"
                                << "Delta & Eps (2004)"
                                << "";
    QTest::newRow("three and two authors of one first author and year")
        << QStringList{"Eta, A., Theta, B. & Iota, C. (2005). X.", "Eta, A. & Kappa, K. (2005). Y."}
        << "Eta et al. (2005)"
        << "Eta et al. (2005" + green("bbr001") + ")"
        << "<p>Warning: ambiguous? Eta et al. (2005</p>";
    // A bar, which reference patterns take as it stands, makes the name's
    // pattern also match nothing at every word start: the tagging ends, and
    // the citation is still found.
    QTest::newRow("a bar in a name") << QStringList{"|Berger, A. & Maisonneuve, V. (2000). T."}
                                     << "as |Berger & Maisonneuve (2000) showed"
                                     << "as |Berger & Maisonneuve (2000" + green("bbr001") + ") showed"
                                     << "";
    // The short form replaces the citation from its first name on: the
    // bracket before a name that begins with an accent code stays.
    QTest::newRow("short form after a bracket, accent code first")
        << QStringList{"\\'Alvarez, J., Smith, K. & Jones, L. (2001). T."} << "(\\'Alvarez, Smith & Jones, 2001)"
        << "(\\'Alvarez <i>et al.</i>,  2001" + green("bbr001") + ")"
        << "";
    QTest::newRow("two references equally meant")
        << QStringList{"Eta, A. & Theta, B. (2005). X.", "Eta, A. & Theta, B. (2005). Y."} << "Eta & Theta (2005)"
        << "Eta & Theta (2005" + blue("bbr002") + blue("bbr001") + ")"
        << "<p>Warning: ambiguous? Eta & Theta (2005</p><p>Warning: ambiguous? Eta & Theta (2005</p>";
}

void CitationTaggingTest::strict()
{
    QFETCH(QStringList, references);
    QFETCH(QString, text);
    QFETCH(QString, tagged);
    QFETCH(QString, log);
    cifRefs parser;
    QList<CifReference> list = readyList(&parser, references);
    parser.logText.clear();
    QCOMPARE(parser.tagRefs(text, &list), tagged);
    QCOMPARE(parser.logText, log);
    for (const CifReference &reference : list)
        QCOMPARE(reference.cited, tagged.contains(reference.id));
}

void CitationTaggingTest::looseAfterStrict()
{
    cifRefs parser;
    QList<CifReference> list = readyList(&parser, basicList);
    // The strict tagger leaves "Delta (2002)" (a co-author missing); the
    // loose one links it in blue and leaves the strict link alone.
    const QString strict = parser.tagRefs(QStringLiteral("Delta (2002) and Zeta (2003)"), &list);
    QCOMPARE(strict, "Delta (2002) and Zeta (2003" + green("bbr003") + ")");
    QCOMPARE(parser.tagRefsA(strict, &list),
             "Delta (2002" + blue("bbr002") + ") and Zeta (2003" + green("bbr003") + ")");
    QVERIFY(list.at(1).cited && list.at(2).cited && !list.at(0).cited);
}

void CitationTaggingTest::emptyListAndUndated()
{
    cifRefs parser;
    QList<CifReference> none;
    const QString marked = "Alpha (2001bbr001) " + green("bbr001") + green("bbr002");
    QCOMPARE(parser.tagRefs(marked, &none), marked);
    QCOMPARE(parser.tagRefsA(marked, &none), marked);

    QList<CifReference> undated = readyList(&parser, {"Omega, O. 2001. No brackets."});
    QCOMPARE(parser.tagRefs(QStringLiteral("Omega (2001)"), &undated), QStringLiteral("Omega (2001)"));
    QCOMPARE(parser.tagRefsA(QStringLiteral("Omega (2001)"), &undated), QStringLiteral("Omega (2001)"));
}

void CitationTaggingTest::itemReport()
{
    cifRefs parser;
    QList<CifReference> list = readyList(&parser, basicList);
    QString report = QStringLiteral("stale");
    QCOMPARE(parser.tagItem(QStringLiteral("_item"), QStringLiteral("No years here."), &list, &report),
             QStringLiteral("No years here."));
    QCOMPARE(report, QStringLiteral("<p>No citations identified in _item </p>"));

    const QString tagged =
        parser.tagItem(QStringLiteral("_item"), QStringLiteral("Delta & Eps (2002) and Zeta et. al (2003), see 1999."),
                       &list, &report);
    QCOMPARE(tagged,
             QStringLiteral("Delta & Eps (2002<a href=\"javascript:void()\" title=\"bbr002\"  "
                            "class=\"citationquerygreen\"></a>) and Zeta et al (2003<a href=\"javascript:void()\" "
                            "title=\"bbr003\"  class=\"citationquerygreen\"></a>), see <a href=\"javascript:void()\" "
                            "title=\"Please check (looks like a year)\" class=\"citationqueryred\">1999</a>."));
    QCOMPARE(report, QStringLiteral("<p>2 citation(s) confidently identified in _item </p><p><font color=red>1 date "
                                    "found in _item that could be part of a citation but not found in reference "
                                    "list: 1999</font></p>"));
    QCOMPARE(list.at(1).citedIn, QStringList{"_item"});
    QCOMPARE(list.at(2).citedIn, QStringList{"_item"});
    QVERIFY(list.at(0).citedIn.isEmpty());

    // Without an item name nothing is recorded.
    parser.tagItem(QString(), QStringLiteral("Delta & Eps (2002)"), &list, &report);
    QCOMPARE(list.at(1).citedIn, QStringList{"_item"});
}

void CitationTaggingTest::itemYearLikeNumbers()
{
    cifRefs parser;
    QList<CifReference> none;
    const int next = QDate::currentDate().year() + 1;
    QString report;
    const QString tagged = parser.tagItem(
        QStringLiteral("_x"),
        QStringLiteral("1999 starts, A1999, 1850, 1879, 1880, %1, %2 and 0.2013.").arg(next).arg(next + 1), &none,
        &report);
    QCOMPARE(tagged.count(QStringLiteral("citationqueryred")), 2);
    QCOMPARE(report, QStringLiteral("<p><font color=red>2 dates found in _x that could be part of a citation but "
                                    "not found in reference list: 1880, %1</font></p>")
                         .arg(next));
    QVERIFY(tagged.startsWith(QStringLiteral("1999 starts, A1999, 1850, 1879, <a ")));
    QVERIFY(tagged.endsWith(QStringLiteral(" and 0.2013.")));
}

void CitationTaggingTest::itemAnchors()
{
    cifRefs parser;
    QList<CifReference> none;
    QString report;
    const QString tagged =
        parser.tagItem(QStringLiteral("_y"),
                       "Theory (2001" + blue("bbr001") + " " + blue("bbr002") + blue("bbr003") + ")", &none, &report);
    QCOMPARE(tagged, QStringLiteral("Theory (2001<a href=\"javascript:void()\" title=\"001 002\" "
                                    "class=\"citationqueryblue\"></a><a href=\"javascript:void()\" title=\"003\" "
                                    "class=\"citationqueryblue\"></a>)"));
    QCOMPARE(report, QStringLiteral("<p><font color=green>3 reference(s)  in _y should be checked as possibly cited "
                                    "ambiguously (or simply identified with less confidence)</font></p>"));
}

void CitationTaggingTest::hostileAuthors_data()
{
    QTest::addColumn<QString>("author");
    QTest::newRow("bars around a letter") << "|x|r";
    QTest::newRow("a bar inside") << "Sm|th";
    QTest::newRow("two brackets") << "Sm((th";
    QTest::newRow("a class begun") << "[aBerg";
    QTest::newRow("a backslash") << "Sm\\th";
    QTest::newRow("any run") << ".*Berg";
    QTest::newRow("a repeat") << "Ba+rg";
    QTest::newRow("an end anchor") << "Sm$th";
}

// Every character of an author's name stands for itself in the patterns
// made of it: the check ends, finds each citation of the name as written
// and tags it once, and leaves the text around it as it was.
void CitationTaggingTest::hostileAuthors()
{
    QFETCH(QString, author);
    cifRefs parser;
    QList<CifReference> list = readyList(&parser, {author + " (1999). Title. J. Chem. 1, 2-3."});
    QCOMPARE(list.size(), 1);
    const QString anchor =
        QStringLiteral("<a href=\"javascript:void()\" title=\"bbr001\"  class=\"citationquerygreen\"></a>");
    QString report;
    QCOMPARE(parser.tagItem(QStringLiteral("_item"), "As " + author + " (1999) showed and " + author + " (1999) saw.",
                            &list, &report),
             "As " + author + " (1999" + anchor + ") showed and " + author + " (1999" + anchor + ") saw.");
    QCOMPARE(report, QStringLiteral("<p>2 citation(s) confidently identified in _item </p>"));
}

KESTROW_TEST(CitationTaggingTest)
#include "citationtaggingtest.moc"
