/*
 * Drives the article converter from two ends: through the command strings of Application, checking
 * the files and the state they leave, and directly on trovHtmlDoc, one pass at a time. The direct
 * tests roughly follow an article's way: HTML is tidied and split into elements while tables,
 * footnotes and citations are set aside in lists, these become article markup and CALS tables, and
 * a last pass puts in the checked references. Elements refer to the lists by position, so many
 * expected numbers depend on what a list held before. Tests that use a trovHtmlDoc make a new one
 * for each row, while the protocol test carries one Application through an ordered sequence of
 * commands.
 */
#include "convert/pageguard.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/trovhtmldoc.h"

#include <QDir>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. A missing file
// therefore shows up as a failed comparison in the caller.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must exist, since opening a file does not create it. QVERIFY returns from this helper
// only: the test is marked as failed, but the caller goes on with its next line. The file is
// closed when the helper returns, so the converter can read it straight away.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The converter's command protocol, its state and its article passes.
class ConverterTest : public QObject
{
    Q_OBJECT

private slots:
    // The commands build on each other's state, so their order matters: a failing SAVE without a
    // template, a full FILE and SAVE, a FILE_IT that clears what FILE read, and last the commands
    // that cannot write their article.
    void protocolWritesArticlePreviewAndCodes()
    {
        QTemporaryDir home;
        Application application(nullptr, home.filePath("paper.docx_data.xml"), true);
        const QString folder = application.resourcesInUse() + "/trovauthors/";
        QVERIFY(QDir().mkpath(folder));
        // The article is written beside its document, so this folder has to be there before SAVE.
        // The folder named missing further down is not created, which makes the write there fail.
        QDir().mkpath(home.filePath("d"));
        // Both files lie in the resources folder, not in a folder this test makes for itself, so
        // they may be there already. With a template in place the first SAVE would have something
        // to assemble and the failure expected below would not come.
        QFile::remove(folder + "ents.txt");
        QFile::remove(folder + "test.html");
        // Without the template nothing is assembled or written.
        QVERIFY(application.addHtmlElement("FILE:" + home.filePath("d/xy1234.docx")));
        QVERIFY(!application.addHtmlElement("SAVE"));
        QVERIFY(!QFileInfo::exists(home.filePath("d/xy1234.sgml")));

        // The marker stands in the template twice, and the check on the preview wants no trace of
        // it: replacing the first one alone would fail.
        writeBytes(folder + "test.html", "<html><!-- KESTROW --><!-- KESTROW --></html>");
        // Empty entries are skipped on reading: the doubled and the closing comma give two codes,
        // not four. SAVE writes the list back without them, as 233,8804.
        writeBytes(folder + "ents.txt", "233,,8804,");
        QVERIFY(application.addHtmlElement("FILE:" + home.filePath("d/xy1234.docx")));
        QCOMPARE(application.converter()->charCodeList, QStringList({"233", "8804"}));
        QCOMPARE(application.converter()->fileBaseName, QString("xy1234"));
        QVERIFY(application.addHtmlElement("Vexatitle"));
        QVERIFY(application.addHtmlElement("SAVE"));
        QVERIFY(QFileInfo::exists(home.filePath("d/xy1234.sgml")));
        // The preview begins with the UTF-8 byte order mark, which tells a browser the encoding
        // before it reads any markup.
        QVERIFY(readBytes(folder + "tmptest.html").startsWith("\xEF\xBB\xBF<html>"));
        QVERIFY(!readBytes(folder + "tmptest.html").contains("KESTROW"));
        QCOMPARE(readBytes(folder + "ents.txt"), QByteArray("233,8804"));

        // A chapter start does not read the codes; a start resets the lists.
        application.converter()->elementList << "x";
        // The base name is cut after two letters and four digits, so ab12345 becomes ab1234. The
        // entry put into elementList just before has to be gone after the command, as do the two
        // codes read by the earlier FILE.
        QVERIFY(application.addHtmlElement("FILE_IT:" + home.filePath("d/ab12345.doc")));
        QCOMPARE(application.converter()->fileItMode, 1);
        QVERIFY(application.converter()->charCodeList.isEmpty());
        QVERIFY(application.converter()->elementList.isEmpty());
        QCOMPARE(application.converter()->fileBaseName, QString("ab1234"));

        // An article that cannot be written is reported as a failure.
        QVERIFY(application.addHtmlElement("FILE:" + home.filePath("missing/xy1234.docx")));
        application.converter()->elementList << "x";
        QVERIFY(!application.addHtmlElement("SAVE"));
        // The entry is added again so that the empty list checked below is the work of POSTPROCESS
        // itself, which clears it even when it reports a failure, and not of the SAVE before it.
        application.converter()->elementList << "x";
        QVERIFY(!application.addHtmlElement("POSTPROCESS"));
        QVERIFY(application.converter()->elementList.isEmpty());
        QFile::remove(folder + "ents.txt");
    }

    // The preview page opens in the desktop's browser, with its scripts: it
    // leaves through the guard of pages, which makes what the program does
    // not write text, whatever put it there.
    void previewPageIsGuarded()
    {
        QTemporaryDir home;
        Application application(nullptr, home.filePath("paper.docx_data.xml"), true);
        const QString folder = application.resourcesInUse() + "/trovauthors/";
        QVERIFY(QDir().mkpath(folder));
        // The image stands in the template and not in the article, so the check covers markup that
        // no pass of the converter has produced. The article takes the place of the marker in
        // front of it.
        writeBytes(folder + "test.html", "<html><body><!-- KESTROW --><img src=x onerror=\"alert(1)\"></body></html>");
        QVERIFY(application.addHtmlElement("FILE:" + home.filePath("xy1234.docx")));
        // Put straight into elementList in the form addElement gives a paragraph, with its class
        // in double quotes. The preview shows it without the class and with a blank after the full
        // stop.
        application.converter()->elementList << "<p class=\"Vexaabstract\" >A <b>short</b> abstract.</p>";
        QVERIFY(application.addHtmlElement("SAVE"));
        const QByteArray page = readBytes(folder + "tmptest.html");
        QVERIFY2(page.contains("<p>A <b>short</b> abstract. </p>"), page.constData());
        // Escaping the opening bracket is enough to turn the tag into text, so its quotes and its
        // closing bracket are expected unchanged.
        QVERIFY2(page.contains("&lt;img src=x onerror=\"alert(1)\">") && !page.contains("<img"), page.constData());
        // What was turned into text is also reported: one note for the one tag, quoting it as it
        // stood in the template.
        QCOMPARE(application.converter()->articleNotes.size(), 1);
        QVERIFY(application.converter()->articleNotes.first().contains("<img src=x"));
        // Removed so that no later SAVE that uses this folder assembles its preview from this
        // template.
        QFile::remove(folder + "test.html");
    }

    // A name that starts with two letters and four digits is cut to those six characters, in the
    // case it was written. Any other name runs to its first dot, so report.final.docx gives
    // report. The code has to stand at the very start: x1ab1234 is kept whole.
    void setFilename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("code with suffix") << "ab1234_v2.docx" << "ab1234";
        QTest::newRow("longer code") << "AB12345.docx" << "AB1234";
        QTest::newRow("first dot") << "report.final.docx" << "report";
        QTest::newRow("code not at start") << "x1ab1234.doc" << "x1ab1234";
    }

    void setFilename()
    {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        doc.setFilename(folder.filePath(name));
        QCOMPARE(doc.fileBaseName, base);
        // The folder is stored as an absolute path without a closing slash, so code that appends a
        // file name has to add the slash.
        QCOMPARE(doc.fileFolder, QDir(folder.path()).absolutePath());
    }

    // Accepted are colour names in any case and hexadecimal values of three, six, nine or twelve
    // digits, with an equal share of digits for red, green and blue. Anything else gives black.
    // Where two names mean one colour, the rows fix which is used: aqua rather than cyan, fuchsia
    // rather than magenta.
    void nearestColor_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("name");
        QTest::newRow("short aqua") << "#0ff" << "aqua";
        QTest::newRow("short fuchsia") << "#f0f" << "fuchsia";
        QTest::newRow("cyan keyword") << "cyan" << "aqua";
        QTest::newRow("magenta long") << "#FF00FF" << "fuchsia";
        QTest::newRow("keyword any case") << "RED" << "red";
        QTest::newRow("grey spelling") << "darkgrey" << "darkgray";
        // Nine digits are three for each channel: ff0, 000 and 000, which is nearest to red.
        // Twelve digits in the next row are four for each: 0000, 0000 and ffff, which is blue.
        QTest::newRow("nine digits") << "#ff0000000" << "red";
        QTest::newRow("twelve digits") << "#00000000ffff" << "blue";
        QTest::newRow("long name") << "#FAFAD2" << "lightgoldenrodyellow";
        QTest::newRow("not a colour") << "bogus" << "black";
        QTest::newRow("word processor's") << "windowtext" << "black";
        // Read as alpha, red, green and blue this would be an opaque lime, but a value with alpha
        // is not accepted and falls back to black. The same holds for the four digits in the next
        // row.
        QTest::newRow("eight digits with alpha") << "#ff00ff00" << "black";
        QTest::newRow("four digits") << "#ffff" << "black";
        QTest::newRow("name with blank") << "dark red" << "black";
    }

    void nearestColor()
    {
        QFETCH(QString, color);
        QFETCH(QString, name);
        trovHtmlDoc doc;
        QCOMPARE(doc.getNearestNamedColor(color), name);
        // The lookup is repeated because the first call may have filled the cache: a remembered
        // answer has to equal the computed one.
        QCOMPARE(doc.getNearestNamedColor(color), name);
        // The table of names has to be complete after a lookup and must not grow when a second one
        // follows.
        QCOMPARE(doc.namedColors.size(), 140);
        // A result of black is not put in the cache, here the fallback for input that is no
        // accepted colour. Any other result is stored under the text as it was passed in, RED and
        // not red.
        QCOMPARE(doc.nearestColorCache.contains(color), name != "black");
    }

    // A coloured span gets a wrapper around it that carries the nearest named colour, and the
    // colour declaration is taken out of the span's own style. Since the wrapper stands outside
    // the span, it survives when tidyHtml later drops the span. There the element appears under
    // its final name, styled-content, as the row named coloured in tidy_data shows.
    void colorSpans_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("result");
        QTest::newRow("red span") << "<span style='color:#FF0000'>x</span>"
                                  << "<xtrov_styled-content type=\"css\" style=\"color:red\"><span style=''>x</span>"
                                     "</xtrov_styled-content>";
        QTest::newRow("nested") << "<span style='color:red'>a<span style='color:blue'>b</span></span>"
                                << "<xtrov_styled-content type=\"css\" style=\"color:red\"><span style=''>a"
                                   "<xtrov_styled-content type=\"css\" style=\"color:blue\"><span style=''>b</span>"
                                   "</xtrov_styled-content></span></xtrov_styled-content>";
        // A span's end is the first end tag behind which the span tags
        // balance, counted case-sensitively: plain spans and formats in
        // between are passed over, and an end tag in capitals closes an
        // inner span and, its start tag not counted, the outer one with it.
        QTest::newRow("nested among plain spans")
            << "<span style='color:red'><b>a<span class=x>b</span><span style='color:blue'><b>c</b></span></b>d</span>e"
            << "<xtrov_styled-content type=\"css\" style=\"color:red\"><span style=''><b>a<span class=x>b</span>"
               "<xtrov_styled-content type=\"css\" style=\"color:blue\"><span style=''><b>c</b></span>"
               "</xtrov_styled-content></b>d</span></xtrov_styled-content>e";
        QTest::newRow("one end tag closes two")
            << "<span style='color:red'>a<SPAN style='color:lime'>b</SPAN>c</span>"
            << "<xtrov_styled-content type=\"css\" style=\"color:red\"><span style=''>a<xtrov_styled-content "
               "type=\"css\" style=\"color:lime\"><SPAN style=''>b</SPAN></xtrov_styled-content>"
               "</xtrov_styled-content>c</span>";
        // The word processor's name for the default text colour maps to black, and black text
        // needs no wrapper.
        QTest::newRow("black loses its colour only") << "<span style='color:windowtext'>x</span>"
                                                     << "<span style=''>x</span>";
        // Without an end tag there is no place to close a wrapper, so none is opened. The colour
        // is still removed from the style.
        QTest::newRow("no end tag") << "<span style='color:red'>x" << "<span style=''>x";
        // The property name has to be matched as a whole, since background-color ends in the same
        // word as color.
        QTest::newRow("background stays") << "<span style='background-color:red'>x</span>"
                                          << "<span style='background-color:red'>x</span>";
    }

    void colorSpans()
    {
        QFETCH(QString, html);
        QFETCH(QString, result);
        trovHtmlDoc doc;
        QCOMPARE(doc.replaceColorSpans(html), result);
    }

    // The keys name the block markup that is kept. Without a key for them, paragraph and table
    // tags go and their text stays, while inline formats such as bold, italic and superscript are
    // kept in every case, without attributes.
    void tidy_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("tidy");
        const QString msoPara = "<p class=MsoNormal><span style='font-size:10pt'>Text</span></p>";
        // Used with two keys. With table the cell keeps its attributes but loses the paragraph
        // inside it and the tbody around the rows. With p the table tags go and the paragraph is
        // what remains.
        const QString table = "<table class=x border=1><tbody><tr><td width=20><p>1</p></td></tr></tbody></table>";
        QTest::newRow("no keys") << msoPara << "" << "Text";
        QTest::newRow("paragraphs") << msoPara << "p" << "<p class=MsoNormal>Text</p>";
        QTest::newRow("blank paragraph start") << "<p >x</p>" << "p" << "<p>x</p>";
        QTest::newRow("tables") << table << "table" << "<table class=x border=1><tr><td width=20>1</td></tr></table>";
        QTest::newRow("tables without key") << table << "p" << "<p>1</p>";
        // Formats are matched in lower case in this pass: the first run is kept without its style,
        // the tags of the second go and only its text stays.
        QTest::newRow("inline attributes and case") << "<b style='x'>bold</b><B>bold</B>" << "" << "<b>bold</b>bold";
        QTest::newRow("runs joined") << "<b>a</b> <b>b</b><i>a</i><i>b</i><u>a</u><u>b</u>" << ""
                                     << "<b>a b</b><i>ab</i><u>a</u><u>b</u>";
        // A blank at the edge of a run moves outside it, a run of a blank becomes that blank, and
        // an empty run goes. The blanks that then meet are reduced to one, so the end reads y a b.
        QTest::newRow("blanks out of runs") << "a<b> x</b>x<i> </i>y a <sup></sup> b" << "" << "a <b>x</b>x y a b";
        // The literal is split before the c because a hexadecimal escape takes in every
        // hexadecimal digit that follows it, and c is one. Written together, the escape would no
        // longer be the byte A0.
        QTest::newRow("no-break spaces") << QString::fromUtf8(" a&nbsp;&nbsp; b\xc2\xa0" "c ") << "" << "a b c";
        QTest::newRow("comments stop at first end") << "<br><img src=x><!-- note -->x<!-- a > b -->" << ""
                                                    << "x b -->";
        // Elements with the converter's own prefix pass through with their attributes, whatever
        // the keys are. Without this the marks set by other passes would be lost here.
        QTest::newRow("own elements") << "<trov_fi>x</trov_fi><trov_span class=x>y</trov_span>" << "table"
                                      << "<trov_fi>x</trov_fi><trov_span class=x>y</trov_span>";
        QTest::newRow("coloured") << "<span style='color:red'>x</span>" << ""
                                  << "<styled-content type=\"css\" style=\"color:red\">x</styled-content>";
    }

    void tidy()
    {
        QFETCH(QString, html);
        QFETCH(QString, keys);
        QFETCH(QString, tidy);
        trovHtmlDoc doc;
        // Skipping empty parts makes the empty string an empty list of keys. Otherwise it would
        // arrive as one key that is empty.
        QCOMPARE(doc.tidyHtml(html, keys.split(' ', Qt::SkipEmptyParts)), tidy);
    }

    void copyrightAgreements_data()
    {
        QTest::addColumn<QByteArray>("openAccess");
        QTest::addColumn<QByteArray>("copyright");
        QTest::addColumn<int>("result");
        QTest::newRow("open access wins") << QByteArray("yes") << QByteArray("yes") << 0;
        QTest::newRow("blank open access") << QByteArray(" \n") << QByteArray("yes") << 1;
        QTest::newRow("blank copyright") << QByteArray() << QByteArray("  ") << 2;
        QTest::newRow("none") << QByteArray("-") << QByteArray("-") << 2;
    }

    void copyrightAgreements()
    {
        QFETCH(QByteArray, openAccess);
        QFETCH(QByteArray, copyright);
        QFETCH(int, result);
        QTemporaryDir folder;
        // A dash stands for no file at all. This differs from an empty QByteArray, which writes a
        // file of no bytes and so covers the case of a file that exists but says nothing.
        if (openAccess != "-")
            writeBytes(folder.filePath("ab1234openaccess.txt"), openAccess);
        if (copyright != "-")
            writeBytes(folder.filePath("ab1234copyright.txt"), copyright);
        trovHtmlDoc doc;
        QString note = "kept";
        // The path is that of the article, which does not exist here. Only its folder and base
        // name lead to the agreement files, ab1234openaccess.txt and ab1234copyright.txt. The note
        // is changed only when the result is 2, which its starting text makes visible.
        QCOMPARE(doc.checkCopyrightSgml(QString(), folder.filePath("ab1234.sgml"), &note), result);
        QCOMPARE(note, result == 2 ? QString("<p>Note: no copyright or license agreement - \n Check that a request "
                                             "appears on the proof</p>")
                                   : QString("kept"));
        QString table;
        // Independent of the row's data. The table row shows the reference in decimal and in
        // hexadecimal, then the name and the character: 233 is e9, and its UTF-8 bytes are C3 A9.
        doc.entityrep(&table, "&#233;", "eacute");
        QCOMPARE(table, QString::fromUtf8("<tr><td>&#233;</td><td>&#xe9;</td><td>eacute</td><td>\xc3\xa9</td></tr>"));
    }

    // The method gives back the class and rewrites the element in place to its inner text, trimmed
    // and without paragraph tags. Paragraphs that follow each other are joined with nothing
    // between them, so x and y become xy.
    void elementClass_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("text");
        const QString ref = "<span class=\"trov_footnote_ref\">[%1]</span>";
        QTest::newRow("class kept, text trimmed") << "<p class=\"Vexaabstract\" > A sentence. </p>" << "Vexaabstract"
                                                << "A sentence.";
        QTest::newRow("no class") << "<p align=center>x</p><p>y</p>" << "" << "xy";
        QTest::newRow("unquoted class") << "<p class=Msox>z</p>" << "Msox>z</p>" << "z";
        // The number in brackets is a position in footnoteList counted from 0, and the number
        // shown is one higher: 0, 2 and 5 become 1, 3 and 6. The texts are appended after the
        // paragraph for positions the list has. It holds three entries, so 5 gets its number but
        // no text, and the entry second, to which nothing refers, is not written.
        QTest::newRow("footnotes numbered")
            << "<p>a" + ref.arg(0) + "b" + ref.arg(2) + "c" + ref.arg(5) + "</p>" << ""
            << "a<span class=\"fnr\" id=\"fn1\" >1</span>b<span class=\"fnr\" id=\"fn3\" >3</span>c"
               "<span class=\"fnr\" id=\"fn6\" >6</span><div class=\"fn\" id=\"fn1\" ><p>first</p></div><!-- fn -->"
               "<div class=\"fn\" id=\"fn3\" >third</div><!-- fn -->";
        // A paragraph that is nothing but a known section heading gives empty text. Format tags
        // around it, even unpaired ones, capitals and a closing colon or full stop make no
        // difference. Once a sentence follows the heading, as in the last row, the whole text is
        // kept.
        QTest::newRow("heading in bold") << "<p><b>References</b></p>" << "" << "";
        QTest::newRow("heading with colon") << "<p>Abstract:</p>" << "" << "";
        QTest::newRow("mixed tags") << "<p><b>Figure legends</i>.</p>" << "" << "";
        QTest::newRow("capitals") << "<p>ACKNOWLEDGEMENTS.</p>" << "" << "";
        QTest::newRow("heading goes on") << "<p>Abstract: a sentence</p>" << "" << "Abstract: a sentence";
    }

    void elementClass()
    {
        QFETCH(QString, element);
        QFETCH(QString, cls);
        QFETCH(QString, text);
        trovHtmlDoc doc;
        // The first entry has a paragraph with a class and the others have none: the expected
        // notes show the class dropped, and no paragraph added where there was none.
        doc.footnoteList << "<p class=x>first</p>" << "second" << "third";
        QCOMPARE(doc.normalizeAndGetElementClass(&element), cls);
        QCOMPARE(element, text);
    }

    // The second column selects how addElement works. With html the paragraphs keep the classes
    // they bring, with any other value that value becomes the class of each paragraph read. The
    // third column is the whole of elementList afterwards, in document order.
    void structure_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QStringList>("elements");
        // A paragraph keeps its class alone, in double quotes: nothing else
        // of its start tag is read.
        QTest::newRow("heading") << "<h2 class=Vexaheading2 style='x'>Results</h2><H1 align=center>Title</H1>" << "html"
                                 << QStringList({"<p class=\"Vexaheading2\" >Results</p>", "<p>Title</p>"});
        // A list becomes a single element: its items are joined with blanks and the paragraph is
        // marked as a list. Preformatted text turns into an ordinary paragraph that keeps its
        // class.
        QTest::newRow("pre and list") << "<pre class='code'>a</pre><ul type=disc><li>a</li><li>b</li></ul>" << "html"
                                      << QStringList({"<p class=\"code\" >a</p>", "<p trov_list>a b</p>"});
        // Text in no paragraph is a paragraph of its own, in the document's
        // order, a caption beside its table; a division of paragraphs gives
        // those alone.
        QTest::newRow("text outside paragraphs")
            << "a<div>b <i>c</i><div>d</div><p>e</p></div><dl><dt>f<dd>g</dl><table border=1><caption>h</caption><tr>"
               "<td>i</td></tr></table><p>j<blockquote>k</blockquote>l</p>"
            << "html"
            << QStringList({"<p>a</p>", "<p>b <i>c</i></p>", "<p>d</p>", "<p>e</p>", "<p>f</p>", "<p>g</p>", "<p>h</p>",
                            "<p>i</p>", "<p>j</p>", "<p>k</p>", "<p>l</p>"});
        // The formula's marks arrive escaped, as text of the document. A paragraph break between
        // them does not end the formula: both parts are joined, a+ and b giving a+b, and the text
        // after it stays in the same paragraph.
        QTest::newRow("inline formula") << "<p>x &lt;sgmlfi&gt;a+<p>b&lt;/sgmlfi&gt; y</p>" << "html"
                                        << QStringList({"<p>x <fi>a+b</fi> y</p>"});
        QTest::newRow("class mode") << "<p class=MsoNormal>a</p><p class=MsoNormal>b</p>" << "Vexaabstract"
                                    << QStringList({"<p class=\"Vexaabstract\" >a</p>", "<p class=\"Vexaabstract\" >b</p>"});
        // Text without any markup still gives a paragraph, so later passes can count on having
        // one. The next row shows the same when a class is given.
        QTest::newRow("plain text") << "plain" << "html" << QStringList({"<p>plain</p>"});
        QTest::newRow("plain text, class") << "plain" << "X" << QStringList({"<p class=\"X\" >plain</p>"});
        QTest::newRow("unclosed last") << "<p>a</p><p>b" << "html" << QStringList({"<p>a</p>", "<p>b"});
        // Tag names are read in any case, as a browser reads them.
        QTest::newRow("capitals") << "<p>a</p><P CLASS=MsoNormal>b <B>c</B></P><Pre>d</Pre>" << "html"
                                  << QStringList({"<p>a</p>", "<p class=\"MsoNormal\" >b <b>c</b></p>", "<p>d</p>"});
        // The class of a span inside a list paragraph replaces that of the paragraph. A paragraph
        // start also ends the paragraph still open, so a and b come out as two.
        QTest::newRow("split and list")
            << "<p class=MsoListParagraph><span class=Vexalist>1.</span> Item</p><p>a<p>b</p>" << "html"
            << QStringList({"<p class=Vexalist >1. Item</p>", "<p>a</p>", "<p>b</p>"});
        // The word processor's bibliography block has no counterpart among the elements, so its
        // extent is kept by two extra paragraphs, one before its first entry and one behind its
        // last.
        QTest::newRow("bibliography")
            << "<w:sdt Bibliography=t><p>R1</p><p>R2</p></w:sdt>" << "html"
            << QStringList({"<p class=\"biblio_start\" >biblio start</p>", "<p>R1</p>", "<p>R2</p>",
                            "<p class=\"biblio_end\" >biblio end</p>"});
        // A placeholder carries the table's place in tableList counted from 1. The list already
        // holds one entry, so the first table is TABLE2. The MsoTableGrid table is not set aside
        // and its cell becomes a paragraph, which is why the next placeholder is TABLE3. A nested
        // table stays inside the outer one and gets no placeholder of its own.
        QTest::newRow("tables")
            << "<table class=Vexatable1><tr><td><p class=MsoNormal>1<sup>a</sup></p></td></tr></table>"
               "<table class=MsoTableGrid><tr><td><p>c</p></td></tr></table>"
               "<table class=\"Vexatable\"><tr><td><table><tr><td>n</td></tr></table></td></tr></table>"
            << "html"
            << QStringList({"<p class=\"Vexatableplaceholder\" >TABLE2</p>", "<p>c</p>",
                            "<p class=\"Vexatableplaceholder\" >TABLE3</p>"});
        // An ordinary comment goes without leaving a blank, so A and B meet. A citation field,
        // itself hidden in a comment, becomes a link numbered by its place in citationList,
        // counted from 0, and its text moves to that list.
        QTest::newRow("comment and citation")
            << "<p class=MsoNormal style='x'>A<!-- note -->B</p><p>See<!--[if supportFields]>ADDIN EN.CITE "
               "&lt;EndNote&gt;&lt;Cite&gt;&lt;Author&gt;Li&lt;/Author&gt;&lt;/Cite&gt;&lt;/EndNote&gt;<![endif]--> (Li)</p>"
            << "html" << QStringList({"<p class=\"MsoNormal\" >AB</p>", "<p>See<a href=\"#bbr0\" class=\"trov_bbr\">[0]</a> (Li)</p>"});
        // The references are renumbered by position in footnoteList, not by the document's own
        // numbers: behind the one entry already there, note 1 lands at 1 and note 12 at 2. The
        // number also has to be matched whole, as ftn1 is the beginning of ftn12.
        QTest::newRow("footnotes")
            << "<p>T<a href=\"#_ftn1\" name=\"_ftnref1\">[1]</a>U<a href=\"#_ftn12\" name=\"_ftnref12\">[12]</a></p>"
               "<div id=ftn1><p class=MsoFootnoteText><a href=\"#_ftnref1\" name=\"_ftn1\">[1]</a> Note.</p></div>"
               "<div id=ftn12><p>Other</p></div>"
            << "html"
            << QStringList({"<p>T<span class=\"trov_footnote_ref\" >[1]</span>U<span class=\"trov_footnote_ref\" >[2]</span></p>"});
    }

    void structure()
    {
        QFETCH(QString, html);
        QFETCH(QString, cls);
        QFETCH(QStringList, elements);
        trovHtmlDoc doc;
        // Both lists start with an entry so that the rows show addElement appending and numbering
        // from the present length. citationList starts empty, hence the 0 in its link.
        doc.tableList << "earlier";
        doc.footnoteList << "earlier";
        doc.addElement(html, cls);
        QCOMPARE(doc.elementList, elements);
        // The extra checks are tied to the names of the rows. If a row is renamed without changing
        // the string here, its checks are skipped and the test still passes.
        if (QTest::currentDataTag() == QLatin1String("tables")) {
            QCOMPARE(doc.tableList.size(), 3);
            // The stored table has its class in double quotes and no paragraphs in its cells, but
            // keeps formats such as the superscript. This is the form in which a later pass gets
            // it.
            QCOMPARE(doc.tableList.at(1), QString("<table class=\"Vexatable1\"><tr><td>1<sup>a</sup></td></tr></table>"));
            QVERIFY(doc.tableList.at(2).contains("<td>n</td></tr></table></td></tr></table>"));
        }
        if (QTest::currentDataTag() == QLatin1String("comment and citation"))
            QCOMPARE(doc.citationList, QStringList("<div><a name=\"bbr0\">[0]</a> ADDIN EN.CITE &lt;EndNote&gt;<br />"
                                                   "&lt;Cite&gt;<br />&lt;Author&gt;Li&lt;/Author&gt;&lt;/Cite&gt;"
                                                   "&lt;/EndNote&gt;</div>"));
        // A stored footnote no longer has the link back to its reference, while the blank that
        // followed the link stays in the text.
        if (QTest::currentDataTag() == QLatin1String("footnotes"))
            QCOMPARE(doc.footnoteList, QStringList({"earlier", "<p class=\"MsoFootnoteText\"> Note.</p>", "<p>Other</p>"}));
    }

    // A citation field is read once, as the document is read: no later
    // step takes its text for the document's (a formula in it, a tag whose
    // removal would end it early), so its hidden text stays in the field.
    void citationFieldsReadOnce_data()
    {
        QTest::addColumn<QString>("field"); // inside the field code's Cite record
        QTest::addColumn<QString>("listed"); // what the list of citations shows
        // The same escaped marks make a formula when they stand in the document's text. Inside a
        // field they have to stay as they are, so the list shows them still escaped.
        QTest::newRow("formula in a field") << "&lt;sgmlfi&gt;x^2&lt;/sgmlfi&gt;"
                                            << "<br />&lt;sgmlfi&gt;x^2&lt;/sgmlfi&gt;";
        // If the unknown tag were dropped while the field is still a comment, the two hyphens
        // would meet the bracket after it and end the comment there. The word behind would then
        // appear in the paragraph. Read once, the field keeps it, and formats and colour are
        // converted in the list only.
        QTest::newRow("dropped tag between hyphens and a bracket")
            << "a--<kq>><b><span style='color:red'>KQHIDDEN</span></b>"
            << "a--><b><styled-content type=\"css\" style=\"color:red\">KQHIDDEN</styled-content></b>";
    }
    void citationFieldsReadOnce()
    {
        QFETCH(QString, field);
        QFETCH(QString, listed);
        trovHtmlDoc doc;
        doc.addElement("<p>See<!--[if supportFields]>ADDIN EN.CITE &lt;EndNote&gt;&lt;Cite&gt;" + field +
                           "&lt;/Cite&gt;&lt;/EndNote&gt;<![endif]--> (Li)</p><p>Next</p>",
                       "html");
        // The same for both rows: whatever the field holds, the paragraph shows the link and the
        // visible text alone, and the paragraph after it is not affected.
        QCOMPARE(doc.elementList,
                 QStringList({"<p>See<a href=\"#bbr0\" class=\"trov_bbr\">[0]</a> (Li)</p>", "<p>Next</p>"}));
        QCOMPARE(doc.citationList, QStringList("<div><a name=\"bbr0\">[0]</a> ADDIN EN.CITE &lt;EndNote&gt;<br />"
                                               "&lt;Cite&gt;" + listed + "&lt;/Cite&gt;&lt;/EndNote&gt;</div>"));
        // The preview that lists it holds nothing its guard would show as text.
        QTemporaryDir folder;
        doc.setFilename(folder.filePath("xy1234.htm"));
        QString preview;
        doc.getSgml(&preview);
        QStringList intruders;
        // The checked page itself is not needed. The list is what counts, as it receives each
        // piece the guard would have turned into text.
        pageGuard::checked(preview, pageGuard::Exit::Page, {folder.path() + "/"}, &intruders);
        QVERIFY2(intruders.isEmpty(), qPrintable(intruders.join('\n')));
    }

    // Each row passes one piece of converter HTML through htmtosgml on a new document, so the
    // numbering of displayed formulas starts at fd1 in every row.
    void articleMarkup_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sgml");
        // Only a reference whose text is a number is converted, to an element without an end tag.
        // The second one, with x for its text, is left as it is.
        QTest::newRow("footnote reference") << "<span class=\"fnr\" id=\"fn2\" >2</span><span class=\"fnr\" id=\"fn3\" >x</span>"
                                            << "<fnr id=\"fn2\"><span class=\"fnr\" id=\"fn3\" >x</span>";
        // The comment behind a division tells which end tag it gets. Here it marks a footnote, in
        // the row named structure an appendix, and a division without such a comment ends a
        // section.
        QTest::newRow("footnotes") << "<div class=\"fn\" id=\"fn2\" >See ref.</div><!-- fn --><div class=\"fn\" id=\"fn3\" >B</div><!-- fn -->"
                                   << "<fn id=\"fn2\">See ref.</fn><fn id=\"fn3\">B</fn>";
        // A number in brackets behind a formula makes it a displayed one. The number moves into
        // the formula as an eqno command, together with the comma before it.
        QTest::newRow("numbered display") << "<p><fi>E=mc^2</fi>, (3)</p>"
                                          << "<p><fd type=\"tex\" id=\"fd1\">E=mc^2 , \\eqno(3)</fd></p>";
        // The number may also stand alone in the next paragraph. That paragraph is then used up
        // and leaves nothing behind.
        QTest::newRow("number in next paragraph") << "<p><fi>a+b</fi></p><p>(4)</p>"
                                                  << "<p><fd type=\"tex\" id=\"fd1\">a+b \\eqno(4)</fd></p>";
        // A displayed formula belongs to the sentence before it, so its paragraph is joined to the
        // preceding one. That holds for both formulas, which get consecutive ids. The second one
        // has no number: its full stop is enough to make it a display.
        QTest::newRow("joined to text") << "<p>Text</p> <p><fi>x</fi>, (1)</p><p><fi>y</fi> .</p>"
                                        << "<p>Text<fd type=\"tex\" id=\"fd1\">x , \\eqno(1)</fd>"
                                           "<fd type=\"tex\" id=\"fd2\">y .</fd></p>";
        // Counterpart of the rows above: alone in its paragraph but with neither a number nor a
        // full stop, the formula stays inline. A formula that holds only a blank is dropped.
        QTest::newRow("inline stays") << "<p><fi>x</fi></p><fi> </fi>" << "<p><fi type=\"tex\">x</fi></p>";
        // The blank behind each command ends its name. Without it a letter that follows would be
        // read by TeX as part of the command.
        QTest::newRow("entities to tex") << "<fi>&alpha;+&beta;</fi>" << "<fi type=\"tex\">\\alpha +\\beta </fi>";
        QTest::newRow("angle brackets") << "<p><fi>\\lang x\\rang y</fi> .</p>"
                                        << "<p><fd type=\"tex\" id=\"fd1\">\\langle x\\rangle y .</fd></p>";
        QTest::newRow("accents") << "\\buildrel{\\wedge }\\over{x}\\buildrel{-}\\over{y}" << " \\widehat{x} \\overline{y}";
        QTest::newRow("structure")
            << "<div class=s id=\"sec2\"><h2>Results</h2><h2 class=x>t</h2></div><div class=a id=\"app1\">x</div><!-- app -->"
            << "<sec id=\"sec2\"><st>Results</st><h2 class=x>t</st></sec><app id=\"app1\">x</app>";
        QTest::newRow("inline tags") << "<sub>2</sub><i>x</i><u>y</u>" << "<inf>2</inf><it>x</it><unl>y</unl>";
        QTest::newRow("citation links") << "a<a href=\"#bbr3\" class=c>ref. 3</a>b" << "ab";
        // A blank paragraph goes, a query turns into a pair of processing instructions around its
        // text, and blanks inside are reduced to one. A quote that was escaped twice becomes an
        // apostrophe.
        QTest::newRow("queries and blanks") << "<p> </p><query>Check  units</query>&amp;quot;"
                                            << "<?show [query]>Check units<?show [/query]>'";
        QTest::newRow("empty") << "" << "";
        // Where the tags are is read, not guessed from the nearest bracket.
        QTest::newRow("quote name in a tag after a bracket") << "<p title=\"a > b &amp;Quot; c\">t &amp;Quot;</p>"
                                                             << "<p title=\"a > b &#34; c\">t \"</p>";
    }

    void articleMarkup()
    {
        QFETCH(QString, html);
        QFETCH(QString, sgml);
        trovHtmlDoc doc;
        QCOMPARE(doc.htmtosgml(html), sgml);
    }

    // Cells go from left to right into the first column not held by a row span from above, and a
    // span is cut to the widest row. With a column span of 100000 over a row three columns wide,
    // the cell takes columns 1 to 3. Held for two rows, it moves the cells below to columns 4 to 5
    // and 6, so the table gets six columns.
    void calsTable_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("cals");
        const QString head2 = "<tgroup cols=\"2\" colsep=\"0\" rowsep=\"0\" align=\"left\"><colspec colnum=\"1\" "
                              "colname=\"col1\" align=\"left\"><colspec colnum=\"2\" colname=\"col2\" align=\"left\">";
        // The comparison is exact, blanks included. The two blanks enclose the empty place of a
        // column span: a row span is written before them, the start and end columns between them.
        const QString e = "<entry  align=\"left\" valign=\"top\">";
        // Builds the table head for any number of columns, one colspec for each. The constant
        // above is the same text for two columns.
        const auto head = [](int cols) {
            QString text = QStringLiteral("<tgroup cols=\"%1\" colsep=\"0\" rowsep=\"0\" align=\"left\">").arg(cols);
            for (int n = 1; n <= cols; ++n)
                text += QStringLiteral("<colspec colnum=\"%1\" colname=\"col%1\" align=\"left\">").arg(n);
            return text;
        };
        // CALS counts the rows added to the first one, HTML the rows covered in all: a rowspan of
        // 2 is written as morerows 1.
        QTest::newRow("row span")
            << "<table><tr><td>a</td><td rowspan=2 >b</td></tr><tr><td>c</td></tr></table>" << ""
            << head2 + "<tbody><row>" + e + "a</entry><entry morerows=\"1\"  align=\"left\" valign=\"top\">b</entry>"
                   "</row><row>" + e + "c</entry></row></tbody></tgroup>";
        // Cells c and d land in column 2 because a holds column 1 through all three rows. Their
        // entries do not name a column: the place follows from the row span above.
        QTest::newRow("row span of three moves later cells")
            << "<table><tr><td rowspan=\"3\">a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr></table>"
            << "x"
            << head2 + "<tbody><row><entry morerows=\"2\"  align=\"left\" valign=\"top\">a</entry>" + e +
                   "b</entry></row><row>" + e + "c</entry></row><row>" + e + "d</entry></row></tbody></tgroup>";
        // The column span is taken, but a row span of two digits is not: a stays in its row, and b
        // and c start again at the first column.
        QTest::newRow("column span and ten rows not taken")
            << "<table><tr><td colspan=\"2\" rowspan=10 >a</td></tr><tr><td>b</td><td>c</td></tr></table>" << ""
            << head2 + "<tbody><row><entry namest=\"col1\" nameend=\"col2\" align=\"left\" valign=\"top\">a</entry>"
                       "</row><row>" + e + "b</entry>" + e + "c</entry></row></tbody></tgroup>";
        // A span reaches no further than the widest row, its spans counted
        // up to the largest number of cells; the cells below it follow it.
        QTest::newRow("column span past the table's width")
            << "<table><tr><td rowspan=\"2\" colspan=\"100000\">a</td></tr><tr><td colspan=\"2\">b</td><td>c</td></tr></table>"
            << ""
            << head(6) + "<tbody><row><entry morerows=\"1\" namest=\"col1\" nameend=\"col3\" align=\"left\" valign=\"top\">a"
                       "</entry></row><row><entry namest=\"col4\" nameend=\"col5\" align=\"left\" valign=\"top\">b</entry>" +
                   e + "c</entry></row></tbody></tgroup>";
        // In the first row a, b and c take columns 1, 2 and 3. In the second, a and b still hold 1
        // and 2, so d gets 3 to 4. In the third only a is left, so e gets 2 to 3 and f gets 4. The
        // width is therefore 4, though no row spans more than three columns by its own cells.
        QTest::newRow("row spans ending apart")
            << "<table><tr><td rowspan=3 >a</td><td rowspan=2 >b</td><td>c</td></tr><tr><td colspan=2 >d</td></tr>"
               "<tr><td colspan=2 >e</td><td>f</td></tr></table>"
            << ""
            << head(4) + "<tbody><row><entry morerows=\"2\"  align=\"left\" valign=\"top\">a"
               "</entry><entry morerows=\"1\"  align=\"left\" valign=\"top\">b</entry>" + e + "c</entry></row><row>"
               "<entry namest=\"col3\" nameend=\"col4\" align=\"left\" valign=\"top\">d</entry></row><row>"
               "<entry namest=\"col2\" nameend=\"col3\" align=\"left\" valign=\"top\">e</entry>" + e +
                   "f</entry></row></tbody></tgroup>";
        // The table is as wide as the highest column an entry takes.
        QTest::newRow("column span of a wider row")
            << "<table><tr><td colspan=\"3\">h</td></tr><tr><td>a</td><td colspan=\"2\">b</td></tr></table>" << ""
            << head(3) + "<tbody><row><entry namest=\"col1\" nameend=\"col3\" align=\"left\" valign=\"top\">h</entry>"
                         "</row><row>" + e + "a</entry><entry namest=\"col2\" nameend=\"col3\" align=\"left\" "
                         "valign=\"top\">b</entry></row></tbody></tgroup>";
        // No row has more than two cells, but a holds column 1 in the second row, so c moves to 2
        // and d to 3. Counting cells alone would leave d without a column.
        QTest::newRow("row span moves a cell past the widest row")
            << "<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>" << ""
            << head(3) + "<tbody><row><entry morerows=\"1\"  align=\"left\" valign=\"top\">a</entry>" + e +
                   "b</entry></row><row>" + e + "c</entry>" + e + "d</entry></row></tbody></tgroup>";
        // What the article's document type takes: a table body holds rows,
        // a row entries, an entry whole formats.
        QTest::newRow("no rows") << "<table class=Vexatable></table>" << "" << "";
        // Header cells are not taken over. A row that has nothing else still gets one empty entry,
        // so that it is not empty. A format that runs across two cells is closed in the first and
        // opened again in the second.
        QTest::newRow("row of header cells and formats across cells")
            << "<table><tr><th>h</th></tr><tr><td><b>a</td><td>b</b></td></tr></table>" << ""
            << head2 + "<tbody><row>" + e + "</entry></row><row>" + e + "<b>a</b></entry>" + e +
                   "<b>b</b></entry></row></tbody></tgroup>";
        // A cell or row start ends the one still open, as HTML allows. The header cell between c
        // and d is dropped together with its text.
        QTest::newRow("rows and cells without their end tags")
            << "<table><tr><td>a<td>b</td><tr><td>c<th>h</th><td>d</table>" << ""
            << head2 + "<tbody><row>" + e + "a</entry>" + e + "b</entry></row><row>" + e + "c</entry>" + e +
                   "d</entry></row></tbody></tgroup>";
        // CALS entries cannot hold a table here, so the inner row becomes a row of the same body.
        // The outer row is split around it: A with an empty entry, then x, then an empty entry for
        // the rest of the outer cell.
        QTest::newRow("nested table")
            << "<table><tr><td>A</td><td><table><tr><td>x</td></tr></table></td></tr></table>" << ""
            << head2 + "<tbody><row>" + e + "A</entry>" + e + "</entry></row><row>" + e + "x</entry></row><row>" + e +
                   "</entry></row></tbody></tgroup>";
        // Position 0 of footnoteList gives the id tfn1. The text is written once the table group
        // is closed, in a paragraph without the class it had in the list.
        QTest::newRow("footnote") << "<table><tr><td>1<span class=\"trov_footnote_ref\">[0]</span></td></tr></table>"
                                  << ""
                                  << "<tgroup cols=\"1\" colsep=\"0\" rowsep=\"0\" align=\"left\"><colspec colnum=\"1\" "
                                     "colname=\"col1\" align=\"left\"><tbody><row>" + e +
                                         "1<tfnr id=\"tfn1\"></entry></row></tbody></tgroup><tfn id=\"tfn1\"><p>"
                                         "Measured at 100 K.</p></tfn>";
        QTest::newRow("footnote referred to twice is written once")
            << "<table><tr><td>1<span class=\"trov_footnote_ref\">[0]</span></td><td>2<span "
               "class=\"trov_footnote_ref\">[0]</span></td></tr></table>"
            << ""
            << head2 + "<tbody><row>" + e + "1<tfnr id=\"tfn1\"></entry>" + e +
                   "2<tfnr id=\"tfn1\"></entry></row></tbody></tgroup><tfn id=\"tfn1\"><p>Measured at 100 K.</p></tfn>";
        // This mode is the one among the rows that adds print instructions and a column width. The
        // other modes used here, an empty one and x, give neither.
        QTest::newRow("wide text")
            << "<table><tr><td>" + QString(40, 'A') + "</td></tr></table>" << "f_localmods"
            << "<?print show \"^colgutterval\"4pt++1*><tgroup cols=\"1\" colsep=\"0\" rowsep=\"0\" align=\"left\">"
               "<?print show \"^colmaxw\"3cm><colspec colnum=\"1\" colname=\"col1\" align=\"left\" "
               "colwidth=\"4.233cm\"><tbody><row>" + e + QString(40, 'A') + "</entry></row></tbody></tgroup>";
    }

    void calsTable()
    {
        QFETCH(QString, html);
        QFETCH(QString, mode);
        QFETCH(QString, cals);
        trovHtmlDoc doc;
        // The single footnote at position 0 is the one the rows above refer to.
        doc.footnoteList << "<p class=x>Measured at 100 K.</p>";
        QCOMPARE(doc.htmTableToSgml(html, mode), cals);
    }

    // The word processor's cells, read through the converter, keep their
    // spans however the document quotes them (it leaves them bare beside a
    // style the converter drops).
    void documentTableSpans_data()
    {
        QTest::addColumn<QString>("cells");
        // Here the span values are unquoted and followed by more attributes, so the value has to
        // end at the blank and not at the tag's bracket.
        QTest::newRow("bare") << "<td width=94 rowspan=2 style='width:70.5pt'><p>A</p></td><td width=188 colspan=2 "
                                 "style='width:141pt'><p>B</p></td>";
        QTest::newRow("single quotes") << "<td rowspan='2'>A</td><td colspan='2' style='x'>B</td>";
        QTest::newRow("double quotes") << "<td rowspan=\"2\">A</td><td colspan=\"2\">B</td>";
    }
    void documentTableSpans()
    {
        QFETCH(QString, cells);
        trovHtmlDoc doc;
        // The table takes both steps, addElement and then htmTableToSgml, so a span lost in either
        // of them fails the check. Below, c and d stand under the two columns of B, since A holds
        // column 1 in both rows.
        doc.addElement("<table class=Vexatable border=1><tr>" + cells + "</tr><tr><td><p>c</p></td><td><p>d</p></td>"
                       "</tr></table>", "html");
        QCOMPARE(doc.tableList.size(), 1);
        const QString cals = doc.htmTableToSgml(doc.tableList.at(0), QString());
        QVERIFY2(cals.contains("<row><entry morerows=\"1\"  align=\"left\" valign=\"top\">A</entry><entry "
                               "namest=\"col2\" nameend=\"col3\" align=\"left\" valign=\"top\">B</entry></row>"),
                 qPrintable(cals));
    }

    // Each item is the text of one checked reference. The bracketed results of the check become
    // processing instructions, blanks around them go, and the reference ends with a single full
    // stop, which is placed before an instruction that stands at the end.
    void postProcess_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("result");
        QTest::newRow("confirmed code") << "1-2 [CNOR:ab1234]" << "1-2.<?[OK ab1234]>";
        QTest::newRow("confirmed") << "1-2 [CNOR]" << "1-2.<?[OK]>";
        // The ampersand is escaped because the identifier becomes part of the article's markup.
        // The blank behind the bracket is needed for a match: the next row lacks it, so the text
        // stays as it is and just gets its full stop.
        QTest::newRow("doi") << "1-2 [CDOI10.1000/a&b] " << "1-2.<?[DOI: 10.1000/a&amp;b]>";
        QTest::newRow("doi without blank stays") << "1-2 [CDOI10.1/x]" << "1-2 [CDOI10.1/x].";
        QTest::newRow("pubmed") << "a [PMID12345678] b" << "a<?[PMID12345678]>b.";
        QTest::newRow("full stops") << "123-130. ." << "123-130.";
        // The full stop behind the title moves inside the title element and a blank follows it
        // there. X-Ray is also brought to the spelling X-ray.
        QTest::newRow("title") << "X-Ray <article-title>Title</article-title>. 2" << "X-ray <article-title>Title. </article-title>2.";
    }

    void postProcess()
    {
        QFETCH(QString, item);
        QFETCH(QString, result);
        trovHtmlDoc doc;
        // The references bring their own bibl element, and the old one in sgmlText has to be
        // replaced as a whole. Otherwise the result would hold two lists or one nested in the
        // other.
        doc.formattedReferences = "<bibl><bb id=\"b1\">" + item + "</bb></bibl>";
        doc.sgmlText = "<art><bibl>old</bibl></art>";
        doc.verifiedVexaids << "x";
        doc.verifiedOrcids << "x";
        QCOMPARE(doc.postProcessSgml(), "<art><bibl><bb id=\"b1\">" + result + "</bb></bibl></art>");
        // The pass returns the text and also keeps it in sgmlText, which is what later steps work
        // on.
        QCOMPARE(doc.sgmlText, doc.postProcessSgml());
    }

    // An identifier attribute stays only if its complete value is in the list of confirmed ones.
    // Otherwise the attribute goes and its element stays, with its other attributes.
    void unconfirmedIdentifiersGo_data()
    {
        QTest::addColumn<QStringList>("confirmed");
        QTest::addColumn<QString>("result");
        const QString kept = "<au vexaid=\"1234\"><orcid x orcid=\"0000-0001\">";
        QTest::newRow("confirmed") << QStringList({"1234", "0000-0001"}) << kept;
        QTest::newRow("none confirmed") << QStringList() << "<au><orcid x>";
        QTest::newRow("prefix only") << QStringList({"123", "0000-000"}) << "<au><orcid x>";
        QTest::newRow("invalid") << QStringList({"INVALID"}) << "<au><orcid x>";
        // Used as patterns, these two entries would match the identifiers of the sample. They have
        // to be compared as plain text, so both identifiers are removed.
        QTest::newRow("pattern text is literal") << QStringList({"1.*", "0.*"}) << "<au><orcid x>";
    }

    void unconfirmedIdentifiersGo()
    {
        QFETCH(QStringList, confirmed);
        QFETCH(QString, result);
        trovHtmlDoc doc;
        // Neither this text nor sgmlText has a bibliography, so any change in the result comes
        // from the handling of identifiers.
        doc.formattedReferences = "no list";
        doc.sgmlText = "<au vexaid=\"1234\"><orcid x orcid=\"0000-0001\">";
        doc.verifiedVexaids = confirmed;
        doc.verifiedOrcids = confirmed;
        QCOMPARE(doc.postProcessSgml(), result);
    }

    // The ids are numbered from 1 in the order given, and the items are also kept in
    // referenceList. Without items the result is an empty string.
    void referenceItems()
    {
        trovHtmlDoc doc;
        QCOMPARE(doc.parseReferences(QStringList({"A", "B"})), QString("<bb id=\"bb1\">A</bb><bb id=\"bb2\">B</bb>"));
        QCOMPARE(doc.referenceList, QStringList({"A", "B"}));
        QCOMPARE(doc.parseReferences(QStringList()), QString());
    }

    // Both rows skip the online check. They differ in whether the colour markup is kept, and a
    // file is written only in the row where it was removed.
    void referenceRunWithoutCheck_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("written");
        QTest::newRow("colour goes, file written") << "-noparserefs" << true;
        QTest::newRow("colour kept, nothing written") << "-tagcolor -noparserefs" << false;
    }

    void referenceRunWithoutCheck()
    {
        QFETCH(QString, options);
        QFETCH(bool, written);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        doc.setFilename(folder.filePath("ab1234.docx"));
        const QString coloured = "<p><styled-content type=\"css\" style=\"color:red\">x</styled-content></p>";
        doc.sgmlText = coloured;
        // The spy has to be attached before the call: on this path the signal is sent before
        // fullReferenceParse returns, which is why the count is checked without waiting.
        QSignalSpy finished(&doc, &trovHtmlDoc::referenceCheckFinished);
        doc.fullReferenceParse(options);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(doc.sgmlText, written ? QString("<p>x</p>") : coloured);
        QCOMPARE(QFileInfo::exists(folder.filePath("ab1234.sgml")), written);
        QVERIFY2(doc.referenceCheckNote.startsWith("The online check was skipped"), qPrintable(doc.referenceCheckNote));
    }

    // Plays the part of the online check by handing over its result directly. First comes a blank
    // answer, which ends the run without touching the file, then a real one, which replaces the
    // old list and writes the article.
    void checkedReferencesReplaceBibliography()
    {
        QTemporaryDir folder;
        trovHtmlDoc doc;
        doc.setFilename(folder.filePath("ab1234.docx"));
        doc.sgmlText = "<art><bibl><bb id=\"bb1\">x</bb></bibl></art>";
        QSignalSpy finished(&doc, &trovHtmlDoc::referenceCheckFinished);
        // The slot is called by name, so the compiler does not check the name or the argument's
        // type, and a mismatch shows only as a failed QVERIFY. Document and test share a thread,
        // so the call has finished when this line is done.
        QVERIFY(QMetaObject::invokeMethod(&doc, "addFormattedReferences", Q_ARG(QString, "  ")));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!QFileInfo::exists(folder.filePath("ab1234.sgml")));
        doc.verifiedVexaids << "x";
        doc.verifiedOrcids << "x";
        QVERIFY(QMetaObject::invokeMethod(&doc, "addFormattedReferences",
                                          Q_ARG(QString, "<bb id=\"bb1\">Li, 1-2 [CNOR]</bb>")));
        QCOMPARE(finished.count(), 2);
        // The answer holds only the items, and the bibl element around them is supplied here. They
        // also go through the same pass as in postProcess, which turns the mark into an
        // instruction behind the full stop.
        QCOMPARE(readBytes(folder.filePath("ab1234.sgml")), QByteArray("<art><bibl><bb id=\"bb1\">Li, 1-2.<?[OK]></bb></bibl></art>"));
    }

    // Each row gives the article's journal data and authors, the pieces expected in the cover page
    // and the complete XML record. Missing values leave empty elements in the record, so its
    // structure is the same in every row.
    void supportingCover_data()
    {
        QTest::addColumn<QString>("jnlinfo");
        QTest::addColumn<QString>("authors");
        QTest::addColumn<QStringList>("pageParts");
        QTest::addColumn<QString>("record");
        const QString head = "<vexa:trovjnl xmlns:vexa=\"https://journals.vexa.example.org/trovjnl\">";
        // The last letter of the short title is split off as the section and chooses the banner
        // picture in lower case. The article's own doi is used, not the one in jnlinfo. Three
        // authors are joined by a comma and a final and. A surname is read only with an index
        // attribute, so the third author appears with initials alone.
        QTest::newRow("section journal")
            << "<jnlinfo name=\"Zuna Crystallographica C\" abbrtitle=\"Zuna Cryst. C\" yr=\"2020\" volume=\"76\" fpage=\"5\" lpage=\"9\" doi=\"10.1/j\">"
            << "<au><fnm>A. B.</fnm><snm index=\"Li\">Li</snm></au><au><snm index=\"Wu\">Wu</snm><jnr>Jr</jnr></au>"
               "<au><fnm>C.</fnm><snm>No index</snm></au>"
            << QStringList({"color:#c30f00;", "logobanner_c.png", "Volume 76 (2020)", "href=\"https://doi.example.org/10.1/root\"",
                            "<i>T</i> &#38; S</a>", ">A. B. Li, Wu Jr and C.</p>"})
            << head + "<jnlname>Zuna Crystallographica C</jnlname><jnlabbr>Zuna Cryst.</jnlabbr><jnlabbrsec>C</jnlabbrsec>"
                      "<jnlcategory>supporting information</jnlcategory><jnlyear>2020</jnlyear><jnlvolume>76</jnlvolume>"
                      "<jnlpages>5-9</jnlpages><jnldoi>10.1/root</jnldoi></vexa:trovjnl>";
        // A first page of 0 means that no pages are known yet, so the record leaves them empty
        // even though a last page is given. Two authors are joined by and alone.
        QTest::newRow("own name in banner")
            << "<jnlinfo name=\"VexaJ Journal\" abbrtitle=\"VexaJ\" fpage=\"0\" lpage=\"9\">"
            << "<au><fnm>A.</fnm><snm index=\"Li\">Li</snm></au><au><fnm>B.</fnm><snm index=\"Wu\">Wu</snm></au>"
            << QStringList({"color:#990000;", "org/m\">VexaJ Journal</a>", ">A. Li and B. Wu</p>"})
            << head + "<jnlname>VexaJ Journal</jnlname><jnlabbr>VexaJ</jnlabbr><jnlabbrsec></jnlabbrsec>"
                      "<jnlcategory>supporting information</jnlcategory><jnlyear></jnlyear><jnlvolume></jnlvolume>"
                      "<jnlpages></jnlpages><jnldoi>10.1/root</jnldoi></vexa:trovjnl>";
        // A journal that is not recognized gets black, a banner name without a section and a link
        // to the general address. First and last page are equal here, so a single 3 is written and
        // no range.
        QTest::newRow("unknown journal")
            << "<jnlinfo abbrtitle=\"Other J.\" fpage=\"3\" lpage=\"3\">" << ""
            << QStringList({"color:#000000;", "logobanner_..png", "href=\"https://journals.vexa.example.org/\""})
            << head + "<jnlname></jnlname><jnlabbr>Other J.</jnlabbr><jnlabbrsec></jnlabbrsec>"
                      "<jnlcategory>supporting information</jnlcategory><jnlyear></jnlyear><jnlvolume></jnlvolume>"
                      "<jnlpages>3</jnlpages><jnldoi>10.1/root</jnldoi></vexa:trovjnl>";
    }

    void supportingCover()
    {
        QFETCH(QString, jnlinfo);
        QFETCH(QString, authors);
        QFETCH(QStringList, pageParts);
        QFETCH(QString, record);
        QTemporaryDir home;
        Application application(nullptr, home.filePath("paper.docx_data.xml"), true);
        // The article file does not exist yet, so there is nothing to take the data from and the
        // call has to report that.
        QVERIFY(!application.getSupData(home.filePath("xy1234sup1.docx")));
        // The article is found by the base name: xy1234sup1.docx is cut to xy1234, and xy1234.sgml
        // lies beside it. The title's it element and its ampersand have to come out as HTML in the
        // page, as i and as a numeric reference.
        writeBytes(home.filePath("xy1234.sgml"), ("<vexa-art doi=\"10.1/root\">" + jnlinfo + "<atl><it>T</it> &amp; S</atl>" +
                                                  authors + "</vexa-art>").toUtf8());
        // Attached after the failing call, so the count of one belongs to the successful call
        // alone.
        QSignalSpy xml(&application, &Application::supDataXml);
        QVERIFY(application.getSupData(home.filePath("xy1234sup1.docx")));
        QCOMPARE(xml.count(), 1);
        QCOMPARE(xml.at(0).at(0).toString(), record);
        // The cover page is handed over on the clipboard, while the record travels with the
        // signal.
        const QString page = QApplication::clipboard()->mimeData()->html();
        QVERIFY(page.contains("Supporting information for article:</p>"));
        QVERIFY(page.endsWith("<o:p></o:p>"));
        for (const QString &part : pageParts)
            QVERIFY2(page.contains(part), qPrintable(part + " in " + page));
    }

    // Two sources of names can be told apart by the result: one writes at least five hexadecimal
    // digits, the other four. A name found in both takes the four-digit form, as zeta and empty
    // show.
    void mathmlEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("mathml form") << "&alpha;" << "&#x003B1;";
        QTest::newRow("head form") << "&Alpha;" << "&#x0391;";
        // One name may stand for several characters, so a replacement is not limited to a single
        // reference.
        QTest::newRow("three references") << "&ThickSpace;" << "&#x02009;&#x0200A;&#x0200A;";
        QTest::newRow("above the basic plane") << "&Afr;" << "&#x1D504;";
        QTest::newRow("left out") << "&AMP;&nvlt;" << "&AMP;&nvlt;";
        // The text is gone through once. The ampersand is replaced, and the name behind it, now
        // without one, is not taken for an entity in a second round.
        QTest::newRow("escaped name") << "&amp;alpha;" << "&#x0026;alpha;";
        QTest::newRow("head row wins") << "&zeta;&empty;" << "&#x03B6;&#x2205;";
        QTest::newRow("mathml's own") << "&epsi;&epsiv;" << "&#x003F5;&#x003B5;";
        // Names are matched in their exact case and need their semicolon. Numeric references and a
        // lone ampersand are left alone.
        QTest::newRow("untouched") << "&ALPHA; &alpha &#945; &#x3B1; & x" << "&ALPHA; &alpha &#945; &#x3B1; & x";
        // The first ampersand belongs to no name and must not keep the entity right behind it from
        // being found.
        QTest::newRow("side by side") << "&&rarr;&rarr;" << "&&#x02192;&#x02192;";
        QTest::newRow("empty") << "" << "";
    }

    void mathmlEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(Application::mathmlToUnicode(text), result);
        // Converting the result again must change nothing, so text may pass through this step more
        // than once.
        QCOMPARE(Application::mathmlToUnicode(result), result);
    }

    // Unlike mathmlToUnicode, this conversion leaves no name standing. An unknown one has its
    // ampersand replaced by a reference, so nosuch can no longer be read as an entity. Known names
    // come out in decimal or, for Afr, in the hexadecimal form seen above.
    void sgmlToUnicodeLeavesNoBareName()
    {
        QCOMPARE(Application::sgmlToUnicode("&le;&Afr;&nosuch;"), QString("&#8804;&#x1D504;&#38;nosuch;"));
    }
};

#include "convertertest.moc"
KESTROW_TEST(ConverterTest)
