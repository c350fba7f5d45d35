/*
 * Checks how cifRefs turns an author list and a year into regular expressions that find citations
 * in a text, and how it sets program names in italics. For citations, parsed() builds the
 * reference, prepareREs() fills in its names, flags and patterns, and the tests then compare these
 * or run them on sample sentences. A strict and a loose pattern come from the same call. Program
 * names are read from a small prog.map, and programRef() returns the changed reference followed by
 * the programs it found.
 */
#include "refs/cifrefs.h"

#include "testrunner.h"

#include <QFile>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>

// Citation names and patterns of a reference, and program references.
class CitationPatternsTest : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void strictPatternFindsCitations_data();
    void strictPatternFindsCitations();
    void loosePattern();
    void programs_data();
    void programs();
};

namespace
{
// The lookahead refuses a year that carries an italic letter, so "2005<i>a</i>" is not taken for a
// plain 2005.
const QString year = QStringLiteral("2005(?!<i>[a-z]</i>)");
// All groups here and in yearPart are non-capturing. That keeps the capture numbers free for the
// author names, on which the cap(1) check depends.
const QString connector = QStringLiteral("(?:(?:<i>)?et\\s+al\\.?,?(?:</i>)?\\.?,?|and|&)?");
// Other years may stand before the wanted one, each with an optional letter and link number. In
// "(2003, 2005)" the run takes "2003, " and the match ends on 2005.
const QString yearPart = QStringLiteral("\\(?(?:\\(?(?:18|19|20)[0-9][0-9](?:(?:(?:<i>)?(?:[a-z])?(?:</i>)?)?"
                                        "(?:bbr[0-9][0-9][0-9])?\\)?[\\s,;]*)*)*[\\s,;]*\\(?") +
                         year;

// The first author starts as "kept", so a test can tell whether prepareREs() replaced it or left
// it alone.
CifReference parsed(const QString &authors)
{
    CifReference reference;
    reference.preDate = authors;
    reference.yearPattern = year;
    reference.authorsIdentified = true;
    reference.firstAuthor = QStringLiteral("kept");
    return reference;
}
} // namespace

// The long form is expected for three names or for "et al.", not for two names or fewer. Particles
// stay with their name and move to the front when they follow the initials: "Meer, J. D. van der"
// becomes "van der Meer". Blanks inside a name turn into \s+, and names after the first are
// bracketed and optional, since a citation may leave them out.
void CitationPatternsTest::names_data()
{
    QTest::addColumn<QString>("authors");
    QTest::addColumn<QString>("names");
    QTest::addColumn<bool>("longForm");
    QTest::addColumn<QString>("inStrict");
    QTest::newRow("two authors") << "Smith, J. & Jones, K."
                                 << "Smith|Jones" << false << "(\\bJones\\b)?";
    QTest::newRow("three authors") << "Smith, J., Jones, K. & Brown, L."
                                   << "Smith|Jones|Brown" << true << "(\\bBrown\\b)?";
    QTest::newRow("particles joined") << "Smith, J. K., van der Berg, A. & Jones, B. C."
                                      << "Smith|van der Berg|Jones" << true << "(\\bvan\\s+der\\s+Berg\\b)?";
    QTest::newRow("particles behind the first author")
        << "Meer, J. D. van der, Smith, K. & Brown, L."
        << "van der Meer|Smith|Brown" << true << "\\bvan\\s+der\\s+Meer\\b";
    QTest::newRow("et al.") << "Smith, J., <i>et al.</i>"
                            << "Smith" << true << "\\bSmith\\b";
    // Beside a character that is no letter the name has no word boundary,
    // which would ask for a letter there, and takes no character of the text.
    QTest::newRow("accent code first") << "\\'Alvarez, J. & Smith, K."
                                       << "\\'Alvarez|Smith" << false << "\\B\\\\'Alvarez\\b[";
    QTest::newRow("a dollar last") << "Berg$, J. & Smith, K."
                                   << "Berg$|Smith" << false << "\\bBerg\\$\\B[";
    QTest::newRow("editors") << "Smith, J. & Jones, K. (Editors)"
                             << "Smith|Jones" << false << "(\\bJones\\b)?";
    QTest::newRow("empty") << ""
                           << "" << false << "";
}

void CitationPatternsTest::names()
{
    QFETCH(QString, authors);
    QFETCH(QString, names);
    QFETCH(bool, longForm);
    QFETCH(QString, inStrict);
    cifRefs parser;
    CifReference reference = parsed(authors);
    QVERIFY(parser.prepareREs(&reference));
    QCOMPARE(reference.citeForms.join(QLatin1Char('|')), names);
    // Without any author in the list, the value set by parsed() must survive.
    QCOMPARE(reference.firstAuthor, names.isEmpty() ? QStringLiteral("kept") : names.section('|', 0, 0));
    QCOMPARE(reference.shortCitationOk, longForm);
    QCOMPARE(reference.isJournal, longForm);
    QVERIFY2(reference.citationPattern.contains(inStrict), qPrintable(reference.citationPattern));
    QCOMPARE(reference.citationPatternCopy, reference.citationPattern);
    // Names go into the pattern with signs such as "$" escaped. An invalid QRegExp would match
    // nothing without reporting an error.
    QVERIFY(QRegExp(reference.citationPattern).isValid());
    QVERIFY(QRegExp(reference.looseCitationPattern).isValid());
    // With no names to look for, the strict pattern shrinks to the year part alone.
    if (authors.isEmpty())
        QCOMPARE(reference.citationPattern, yearPart);
}

void CitationPatternsTest::strictPatternFindsCitations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("second");
    QTest::newRow("ampersand") << "as shown by Smith & Jones (2005)."
                               << "Jones";
    QTest::newRow("and") << "(Smith and Jones, 2005)"
                         << "Jones";
    QTest::newRow("et al.") << "Smith et al. (2005) found"
                            << "";
    QTest::newRow("two years") << "Smith (2003, 2005)"
                               << "";
}

void CitationPatternsTest::strictPatternFindsCitations()
{
    QFETCH(QString, text);
    QFETCH(QString, second);
    cifRefs parser;
    CifReference reference = parsed(QStringLiteral("Smith, J. & Jones, K."));
    parser.prepareREs(&reference);
    // The first name is required and the second optional, with a connector allowed on both sides
    // of it. For "Smith et al. (2005)" the first connector takes "et al.", the name group stays
    // empty and the year part takes the bracket and the year.
    QCOMPARE(reference.citationPattern,
             "\\bSmith\\b[\\s,;]+" + connector + "[\\s,;]*(\\bJones\\b)?[\\s,;]*" + connector + "[\\s,;]*" + yearPart);
    QRegExp pattern(reference.citationPattern);
    QVERIFY(pattern.indexIn(text) != -1);
    QCOMPARE(pattern.cap(1), second);
    // The year run may swallow 2004, but the pattern still has to end on 2005.
    QCOMPARE(QRegExp(reference.citationPattern).indexIn("Smith & Jones (2004)"), -1);
}

void CitationPatternsTest::loosePattern()
{
    cifRefs parser;
    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen << QStringLiteral("Name%1, A.").arg(QChar('a' + i));
    CifReference many = parsed(fifteen.join(QStringLiteral(", ")));
    parser.prepareREs(&many);
    QCOMPARE(many.citeForms.size(), 15);
    // All fifteen names are kept in citeForms, but the strict pattern takes in only part of them.
    // The first name has no bracket of its own, so this counts the optional ones after it.
    QCOMPARE(many.citationPattern.count(QStringLiteral("(\\bName")), 11);

    CifReference typed = parsed(QStringLiteral("The Test Group"));
    // For authors that were not identified, the text as typed becomes an alternative of its own
    // beside the pattern made from its words.
    typed.authorsIdentified = false;
    parser.prepareREs(&typed);
    QVERIFY(typed.looseCitationPattern.startsWith(QStringLiteral("((\\bThe\\b")));
    QVERIFY(typed.looseCitationPattern.contains(QStringLiteral(")|(The Test Group))")));
    QVERIFY(typed.looseCitationPattern.endsWith(year + "(?!(</i>)?<a href=\"bbr[0-9])"));
    QRegExp loose(typed.looseCitationPattern);
    QVERIFY(loose.indexIn(QStringLiteral("as The Test Group (2005) found")) != -1);
    // Where the strict tagger has already linked the citation, the loose one stays away.
    QCOMPARE(loose.indexIn(QStringLiteral("The Test Group (2005<a href=\"bbr001\">")), -1);
}

// The first item is the reference with its italics, the others are the programs found, each once
// and in the order of the list rather than of the text. A version number is joined to the name
// without its hyphen: "REFINEX-97" becomes "REFINEX97".
void CitationPatternsTest::programs_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("version joined, in italics")
        << "Smith, J. (1997). REFINEX-97. University of Somewhere."
        << QStringList{"Smith, J. (1997). <i>REFINEX97</i>. University of Somewhere.", "REFINEX"};
    // Neither word counts: the first differs in case and the second goes on after the name. With
    // no program found, the result is the reference alone.
    QTest::newRow("case matters for a capital name") << "refinex and REFINEXE" << QStringList{"refinex and REFINEXE"};
    QTest::newRow("already in italics") << "<i>REFINEX</i> for refinement"
                                        << QStringList{"<i>REFINEX</i> for refinement", "REFINEX"};
    QTest::newRow("any case for a small-letter name")
        << "Drawit-3 and dRaWiT" << QStringList{"<i>DRAWIT3</i> and <i>DRAWIT</i>", "DRAWIT"};
    QTest::newRow("two programs in list order")
        << "DRAWIT and REFINEX" << QStringList{"<i>DRAWIT</i> and <i>REFINEX</i>", "REFINEX", "DRAWIT"};
    // Only the program is set in italics; the same word at the start of the company name stays as
    // it is.
    QTest::newRow("company name in roman type")
        << "CrystalMaker-8. CrystalMaker Software Ltd"
        << QStringList{"<i>CrystalMaker8</i>. CrystalMaker Software Ltd", "CrystalMaker"};
}

void CitationPatternsTest::programs()
{
    QFETCH(QString, reference);
    QFETCH(QStringList, result);
    QTemporaryDir folder;
    QFile map(folder.filePath("prog.map"));
    QVERIFY(map.open(QIODevice::WriteOnly));
    // The word in braces is the form to print. A name in small letters, such as drawit, is found
    // in any case, while one with capitals must match exactly.
    map.write("# programs\nREFINEX\ndrawit {DRAWIT}\nCrystalMaker {CrystalMaker}\n");
    map.close();
    cifRefs parser;
    parser.dataDir = folder.path();
    QCOMPARE(parser.programRef(reference), result);

    // A separate parser, so that the list read above cannot supply the names. Without a list the
    // reference has to come back unchanged.
    cifRefs withoutList;
    withoutList.dataDir = folder.filePath("missing");
    QCOMPARE(withoutList.programRef(reference), QStringList{reference});
}

KESTROW_TEST(CitationPatternsTest)
#include "citationpatternstest.moc"
