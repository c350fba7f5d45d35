#include "common/textescape.h"
#include "convert/pageguard.h"
#include "convert/showntext.h"
#include "testjob.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

namespace
{

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A converter for the document xy1234 in folder, with paragraphs of the
// given classes and texts.
void prepare(trovHtmlDoc *doc, const QTemporaryDir &folder, const QList<QPair<QString, QString>> &paragraphs)
{
    doc->setFilename(folder.filePath("xy1234.htm"));
    doc->articleDate = QDate(2021, 3, 15);
    for (const auto &paragraph : paragraphs)
        doc->elementList << "<p class=\"" + paragraph.first + "\" >" + paragraph.second + "</p>";
}

using Paragraphs = QList<QPair<QString, QString>>;

// What onsgmls says about an article file against the program's catalog;
// how it ended when that was not by its own exit.
QString parseErrors(const QString &path)
{
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, "onsgmls", {"-s", "-c", QCoreApplication::applicationDirPath() + "/sgml/catalog", path});
    if (!status.note.isEmpty())
        return "onsgmls " + status.note;
    return QString::fromLocal8Bit(parser.readAllStandardError()) +
           (status == 0 ? QString() : QString("exit code %1").arg(status));
}

} // namespace

// The article assembly of the helper's converter: the pass over the
// document's paragraphs, the preview, the article and its final passes.
class ArticleAssemblyTest : public QObject
{
    Q_OBJECT

private slots:
    void preview_data()
    {
        QTest::addColumn<Paragraphs>("paragraphs");
        QTest::addColumn<QString>("start");
        QTest::newRow("no paragraphs") << Paragraphs() << "<p></p>\n\n\n\n<p></p>\n\n<p></p>\n\n<p></p>\n\n\n\n<p>";
        QTest::newRow("two titles, empty paragraph dropped")
            << Paragraphs(
                   {{"title", "A"}, {"Vexatitle", ""}, {"Vexatitle2", "B"}, {"Vexakeywords", "k"}, {"synopsis", "s"}})
            << "<p>A B </p>\n\n\n\n<p>k </p>\n\n<p>s </p>\n\n<p></p>";
    }
    void preview()
    {
        QFETCH(Paragraphs, paragraphs);
        QFETCH(QString, start);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, paragraphs);
        QString preview;
        const QString article = doc.getSgml(&preview);
        QVERIFY2(preview.startsWith(start), qPrintable(preview));
        QVERIFY(preview.endsWith("\n<!--\n\n-->\n"));
        QVERIFY(article.contains("<bdy>") && article.endsWith("<bm></bm></vexa-art>"));
        QCOMPARE(doc.sgmlText, article);
    }

    // The class decides, never the text: a reference style is a reference
    // by its exact name or between the bibliography markers.
    void references_data()
    {
        QTest::addColumn<Paragraphs>("paragraphs");
        QTest::addColumn<QString>("part");
        QTest::newRow("reference style") << Paragraphs({{"Vexareferences", "R"}})
                                         << "<bdy></bdy><bm><bibl><bb id=\"bb1\">R</bb>";
        QTest::newRow("numbered style outside the markers")
            << Paragraphs({{"Vexareferences2", "R"}}) << "<bdy><p>R</p></bdy><bm></bm>";
        QTest::newRow("between the markers")
            << Paragraphs({{"biblio_start", "biblio start"},
                           {"Vexareferences2", "R"},
                           {"Normal", "S"},
                           {"biblio_end", "biblio end"},
                           {"Normal", "T"}})
            << "<bdy><p>T</p></bdy><bm><bibl><bb id=\"bb1\">R</bb><bb id=\"bb2\">S</bb></bibl>";
    }
    void references()
    {
        QFETCH(Paragraphs, paragraphs);
        QFETCH(QString, part);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, paragraphs);
        const QString article = doc.getSgml(nullptr);
        QVERIFY2(article.contains(part), qPrintable(article));
    }

    // The production information wins over the journal and category
    // paragraphs; the journal chooses the journal information, whose issue
    // and volume follow the date.
    void head_data()
    {
        QTest::addColumn<QString>("productionInfo");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("from the paragraphs")
            << ""
            << QStringList({"<shortatl></shortatl><edited-by>", "aid=\"xy1234\" docsubty=\"fa\"",
                            "<jnlinfo doi=\"\" name=\"Zuna Crystallographica Section C\" yr=\"2021\" issue=\"4\" "
                            "volume=\"77\""});
        QTest::newRow("from the production information")
            << "xy12345:2013-01-02:x:s:Short communications:chem:10.9999/zz\"1<2>"
            << QStringList(
                   {"<re day=\"02\" mo=\"01\" yr=\"2013\"><acc><edited-by>",
                    "pii=\"zz&#34;1&#60;2&#62;\" jid=\"s\" aid=\"xy1234\" docsubarea=\"chem\" "
                    "docsubty=\"short communications\"",
                    "<jnlinfo doi=\"10.9999/zz&#34;1&#60;2&#62;\" name=\"Journal of Ferrow Radiation\" yr=\"2021\" "
                    "issue=\"3\" volume=\"28\""});
        QTest::newRow("journal e") << "xy1234:2013-01-02:2013-02-03:e:research:chem:10.9999/ze1234"
                                   << QStringList({"<jnlinfo doi=\"10.9999/ze1234\" name=\"Zuna Crystallographica "
                                                   "Section E\" yr=\"2021\" issue=\"4\" volume=\"77\"",
                                                   "abbrtitle=\"Zuna Cryst. E\""});
    }
    void head()
    {
        QFETCH(QString, productionInfo);
        QFETCH(QStringList, parts);
        QTemporaryDir folder;
        if (!productionInfo.isEmpty())
            writeFile(folder.filePath(".production_info"), productionInfo.toUtf8());
        trovHtmlDoc doc;
        prepare(&doc, folder,
                {{"journal", "Zuna Cryst. Section C"},
                 {"category", "Research papers"},
                 {"journal", "Synchrotron studies"},
                 {"category", "Beamlines"}});
        const QString article = doc.getSgml(nullptr);
        for (const QString &part : parts)
            QVERIFY2(article.contains(part), qPrintable(part + "\n" + article));
    }

    // Characters the entity table leaves as themselves are written by
    // number and logged once each, a character beyond the basic plane as
    // one, over saves; member ids nobody confirmed leave the article.
    void finalPasses()
    {
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, {{"abstract", QString::fromUtf8("\xe4\xb8\xad\n\xe4\xb8\xad \x7f~ \xf0\x9f\x98\x80")}});
        doc.authorMarkup = "<aug><au vexaid=\"12\"><snm>A</snm></au><au vexaid=\"34\"><snm>B</snm></au></aug>";
        doc.verifiedVexaids = QStringList({"INVALID", "34"});
        doc.charCodeList = QStringList({"127"});
        const QString article = doc.getSgml(nullptr);
        QVERIFY(!article.contains('\n'));
        QVERIFY(article.contains("<au><snm>A</snm></au><au vexaid=\"34\">"));
        QVERIFY2(article.contains("&#20013; &#20013; ~ &#128512;"), qPrintable(article));
        QCOMPARE(doc.charCodeList, QStringList({"127", "20013", "128512"}));
        doc.verifiedVexaids.clear();
        QVERIFY(!doc.getSgml(nullptr).contains("vexaid"));
        QCOMPARE(doc.charCodeList.size(), 3);
    }

    void chapter()
    {
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, {{"Vexaheading1", "Start"}, {"Normal", "Text."}});
        doc.fileItMode = 1;
        const QString article = doc.getSgml(nullptr);
        QVERIFY2(article.contains("chid=\"xy1234\""), qPrintable(article));
        QVERIFY(article.contains("<bdy><subch><sec id=\"sec1\">"));
        QVERIFY(article.endsWith("</bm></ch>"));
    }

    // A word-processor document with the production office's files beside
    // it, driven through the page's commands, gives the article of the golden
    // file, and that article is valid by the article document type.
    void wholeRun()
    {
        QTemporaryDir home;
        const QString paper = home.filePath("paper");
        QDir().mkpath(paper);
        QDirIterator files(testrunner::ownFixture("trovauthors/paper"), QDir::Files | QDir::Hidden);
        while (files.hasNext()) {
            files.next();
            QVERIFY(QFile::copy(files.filePath(), paper + "/" + files.fileName()));
        }
        Application application(nullptr, home.filePath("paper.docx_data.xml"), true);
        const QString resources = application.resourcesInUse() + "/trovauthors/";
        QVERIFY(QDir().mkpath(resources));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/resources/trovauthors/test.html",
                            resources + "test.html") ||
                QFileInfo::exists(resources + "test.html"));
        QFile::remove(resources + "ents.txt");

        const auto piece = [&application](const QString &command, const QByteArray &html) {
            auto *data = new QMimeData;
            data->setHtml(QString::fromUtf8(html));
            QApplication::clipboard()->setMimeData(data);
            return application.addHtmlElement(command);
        };
        QVERIFY(application.addHtmlElement("FILE:" + paper + "/xy1234.htm"));
        QVERIFY(piece("html", readFile(paper + "/xy1234.htm")));
        QVERIFY(piece("journal", "<p>Zuna Cryst. Section A</p>"));
        application.converter()->articleDate = QDate(2013, 3, 1);
        application.converter()->setAuthors(
            "<author><forename>Ana</forename><surname>Popa</surname><addrid>1</addrid><corrauthor>Y</corrauthor>"
            "<email>ana@example.org</email></author><author><forename>Ion</forename><surname>Rusu</surname>"
            "<addrid>1</addrid></author>",
            "<address><id>1</id><department>Chemistry</department><city>Cluj</city><country>Romania</country>"
            "</address>");
        QVERIFY(application.addHtmlElement("SAVE"));

        const QByteArray article = readFile(paper + "/xy1234.sgml");
        if (qEnvironmentVariableIsSet("KESTROW_KEEP_ARTICLE")) {
            writeFile(qEnvironmentVariable("KESTROW_KEEP_ARTICLE"), article);
            writeFile(qEnvironmentVariable("KESTROW_KEEP_ARTICLE") + ".html", readFile(resources + "tmptest.html"));
        }
        QCOMPARE(QString::fromUtf8(article),
                 QString::fromUtf8(readFile(testrunner::ownFixture("trovauthors/paper.sgml"))).trimmed());

        QCOMPARE(parseErrors(paper + "/xy1234.sgml"), QString());
        // Its preview holds nothing the guard of pages would show as text.
        QCOMPARE(application.converter()->articleNotes, QStringList());
    }

    // Every article the helper saves, and its post-processed form, is valid
    // by the article document type: with or without references (a
    // bibliography holds at least one reference) and with or without a body.
    void validByTheDocumentType_data()
    {
        QTest::addColumn<Paragraphs>("paragraphs");
        QTest::addColumn<bool>("bibliography");
        QTest::addColumn<QString>("author"); // the author element of the editor, if any
        const QPair<QString, QString> title("Vexatitle", "A layered complex");
        const QPair<QString, QString> text("Normal", "The structure is layered.");
        const QPair<QString, QString> reference("Vexareferences", "Lee, A. (2001). J. Chem. 1, 2-3.");
        QTest::newRow("body and references") << Paragraphs({title, text, reference}) << true << QString();
        QTest::newRow("body, no references") << Paragraphs({title, text}) << false << QString();
        QTest::newRow("references, no body") << Paragraphs({title, reference}) << true << QString();
        QTest::newRow("neither body nor references") << Paragraphs({title}) << false << QString();
        QTest::newRow("no paragraphs at all") << Paragraphs() << false << QString();
        QTest::newRow("an author with telephone and fax")
            << Paragraphs({title, text}) << false
            << "<author><forename>Ana</forename><surname>Popa</surname><addrid>1</addrid><email>ana@example.org"
               "</email><corrauthor>y</corrauthor><phone>+40 1</phone><fax>+40 2</fax></author>";
    }
    void validByTheDocumentType()
    {
        QFETCH(Paragraphs, paragraphs);
        QFETCH(bool, bibliography);
        QFETCH(QString, author);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, paragraphs);
        if (!author.isEmpty())
            QVERIFY(doc.setAuthors(author, "<address><id>1</id><city>Cluj</city></address>")
                        .contains("<cor phone=\"+40 1\" fax=\"+40 2\" email="));
        const QString article = doc.getSgml(nullptr);
        QCOMPARE(article.contains("<bibl>"), bibliography);
        for (const QString &text : {article, doc.postProcessSgml()}) {
            writeFile(folder.filePath("xy1234.sgml"), text.toUtf8());
            QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
        }
    }

    // Characters without an entity name (an author's name in Chinese, a
    // mathematical italic beyond the basic plane) stand in the article by
    // number: it passes the check the README gives, each is recorded once
    // as its code point, and the user is told.
    void charactersWithoutNameByNumber()
    {
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, Paragraphs());
        doc.setAuthors(QString::fromUtf8("<author><forename>\u4F1F</forename><surname>\u5F20</surname>"
                                         "<addrid>1</addrid></author>"),
                       QString::fromUtf8("<address><id>1</id><city>\u5317\u4EAC</city></address>"));
        doc.addElement(QString::fromUtf8("<p class=Vexatitle>\u5F20\u4F1F \U0001D465</p><p>Let \U0001D465 be 1.</p>"),
                       "html");
        const QString article = doc.getSgml(nullptr);
        writeFile(folder.filePath("xy1234.sgml"), article.toUtf8());
        QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
        QVERIFY2(std::all_of(article.cbegin(), article.cend(), [](QChar c) { return c.unicode() < 128; }),
                 qPrintable(article));
        QVERIFY2(article.contains("<atl>&#24352;&#20255; &#119909;") && article.contains("<snm index=\"&#24352;"),
                 qPrintable(article));
        QCOMPARE(doc.charCodeList.mid(0, 3), QStringList({"24352", "20255", "119909"}));
        QVERIFY(doc.charCodeList.contains("21271") && doc.charCodeList.removeDuplicates() == 0);
        const QStringList told = doc.articleNotes.filter("no entity name");
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QString::fromUtf8("U+1D465 \"\U0001D465\"")), qPrintable(told.first()));
    }

    // Documents whose text the article's document type would refuse as the
    // converter first writes it give a valid article: coloured text,
    // formats inside a formula (TeX: left out), formats left open or closed
    // without opening (whole within each paragraph and each keyword),
    // characters the type refuses (left out, with a note), a table without
    // rows, a paragraph of a style that keeps a list open.
    void documentsValidByTheDocumentType_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("notes");
        const auto body = [](const QString &text) { return "<bdy>" + text + "</bdy>"; };
        QTest::newRow("coloured text") << "<p>Some <span style='color:red'>red</span> text.</p>"
                                       << body("<p>Some <styled-content type=\"css\" style=\"color:red\">red"
                                               "</styled-content> text.</p>")
                                       << 0;
        QTest::newRow("bold and italic in a formula")
            << "<p>A &lt;sgmlfi&gt;<i>x</i><b>2</b>&lt;/sgmlfi&gt; b, <b>&lt;sgmlfi&gt;&alpha;&lt;/sgmlfi&gt;</b></p>"
            << body("<p>A <fi type=\"tex\">x2</fi> b, <b><fi type=\"tex\">\\alpha </fi></b></p>") << 0;
        QTest::newRow("bold left open across paragraphs")
            << "<p>One <b>bold</p><p>two</b> end.</p>" << body("<p>One <b>bold</b></p><p><b>two</b> end.</p>") << 0;
        QTest::newRow("formats closed without opening and across others")
            << "<p>z <i>w</p><p>a</i> <b>b<u>c</b>d</u> e</p>"
            << body("<p>z <it>w</it></p><p><it>a</it> <b>b<unl>c</unl></b><unl>d</unl> e</p>") << 0;
        QTest::newRow("formats and colours over keywords")
            << "<p class=Vexakeywords><span style='color:red'>alpha</span>, <i>beta; gamma</i></p>"
            << "<kwdg><kwd><styled-content type=\"css\" style=\"color:red\">alpha</styled-content></kwd><kwd><it>beta"
               "</it></kwd><kwd><it>gamma</it></kwd></kwdg>"
            << 0;
        QTest::newRow("characters the type refuses")
            << QString::fromUtf8("<p>a\x01" "b&#129;c&#x9d;d\xef\xb7\x90" "e\xef\xbf\xbe\xe4\xb8\xad" "f</p>")
            << body("<p>abcde&#20013;f</p>") << 2;
        QTest::newRow("journal table without rows")
            << "<p class=Vexatablecaption>Table 1 Empty</p><table class=Vexatable></table>"
            << body("<p><table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" id=\"table1\"><tbcaption>Empty"
                    "</tbcaption></table></p>")
            << 0;
        const auto note = [](int n, const QString &text) {
            return QString("<div id=ftn%1><p class=MsoFootnoteText><a href=\"#_ftnref%1\" name=\"_ftn%1\">[%1]</a>%2"
                           "</p></div>")
                .arg(n)
                .arg(text);
        };
        const auto reference = [](int n) { return QString("<a href=\"#_ftn%1\" name=\"_ftnref%1\">[%1]</a>").arg(n); };
        QTest::newRow("formula in a footnote")
            << "<p>A" + reference(1) + " b</p>" + note(1, " N &lt;sgmlfi&gt;x^2&lt;/sgmlfi&gt;.")
            << body("<p>A<fnr id=\"fn1\"> b<fn id=\"fn1\"><p>N <fi type=\"tex\">x^2</fi>.</p></fn></p>") << 0;
        QTest::newRow("footnote referred to again")
            << "<p>A" + reference(1) + " b" + reference(1) + "</p><p>c" + reference(1) + "</p>" + note(1, " N.")
            << body("<p>A<fnr id=\"fn1\"> b<fnr id=\"fn1\"><fn id=\"fn1\"><p>N.</p></fn></p><p>c<fnr id=\"fn1\"></p>")
            << 0;
        // Where the type takes no footnote, the reference stays and the
        // note's text follows: in the title's element, and in a paragraph
        // after a heading.
        QTest::newRow("footnote in the title")
            << "<p class=Vexatitle>T" + reference(1) + "</p><p class=Vexatitle2>U</p>" + note(1, " N.")
            << "<atl>T<fnr id=\"fn1\"><fn id=\"fn1\"><p>N.</p></fn> U </atl><shortatl>T U </shortatl>" << 0;
        QTest::newRow("footnote in a heading")
            << "<p class=Vexaheading1>1. Intro" + reference(1) + "</p><p>x</p>" + note(1, " N.")
            << body("<sec id=\"sec1\"><st>Intro<fnr id=\"fn1\"></st><p><fn id=\"fn1\"><p>N.</p></fn></p><p>x</p></sec>")
            << 0;
        // A data file's caption is an attribute, which holds no note: it
        // holds the note's text in parentheses, and the note follows the
        // body's reference too.
        QTest::newRow("footnote referred to first in a data file's caption")
            << "<p class=Vexadatafile_cif>Data" + reference(1) + "</p><p>c" + reference(1) + "</p>" + note(1, " N.")
            << "caption=\"Data (N.)\"" << 1;
        QTest::newRow("footnote referred to only in a data file's caption")
            << "<p class=Vexadatafile_cif>KQC5 cap" + reference(1) + "</p>" + note(1, " KQN5 <i>at</i> 100 K.")
            << "caption=\"KQC5 cap (KQN5 at 100 K.)\"" << 1;
        // A note holds no note either: a note's reference to another holds
        // that note's text in parentheses, once, and a loop of them ends.
        QTest::newRow("footnote referred to only in another note")
            << "<p>A" + reference(1) + "</p>" + note(1, " N1" + reference(2) + " end.") + note(2, " KQN3.")
            << body("<p>A<fnr id=\"fn1\"><fn id=\"fn1\"><p>N1 (KQN3.) end.</p></fn></p>") << 1;
        QTest::newRow("footnotes referred to in notes, in a loop")
            << "<p>A" + reference(1) + "</p>" + note(1, " N1" + reference(2) + reference(2)) +
                   note(2, " <b>N2</b>" + reference(1) + reference(3) + " ") + note(3, " N3")
            << body("<p>A<fnr id=\"fn1\"><fn id=\"fn1\"><p>N1 (<b>N2</b> (N3))</p></fn></p>") << 2;
        // Neither a keyword nor a reference takes a note: a keyword's
        // reference stays and its note's text ends the abstract; a
        // reference holds its note's text in parentheses, and a note first
        // met there is written at its next reference.
        QTest::newRow("footnote in a keyword")
            << "<p class=Vexaabstract>Abs.</p><p class=Vexakeywords>alpha" + reference(1) + "; beta</p>" +
                   note(1, " N, with comma.")
            << "<abs><p>Abs.<fn id=\"fn1\"><p>N, with comma.</p></fn></p></abs><kwdg><kwd>alpha<fnr id=\"fn1\"></kwd>"
               "<kwd>beta</kwd></kwdg>"
            << 1;
        QTest::newRow("footnote in a reference")
            << "<p class=Vexareferences>Li, A. (2001). T." + reference(1) + "</p><p>c" + reference(1) + "</p>" +
                   note(1, " N.")
            << "<bdy><p>c<fnr id=\"fn1\"><fn id=\"fn1\"><p>N.</p></fn></p></bdy><bm><bibl><bb id=\"bb1\">Li, A. "
               "(2001). T. (N.)</bb></bibl>"
            << 1;
        // The label is found before the formats are balanced.
        QTest::newRow("table label before a format's unopened end")
            << "<p>x <b>y</p><p class=Vexatablecaption>Table 1<br>KQcap closed </b>unopened</p><table "
               "class=Vexatable><tr><td>a</td></tr></table>"
            << "<tbcaption><b>KQcap closed</b> unopened</tbcaption>" << 0;
        QTest::newRow("style that keeps a list open")
            << "<p class=Vexalist>a</p><p class=MsoVexalist>b</p><p>c</p>"
            << body("<p><l type=\"unord\" id=\"l1\"><li id=\"l1li1\"><p>a</p><p>b</p></li></l>c</p>") << 0;
        // A name of HTML that the type does not declare is its character,
        // written as the entity table writes that character: in the body,
        // in a data file's caption and in a table's; a formula keeps its
        // names for TeX.
        QTest::newRow("HTML names the type does not declare")
            << "<p>KQbody &ldquo;quoted&rdquo; &hellip;&euro;&eacute; &excl;&NewLine;&Tab;&ZeroWidthSpace;&kqent; "
               "&lt;sgmlfi&gt;&percnt;&lt;/sgmlfi&gt;</p>"
            << body("<p>KQbody \"quoted\" &hellip;&euro;&eacute; &#33;&#10;&#9;&amp;kqent; <fi type=\"tex\">\\percnt "
                    "</fi></p>")
            << 0;
        QTest::newRow("HTML names in a data file's caption")
            << "<p class=Vexadatafile_cif>KQcap &ldquo;q&rdquo; &lsquo;s&rsquo;</p>" << "caption=\"KQcap &#34;q&#34; 's'\""
            << 0;
        QTest::newRow("HTML names in a table's caption")
            << "<p class=Vexatablecaption>Table 1 KQtab &ldquo;q&rdquo;</p><table class=Vexatable><tr><td>&ldquo;c"
               "</td></tr></table>"
            << "<tbcaption>KQtab \"q\"</tbcaption>" << 0;
        // A table not of the journal's style gives its cells' paragraphs;
        // a cell's text in no paragraph, as a browser writes it, is one.
        QTest::newRow("cells outside paragraphs")
            << "<table border=1><tr><td>KQcellA Ni1&#8212;O1</td><td> <b>KQcellB</b> 1.832 (1)</td><td> </td></tr>"
               "</table><table class=MsoTableGrid><tr><td><p>KQcellC</p>KQcellD<table><tr><th><i>KQcellE</i>"
               "</table></td></tr></table>"
            << body("<p>KQcellA Ni1&mdash;O1</p><p><b>KQcellB</b> 1.832 (1)</p><p>KQcellC</p><p>KQcellD</p>"
                    "<p><it>KQcellE</it></p>")
            << 0;
    }
    void documentsValidByTheDocumentType()
    {
        QFETCH(QString, html);
        QFETCH(QString, part);
        QFETCH(int, notes);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, Paragraphs());
        doc.addElement(html, "html");
        const QString article = doc.getSgml(nullptr);
        QVERIFY2(article.contains(part), qPrintable(article));
        // A note's text stands once, after a reference the article keeps.
        QVERIFY2(article.count("<fn id=\"fn1\">") == article.contains("<fnr id=\"fn1\">"), qPrintable(article));
        QCOMPARE(doc.articleNotes.size(), notes);
        writeFile(folder.filePath("xy1234.sgml"), article.toUtf8());
        QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
    }

    // A page of the program's print holds its table of bonds in cells
    // without paragraphs: every row's text reaches the article.
    void printedTableKeepsItsCells()
    {
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, Paragraphs());
        doc.addElement(QString::fromUtf8(readFile(testrunner::ownFixture("print/paper.htm"))), "html");
        const QString article = doc.getSgml(nullptr);
        for (int row = 1; row <= 90; ++row) {
            const QString cells = QString("<p>row-%1</p><p>C%2&mdash;N%3</p><p>1.%4 (3)</p>")
                                      .arg(row, 2, 10, QChar('0'))
                                      .arg(row)
                                      .arg(row + 1)
                                      .arg(300 + row);
            QVERIFY2(article.contains(cells), qPrintable(cells));
        }
        writeFile(folder.filePath("xy1234.sgml"), article.toUtf8());
        QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
    }

    // The document's markup reaches the article as the article's own
    // elements only: a tag spelt as one of the converter's own working
    // names (an unknown element, a processing instruction, a marked section
    // behind it, a forged footnote reference or query), a marked section's
    // end and a reference the article cannot hold are text of the article,
    // which stays valid.
    void foreignMarkupStaysText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text"); // what the article's body holds
        QTest::newRow("unknown element") << "<p>a <trov_kq kqattr=\"1\">b</trov_kq> c</p>"
                                         << "<p>a &lt;trov_kq kqattr=\"1\">b&lt;/trov_kq> c</p>";
        QTest::newRow("protected unknown element") << "<p>a <xtrov_kq>b</xtrov_kq> c</p>"
                                                   << "<p>a &lt;xtrov_kq>b&lt;/xtrov_kq> c</p>";
        QTest::newRow("processing instruction") << "<p>a <trov_?kq b> c</p>" << "<p>a &lt;trov_?kq b> c</p>";
        QTest::newRow("marked section") << "<p>a <trov_![CDATA[ kq ]]> c</p>"
                                        << "<p>a &lt;trov_![CDATA[ kq ]]&gt; c</p>";
        QTest::newRow("end of a marked section") << "<p>a <![CDATA[ <kq> ]]> c</p>" << "<p>a ]]&gt; c</p>";
        QTest::newRow("forged footnote reference")
            << "<p>a<trov_span class=\"trov_footnote_ref\" >[0]</trov_span> c</p>"
            << "<p>a&lt;trov_span class=\"trov_footnote_ref\" >[0]&lt;/trov_span> c</p>";
        QTest::newRow("forged query") << "<p>a <trov_query>q</trov_query> c</p>"
                                      << "<p>a &lt;trov_query>q&lt;/trov_query> c</p>";
        QTest::newRow("forged colour") << "<p>a <xcolor_red\" kqattr=\"1>b</xcolor_red> c</p>"
                                       << "<p>a &lt;xcolor_red\" kqattr=\"1>b&lt;/xcolor_red> c</p>";
        // A comment between "<" and a working name goes, but the two stay
        // apart: they were text and markup when the document was read.
        QTest::newRow("working names joined across comments")
            << "<p>KQ1 <<!---->trov_?kqpi b> KQ2 <x<!-- c -->trov_kqtag kq=\"1\">y</xtrov_kqtag> KQ3 <<!---->trov_img "
               "src=x onerror=\"alert(1)\"> KQ4 <<!---->trov_![CDATA[ kqcd ]]> KQ5 <<!---->trov_query>fake "
               "query<<!---->/trov_query> KQEND</p>"
            << "<p>KQ1 &lt;trov_?kqpi b> KQ2 trov_kqtag kq=\"1\">y&lt;/xtrov_kqtag> KQ3 &lt;trov_img src=x "
               "onerror=\"alert(1)\"> KQ4 &lt;trov_![CDATA[ kqcd ]]&gt; KQ5 &lt;trov_query>fake "
               "query&lt;/trov_query> KQEND</p>";
        QTest::newRow("working names inside values")
            << "<p class=\"x<<!---->trov_b>\">a <span title='<<!---->trov_i>'>b</span> c</p>" << "<p>a b c</p>";
        // The preview holds the tables' article markup in a comment, hidden:
        // no text of a cell ends it.
        QTest::newRow("comment end in a table cell")
            << "<p class=\"Vexatablecaption\">Table 1 KQ --> <b>x</b></p><table class=\"Vexatable\"><tr><td>a --> "
               "<i>b</i> --!> c</td></tr></table>"
            << "<p><table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" id=\"table1\"><tbcaption>KQ --> "
               "<b>x</b></tbcaption><tgroup cols=\"1\" colsep=\"0\" rowsep=\"0\" align=\"left\"><colspec colnum=\"1\" "
               "colname=\"col1\" align=\"left\"><tbody><row><entry align=\"left\" valign=\"top\">a --> <it>b</it> --!> "
               "c</entry></row></tbody></tgroup></table></p>";
        // References: the declared names stay, a name of HTML is its
        // character (documentsValidByTheDocumentType), every other reads as
        // the characters written, with or without its semicolon.
        QTest::newRow("undeclared entity") << "<p>a &kqent; &alpha;&euro;&amp; b</p>"
                                           << "<p>a &amp;kqent; &alpha;&euro;&amp; b</p>";
        QTest::newRow("undeclared entity without semicolon") << "<p>AT&T, &kq-ent; &alpha b</p>"
                                                             << "<p>AT&amp;T, &amp;kq-ent; &alpha b</p>";
        // A browser reads a legacy name without its ";" (and the letters
        // after it as text), and a numeric reference without one: so does
        // the article.
        QTest::newRow("legacy names without semicolon")
            << "<p>a &ltK &gtp &ampx &ltK; &notit; &notin; &copy2026 &alpha b</p>"
            << "<p>a &lt;K >p &amp;x &lt;K; &not;it; &notin; &copy;2026 &alpha b</p>";
        QTest::newRow("numeric references without semicolon") << "<p>c&#12dc &#x3ckq &#945b &#x3B1; &#60</p>"
                                                               << "<p>c dc &lt;kq &alpha;b &alpha; &lt;</p>";
        QTest::newRow("hexadecimal references") << "<p>a &#x3c;kq&#X3E; &#x3b1;&#x2264;&#x41;&#x4E2D;</p>"
                                                << "<p>a &#60;kq&#62; &alpha;&le;A&#20013;</p>";
        QTest::newRow("references of no character")
            << "<p>&#x110000; &#99999999999; &#xFFFFFFFFFF; &#RE; b</p>"
            << "<p>&#65533; &#65533; &#65533; &amp;#RE; b</p>";
        // An "&" of the text that begins no reference begins none once the
        // tags after it go.
        QTest::newRow("ampersand before a tag") << "<p>a &<span>#60;</span> b &#<span>945;</span> c&<span></span>lt; d</p>"
                                                << "<p>a &amp;#60; b &amp;#945; c&amp;lt; d</p>";
        // A character the type refuses, left out, joins nothing that it
        // parted (ArticleFormsTest::refusedCharacters).
        QTest::newRow("references and a marked section's end parted by refused characters")
            << "<p>a &\x01kqent; &lt\x02kq; ]]\x03> b</p>" << "<p>a &amp;kqent; &lt;kq; ]]&gt; b</p>";
    }
    void foreignMarkupStaysText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        prepare(&doc, folder, Paragraphs());
        doc.footnoteList << "<p>A note.</p>";
        doc.addElement(html, "html");
        QString preview;
        const QString article = doc.getSgml(&preview);
        QVERIFY2(article.contains("<bdy>" + text + "</bdy>"), qPrintable(article));
        writeFile(folder.filePath("xy1234.sgml"), article.toUtf8());
        QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
        // The preview page, which a browser shows, holds none of it as
        // markup either.
        QStringList intruders;
        pageGuard::checked(preview, pageGuard::Exit::Page, {folder.path() + "/"}, &intruders);
        QVERIFY2(intruders.isEmpty(), qPrintable(intruders.join('\n')));
        // It hides the article form of the tables in a comment, which reads
        // back with the text of the article's tables.
        const int open = preview.lastIndexOf("\n<!--\n");
        const int close = preview.lastIndexOf("\n-->\n");
        QVERIFY(open >= 0 && close > open);
        const QString hidden = textEscape::commentText(preview.mid(open + 6, close - open - 6));
        const int first = article.indexOf("<table ");
        const QString tables = first < 0 ? QString() : article.mid(first, article.lastIndexOf("</table>") + 8 - first);
        QCOMPARE(shownText::of(hidden), shownText::of(tables));
    }

    // A fragment file beside a supplementary file gives the article that
    // file's data-file element: one element of the article's attributes,
    // with text in it and nothing else. Any other fragment is refused, said,
    // and the file is listed as if it had none.
    void fragmentFiles_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("refused");
        const QString plain = "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" caption=\"\" "
                              "object-type=\"cif\"></datafile>";
        QTest::newRow("the program's element")
            << " <datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" caption=\"Data &amp; more\"\n"
               "object-type=\"CIF file\">Deposited data</datafile>\n"
            << "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" caption=\"Data &amp; more\" "
               "object-type=\"cif\">Deposited data</datafile>"
            << false;
        QTest::newRow("markup in values and text")
            << "<DataFile locator=xy1234sup1.cif locator-type='file' caption='a<b>\"c' object-type=\"x\">c < d"
               "</datafile>"
            << "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" caption=\"a&#60;b&#62;&#34;c\" "
               "object-type=\"cif\">c &lt; d</datafile>"
            << false;
        QTest::newRow("markup after the element")
            << "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" object-type=\"cif\"></datafile>"
               "<?kqfragpi?><kqfragtag kq=\"1\">KQFRAG</kqfragtag><![CDATA[kqfragcd"
            << plain << true;
        QTest::newRow("markup inside the element")
            << "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" object-type=\"cif\">a <kqtag>KQ"
               "</kqtag></datafile>"
            << plain << true;
        QTest::newRow("an attribute the article lacks")
            << "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" object-type=\"cif\" kq=\"1\">"
               "</datafile>"
            << plain << true;
        QTest::newRow("another element") << "<kqfile locator=\"xy1234sup1.cif\"></kqfile>" << plain << true;
    }
    void fragmentFiles()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, element);
        QFETCH(bool, refused);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        writeFile(folder.filePath("xy1234sup1.cif"), "data_x\n_cell_length_a 5\n");
        writeFile(folder.filePath(".xy1234sup1.cif_frag"), fragment.toUtf8());
        trovHtmlDoc doc;
        prepare(&doc, folder, Paragraphs());
        const QString article = doc.getSgml(nullptr);
        QVERIFY2(article.contains("</edited-by>" + element + "<synopsis>"), qPrintable(article));
        QVERIFY(!article.contains("kq", Qt::CaseInsensitive));
        QCOMPARE(doc.articleNotes.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(doc.articleNotes.first().contains(".xy1234sup1.cif_frag"), qPrintable(doc.articleNotes.first()));
        writeFile(folder.filePath("xy1234.sgml"), article.toUtf8());
        QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
    }

    // A folder someone else filled: only its plain files are data files,
    // each listed by its own name, and a fragment beside one that cannot be
    // used, whatever the reason, is said; nothing waits or fills the
    // memory, and the article stays valid.
    void hostileFolder_data()
    {
        QTest::addColumn<QString>("plant"); // what stands as the fragment
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("noted");
        const QString plain = "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" caption=\"\" "
                              "object-type=\"cif\"></datafile>";
        QTest::newRow("link out of the folder") << "link out" << plain << true;
        QTest::newRow("FIFO") << "fifo" << plain << true;
        QTest::newRow("folder") << "folder" << plain << true;
        QTest::newRow("3 GB file") << "large" << plain << true;
        QTest::newRow("link to a device") << "device" << plain << true;
        QTest::newRow("locator of its own")
            << "<datafile locator=\"http://127.0.0.1:9/x\" locator-type=\"code\" caption=\"c\">t</datafile>"
            << "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" caption=\"c\" object-type=\"cif\">t"
               "</datafile>"
            << false;
        QTest::newRow("long caption") << "<datafile caption=\"" + QString(30000, 'c') + "\"></datafile>" << plain
                                      << true;
    }
    void hostileFolder()
    {
        QFETCH(QString, plant);
        QFETCH(QString, element);
        QFETCH(bool, noted);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir outside;
        QTemporaryDir folder;
        writeFile(folder.filePath("xy1234sup1.cif"), "data_x\n_cell_length_a 5\n");
        // A folder named as a data file is none.
        QVERIFY(QDir().mkpath(folder.filePath("xy1234sup10.cif")));
        const QString fragment = folder.filePath(".xy1234sup1.cif_frag");
        if (plant == "link out") {
            writeFile(outside.filePath("passwd"), "<datafile caption=\"kq\"></datafile>");
            QVERIFY(QFile::link(outside.filePath("passwd"), fragment));
        } else if (plant == "fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(fragment).constData(), 0600), 0);
        } else if (plant == "folder") {
            QVERIFY(QDir().mkpath(fragment));
        } else if (plant == "large") {
            QFile large(fragment);
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(qint64(3) << 30));
        } else if (plant == "device") {
            QVERIFY(QFile::link("/dev/zero", fragment));
        } else {
            writeFile(fragment, plant.toUtf8());
        }
        trovHtmlDoc doc;
        prepare(&doc, folder, Paragraphs());
        const QString article = doc.getSgml(nullptr);
        QVERIFY2(article.contains("</edited-by>" + element + "<synopsis>"), qPrintable(article.left(2000)));
        QCOMPARE(doc.articleNotes.size(), noted ? 1 : 0);
        if (noted)
            QVERIFY2(doc.articleNotes.first().contains(".xy1234sup1.cif_frag"), qPrintable(doc.articleNotes.first()));
        writeFile(folder.filePath("xy1234.sgml"), article.toUtf8());
        QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
    }

    // Values the document gives the article's attributes (a data-file
    // paragraph's class and caption, a supplementary file's name, an
    // author's index name) are values, never markup: what the later passes
    // would turn into a quote or an entity stays text. A "&Quot;" written as
    // text, a double quote in element content, is the quote's reference
    // there.
    void attributeValuesStayText_data()
    {
        QTest::addColumn<Paragraphs>("paragraphs");
        QTest::addColumn<QString>("fileName"); // a file beside the document, if any
        QTest::addColumn<QString>("surname");  // of the one author, if any
        QTest::addColumn<QString>("part");
        QTest::newRow("quote names in the class")
            << Paragraphs({{"Vexadatafile_cif&amp;Quot;x&amp;quot;", "c"}}) << "" << ""
            << "<datafile locator=\"xy1234sup1.cif&#38;amp;Quot;x&#38;amp;quot;\" locator-type=\"file\" "
               "caption=\"c\" object-type=\"cif&#38;amp;quot;x&#38;amp;quot;\"></datafile>";
        QTest::newRow("entity in a structure code")
            << Paragraphs({{"Vexadatafile_pdbref_1abc&kq;<", "c"}}) << "" << ""
            << "<datafile locator=\"1abc&#38;kq;&#60;\" locator-type=\"code\" object-type=\"pdb\">c</datafile>";
        QTest::newRow("quote in a file name")
            << Paragraphs() << "xy1234sup1.c\"if&kq;" << ""
            << "<datafile locator=\"xy1234sup1.c&#34;if&#38;kq;\" locator-type=\"file\" caption=\"\" "
               "object-type=\"c&#34;if&#38;kq;\"></datafile>";
        QTest::newRow("quote name in a caption")
            << Paragraphs({{"Vexadatafile_cif", "a &amp;Quot;b"}}) << "" << "" << "caption=\"a &#34;b\"";
        QTest::newRow("markup characters in a caption")
            << Paragraphs({{"Vexadatafile_cif", "a > b &amp;Quot; refid=&amp;Quot;x"}}) << "" << ""
            << "<datafile locator=\"xy1234sup1.cif\" locator-type=\"file\" caption=\"a &#62; b &#34; "
               "refid=&#34;x\" object-type=\"cif\"></datafile>";
        // The typographic quotes become quotes of the value, no attribute
        // of their own, and a superscript no markup.
        QTest::newRow("typographic quotes in a caption")
            << Paragraphs({{"Vexadatafile_cif", QString::fromUtf8("KQ1 a \u201d refid=\u201ckqinjected")}}) << "" << ""
            << "caption=\"KQ1 a &#34; refid=&#34;kqinjected\" object-type";
        QTest::newRow("smart quotes and a superscript in a caption")
            << Paragraphs({{"Vexadatafile_hkl", QString::fromUtf8("\u201csmart\u201d quotes x\u00b2")}}) << "" << ""
            << "caption=\"&#34;smart&#34; quotes x&#178;\" object-type";
        QTest::newRow("caption longer than a value may be")
            << Paragraphs({{"Vexadatafile_cif", QString(30000, 'c')}}) << "" << ""
            << "caption=\"" + QString(2000, 'c') + "\" object-type";
        QTest::newRow("quote name in a surname") << Paragraphs() << "" << "Po&amp;Quot;pa"
                                                 << "<snm index=\"Po&#34;pa, A.\">Po\"pa</snm>";
        QTest::newRow("typographic quote in a surname") << Paragraphs() << "" << QString::fromUtf8("Po\u201dpa")
                                                        << "<snm index=\"Po&#34;pa, A.\">Po\"pa</snm>";
    }
    void attributeValuesStayText()
    {
        QFETCH(Paragraphs, paragraphs);
        QFETCH(QString, fileName);
        QFETCH(QString, surname);
        QFETCH(QString, part);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        if (!fileName.isEmpty())
            writeFile(folder.filePath(fileName), "x");
        trovHtmlDoc doc;
        prepare(&doc, folder, paragraphs);
        if (!surname.isEmpty())
            doc.setAuthors("<author><forename>Ana</forename><surname>" + surname +
                               "</surname><addrid>1</addrid></author>",
                           "<address><id>1</id><city>Cluj</city></address>");
        const QString article = doc.getSgml(nullptr);
        QVERIFY2(article.contains(part), qPrintable(article));
        writeFile(folder.filePath("xy1234.sgml"), article.toUtf8());
        QCOMPARE(parseErrors(folder.filePath("xy1234.sgml")), QString());
        // The post-processed article keeps the values as they are.
        QVERIFY(doc.postProcessSgml().contains(part));
    }
};

KESTROW_TEST(ArticleAssemblyTest)

#include "articleassemblytest.moc"
