/*
 * Renders each CIF fixture through the author and funder writers and compares the joined text with
 * a stored golden text. papers() binds a fixture to an AuFixture and outputs() strings the results
 * together under "== " headings, so a changed section is easy to find. With KESTROW_WRITE_GOLDEN
 * set, the golden text is rewritten first and the comparison then reads back what was just
 * written.
 */
#include "aufixture.h"

#include <QDir>
#include <QTest>

// The whole author output of three papers, funders included, compared with files written once
// by hand inspection: the structured loops, core items only, mmCIF names.
class AuthorGoldenTest : public QObject
{
    Q_OBJECT

private:
    static QString outputs(AuFixture &f)
    {
        QStringList affiliations;
        QStringList notes;
        const QList<Cifauthor> authors = f.au.getAuthorsVexa(&affiliations, &notes, 0, QString());
        QStringList records;
        for (const Cifauthor &a : authors)
            records << dumpAuthor(a);
        QStringList wordAffiliations;
        QStringList wordNotes;
        QList<Cifaddress> addressRecords;
        // The XML section takes its authors and address records from this second reading; the HTML
        // and SGML sections use the first one.
        const QList<Cifauthor> wordAuthors = f.au.getAuthorsWord(&wordAffiliations, &wordNotes, 0, &addressRecords);
        // As the main window does on opening: the funding text leaves the CIF.
        f.au.fundingHtml =
            f.au.getCifData("BRELK", "_kestrow_funding_html", QString(), QString(), 1, 1, 0).value;
        // A CIF null is a placeholder, not funding text, so it must not reach the funder writer as
        // if it were one.
        if (cifStringF::nullvalue(f.au.fundingHtml))
            f.au.fundingHtml.clear();
        QString statement;
        const QString funders = f.au.getFundersSgml(QString(), &statement);
        return QStringList{"== records",      records.join("\n--\n"),
                           "== affiliations", affiliations.join("\n"),
                           "== notes",        notes.join("\n"),
                           "== html",         f.au.printAuthors(authors, affiliations, notes, 0),
                           "== block",        f.au.getAuthors(QStringList(), 1),
                           "== sgml",         f.au.printAuthorsSgml(authors, affiliations, notes, 0, QString()),
                           "== xml",          f.au.printAuthorsXml(wordAuthors, addressRecords, 0),
                           "== funders",      funders + "\n" + statement}
            .join("\n");
    }

private slots:
    void papers_data()
    {
        QTest::addColumn<QString>("cif");
        QTest::newRow("structured loops") << "authors-structured";
        QTest::newRow("core items only") << "authors-core";
        QTest::newRow("mmCIF names") << "authors-mm";
    }

    void papers()
    {
        QFETCH(QString, cif);
        AuFixture f(auFixtureText(cif + ".cif"));
        const QString actual = outputs(f);
        const QString goldenPath = testrunner::ownFixture("paper/" + cif + ".golden");
        // The file object ends with this block, which closes and flushes it before the comparison
        // below opens the same path.
        if (qEnvironmentVariableIsSet("KESTROW_WRITE_GOLDEN")) {
            QFile out(goldenPath);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(actual.toUtf8() + '\n');
        }
        // Golden files end in a line break that outputs() does not give. A golden file that cannot
        // be read counts as empty text and fails here.
        QCOMPARE(actual + '\n', auFixtureText(cif + ".golden"));
    }
};

KESTROW_TEST(AuthorGoldenTest)
#include "authorgoldentest.moc"
