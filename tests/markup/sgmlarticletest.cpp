#include "markupfixture.h"

#include "common/cifblock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

// An article of a paper, built from the head, tables and back matter, passes
// the parse check against the program's own document type.
class SgmlArticleTest : public QObject
{
    Q_OBJECT

    // The article of the CIF text, with the tables of every structure block
    // standing in the body.
    static QString article(const QString &cif)
    {
        MarkupFixture fixture(cif);
        fixture.layer.articleDate = QDate(2015, 6, 10);
        QString notes;
        QString text = fixture.layer.getSgmlHead(QStringLiteral("c"), fixture.path(QStringLiteral("paper.cif")),
                                                 QStringLiteral("ab1234"), &notes, QString());
        text += QStringLiteral("<bdy><sec id=\"sec1\"><p>Body text (I).</p>");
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
        text += fixture.layer.getSgmlFoot(QStringLiteral("c"), QString(), QStringLiteral("ab1234"), &notes, QString());
        text = fixture.layer.globalSgmlFormat(text.simplified()).simplified();
        return text;
    }

    // The errors of onsgmls on the article; "-" when it cannot run.
    static QString parseErrors(const QString &text)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ab1234.sgml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("-");
        file.write(text.toUtf8());
        file.close();
        if (qEnvironmentVariableIsSet("KESTROW_KEEP_ARTICLE"))
            QFile::copy(path, qEnvironmentVariable("KESTROW_KEEP_ARTICLE"));
        QProcess parser;
        parser.start(QStringLiteral("onsgmls"),
                     {QStringLiteral("-s"), QStringLiteral("-c"),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"), path});
        if (!parser.waitForFinished(60000))
            return QStringLiteral("-");
        return QString::fromLocal8Bit(parser.readAllStandardError());
    }

private slots:
    void ownPaperPasses()
    {
        const QString text = article(markupFixtureText(QStringLiteral("ab1234.cif")));
        QVERIFY(text.contains(QLatin1String("<table ")));
        QVERIFY(text.contains(QLatin1String("<bibl>")));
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
        QString text = article(markupFixtureText(QStringLiteral("ab1234.cif")));
        text.replace(QLatin1String("</abs>"), QString());
        QVERIFY(!parseErrors(text).isEmpty());
    }
};

KESTROW_TEST(SgmlArticleTest)
#include "sgmlarticletest.moc"
