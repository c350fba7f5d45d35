#include "answeringprompter.h"
#include "failingwrites.h"
#include "filetext.h"
#include "markup/sgmlsettings.h"
#include "markupfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{


// A stand-in for the production parse check.
QString parseScript(const MarkupFixture &f, const QString &body, bool executable = true)
{
    const QString path = f.write("parse.sh", ("#!/bin/sh\n" + body + "\n").toUtf8());
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

} // namespace

class SgmlBuildTest : public QObject
{
    Q_OBJECT

private slots:
    void parseCheck_data();
    void parseCheck();
    void missingCoeditorCode();
    void cancelledSave();
    void comparisonTableFile();
    void comparisonTableFootnotes_data();
    void comparisonTableFootnotes();
    void body_data();
    void body();
    void bodyListSections();
    void rebuildAndCompare();
    void rebuildThatCannotBeWritten();
    void rebuildReportsDifferences_data();
    void rebuildReportsDifferences();
    void rebuildStaysInTheFolder_data();
    void rebuildStaysInTheFolder();
    void rebuildThroughNoLink();
};

void SgmlBuildTest::parseCheck_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("logged");
    QTest::newRow("passes") << "exit 0" << true << "OK" << "OK<br>";
    QTest::newRow("two lines of findings") << "echo 'line one'\necho 'line two'" << true << QString()
                                           << "line one<br>line two<br>";
    QTest::newRow("does not run") << "exit 0" << false << QString() << "SGML parsing program failed to run";
    QTest::newRow("too slow") << "sleep 3" << true << QString() << "SGML parsing process timed out";
    QTest::newRow("fails silently") << "exit 3" << true << QString() << "reported a failure";
    // Without the production check the article is parsed against our own
    // document type.
    QTest::newRow("checked by onsgmls") << QString() << true << "OK" << "OK<br>";
}

void SgmlBuildTest::parseCheck()
{
    QFETCH(QString, script);
    QFETCH(bool, executable);
    QFETCH(QString, result);
    QFETCH(QString, logged);
    MarkupFixture f(markupFixtureText("ab1234.cif"));
    // The check is given five polls: short ones where it is to time out,
    // else of a fifth of the guard time each, so that a loaded machine never
    // turns a run into a time-out.
    f.layer.parsePollWait = logged.contains(QLatin1String("timed out")) ? 100 : testwaits::guardMs / 5;
    sgmlSettings::setParseprogram(script.isEmpty() ? f.path("absent.pl") : parseScript(f, script, executable));
    answeringPrompter answers;
    answers.files << f.path("paper");
    const QString cifPath = f.write("ab1234.cif", f.document.toPlainText().toUtf8());

    const QString built = f.layer.getZunaSgml("c", cifPath);
    if (qEnvironmentVariableIsSet("KESTROW_KEEP_ARTICLE"))
        QFile::copy(f.path("paper.sgml"), qEnvironmentVariable("KESTROW_KEEP_ARTICLE"));
    QVERIFY2(built == result, qPrintable(f.log()));
    const QString article = fileText(f.path("paper.sgml"));
    QVERIFY2(article.startsWith("<!DOCTYPE VEXA-ART PUBLIC"), qPrintable(article.left(300)));
    QVERIFY(!article.contains('\n'));
    QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
    QVERIFY(f.log().endsWith("<b>Finished</b><br>") || f.log().endsWith("<b>Finished</b>"));
    QCOMPARE(answers.fileDialogs, QStringList({"Save sgml|" + f.path("ab1234.sgml")}));
    // A failed check is never taken for a good article: the user is told.
    QCOMPARE(answers.texts().join('\n').contains("did not pass the SGML check"), result.isEmpty());
}

void SgmlBuildTest::missingCoeditorCode()
{
    MarkupFixture f(QString(markupFixtureText("ab1234.cif")).replace("_journal_coeditor_code           AB1234",
                                                                       "_journal_coeditor_code ?"));
    answeringPrompter answers;
    QCOMPARE(f.layer.getZunaSgml("c", f.path("ab1234.cif")), QString());
    QCOMPARE(answers.texts(), QStringList({"<p>The coeditor code is missing - unable to proceed</p>"}));
    QVERIFY(answers.fileDialogs.isEmpty());
}

void SgmlBuildTest::cancelledSave()
{
    MarkupFixture f(markupFixtureText("ab1234.cif"));
    answeringPrompter answers;
    QCOMPARE(f.layer.getZunaSgml("c", f.path("ab1234.cif")), QString());
    QCOMPARE(answers.fileDialogs.size(), 1);
    QVERIFY(QDir(f.folder.path()).entryList({"*.sgml"}).isEmpty());
}

void SgmlBuildTest::comparisonTableFile()
{
    MarkupFixture f(markupFixtureText("ab1234.cif"));
    answeringPrompter answers;
    answers.files << f.path("paper_exptl");
    QCOMPARE(f.layer.getZunaSgml("B", f.path("paper.cif")), QString("OK"));
    QCOMPARE(answers.fileDialogs, QStringList({"Save sgml|" + f.path("paper_exptl.sgml")}));
    const QString table = fileText(f.path("paper_exptl.sgml"));
    QVERIFY2(table.contains("<tbcaption>Experimental details</tbcaption>"), qPrintable(table));
    // Every table footnote numbered in order, none left without its id.
    QVERIFY(table.contains("<tfn id=\"tfnu1\">"));
    QCOMPARE(table.count("<tfn"), table.count(QRegularExpression("<tfn id=\"tfnu\\d\">")));
    QVERIFY(f.log().endsWith("<b>Finished</b><br>") || f.log().endsWith("<b>Finished</b>"));
}

// Two modulated structures each give their table a symmetry-code note, the
// computing details a third: the user's file numbers all three in order.
void SgmlBuildTest::comparisonTableFootnotes_data()
{
    QTest::addColumn<QString>("operation"); // the second structure's second operation
    QTest::newRow("two structures' notes") << "x1,-x2,-x3,-x4";
    // The tags of the notes, written in the operation, are its text.
    QTest::newRow("note markup in an operation") << "'x1,</p></tfn><tfn><p><sup>zq1,-x3 &lt;inf>zq2 ^zq3,x4'";
}

void SgmlBuildTest::comparisonTableFootnotes()
{
    QFETCH(QString, operation);
    MarkupFixture f(markupFixtureText("exptl-footnotes.cif").replace("2 x1,-x2,-x3,-x4", "2 " + operation));
    answeringPrompter answers;
    answers.files << f.path("paper_exptl");
    QCOMPARE(f.layer.getZunaSgml("B", f.path("paper.cif")), QString("OK"));
    const QString table = fileText(f.path("paper_exptl.sgml"));
    QRegularExpressionMatchIterator notes = QRegularExpression("<tfn( [^>]*)?>").globalMatch(table);
    QStringList found;
    while (notes.hasNext())
        found << notes.next().captured(0);
    QCOMPARE(found, QStringList({"<tfn id=\"tfnu1\">", "<tfn id=\"tfnu2\">", "<tfn id=\"tfnu3\">"}));
    QCOMPARE(table.count("</tfn>"), 3);
    // Each structure's note is its own: the first under the dagger, the second under the double dagger.
    const int first = table.indexOf("<tfn id=\"tfnu1\">");
    const int second = table.indexOf("<tfn id=\"tfnu2\">");
    QVERIFY2(table.mid(first, second - first).contains("&dagger;"), qPrintable(table));
    QVERIFY2(table.mid(second).contains("&Dagger;"), qPrintable(table));
    // The notes hold no element of their own, before the computing note.
    const QString noteText = table.mid(first, table.indexOf("<tfn id=\"tfnu3\">") - first);
    for (const char *tag : {"<p>", "</p>", "<sup", "</sup>"})
        QVERIFY2(!noteText.contains(tag), qPrintable(noteText));
    if (operation.contains("zq"))
        QVERIFY2(table.contains(
                     "x</it><inf arrange=\"stagger\">1</inf>, &lt;/p>&lt;/tfn>&lt;tfn>&lt;p>&lt;sup>"
                     "<it>z</it>q1, &minus;<it>x</it><inf arrange=\"stagger\">3</inf> &amp;lt;inf><it>z</it>q2 "
                     "^<it>z</it>q3"),
                 qPrintable(table.mid(second)));
}

void SgmlBuildTest::body_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QStringList>("pieces");
    const QString fn = "<fn id=\"fnu1\"><p>Supporting information for this paper is available from the Vexa "
                       "electronic archives (Reference: <intra-ref locator=\"ab1234\" locator-type=\"CODE\" "
                       "object-type=\"CIF\">AB1234</intra-ref>).</p></fn>";
    QTest::newRow("c") << "c"
                       << QStringList{"<bdy><sec id=\"sec1\"><st>Comment</st><p>The comment.</p>"
                                      "<?show \"^nolinenumbers\"0></sec><sec id=\"sec2\"><st>Experimental</st>"
                                      "<?show \"^nolinenumbers\"0><p><?show \"\"[expstyle]>Made it."
                                      "<?tpb=20pt></p><sec id=\"sec2.1\"><st>Crystal data</st>",
                                      "<?show \"^nolinenumbers\"0><?print show [ctableanchors]><p>"
                                      "<?show \"\"[expstyle]>Refined.</p><?show \"^nolinenumbers\"0>"
                                      "<?show [localmod id=\"presoftware\"]><p><?show \"\"[expstyle]>",
                                      "<p></p><p>" + fn + "</p></sec></bdy>"};
    QTest::newRow("e") << "e"
                       << QStringList{"<bdy><sec id=\"sec1\"><st>Related literature</st>&nbsp;"
                                      "<?show \"^nolinenumbers\"0></sec><?show \"^nolinenumbers\"0>"
                                      "<sec id=\"sec2\"><st>Experimental</st><?show \"^nolinenumbers\"0>"
                                      "<sec id=\"sec2.1\">",
                                      "</p><p>" + fn + "</p></sec></bdy>"};
    QTest::newRow("x") << "x"
                       << QStringList{"<bdy><sec id=\"sec1\"><st>Synthesis and crystallization</st><p>Made it.",
                                      "<sec id=\"sec2\"><st>Refinement</st><p>Refined.<table ",
                                      "<!-- " + fn + " --></p></sec></bdy>"};
}

void SgmlBuildTest::body()
{
    QFETCH(QString, journal);
    QFETCH(QStringList, pieces);
    MarkupFixture f(markupFixtureText("ab1234.cif") +
                    "data_text\n_publ_section_comment 'The comment.'\n_publ_section_exptl_prep 'Made it.'\n"
                    "_publ_section_exptl_refinement 'Refined.'\n");
    const QString body = f.layer.getSgmlBody(journal, f.path("ab1234.cif"), "ab1234", nullptr, QString());
    for (const QString &piece : pieces)
        QVERIFY2(body.contains(piece), qPrintable(piece + "\n\n" + body));
    QVERIFY(body.startsWith(pieces.first()));
    QVERIFY(body.endsWith(pieces.last()));
    // Only the layouts with the tables in the text take them out of their own paragraphs.
    QCOMPARE(body.contains("<p><table "), journal != "x");
    QCOMPARE(body.contains("<figr") || body.contains("<fig "), false);
}

void SgmlBuildTest::bodyListSections()
{
    MarkupFixture f("data_p\n_journal_coeditor_code AB1234\nloop_\n_publ_body_element\n_publ_body_title\n"
                    "_publ_body_contents\nsubsection Pre 'P.'\nsection A 'a.'\nsubsection B 'b.'\n"
                    "subsubsection C 'c.'\nSection Skipped 'x.'\nsection D 'd.'\nsection ? ?\n"
                    "_publ_section_comment 'The comment.'\n");
    const QString body = f.layer.getSgmlBody("ce", f.path("p.cif"), "ab1234", nullptr, QString());
    QVERIFY2(body.startsWith("<bdy><sec><st>MISSING</st><sec id=\"sec0.1\"><st>Pre</st><p>P.</p></sec></sec>"
                             "<sec id=\"sec1\"><st>A</st><p>a.</p><sec id=\"sec1.1\"><st>B</st><p>b.</p>"
                             "<sec id=\"sec1.1.1\"><st>C</st><p>c.</p></sec></sec></sec>"
                             "<sec id=\"sec2\"><st>D</st><p>d.</p></sec><sec id=\"sec3\"><st>Comment</st><p>The comment."),
             qPrintable(body));
    QVERIFY(body.endsWith("</p></sec></bdy>"));
}

void SgmlBuildTest::rebuildAndCompare()
{
    MarkupFixture f(markupFixtureText("ab1234.cif"));
    answeringPrompter answers;
    const QString cifPath = f.path("ab1234.cif");
    // Without an earlier article the comparison says so.
    QVERIFY(f.layer.getZunaSgmlBatch("c", cifPath).startsWith("ERROR: unable to open "));
    const QString rebuilt = fileText(f.path("ab1234.n.sgml"));
    QVERIFY(rebuilt.startsWith("<!DOCTYPE VEXA-ART PUBLIC"));
    QVERIFY(!fileText(f.path("ab1234.log")).isEmpty());
    // The same article again compares the same, and no dialog was shown.
    f.write("ab1234.o.sgml", rebuilt.toUtf8());
    QCOMPARE(f.layer.getZunaSgmlBatch("c", cifPath), QString("SAME"));
    QVERIFY(answers.asked.isEmpty() && answers.fileDialogs.isEmpty());
    QCOMPARE(MarkupFixture("data_a\n_cell_length_a 5\n").layer.getZunaSgmlBatch("c", cifPath), QString());
}

// A rebuilt article that cannot be saved is not compared: the article of the
// last rebuild, still on disk, would be compared in its place and could
// answer "SAME" for a CIF that changed.
void SgmlBuildTest::rebuildThatCannotBeWritten()
{
    MarkupFixture f(markupFixtureText("ab1234.cif").replace("forms chains", "forms sheets"));
    answeringPrompter answers;
    const QString cifPath = f.path("ab1234.cif");
    MarkupFixture earlier(markupFixtureText("ab1234.cif"));
    earlier.layer.getZunaSgmlBatch("c", earlier.path("ab1234.cif"));
    const QByteArray before = fileText(earlier.path("ab1234.n.sgml")).toUtf8();
    QVERIFY(before.contains("forms chains"));
    f.write("ab1234.o.sgml", before);
    f.write("ab1234.n.sgml", before);
    QString result;
    {
        failingWrites::limit noRoom;
        result = f.layer.getZunaSgmlBatch("c", cifPath);
    }
    QVERIFY2(result != "SAME" && result.contains(f.path("ab1234.n.sgml")) && result.contains(failingWrites::reason()),
             qPrintable(result));
    QCOMPARE(fileText(f.path("ab1234.n.sgml")).toUtf8(), before);
    QVERIFY2(f.log().contains("Unable to save " + f.path("ab1234.n.sgml")), qPrintable(f.log()));
}

void SgmlBuildTest::rebuildReportsDifferences_data()
{
    QTest::addColumn<QString>("from"); // a part of the fixture CIF...
    QTest::addColumn<QString>("to");   // ...and what it becomes
    QTest::addColumn<bool>("reportWritable");
    QTest::addColumn<QString>("logged");
    QTest::newRow("powder block with a difference")
        << "data_I\n" << "data_I\n_pd_proc_wavelength 1.5406\n" << true << "Comparing old and new sgml files...";
    QTest::newRow("FATAL head note: the rebuild goes on")
        << "_publ_section_title\n;\nThe structure of 4-nitrophenol at 100 K\n;\n" << QString() << true
        << "<!-- FATAL -->There is no title";
    QTest::newRow("report that cannot be written") << QString() << QString() << false << "Unable to save ";
}

// Whatever the blocks hold, a difference between the earlier and the rebuilt
// article is reported, and a report that cannot be saved is said.
void SgmlBuildTest::rebuildReportsDifferences()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, reportWritable);
    QFETCH(QString, logged);
    QString cif = markupFixtureText("ab1234.cif");
    if (!from.isEmpty()) {
        QVERIFY(cif.contains(from));
        cif.replace(from, to);
    }
    MarkupFixture f(cif);
    answeringPrompter answers;
    const QString cifPath = f.path("ab1234.cif");
    if (!reportWritable)
        QVERIFY(QDir(f.folder.path()).mkdir("ab1234.log"));
    f.layer.getZunaSgmlBatch("c", cifPath);
    QString earlier = fileText(f.path("ab1234.n.sgml"));
    QVERIFY(earlier.contains("forms chains"));
    f.write("ab1234.o.sgml", earlier.replace("forms chains", "forms sheets").toUtf8());

    const QString result = f.layer.getZunaSgmlBatch("c", cifPath);
    QVERIFY2(result != "SAME" && result.contains("sheets"), qPrintable(result));
    if (reportWritable)
        QCOMPARE(fileText(f.path("ab1234.log")), result);
    else
        QVERIFY2(f.log().contains(logged + f.path("ab1234.log")), qPrintable(f.log()));
    QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
    QVERIFY(answers.asked.isEmpty() && answers.fileDialogs.isEmpty());
}

// The co-editor code names the rebuilt article, its report and the earlier
// article it is compared with: a code with path separators names files in
// the CIF's folder all the same.
void SgmlBuildTest::rebuildStaysInTheFolder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name"); // the files' name before ".n.sgml" and ".log"
    QTest::newRow("parent folder") << "../zq1"
                                   << ".._zq1";
    QTest::newRow("through a folder") << "zq/../../zq2"
                                      << "zq_.._.._zq2";
    QTest::newRow("parent folder alone") << ".."
                                         << "_";
}

void SgmlBuildTest::rebuildStaysInTheFolder()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    MarkupFixture f(markupFixtureText("ab1234.cif").replace("AB1234", code));
    answeringPrompter answers;
    QVERIFY(QDir(f.folder.path()).mkdir("paper"));
    const QString cifPath = f.path("paper/ab1234.cif");
    f.write("paper/" + name + ".o.sgml", "<!DOCTYPE VEXA-ART PUBLIC>");
    // The earlier article is read from the folder: the two differ.
    const QString report = f.layer.getZunaSgmlBatch("c", cifPath);
    QVERIFY2(!report.startsWith("ERROR: unable to open ") && report != "SAME", qPrintable(report));
    QVERIFY(fileText(f.path("paper/" + name + ".n.sgml")).startsWith("<!DOCTYPE VEXA-ART PUBLIC"));
    QVERIFY(!fileText(f.path("paper/" + name + ".log")).isEmpty());
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList());
}

// The CIF's folder may be a received one, with links under the names of the
// files the rebuild writes there (the rebuilt article, its report, the copy
// of a block's model): each link is replaced, and the files they lead to
// stay as they were, or absent.
void SgmlBuildTest::rebuildThroughNoLink()
{
    QTemporaryDir home;
    const QString kept = home.path() + "/kept";
    QFile file(kept);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    file.close();
    // The name a block's model is copied under, from a rebuild without links.
    QString model;
    {
        MarkupFixture first(markupFixtureText("ab1234.cif"));
        answeringPrompter answers;
        first.write("ab1234_I.cml", "<molecule/>");
        const QStringList before = QDir(first.folder.path()).entryList(QDir::Files);
        first.layer.getZunaSgmlBatch("c", first.path("ab1234.cif"));
        for (const QString &name : QDir(first.folder.path()).entryList({"*.cml"}, QDir::Files)) {
            if (!before.contains(name))
                model = name;
        }
    }
    QVERIFY(!model.isEmpty());
    MarkupFixture f(markupFixtureText("ab1234.cif"));
    answeringPrompter answers;
    f.write("ab1234_I.cml", "<molecule/>");
    QVERIFY(QFile::link(home.path() + "/.profile", f.path("ab1234.n.sgml")));
    QVERIFY(QFile::link(kept, f.path("ab1234.log")));
    QVERIFY(QFile::link(home.path() + "/.model", f.path(model)));
    f.layer.getZunaSgmlBatch("c", f.path("ab1234.cif"));
    for (const QString &name : {QStringLiteral("ab1234.n.sgml"), QStringLiteral("ab1234.log"), model})
        QVERIFY2(!QFileInfo(f.path(name)).isSymLink() && QFileInfo(f.path(name)).isFile(), qPrintable(name));
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"kept"});
    QCOMPARE(fileText(kept), QString("kept"));

    // A block's model that is a link out of the folder is not copied.
    MarkupFixture linked(markupFixtureText("ab1234.cif"));
    QVERIFY(QFile::link(kept, linked.path("ab1234_I.cml")));
    linked.layer.getZunaSgmlBatch("c", linked.path("ab1234.cif"));
    QVERIFY(!QFileInfo::exists(linked.path(model)));
}

KESTROW_TEST(SgmlBuildTest)
#include "sgmlbuildtest.moc"
