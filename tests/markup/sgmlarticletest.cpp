/*
 * Assembles a whole article from CIF text by calling the layer's head, table and foot builders in
 * turn, then runs onsgmls on it and expects no error output. article() returns the text, and
 * parseErrors() turns the parser's outcome into a string that is empty only for a pass. The rows
 * vary the journal and the key-indicators file, one test takes a shared CIF, and the last breaks
 * an article on purpose.
 */
#include "markupfixture.h"
#include "testjob.h"

#include "common/cifblock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

// An article of a paper, built from the head, tables and back matter, passes
// the parse check against the program's own document type.
class SgmlArticleTest : public QObject
{
    Q_OBJECT

    // The article of the CIF text for the journal, with the tables of every
    // structure block standing in the body; keyIndicators, when not empty,
    // is the paper's key-indicators file.
    static QString article(const QString &cif, const QString &journal = QStringLiteral("c"),
                           const QByteArray &keyIndicators = QByteArray())
    {
        MarkupFixture fixture(cif);
        // A fixed date, so that the article does not depend on the day the test runs.
        fixture.layer.articleDate = QDate(2015, 6, 10);
        // The file has to be in place before getSgmlHead runs. It lies in the folder of the CIF
        // path and bears the code handed to the builders; paper.cif itself is never written, as
        // the CIF text is in the document.
        if (!keyIndicators.isEmpty())
            fixture.write(QStringLiteral("ab1234.kdi"), keyIndicators);
        // One string for both getSgmlHead and getSgmlFoot, so the head has to be built first.
        QString notes;
        QString text = fixture.layer.getSgmlHead(journal, fixture.path(QStringLiteral("paper.cif")),
                                                 QStringLiteral("ab1234"), &notes, QString());
        // The section is left open here so that the tables land inside sec1; it is closed after
        // the loop.
        text += QStringLiteral("<bdy><sec id=\"sec1\"><p>Body text (I).</p>");
        // Both counters live outside the loop, so a count carries over from one structure block to
        // the next instead of starting again at 0.
        int tableNo = 0;
        int footnoteNo = 0;
        for (Cifblock &block : fixture.layer.datablocks) {
            if (!block.structure)
                continue;
            text += fixture.layer.getGeomSgml(&block, &tableNo, &footnoteNo).join(QString());
            text += fixture.layer.getGeomSgmlNew(&block, &tableNo, &footnoteNo).join(QString());
            text += fixture.layer.getExtraTablesSgml(block.name, &tableNo, &footnoteNo, QString());
        }
        text += QStringLiteral("</sec></bdy>");
        text += fixture.layer.getSgmlFoot(journal, QString(), QStringLiteral("ab1234"), &notes, QString());
        // simplified() turns each run of white space, line breaks included, into one space. The
        // second call does the same for what the formatting leaves.
        text = fixture.layer.globalSgmlFormat(text.simplified()).simplified();
        return text;
    }

    // The errors of onsgmls on the article; "-" when it cannot be written, how
    // onsgmls ended when that was not by its own exit.
    static QString parseErrors(const QString &text)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ab1234.sgml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("-");
        file.write(text.toUtf8());
        // Closed before the parser starts, so that the buffered text is on disk.
        file.close();
        // The folder is deleted on return, hence the copy. QFile::copy does not overwrite: with
        // several rows, the first article stays under that name.
        if (qEnvironmentVariableIsSet("KESTROW_KEEP_ARTICLE"))
            QFile::copy(path, qEnvironmentVariable("KESTROW_KEEP_ARTICLE"));
        QProcess parser;
        const jobStatus status = testJob::run(parser, QStringLiteral("onsgmls"),
                                              {QStringLiteral("-s"), QStringLiteral("-c"),
                                               QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"), path});
        // Looked at before the error output: a parser that never ran may have written nothing, and
        // the empty string would read as a pass.
        if (!status.note.isEmpty())
            return QStringLiteral("onsgmls ") + status.note;
        return QString::fromLocal8Bit(parser.readAllStandardError());
    }

private slots:
    void ownPaperPasses_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QByteArray>("keyIndicators");
        const QByteArray indicators = "<kdi><p>Single-crystal X-ray study; <it>T</it> = 100&nbsp;K; "
                                      "<it>R</it> factor = 0.041; data-to-parameter ratio = 16.0.</p></kdi>";
        // An empty array means that no key-indicators file is written.
        QTest::newRow("journal c") << "c" << QByteArray();
        QTest::newRow("journal e") << "e" << QByteArray();
        QTest::newRow("journal e with key indicators") << "e" << indicators;
        QTest::newRow("journal x") << "x" << QByteArray();
        QTest::newRow("journal x beside a key-indicators file") << "x" << indicators;
    }
    void ownPaperPasses()
    {
        QFETCH(QString, journal);
        QFETCH(QByteArray, keyIndicators);
        // The paper as the journal's production number and category give it.
        const QString cif = markupFixtureText(QStringLiteral("ab1234.cif"))
                                .replace(QLatin1String("C123456"), journal + QStringLiteral("123456"))
                                .replace(QLatin1String("category          FO"),
                                         journal == QLatin1String("e")   ? QStringLiteral("category          QO")
                                         : journal == QLatin1String("x") ? QStringLiteral("category          HO")
                                                                         : QStringLiteral("category          FO"));
        const QString text = article(cif, journal, keyIndicators);
        // A fixture that cannot be read gives an empty CIF, so the article is first shown to hold
        // a table and a reference.
        QVERIFY(text.contains(QLatin1String("<table ")));
        QVERIFY(text.contains(QLatin1String("<bibl>")));
        // Key indicators stand right before the abstract for journal e with a file, and in no
        // other row: for x beside the same file the right side is false.
        QCOMPARE(text.contains(QLatin1String("</kdi><abs>")), journal == QLatin1String("e") && !keyIndicators.isEmpty());
        QCOMPARE(parseErrors(text), QString());
    }

    void sharedPaperPasses()
    {
        KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"));
        QFile file(folder + QStringLiteral("/cu3182sup1.cif"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = article(QString::fromUtf8(file.readAll()));
        QVERIFY(text.contains(QLatin1String("Hydrogen-bond geometry")));
        QCOMPARE(parseErrors(text), QString());
    }

    // The check itself catches a broken article.
    void brokenArticleFails()
    {
        // Without its end tag the abstract stays open. Were this to pass, the empty results of the
        // other tests would prove nothing.
        QString text = article(markupFixtureText(QStringLiteral("ab1234.cif")));
        text.replace(QLatin1String("</abs>"), QString());
        QVERIFY(!parseErrors(text).isEmpty());
    }
};

KESTROW_TEST(SgmlArticleTest)
#include "sgmlarticletest.moc"
