#include "fuzz/articletext.h"
#include "fuzz/gumboread.h"
#include "testjob.h"
#include "testrunner.h"
#include "trovauthors/trovhtmldoc.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <gumbo.h>

namespace
{

using WordCounts = QHash<QString, int>;

WordCounts wordCounts(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9]+"));
    WordCounts counts;
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();)
        ++counts[it.next().captured(0).toLower()];
    return counts;
}

// Whether an element's style lays it out as a block, or (of a flexible
// box or a grid) lays out its elements so.
bool styledAsBlock(const GumboNode *node, bool items)
{
    static const QRegularExpression block(
        QStringLiteral("display\\s*:\\s*(block|flex|grid|table|list-item|flow-root)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression box(QStringLiteral("display\\s*:\\s*(block\\s+)?(flex|grid)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (node->type != GUMBO_NODE_ELEMENT)
        return false;
    const GumboAttribute *style = gumbo_get_attribute(&node->v.element.attributes, "style");
    return style && (items ? box : block).match(QString::fromUtf8(style->value)).hasMatch();
}

// The text a browser shows of a node: its text, a blank around every
// element not laid out within a line, nothing of what it does not show.
void appendShown(const GumboNode *node, QString *text)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        *text += QString::fromUtf8(node->v.text.text);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return;
    static const QSet<QString> hidden{"head", "script", "style", "template", "title", "textarea", "noscript"};
    static const QSet<QString> inLine{"a", "b", "i", "u", "sub", "sup", "span", "font", "em", "strong", "small", "img"};
    const QString name = gumboRead::nameOf(node->v.element);
    if (hidden.contains(name))
        return;
    const bool parts = !inLine.contains(name) || styledAsBlock(node, false) ||
                       (node->parent && styledAsBlock(node->parent, true));
    if (parts)
        *text += QLatin1Char(' ');
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        appendShown(static_cast<const GumboNode *>(children.data[i]), text);
    if (parts)
        *text += QLatin1Char(' ');
}

// Each word of a page with the times a browser shows it there.
WordCounts pageWords(const QString &html)
{
    const QByteArray source = html.toUtf8();
    GumboOutput *parsed = gumbo_parse(source.constData());
    QString text;
    appendShown(parsed->root, &text);
    gumbo_destroy_output(&kGumboDefaultOptions, parsed);
    return wordCounts(text);
}

// Each word of an article file with the times its SGML parser reads it
// there, as the README's check reads the article; *errors gets what the
// parser said.
WordCounts articleWords(const QString &path, QString *errors)
{
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, "onsgmls", {"-c", QCoreApplication::applicationDirPath() + "/sgml/catalog", path});
    *errors = status.note.isEmpty() ? QString::fromLocal8Bit(parser.readAllStandardError()) : "onsgmls " + status.note;
    if (status.note.isEmpty() && status != 0)
        *errors += QStringLiteral("exit code %1").arg(status);
    return wordCounts(articleText::of(parser.readAllStandardOutput()));
}

} // namespace

// A page as a browser's clipboard gives it, added as "html": every word a
// browser shows of it stands in the article as often, a word of its own
// (none lost, none run together), and the article passes the README's
// check. The marked words ("kq...") stand there exactly as often: none is
// written twice and none that a browser does not show gets in.
class PageWordsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyWordKept_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("checked"); // all the page's words where empty
        QTest::newRow("divisions before a paragraph")
            << "<div>KQa words</div><div>KQb words</div><p>KQc</p>" << QStringList();
        QTest::newRow("divisions alone") << "<div>KQa words</div><div>KQb words</div>" << QStringList();
        QTest::newRow("nested divisions and divisions of paragraphs")
            << "<div>KQouter <b>bold</b><div>KQinner</div>KQafter</div><div><p>KQpara1</p><p>KQpara2</p></div>"
               "<div class=WordSection1><p class=MsoNormal>KQword1</p>\n<p class=MsoNormal>KQword2</p></div>"
            << QStringList();
        QTest::newRow("text between paragraphs and after a block in one")
            << "KQbefore<p>KQp1</p>KQbetween<p>KQp2<div>KQdiv</div>KQrest</p>KQend" << QStringList();
        QTest::newRow("list items and line breaks")
            << "<ul><li>KQalpha</li><li>KQbeta</li></ul><ol><li>KQgamma<li><b>KQdelta</b></ol>"
               "<p>KQline1<br>KQline2<br/><i>KQline3</i></p>"
            << QStringList();
        QTest::newRow("blocks inside a heading and a list item")
            << "<h1>KQhead<div>KQdiv</div>KQafter</h1><ul><li><div>KQx</div>KQy</li><li>KQz<dl><dd>KQdd</dl></li></ul>"
            << QStringList();
        QTest::newRow("caption of a journal table")
            << "<table class=Vexatable><caption>KQjournal caption</caption><tr><td>KQj1</td><td>KQj2</td></tr></table>"
            << QStringList();
        // A browser ends a caption where another begins and shows the text
        // after the inner one's end beside the table.
        QTest::newRow("caption in a caption of a journal table")
            << "<table class=Vexatable><caption>KQc1 <caption>KQc2</caption> KQc3</caption><tr><td>KQj1</td></tr>"
               "</table>"
            << QStringList();
        QTest::newRow("line breaks in cells")
            << "<table border=1><tr><td>KQa<br>KQb</td></tr></table>"
               "<table class=Vexatable><tr><td>KQc<br>KQd</td><td>KQe</td></tr></table>"
            << QStringList();
        QTest::newRow("head, script and style stay out")
            << "<html><head><title>KQtitle</title><style>p { KQstyle: 1 }</style></head><body>"
               "<script>var KQscript = 1;</script><div>KQshown</div><div>KQtoo</div></body></html>"
            << QStringList();
        // A browser's clipboard leaves out the blank beside an element that
        // a style lays out as a block, or as an item of a flexible box or
        // grid; one laid out within a line parts nothing.
        QTest::newRow("elements a style lays out as blocks")
            << "<p>KQ1 label:<span style=\"display: block\">KQ2 shown on its own line</span>KQ3 after it.</p>"
               "<div style=\"display: flex\"><span>KQ4 first</span><span>KQ5 second</span></div>"
               "<p>KQa<span style=\"color: red; display: list-item !important\">KQb</span>KQc<a "
               "style='display:table-cell'>KQd</a>KQe<span style=\"display: block flex\">KQf</span>KQg</p>"
               "<div style=\"display:grid\"><b>KQh</b><i>KQi</i></div>"
            << QStringList();
        QTest::newRow("elements a style lays out within a line")
            << "<p>KQj<span style=\"display:inline\">KQk</span>KQl<span style=\"display: inline-block\">KQm</span>"
               "KQn<span style=\"display: inline flex\">KQo</span>KQp</p>"
            << QStringList();
        QTest::newRow("page copied from a browser")
            << "<p>KQbody before the list.</p><ul><li>alpha</li><li>beta</li></ul><ol><li>gamma</li><li>delta</li></ol>"
               "<dl><dt>KQterm</dt><dd>KQdefinition</dd></dl><blockquote>KQquoted words</blockquote><div>KQdivision "
               "words</div><table border=1><caption>KQcaption Ni\u2014N bond lengths</caption><tr><td>KQcell</td></tr>"
               "</table><figure><img src=\"f.png\"><figcaption>KQfigcaption The molecule</figcaption></figure>"
               "<p>line one<br>line two</p><p>Smith&#146;s range 1&#150;2 KQC1</p><div id=ftn2>KQBifurcated</div>"
               "<p><a href=ftnref2></ax> bonds</p><p>KQEND</p>"
            << QStringList();
    }
    void everyWordKept()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, checked);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        const std::unique_ptr<QTemporaryDir> folder = testrunner::unmarkedFolder();
        trovHtmlDoc doc;
        doc.setFilename(folder->filePath("xy1234.htm"));
        doc.articleDate = QDate(2021, 3, 15);
        doc.addElement(html, "html");
        const QString article = doc.getSgml(nullptr);
        const QString path = folder->filePath("xy1234.sgml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(article.toUtf8());
        file.close();
        QString errors;
        WordCounts held = articleWords(path, &errors);
        QCOMPARE(errors, QString());
        const WordCounts shown = pageWords(html);
        QStringList wrong;
        for (auto it = shown.constBegin(); it != shown.constEnd(); ++it) {
            const bool marked = it.key().startsWith(QLatin1String("kq"));
            const int times = held.value(it.key());
            if ((checked.isEmpty() || checked.contains(it.key())) &&
                (marked ? times != it.value() : times < it.value()))
                wrong << QStringLiteral("%1 (%2 times shown, %3 in the article)")
                             .arg(it.key())
                             .arg(it.value())
                             .arg(times);
        }
        for (auto it = held.constBegin(); it != held.constEnd(); ++it) {
            if (it.key().startsWith(QLatin1String("kq")) && !shown.contains(it.key()))
                wrong << QStringLiteral("%1 (not shown, %2 in the article)").arg(it.key()).arg(it.value());
        }
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", ")) + QLatin1String("\n") + article));
    }
};

#include "pagewordstest.moc"
KESTROW_TEST(PageWordsTest)
