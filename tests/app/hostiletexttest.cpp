#include "app/cifedit.h"
#include "dialogs/refoptfm.h"
#include "refs/trovrefs.h"

#include "pagenodes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

using Builder = std::function<QString(cifedit *)>;
Q_DECLARE_METATYPE(Builder)

namespace
{

// The structure block of the fixture: its name is as hostile as its texts.
const QString structure = QStringLiteral("I\"kqattr='1'<kqtag>&amp;</script>--><!--kq-->");

Cifblock *structureBlock(cifedit *window)
{
    for (Cifblock &block : window->datablocks) {
        if (block.name == structure)
            return &block;
    }
    return nullptr;
}

// Markup of the program's conversion, as the preprint shows it.
QString converted(cifedit *window, const QString &text, const QString &option = QString())
{
    bool ok = true;
    return window->cifToHtmStr(text, option, &ok);
}

// What a CIF text made of a page: an element, an attribute or a comment
// that the builder did not write (only the fixture's texts say "kq").
QStringList intruders(const QStringList &nodes)
{
    QStringList found;
    for (const QString &node : nodes) {
        if (node.startsWith(QLatin1String("<kq")) || node.contains(QLatin1String(" kq")) ||
            node.startsWith(QLatin1String("!kq")) || node.startsWith(QLatin1String("<script")))
            found << node;
    }
    return found;
}

// The script text in a page's script element beside the page's own arrays
// and record constructors: it runs to its end, calls nothing the CIF wrote
// and adds nothing to the page; the block records carry the names as read.
void checkScript(const QString &script)
{
    const QString declarations = QStringLiteral(
        "var hit = false; function kq() { hit = true; }"
        "function record() { this.fields = Array.prototype.slice.call(arguments); }"
        "var cifbond = record, cifcontact = record, cifangle = record, ciftorsion = record,"
        " cifhinteraction = record, cifblock = record;"
        "var cifblocks = [], bonds = [], contacts = [], angles = [], torsions = [], hinteractions = [];");
    parsedPage page("<html><head><script>" + declarations + "</script><script>" + script +
                        "\nvar done = true;</script></head><body><p id=\"after\"></p></body></html>",
                    true);
    QVERIFY2(page.evaluate("typeof done != 'undefined'").toBool(), qPrintable(script));
    QVERIFY(!page.evaluate("hit").toBool());
    QCOMPARE(page.nodes(), QStringList({"<html", "<head", "<script", "<script", "<body", "<p id"}));
    const QStringList names = page.evaluate("cifblocks.map(function (b) { return b.fields[0]; })").toStringList();
    QVERIFY2(names.contains(structure), qPrintable(names.join(" | ")));
}

void checkXml(const QString &xml)
{
    QXmlStreamReader reader("<root>" + xml + "</root>");
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QVERIFY2(!reader.name().startsWith(QLatin1String("kq")), qPrintable(reader.name().toString()));
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                QVERIFY2(!attribute.name().startsWith(QLatin1String("kq")), qPrintable(xml));
        }
        if (reader.isComment())
            QVERIFY2(!reader.text().startsWith(QLatin1String("kq")), qPrintable(xml));
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString() + ": " + xml));
}

} // namespace

// Every builder that places CIF text into HTML, XML or script, run on one
// CIF whose block name, labels, operations, details, author names and
// references hold quotes, angle brackets, ampersands, "</script>", comment
// ends and line breaks: read as a page, an XML reader or a page script
// reads it, the output holds nothing of its own that the builder did not
// write.
class HostileTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void builders_data();
    void builders();
    void referenceReport();

private:
    windowFixture *fixture = nullptr;
    cifedit *window = nullptr;
};

void HostileTextTest::initTestCase()
{
    fixture = new windowFixture;
    QFile cif(testrunner::ownFixture("app/hostile.cif"));
    QVERIFY(cif.open(QIODevice::ReadOnly));
    window = fixture->open(fixture->file("hostile.cif", cif.readAll()));
    QVERIFY(structureBlock(window));
    QVERIFY(structureBlock(window)->structure);
}

void HostileTextTest::cleanupTestCase()
{
    delete fixture;
}

void HostileTextTest::builders_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Builder>("build");

    QTest::newRow("preview of a value") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getCifData(structure, "_exptl_crystal_colour", "", "", 1, 0, 1).html);
    });
    QTest::newRow("preprint text section") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getCifData("paper", "_publ_section_comment", "", "", 1, 0, 1).value, "fullformat");
    });
    QTest::newRow("computing section") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getComputerProgs(1, 0, QStringList(), nullptr), "progformat");
    });
    QTest::newRow("experimental table") << "html" << Builder([](cifedit *w) {
        const Cifblock block = *structureBlock(w);
        return converted(w, w->getCrystalData(block, "C") + w->getCollectionData(block, "C") +
                                w->getRefinementData(block, "C"));
    });
    QTest::newRow("experimental comparison table")
        << "html" << Builder([](cifedit *w) { return w->getDataCompareTable(2, {}, "", {}, 0, -1); });
    QTest::newRow("classic geometry section") << "html" << Builder([](cifedit *w) {
        return converted(w, w->numsymcodesOld(w->getGeometryTables(*structureBlock(w), "C")));
    });
    QTest::newRow("geometry tables of the preview") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getGeometryTablesHtm("C+", structureBlock(w), nullptr, nullptr, nullptr));
    });
    QTest::newRow("geometry tables in the journal layout")
        << "html"
        << Builder([](cifedit *w) { return converted(w, w->getGeometryTablesVexa("C+", structureBlock(w))); });
    QTest::newRow("anchored geometry tables") << "html" << Builder([](cifedit *w) {
        QString script;
        QMultiHash<QString, QString> values;
        QMultiHash<QString, QString> pairs;
        return w->getGeometryTablesHtmTagged("C+-", structureBlock(w), 0, &script, &values, &pairs).join("\n");
    });
    QTest::newRow("anchored geometry script") << "script" << Builder([](cifedit *w) {
        QString script;
        QMultiHash<QString, QString> values;
        QMultiHash<QString, QString> pairs;
        w->getGeometryTablesHtmTagged("C+-", structureBlock(w), 0, &script, &values, &pairs);
        return script;
    });
    QTest::newRow("geometry comparison page")
        << "html" << Builder([](cifedit *w) { return w->getGeomCompareHtm("HTM"); });
    QTest::newRow("geometry comparison script")
        << "script" << Builder([](cifedit *w) { return w->getGeomCompareHtm("JS"); });
    QTest::newRow("author list") << "html" << Builder([](cifedit *w) {
        QStringList affiliations;
        QStringList notes;
        const QList<Cifauthor> authors = w->getAuthorsVexa(&affiliations, &notes, 0, QString());
        return w->printAuthors(authors, affiliations, notes, 0);
    });
    QTest::newRow("preprint author block") << "html" << Builder([](cifedit *w) {
        bool looped = false;
        return w->getAuthors(w->getAuthorList(&looped), 1);
    });
    QTest::newRow("author list as XML") << "xml" << Builder([](cifedit *w) {
        QStringList affiliations;
        QStringList notes;
        QList<Cifaddress> addresses;
        const QList<Cifauthor> authors = w->getAuthorsWord(&affiliations, &notes, 0, &addresses);
        return w->printAuthorsXml(authors, addresses, 0);
    });
    QTest::newRow("funder markup") << "xml" << Builder([](cifedit *w) {
        // The funding text the window took out of the CIF on opening.
        QString statement;
        return w->getFundersSgml(QString(), &statement);
    });
}

void HostileTextTest::builders()
{
    QFETCH(QString, kind);
    QFETCH(Builder, build);
    const QString output = build(window);
    // The fixture's texts reach every output, so the check is not empty.
    QVERIFY2(output.contains(QLatin1String("kq")), qPrintable(output));
    if (kind == QLatin1String("script")) {
        checkScript(output);
    } else if (kind == QLatin1String("xml")) {
        checkXml(output);
    } else {
        parsedPage page("<html><body>" + output + "</body></html>");
        const QStringList nodes = page.nodes();
        QVERIFY2(intruders(nodes).isEmpty(), qPrintable(intruders(nodes).join(" | ") + "\n" + output));
    }
}

// The reference check's report on the paper's list, run without looking
// anything up.
void HostileTextTest::referenceReport()
{
    fixture->answers.onDialog = [](QDialog *dialog) {
        auto *options = qobject_cast<RefOptFm *>(dialog);
        options->sortBox->setChecked(false);
        options->onlineBox->setChecked(false);
        options->emitOpt();
        return options->result();
    };
    QSignalSpy done(window->refChecker, &trovRefs::kestrowRefsDone);
    window->checkRefsAction->trigger();
    QTRY_COMPARE(done.size(), 1);
    const QString report = done.first().first().toString();
    QVERIFY2(report.contains(QLatin1String("kq")), qPrintable(report));
    parsedPage page("<html><body>" + report + "</body></html>");
    const QStringList nodes = page.nodes();
    QVERIFY2(intruders(nodes).isEmpty(), qPrintable(intruders(nodes).join(" | ") + "\n" + report));
}

KESTROW_TEST(HostileTextTest)
#include "hostiletexttest.moc"
