#include "answeringprompter.h"
#include "testjob.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QVector>

#include <gumbo.h>

namespace
{

// The article's text as the article check reads it (onsgmls with the
// build's catalog): its data lines, every element's start and end parting
// words, and its attribute values. A chapter is read with the article's
// document type, whose names it shares. *errors gets what the parser said.
QString articleText(const QString &article, QString *errors)
{
    QString read = article;
    if (read.startsWith(QLatin1String("<!DOCTYPE CH ")))
        read.replace(0, read.indexOf(QLatin1Char('>')) + 1,
                     "<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\">");
    QTemporaryDir folder;
    QFile file(folder.filePath("article.sgml"));
    if (!file.open(QIODevice::WriteOnly)) {
        *errors = "the article could not be written";
        return QString();
    }
    file.write(read.toUtf8());
    file.close();
    QProcess parser;
    const jobStatus status = testJob::run(
        parser, "onsgmls", {"-c", QCoreApplication::applicationDirPath() + "/sgml/catalog", file.fileName()});
    *errors = status.note.isEmpty() ? QString::fromLocal8Bit(parser.readAllStandardError()) : "onsgmls " + status.note;
    QString text;
    for (const QString &line : QString::fromUtf8(parser.readAllStandardOutput()).split('\n')) {
        if (line.startsWith('-')) {
            QString data = line.mid(1);
            data.replace("\\n", " ").replace("\\|", " ");
            text += data;
        } else if (line.startsWith('(') || line.startsWith(')')) {
            text += ' ';
        } else if (line.startsWith('A')) {
            text += ' ' + line.section(' ', 2) + ' ';
        }
    }
    return text;
}

// The words beginning "KQ" that a text holds, in sorted order, each as
// often as it stands there.
QString markedWords(const QString &text)
{
    QStringList words;
    static const QRegularExpression word("KQ[A-Za-z0-9]*");
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();)
        words.append(it.next().captured(0));
    words.sort();
    return words.join(' ');
}

// The document's text as an HTML5 parser (gumbo) reads it, as a browser
// shows it: every element's start and end parting words, nothing of the
// head, a script or a style.
QString documentText(const QString &html)
{
    const QByteArray bytes = html.toUtf8();
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size()));
    QByteArray text;
    QVector<const GumboNode *> pending{output->root};
    while (!pending.isEmpty()) {
        const GumboNode *node = pending.takeLast();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
            text += node->v.text.text;
        } else if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboTag tag = node->v.element.tag;
            text += ' ';
            if (tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE)
                continue;
            const GumboVector &children = node->v.element.children;
            for (unsigned c = children.length; c > 0; --c)
                pending.append(static_cast<const GumboNode *>(children.data[c - 1]));
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return QString::fromUtf8(text);
}

// An equation in the word processor's own markup, %1 its text, with the
// picture it writes for other readers.
const QString equation = "<!--[if gte msEquation 12]><m:oMathPara><m:oMath><i><span style='font-family:\"Cambria "
                         "Math\"'><m:r><m:t>%1</m:t></m:r></span></i></m:oMath></m:oMathPara><![endif]-->"
                         "<![if !msEquation]><img width=40 height=20 src=\"x_files/image001.png\"><![endif]>";

const QString mark = "<a href=\"#_ftn%1\" name=\"_ftnref%1\">[%1]</a>";
const QString back = "<a href=\"#_ftnref%1\" name=\"_ftn%1\">[%1]</a>";

// A converter for the document xy1234 in folder that has read html.
void convert(trovHtmlDoc *doc, const QTemporaryDir &folder, const QString &html, bool chapter)
{
    doc->setFilename(folder.filePath("xy1234.htm"));
    doc->articleDate = QDate(2021, 3, 15);
    doc->fileItMode = chapter ? 1 : 0;
    doc->addElement(html, "html");
}

// The document xy1234 of folder, html, added and saved through the page's
// commands ("FILE:", a piece from the clipboard, "SAVE") as the helper's
// page sends them; false where a command failed.
bool savedThroughPage(Application &application, const QTemporaryDir &folder, const QString &html)
{
    const QString resources = application.resourcesInUse() + "/trovauthors/";
    if (!QDir().mkpath(resources) ||
        (!QFile::copy(QCoreApplication::applicationDirPath() + "/resources/trovauthors/test.html",
                      resources + "test.html") &&
         !QFileInfo::exists(resources + "test.html")))
        return false;
    if (!application.addHtmlElement("FILE:" + folder.filePath("xy1234.htm")))
        return false;
    auto *data = new QMimeData;
    data->setHtml(html);
    QApplication::clipboard()->setMimeData(data);
    return application.addHtmlElement("html") && application.addHtmlElement("SAVE");
}

// What a message box shows of a text, read as the box reads it: as markup
// when the box takes it for markup.
QString shownInBox(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, "trovauthors", text);
    const QLabel *label = box.findChild<QLabel *>("qt_msgbox_label");
    if (!label)
        return "(no label)";
    const bool markup = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!markup)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

// What the helper's notes box says of an article: where a footnote stands
// that no mark of its own puts back, and what the article or chapter leaves
// out of the document, each named with the document's words.
class ArticleNotesTest : public QObject
{
    Q_OBJECT

private slots:
    // A note that no mark closed by its link's end puts back is written
    // where its mark stands, or at the end of the body, and named: every
    // word of the document (as an HTML5 reader sees it) stands in the
    // article as often, and the article passes the check.
    void footnotesWithoutTheirMark_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("mark without its link's end")
            << "<p>KQbody before the list.</p><div id=ftn2>KQBifurcated</div><p><a href=ftnref2></ax> KQbonds</p>"
               "<p>KQEND</p>"
            << QStringList{"Footnote 1, \"KQBifurcated\", has a mark whose link has no end: its text stands at that "
                           "mark."};
        QTest::newRow("mark whose link ends in a later paragraph")
            << "<p>KQa<a href=\"#_ftn1\" name=\"_ftnref1\">[1]</p><p>KQb <a href=\"x\">KQlink</a> KQc</p><div "
               "id=ftn1><p class=MsoFootnoteText>" +
                   back.arg(1) + " KQnote one two three four five six seven eight</p></div>"
            << QStringList{"Footnote 1, \"KQnote one two three four five six seven...\", has a mark whose link has no "
                           "end: its text stands at that mark."};
        QTest::newRow("note without a mark")
            << "<p>KQtext</p><div id=ftn3><p class=MsoFootnoteText>KQlone note.</p></div>"
            << QStringList{"Footnote 1, \"KQlone note.\", has no mark in the article's text: its text stands "
                           "at the end of the body."};
        QTest::newRow("two notes of one number")
            << "<p>KQa" + mark.arg(1) + "</p><div id=ftn1>KQfirst</div><div id=ftn1>KQsecond</div>"
            << QStringList{"Footnote 2, \"KQsecond\", has no mark in the article's text: its text stands "
                           "at the end of the body."};
        QTest::newRow("mark only in a paragraph the article gives no text")
            << "<p class=journal>Zuna Cryst. Section C" + mark.arg(1) + "</p><p>KQa</p><div id=ftn1><p>" + back.arg(1) +
                   " KQjournal note</p></div>"
            << QStringList{"Footnote 1, \"KQjournal note\", has no mark in the article's text: its text stands at the "
                           "end of the body."};
        QTest::newRow("mark without its end in another note")
            << "<p>KQa" + mark.arg(1) + "</p><div id=ftn1><p>" + back.arg(1) +
                   " KQn1 <a href=\"#_ftn2\" name=\"_ftnref2\"></ax> KQafter</p></div><div id=ftn2><p>" + back.arg(2) +
                   " KQn2</p></div>"
            << QStringList{"Footnote 2 is referred to in footnote 1, which holds no footnote: its text stands there in "
                           "parentheses."};
        // A note's paragraph that its division cuts short ends with the
        // note.
        QTest::newRow("note whose paragraph its division cuts")
            << "<p>KQa" + mark.arg(1) + "</p><div id=ftn1><p>" + back.arg(1) + " KQxi <div>KQin</div></p></div>"
            << QStringList();
        // The word processor's number of the note goes with a mark without
        // its link's end, in the text and in the note, as it goes with one
        // that has it.
        QTest::newRow("number after a mark without its link's end")
            << "<p>KQa<a href=\"#_ftn1\" name=\"_ftnref1\"><span class=MsoFootnoteReference>[1]</span> KQb</p>"
               "<div id=ftn1><p><a href=\"#_ftnref1\" name=\"_ftn1\">[1] KQnote</p></div>"
            << QStringList{"Footnote 1, \"KQnote\", has a mark whose link has no end: its text stands at that mark."};
        QTest::newRow("a mark without its link's end first, one with it later")
            << "<p>KQa<a href=\"#_ftn1\" name=\"_ftnref1\">[1] KQb</p><p>KQc" + mark.arg(1) + " KQd</p><div id=ftn1><p>" +
                   back.arg(1) + " KQnote</p></div>"
            << QStringList{"Footnote 1, \"KQnote\", has a mark whose link has no end: its text stands at that mark."};
        // A journal table keeps the text of its cells alone: a note whose
        // mark stands elsewhere in it is a footnote of the table.
        QTest::newRow("mark in a journal table outside its cells")
            << "<p>KQa</p><table class=Vexatable><a name=\"ftnref2\"></table><div id=ftn2>KQBifurcated</div>"
            << QStringList{"Footnote 1, \"KQBifurcated\", has a mark in table 1 outside the cells the article keeps: "
                           "its text stands in a footnote of that table."};
        QTest::newRow("mark in a journal table's header cell")
            << "<table class=Vexatable><tr><th>head" + mark.arg(1) + "</th></tr><tr><td>KQcell</td></tr></table>"
               "<div id=ftn1><p>" + back.arg(1) + " KQnote</p></div>"
            << QStringList{"Footnote 1, \"KQnote\", has a mark in table 1 outside the cells the article keeps: its "
                           "text stands in a footnote of that table."};
        // A mark closed by its link's end puts its note back as before.
        QTest::newRow("mark closed by its link's end")
            << "<p>KQa" + mark.arg(1) + " KQb <a href=\"x\">KQlink</a></p><div id=ftn1><p>" + back.arg(1) +
                   " KQnote</p></div>"
            << QStringList();
    }
    void footnotesWithoutTheirMark()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, notes);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        convert(&doc, folder, html, false);
        const QString article = doc.getSgml(nullptr);
        QString errors;
        const QString text = articleText(article, &errors);
        QCOMPARE(errors, QString());
        QCOMPARE(markedWords(text), markedWords(documentText(html)));
        QCOMPARE(doc.articleNotes, notes);
        // The word processor's note numbers only pair marks with notes.
        QVERIFY2(!text.contains(QRegularExpression("\\[\\d+\\]")), qPrintable(text));
    }

    // What the article leaves out of the document, the word processor's
    // equations and text boxes that it writes in comments for itself, and
    // in a book chapter the data-file paragraphs and the notes referred to
    // only there, is named with the words that find it; the article itself
    // holds what it held.
    void leftOutNamed_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("chapter");
        QTest::addColumn<QString>("body"); // what the article's body holds
        QTest::addColumn<QStringList>("notes");
        const QString box = "<!--[if gte vml 1]><v:shape id=\"_x0000_s1026\" type=\"#_x0000_t202\"><v:textbox>%1"
                            "</v:textbox></v:shape><![endif]--><![if !vml]><img width=120 height=40 src=\"x.png\" "
                            "alt=\"Text Box: %2\" v:shapes=\"_x0000_s1026\"><![endif]>";
        const auto leftOut = [](const QString &what) { return "Left out of the article: " + what + ", to put it in by hand."; };
        QTest::newRow("text box")
            << "<p class=MsoNormal>Before the box." +
                   box.arg("<p class=MsoNormal>Words typed in a text box</p>", "Words typed in a text box") +
                   " After the box.</p>"
            << false << "<p>Before the box. After the box.</p>"
            << QStringList{leftOut("a text box, \"Words typed in a text box\"")};
        QTest::newRow("long text box and one without words")
            << "<p>A" +
                   box.arg("<![if !mso]><table cellpadding=0 cellspacing=0 width=\"100%\"><tr><td><![endif]><div><p>"
                           "KQone two three four</p><p>five&nbsp;six seven eight nine</p></div><![if !mso]></td></tr>"
                           "</table><![endif]>",
                           "KQone") +
                   box.arg("<p class=MsoNormal>&nbsp;<o:p></o:p></p>", "") + " B</p>"
            << false << "<p>A B</p>" << QStringList{leftOut("a text box, \"KQone two three four five six seven eight...\"")};
        QTest::newRow("text box of one long word")
            << "<p>A" + box.arg("<p>KQ" + QString(100, 'w') + "</p>", "KQ") + "</p>" << false << "<p>A</p>"
            << QStringList{leftOut("a text box, \"KQ" + QString(78, 'w') + "...\"")};
        QTest::newRow("text box whose words look like markup")
            << "<p>A" + box.arg("<p>KQ&lt;b&gt;bold&lt;/b&gt; a&#1;b</p>", "KQ") + "</p>" << false << "<p>A</p>"
            << QStringList{leftOut("a text box, \"KQ<b>bold</b> a" + QString(QChar(1)) + "b\"")};
        QTest::newRow("equation in a sentence")
            << "<p class=MsoNormal>The energy of the cell is " + equation.arg("E") +
                   " where KQE is the energy of the cell.</p>"
            << false << "<p>The energy of the cell is where KQE is the energy of the cell.</p>"
            << QStringList{leftOut("an equation in the word processor's equation markup, after \"The energy of the "
                                   "cell is\" and before \"where KQE is the energy of...\"")};
        QTest::newRow("two equations and a display one")
            << "<p>An <b>earlier</b> sentence. So " + equation.arg("a") + " and " + equation.arg("b") +
                   " hold.</p><p>" + equation.arg("c") + "</p><p>where c is one.</p>"
            << false << "<p>An <b>earlier</b> sentence. So and hold.</p><p>where c is one.</p>"
            << QStringList{leftOut("an equation in the word processor's equation markup, after \"An earlier sentence. "
                                   "So\" and before \"and\""),
                           leftOut("an equation in the word processor's equation markup, after \"and\" and before "
                                   "\"hold.\""),
                           leftOut("an equation in the word processor's equation markup, after \"hold.\" and before "
                                   "\"where c is one.\"")};
        QTest::newRow("equation between paragraphs")
            << "<p>First KQone.</p><p>So " + equation.arg("x") + " holds.</p><p>Next KQnext.</p>" << false
            << "<p>First KQone.</p><p>So holds.</p><p>Next KQnext.</p>"
            << QStringList{leftOut("an equation in the word processor's equation markup, after \"So\" and before "
                                   "\"holds.\"")};
        QTest::newRow("equation alone")
            << equation.arg("x") << false << "<bdy></bdy>"
            << QStringList{leftOut("an equation in the word processor's equation markup, with no words around it")};
        // A chapter holds no data files: neither their paragraphs nor the
        // notes referred to only from them.
        const QString dataFile = "<p class=Vexadatafile_cif>KQC5 cap" + mark.arg(1) + "</p>";
        const QString note = "<div id=ftn1><p class=MsoFootnoteText>" + back.arg(1) + " KQN5 <i>at</i> 100 K.</p></div>";
        QTest::newRow("chapter: a data file and its note")
            << dataFile + "<p>KQbody</p>" + note << true << "<p>KQbody</p>"
            << QStringList{"Left out of the chapter: the data-file paragraph \"KQC5 cap\", for a chapter holds no data "
                           "files.",
                           "Left out of the chapter: footnote 1, \"KQN5 at 100 K.\", referred to only in a data-file "
                           "paragraph, which a chapter does not hold."};
        QTest::newRow("chapter: a data file's note referred to in the body too")
            << dataFile + "<p>KQbody" + mark.arg(1) + "</p>" + note << true
            << "<p>KQbody<fnr id=\"fn1\"><fn id=\"fn1\"><p>KQN5 <it>at</it> 100 K.</p></fn></p>"
            << QStringList{"Left out of the chapter: the data-file paragraph \"KQC5 cap\", for a chapter holds no data "
                           "files."};
        // Of a data file a chapter does not hold, nothing but that is said.
        QTest::newRow("chapter: a data file's caption beyond an attribute's limit")
            << "<p class=Vexadatafile_cif>KQC5 cap" + QString(" word").repeated(500) + "</p><p>KQbody</p>" << true
            << "<p>KQbody</p>"
            << QStringList{"Left out of the chapter: the data-file paragraph \"KQC5 cap word word word word word "
                           "word...\", for a chapter holds no data files."};
        QTest::newRow("article: a data file's note stands in its caption")
            << dataFile + "<p>KQbody</p>" + note << false << "<p>KQbody</p>"
            << QStringList{"Footnote 1 is referred to in the caption of a data file, which holds no footnote: its text "
                           "stands there in parentheses."};
    }
    void leftOutNamed()
    {
        QFETCH(QString, html);
        QFETCH(bool, chapter);
        QFETCH(QString, body);
        QFETCH(QStringList, notes);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        convert(&doc, folder, html, chapter);
        const QString article = doc.getSgml(nullptr);
        QVERIFY2(article.contains(body), qPrintable(article));
        QCOMPARE(doc.articleNotes, notes);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QString errors;
        const QString text = articleText(article, &errors);
        // A chapter, which the article's type does not describe, is read
        // for its text alone: what it leaves out is not in it.
        if (chapter)
            QVERIFY2(text.contains("KQbody") && !text.contains("KQC5") && text.count("KQN5") == body.count("KQN5"),
                     qPrintable(text));
        else
            QCOMPARE(errors, QString());
    }

    // The notes box shows the notes as they are written, words of the
    // document that look like markup too.
    void notesBoxShowsTheNotesAsWritten_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("words that look like markup")
            << "<p>A<!--[if gte vml 1]><v:textbox><p>KQ&lt;b&gt;bold&lt;/b&gt; &amp;lt; KQwords</p></v:textbox>"
               "<![endif]--></p>"
            << "Left out of the article: a text box, \"KQ<b>bold</b> &lt; KQwords\", to put it in by hand.";
        QTest::newRow("plain words")
            << "<p>A<!--[if gte vml 1]><v:textbox><p>KQplain words</p></v:textbox><![endif]--></p>"
            << "Left out of the article: a text box, \"KQplain words\", to put it in by hand.";
    }
    void notesBoxShowsTheNotesAsWritten()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QTemporaryDir home;
        Application application(nullptr, home.filePath("paper.docx_data.xml"));
        answeringPrompter prompts;
        QVERIFY(savedThroughPage(application, home, html));
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(shownInBox(prompts.asked.at(0).text), shown);
    }

    // The box shows the first ten notes; every note reaches the author,
    // those beyond them in the notes file beside the article that the box
    // names, or in the box itself where that file cannot be written. A
    // notes file of an earlier article holds this one's notes afterwards.
    void everyNoteReachable_data()
    {
        QTest::addColumn<int>("equations"); // each a note
        QTest::addColumn<QString>("before"); // what stands at the notes file's path: nothing, a folder, a file
        QTest::addColumn<QString>("ending"); // the box's last line after its notes, %1 the notes file
        QTest::addColumn<bool>("inFile");    // the notes file holds every note
        QTest::newRow("29 equations") << 29 << "" << "... and 19 more: all 29 notes are in %1." << true;
        QTest::newRow("29 equations, a folder in the notes file's place")
            << 29 << "folder" << "The notes file %1 could not be written: " << false;
        QTest::newRow("2 equations") << 2 << "" << "" << false;
        QTest::newRow("2 equations, the notes file of an earlier article") << 2 << "file" << "" << true;
    }
    void everyNoteReachable()
    {
        QFETCH(int, equations);
        QFETCH(QString, before);
        QFETCH(QString, ending);
        QFETCH(bool, inFile);
        QString html;
        QStringList notes;
        for (int i = 1; i <= equations; ++i) {
            html += QStringLiteral("<p>KQb%1 ").arg(i) + equation.arg(i) + QStringLiteral(" KQa%1</p>").arg(i);
            notes << QStringLiteral("Left out of the article: an equation in the word processor's equation markup, "
                                    "after \"KQb%1\" and before \"KQa%1\", to put it in by hand.")
                         .arg(i);
        }
        QTemporaryDir home;
        const QString notesFile = home.filePath("xy1234.notes.txt");
        if (before == "folder")
            QVERIFY(QDir().mkpath(notesFile));
        if (before == "file") {
            QFile earlier(notesFile);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("A note of an earlier article.\n");
        }
        Application application(nullptr, home.filePath("paper.docx_data.xml"));
        answeringPrompter prompts;
        QVERIFY(savedThroughPage(application, home, html));
        QCOMPARE(prompts.asked.size(), 1);
        QStringList box = shownInBox(prompts.asked.at(0).text).split('\n');
        QStringList file;
        QFile written(notesFile);
        if (written.open(QIODevice::ReadOnly | QIODevice::Text))
            file = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(file, inFile ? notes : QStringList());
        if (!ending.isEmpty()) {
            QVERIFY2(box.last().startsWith(ending.arg(notesFile)), qPrintable(box.last()));
            box.removeLast();
        }
        QCOMPARE(box, inFile ? notes.mid(0, 10) : notes);
    }
};

KESTROW_TEST(ArticleNotesTest)

#include "articlenotestest.moc"
