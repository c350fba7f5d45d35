#include "common/articleentities.h"
#include "convert/showntext.h"
#include "fuzz/gumboread.h"
#include "testjob.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gumbo.h>

namespace
{

// The inline formats both readings show, by the document's names.
const QStringList formats{"b", "i", "u", "sub", "sup"};

// Text of a block as both readings write it: "<" and "&" as references,
// the formats as their tags, each run of blanks as one, a blank at a
// format's edge outside it, a format split by nothing joined.
QString normalBlock(QString block)
{
    for (QString before; before != block;) {
        before = block;
        block.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const QString &format : formats) {
            const QString open = '<' + format + '>';
            const QString close = "</" + format + '>';
            block.replace(open + ' ', ' ' + open);
            block.replace(' ' + close, close + ' ');
            block.replace(close + open, QString());
            block.replace(open + close, QString());
        }
    }
    return block.trimmed();
}

QString escaped(const QString &text)
{
    QString out = text;
    return out.replace('&', QLatin1String("&amp;")).replace('<', QLatin1String("&lt;"));
}

// The blocks of a reading: each block's text, those of the blocks it holds
// apart, in the order the blocks begin, empty ones left out.
struct blockWriter {
    QStringList blocks;
    QVector<int> open;       // the blocks open, innermost last
    QStringList openFormats; // the formats open, innermost last

    void startBlock()
    {
        open.append(blocks.size());
        blocks.append(QString());
        for (const QString &format : qAsConst(openFormats))
            blocks.last() += '<' + format + '>';
    }
    void endBlock()
    {
        if (open.isEmpty())
            return;
        for (int i = openFormats.size() - 1; i >= 0; --i)
            blocks[open.last()] += "</" + openFormats.at(i) + '>';
        open.removeLast();
    }
    void startFormat(const QString &format)
    {
        openFormats.append(format);
        add('<' + format + '>');
    }
    void endFormat() { add("</" + openFormats.takeLast() + '>'); }
    void add(const QString &markup)
    {
        if (!open.isEmpty())
            blocks[open.last()] += markup;
    }
    QStringList result() const
    {
        QStringList kept;
        for (const QString &block : blocks) {
            const QString normal = normalBlock(block);
            if (!normal.isEmpty())
                kept.append(normal);
        }
        return kept;
    }
};

// A page as an HTML5 parser reads it, as a browser does: the text of its
// paragraphs, headings and table cells, and its paragraphs' classes.
struct pageReading {
    QStringList blocks;
    QStringList classes;
};

void readNode(const GumboNode *node, blockWriter *writer, QStringList *classes)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
        writer->add(escaped(QString::fromUtf8(node->v.text.text)));
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const QString name = gumboRead::nameOf(node->v.element);
    static const QRegularExpression blockName(QStringLiteral("^(p|h[1-6]|td|th)$"));
    const bool block = blockName.match(name).hasMatch();
    const bool format = formats.contains(name);
    if (name == QLatin1String("p")) {
        if (const GumboAttribute *value = gumbo_get_attribute(&node->v.element.attributes, "class"))
            classes->append(gumboRead::valueOf(value));
    }
    if (block)
        writer->startBlock();
    if (format)
        writer->startFormat(name);
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        readNode(static_cast<const GumboNode *>(children.data[i]), writer, classes);
    if (format)
        writer->endFormat();
    if (block)
        writer->endBlock();
}

pageReading browserReading(const QString &page)
{
    const QByteArray source = page.toUtf8();
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, source.constData(), size_t(source.size()));
    blockWriter writer;
    pageReading reading;
    readNode(output->root, &writer, &reading.classes);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    reading.blocks = writer.result();
    return reading;
}

// The character an HTML name stands for, read by the HTML5 parser, or one
// of the article's own names that HTML has not ("phis", the small phi) as
// the article's table of names has it; the name in brackets where neither
// knows it.
QString characterNamed(const QString &name)
{
    const QByteArray source = "&" + name.toLatin1() + ";";
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, source.constData(), size_t(source.size()));
    QString read;
    gumboRead::eachNode(output->root, [&read](const GumboNode *node) {
        if (node->type == GUMBO_NODE_TEXT)
            read += QString::fromUtf8(node->v.text.text);
    });
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    if (read != QString::fromLatin1(source))
        return read;
    const QString own = articleEntities::sgmlToUnicode(QString::fromLatin1(source));
    bool number = false;
    const uint code = own.startsWith(QLatin1String("&#")) ? own.mid(2, own.size() - 3).toUInt(&number) : 0;
    return number ? QString::fromUcs4(&code, 1) : '[' + name + ']';
}

// Data or a value as onsgmls writes it, read back as characters: an
// entity's replacement text "[name]" as the character HTML gives that name.
QString characters(const QString &data)
{
    QString text;
    for (int i = 0; i < data.size(); ++i) {
        if (data.at(i) != QLatin1Char('\\') || i + 1 == data.size()) {
            text += data.at(i);
            continue;
        }
        const QChar next = data.at(++i);
        if (next == QLatin1Char('#')) {
            const int end = data.indexOf(QLatin1Char(';'), i);
            const uint code = data.mid(i + 1, end - i - 1).toUInt();
            text += QString::fromUcs4(&code, 1);
            i = end;
        } else if (next == QLatin1Char('|')) {
            const int end = data.indexOf(QLatin1String("\\|"), i + 1);
            QString name = data.mid(i + 1, end - i - 1).trimmed();
            if (name.startsWith('[') && name.endsWith(']'))
                name = name.mid(1, name.size() - 2).trimmed();
            text += characterNamed(name);
            i = end + 1;
        } else if (next.isDigit()) {
            const uint code = data.mid(i, 3).toUInt(nullptr, 8);
            text += QString::fromUcs4(&code, 1);
            i += 2;
        } else {
            text += next == QLatin1Char('n') ? QChar(' ') : next;
        }
    }
    return text;
}

// An article as its parser reads it: the text of the paragraphs, section
// titles and table entries of its body, each apart, the formats named as
// the document names them (a table's caption, which a table without one
// gets from the converter, left out); the values of its attributes
// ("NAME=value"); and what the parser said of it.
struct articleReading {
    QStringList blocks;
    QStringList values;
    QString errors;
};

articleReading parsedArticle(const QString &article)
{
    articleReading reading;
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("xy1234.sgml")));
    if (!file.open(QIODevice::WriteOnly)) {
        reading.errors = QStringLiteral("cannot write the article");
        return reading;
    }
    file.write(article.toUtf8());
    file.close();
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, QStringLiteral("onsgmls"),
                     {QStringLiteral("-c"), QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"),
                      file.fileName()});
    reading.errors = status.note.isEmpty() ? QString::fromLocal8Bit(parser.readAllStandardError())
                                           : QStringLiteral("onsgmls ") + status.note;
    static const QHash<QString, QString> formatNames{
        {"B", "b"}, {"IT", "i"}, {"UNL", "u"}, {"INF", "sub"}, {"SUP", "sup"}};
    static const QStringList blockNames{"P", "ST", "ENTRY"};
    blockWriter writer;
    bool inBody = false;
    bool inCaption = false;
    for (const QString &line : QString::fromUtf8(parser.readAllStandardOutput()).split('\n')) {
        const QString rest = line.mid(1);
        if (line.startsWith('A')) {
            const QString value = rest.section(' ', 2);
            if (rest.section(' ', 1, 1) == QLatin1String("CDATA"))
                reading.values.append(rest.section(' ', 0, 0) + '=' + characters(value));
        } else if (line.startsWith('(') || line.startsWith(')')) {
            const bool start = line.startsWith('(');
            if (rest == QLatin1String("BDY"))
                inBody = start;
            else if (rest == QLatin1String("TBCAPTION"))
                inCaption = start;
            else if (!inBody)
                continue;
            else if (blockNames.contains(rest))
                start ? writer.startBlock() : writer.endBlock();
            else if (formatNames.contains(rest))
                start ? writer.startFormat(formatNames.value(rest)) : writer.endFormat();
        } else if (line.startsWith('-') && inBody && !inCaption) {
            writer.add(escaped(characters(rest)));
        }
    }
    reading.blocks = writer.result();
    return reading;
}

QString page(const QString &body)
{
    return "<html><body>" + body + "</body></html>";
}

// The article of a page, as "Add from the clipboard" ("html") and "SAVE"
// make it; *notes gets what the save says, *preview the preview's body.
QString articleOf(const QString &html, QStringList *notes, QString *preview = nullptr)
{
    QTemporaryDir folder;
    trovHtmlDoc converter;
    converter.setFilename(folder.filePath(QStringLiteral("xy1234.htm")));
    converter.articleDate = QDate(2021, 3, 15);
    converter.addElement(html, QStringLiteral("html"));
    const QString article = converter.getSgml(preview);
    *notes = converter.articleNotes;
    return article;
}

// The runs of ASCII letters and digits of the text, a character the
// article's type refuses (a control, a noncharacter) left out first.
QStringList words(const QStringList &blocks)
{
    QString text;
    for (const uint code : blocks.join(' ').toUcs4()) {
        const QChar::Category category = QChar::category(code);
        if ((category == QChar::Other_Control && !QChar::isSpace(code)) || QChar::isNonCharacter(code))
            continue;
        text += QString::fromUcs4(&code, 1);
    }
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts);
}

} // namespace

// The document read as a browser reads it, judged on the article: its text
// and formats as the article's parser reads them against the page as an
// HTML5 parser reads it.
class DocumentHtmlTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
    }

    // A numeric reference is the character a browser reads: 128 to 159 as
    // Windows-1252 has them, with or without ";", and one that names no
    // character as U+FFFD. A character the article's type refuses is left
    // out with a note; none of the words around it is lost or joined.
    void numericReferences_data()
    {
        QTest::addColumn<QString>("text"); // of a paragraph
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("note"); // what a note of the save names
        QTest::newRow("quote and dash of a copied page") << "Smith&#146;s range 1&#150;2 KQC1"
                                                         << "Smith's range 1\u20132 KQC1"
                                                         << "";
        QTest::newRow("euro, ellipsis, Y with diaeresis") << "&#128;5 a&#133; &#159;X &#x80; b&#X85;c"
                                                          << "\u20ac5 a\u2026 \u0178X \u20ac b\u2026c"
                                                          << "";
        QTest::newRow("without their semicolons") << "Smith&#146s a&#133 &#x96z"
                                                  << "Smith's a\u2026 \u2013z"
                                                  << "";
        QTest::newRow("no character") << "a&#0;b c&#xD800;d &#55349;&#56421; e&#x110000; f&#99999999999;g"
                                      << "a\ufffdb c\ufffdd \ufffd\ufffd e\ufffd f\ufffdg"
                                      << "U+FFFD";
        QTest::newRow("controls and the codes Windows-1252 leaves empty")
            << "u &#129; v &#x8D; w &#1; x &#31; y&#13;z &#127; KQC2"
            << "u v w x y z KQC2"
            << "The article leaves out 5 characters that its document type does not allow: U+0081, U+008D, U+0001, "
               "U+001F, U+007F.";
    }
    void numericReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, article);
        QFETCH(QString, note);
        const QString html = page("<p>" + text + "</p>");
        QStringList notes;
        const articleReading read = parsedArticle(articleOf(html, &notes));
        QCOMPARE(read.errors, QString());
        QCOMPARE(read.blocks, QStringList{article});
        QCOMPARE(words(read.blocks), words(browserReading(html).blocks));
        if (!note.isEmpty())
            QVERIFY2(notes.filter(note).size() == 1, qPrintable(notes.join('\n')));
    }

    // The same in a value: a data file's code, which the article takes
    // from the paragraph's class.
    void numericReferencesInAValue()
    {
        const QString html = page("<p class=\"Vexadatafile_pdbref_1abc&#150;x&#146;y&#133z&#0;\">c</p><p>KQ</p>");
        QStringList notes;
        const articleReading read = parsedArticle(articleOf(html, &notes));
        QCOMPARE(read.errors, QString());
        const QStringList locator = read.values.filter(QRegularExpression(QStringLiteral("^LOCATOR=")));
        QCOMPARE(locator, QStringList{"LOCATOR=1abc\u2013x'y\u2026z\ufffd"});
        const QStringList classes = browserReading(html).classes;
        QCOMPARE(words({locator.first().mid(8)}), words({classes.first().mid(20)}));
    }

    // A letter typed in the Symbol font, which a word processor writes as
    // the Latin letter (or the private-use character) of the font's code,
    // is the character that font shows, in the article and its preview,
    // however the font is set; text in another font stays as written. A
    // character the font's table names none for stays as written, named
    // in the notes.
    void symbolFont_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shown"); // the paragraph's text
        QTest::addColumn<QString>("named"); // by the note, or none
        const QString symbol = "<span style='font-family:Symbol'>%1</span>";
        QTest::newRow("letters and infinity")
            << "<p class=MsoNormal>angles (" + symbol.arg("f") + ", " + symbol.arg("b") + ") and " + symbol.arg("W") +
                   " = " + symbol.arg("\u00a5") + "</p>"
            << "angles (\u03c6, \u03b2) and \u03a9 = \u221e" << "";
        QTest::newRow("the word processor's symbol characters")
            << "<p><span style='font-family:Symbol;mso-ascii-font-family:\"Times New Roman\"'><span "
               "style='mso-char-type:symbol;mso-symbol-font-family:Symbol'>D</span></span>I/<span "
               "style='mso-char-type:symbol;mso-symbol-font-family:Symbol'>s</span>(I), Cu<i>K</i><span "
               "style='mso-char-type:symbol;mso-symbol-font-family:Symbol'>a</span></p>"
            << "\u0394I/\u03c3(I), Cu<i>K</i>\u03b1" << "";
        QTest::newRow("font element, quoted and listed families, private-use codes")
            << "<p>2<font face=Symbol>Q</font> <span style='font-size:9pt; font-family: \"Symbol\", serif'>\uf0b1</span>"
               "<span style=\"font-family:'symbol'\">&#xF0B4;&#176;&#xb3;</span></p>"
            << "2\u0398 \u00b1\u00d7\u00b0\u2265" << "";
        QTest::newRow("another font inside, or first")
            << "<p><span style='font-family:Symbol'>Q<span style='font-family:Arial'>Q</span>Q</span> <span "
               "style='font-family:Times, Symbol'>W</span> <span style='font-family:Symbol;mso-char-type:symbol;"
               "mso-symbol-font-family:Wingdings'>W</span></p>"
            << "\u0398Q\u0398 W W" << "";
        QTest::newRow("references and markup characters")
            << "<p>" + symbol.arg("&lt;&amp;&yen;&gt; <b>a</b>") + "</p>" << "&lt;&amp;\u221e> <b>\u03b1</b>" << "";
        QTest::newRow("characters the table does not name")
            << "<p>x " + symbol.arg("`a\u03b1&#xF0F0;") + " y</p>" << "x `\u03b1\u03b1\uf0f0 y"
            << "U+0060 \"`\", U+03B1 \"\u03b1\", U+F0F0 \"\uf0f0\"";
    }
    void symbolFont()
    {
        QFETCH(QString, body);
        QFETCH(QString, shown);
        QFETCH(QString, named);
        QStringList notes;
        QString preview;
        const articleReading read = parsedArticle(articleOf(page(body), &notes, &preview));
        QCOMPARE(read.errors, QString());
        QCOMPARE(read.blocks, QStringList{shown});
        QString text = shown;
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        QVERIFY2(shownText::of(preview).contains(shownText::of(text)), qPrintable(preview));
        const QStringList said = notes.filter(QStringLiteral("Symbol font"));
        QCOMPARE(said.size(), named.isEmpty() ? 0 : 1);
        if (!named.isEmpty())
            QVERIFY2(said.first().contains(named), qPrintable(said.first()));
    }

    // A paragraph that is only a section word is the author's heading,
    // which the article leaves out: a list's item of that word ("References"
    // ending a contents list, after a list in it too) is the author's text.
    void listItemsKeepSectionWords()
    {
        const QString body = "<p>References</p><p><b>Abstract:</b></p><h2>Keywords</h2><ul><li>Intro</li>"
                             "<li>References</li></ul><ol><li>Data<ol><li>Cell</li></ol></li><li><b>References</b>"
                             "</li></ol><ul><li><p>Figures</p></li></ul><p>End</p>";
        QStringList notes;
        const articleReading read = parsedArticle(articleOf(page(body), &notes));
        QCOMPARE(read.errors, QString());
        QCOMPARE(read.blocks,
                 QStringList({"Intro References", "Data", "Cell", "<b>References</b>", "Figures", "End"}));
    }

    // A raw NUL byte of the document, as the clipboard hands the page
    // over, is left out as a browser leaves it out, named as the other
    // characters the article leaves out are, and the text after it stays.
    void nulBytesLeftOut()
    {
        QTemporaryDir home;
        Application application(nullptr, home.filePath(QStringLiteral("paper.docx_data.xml")), true);
        static const char bytes[] = "<html><body><p class=MsoNormal>KQ1 before\0KQ2 after</p>\0<table "
                                    "class=Vexatable><tr><td>KQ3\0 cell</td></tr></table><p>KQ4 <b>bold\0</b> "
                                    "end</p></body></html>";
        const QByteArray document(bytes, int(sizeof(bytes)) - 1);
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/html"), document);
        QApplication::clipboard()->setMimeData(data);
        QStringList notes;
        const articleReading read = parsedArticle(articleOf(application.getClipboardHtml(), &notes));
        QCOMPARE(read.errors, QString());
        QCOMPARE(read.blocks, QStringList({"KQ1 beforeKQ2 after", "KQ4 <b>bold</b> end", "KQ3 cell"}));
        QVERIFY2(notes.filter(QStringLiteral("U+0000")).size() == 1, qPrintable(notes.join('\n')));
    }

    // An end tag of a format that closes nothing, as a browser reads the
    // document, is none: the article formats no text before it. A format
    // left open by an earlier paragraph is open in the next one, as before;
    // a table cell is a scope of its own, as a browser reads it.
    void endTagsClosingNothing_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<bool>("asBrowser"); // the page reads so too
        for (const QString &format : formats) {
            const QString end = "</" + format + '>';
            QTest::newRow(qPrintable(end + " in a paragraph"))
                << "<p>Plain words first, then 120" + end + " 223-251.</p>"
                << QStringList{"Plain words first, then 120 223-251."} << true;
        }
        QTest::newRow("in a heading") << "<h1 class=Vexaheading1>Results</i> in brief</h1>"
                                      << QStringList{"Results in brief"} << true;
        QTest::newRow("in a table cell") << "<table><tr><td>cell text</i> end</td></tr></table>"
                                         << QStringList{"cell text end"} << true;
        QTest::newRow("in a journal table")
            << "<table class=Vexatable><tr><td>cell</u> text</td><td>b<sup>c</td><td>d</sup>e</td></tr></table>"
            << QStringList{"cell text", "b<sup>c</sup>", "de"} << true;
        QTest::newRow("opened in another cell")
            << "<table><tr><td>x <b>y</td><td>z</b> w</td></tr></table>" << QStringList{"x <b>y</b>", "z w"} << true;
        QTest::newRow("opened in an earlier paragraph")
            << "<p>g <b>h</p><p>k</b> l</p>" << QStringList{"g <b>h</b>", "<b>k</b> l"} << true;
        // A browser opens b, i and u again in the next paragraph, not sub
        // and sup: the article opens each, as it did.
        QTest::newRow("subscript opened in an earlier paragraph")
            << "<p>a <i>b<sub>c</p><p>d</sub>e</i> f</p>"
            << QStringList{"a <i>b<sub>c</sub></i>", "<i><sub>d</sub>e</i> f"} << false;
    }
    void endTagsClosingNothing()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, blocks);
        QFETCH(bool, asBrowser);
        QStringList notes;
        const articleReading read = parsedArticle(articleOf(page(body), &notes));
        QCOMPARE(read.errors, QString());
        QCOMPARE(read.blocks, blocks);
        if (asBrowser)
            QCOMPARE(browserReading(page(body)).blocks, blocks);
    }
};

KESTROW_TEST(DocumentHtmlTest)

#include "documenthtmltest.moc"
