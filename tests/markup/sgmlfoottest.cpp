/*
 * Checks getSgmlFoot, which writes the end of the article: acknowledgements, references and the
 * closing tags. The helper foot runs a short CIF through a new fixture, and the tests compare the
 * returned text and the notes that the call leaves in its output argument.
 */
#include "markupfixture.h"

#include <QtTest>

// The back matter: acknowledgements and the numbered reference list.
class SgmlFootTest : public QObject
{
    Q_OBJECT

    static QString foot(const QString &cif, const QString &journal, QString *notes)
    {
        // The fixture lives just for this call; the returned text and the caller's notes outlast
        // it.
        MarkupFixture fixture(cif);
        return fixture.layer.getSgmlFoot(journal, QString(), QStringLiteral("ab1234"), notes, QString());
    }

private slots:
    void writesReferences_data()
    {
        QTest::addColumn<QString>("references");
        QTest::addColumn<QString>("bibliography");
        // A leading code sets the id: 001 and 003 give bb1 and bb3, so the gap in the numbers
        // stays.
        QTest::newRow("coded") << "\\\\bb001 Name, A. (2001). Title.\n\n\\\\bb003 Other, B. (2002). More."
                               << "<bibl><bb id=\"bb1\">Name, A. (2001). Title.</bb><bb id=\"bb3\">Other, B. "
                                  "(2002). More.</bb></bibl>";
        // Without codes the position counts. Blank lines, even several or with spaces in them,
        // separate references; a single line break inside one becomes a space.
        QTest::newRow("by position") << "A. (2001).\n  \t\n\n\nB.\nC's &prime;. (2002)."
                                     << "<bibl><bb id=\"bb1\">A. (2001).</bb><bb id=\"bb2\">B. C's '. (2002).</bb>"
                                        "</bibl>";
        // One digit is too short for a code, so the text stays whole and the position gives the
        // number.
        QTest::newRow("short code") << "\\\\bb7 A." << "<bibl><bb id=\"bb1\">\\\\bb7 A.</bb></bibl>";
        // Just three digits are read: 001 gives bb1 and the 2 remains as text.
        QTest::newRow("four digits") << "\\\\bb0012 A." << "<bibl><bb id=\"bb1\">2 A.</bb></bibl>";
        // A list with nothing but blanks gives no bibl element, not an empty one.
        QTest::newRow("blank only") << "\n  \n" << "";
    }
    void writesReferences()
    {
        QFETCH(QString, references);
        QFETCH(QString, bibliography);
        QString notes;
        const QString cif = QLatin1String("data_a\n_publ_section_references\n;\n") + references + "\n;\n";
        QCOMPARE(foot(cif, QStringLiteral("c"), &notes),
                 QLatin1String("<bm>") + bibliography + QLatin1String("</bm></vexa-art>"));
    }

    // A missing or null list gives no reference element at all.
    void nullListGivesNoReference_data()
    {
        QTest::addColumn<QString>("cif");
        QTest::newRow("missing") << "data_a\n_cell_length_a 5\n";
        QTest::newRow("null") << "data_a\n_publ_section_references ?\n";
    }
    void nullListGivesNoReference()
    {
        QFETCH(QString, cif);
        // The old content shows that the call clears the notes even when it has nothing to report.
        QString notes = QStringLiteral("old");
        QCOMPARE(foot(cif, QStringLiteral("c"), &notes), QStringLiteral("<bm></bm></vexa-art>"));
        QCOMPARE(notes, QString());
        // Journal "e" puts a question to the author where acknowledgements are missing; "c" leaves
        // the place empty.
        QCOMPARE(foot(cif, QStringLiteral("e"), &notes),
                 QStringLiteral("<bm><ack><p><b><unl>Any acknowledgements?</unl></b></p></ack></bm></vexa-art>"));
    }

    void notesSuspectFormatting()
    {
        QString notes;
        const QString written = foot(QStringLiteral("data_a\n_publ_section_acknowledgements 'Thanks.'\n"
                                                    "_publ_section_references\n;\nA. <b>1</b>, 2. B. <b>3</b>, 4.\n\n"
                                                    "C. (2001). 12-15\n;\n"),
                                     QStringLiteral("c"), &notes);
        QVERIFY(written.startsWith(QLatin1String("<bm><ack><p>Thanks.</p></ack><bibl>")));
        // Two references, two notes: the first contains two bold numbers, the second has 12-15
        // with a plain hyphen.
        QCOMPARE(notes.count(QLatin1String("Suspect formatting:")), 2);
        // Suspect references are written all the same.
        QVERIFY(written.contains(QLatin1String("<bb id=\"bb2\">C. (2001). 12-15</bb>")));
    }
};

KESTROW_TEST(SgmlFootTest)
#include "sgmlfoottest.moc"
