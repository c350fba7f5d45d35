// HTML to article markup, and the agreement files beside the article.

#include "trovauthors/trovhtmldoc.h"

#include "common/articleentities.h"
#include "common/fileread.h"
#include "convert/htmltokens.h"
#include "trovauthors/textfiles.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

enum Flags { Greedy = 0, Minimal = 1, AnyCase = 2 };

// A pattern in the converter's dialect: "." and "\s" reach across line
// breaks and no-break spaces. Minimal rows are written with lazy quantifiers.
QRegularExpression rx(const QString &pattern, int flags = Greedy)
{
    QRegularExpression::PatternOptions options =
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::UseUnicodePropertiesOption;
    if (flags & AnyCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

// Replaces every match in one pass. In the template only a backslash and the
// number of an existing capture stand for the capture; every other backslash
// is copied, so TeX such as "\eqno" passes as written.
QString replaceAll(const QString &text, const QRegularExpression &pattern, const QString &templ)
{
    QString result;
    int from = 0;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.midRef(from, m.capturedStart() - from);
        for (int i = 0; i < templ.size(); ++i) {
            const QChar c = templ.at(i);
            if (c == QLatin1Char('\\') && i + 1 < templ.size() && templ.at(i + 1) >= QLatin1Char('1') &&
                templ.at(i + 1) <= QLatin1Char('9') && templ.at(i + 1).digitValue() <= pattern.captureCount()) {
                result += m.captured(templ.at(i + 1).digitValue());
                ++i;
            } else {
                result += c;
            }
        }
        from = m.capturedEnd();
    }
    if (from == 0)
        return text;
    return result + text.midRef(from);
}

QString repeatAll(QString text, const QRegularExpression &pattern, const QString &templ)
{
    while (pattern.match(text).hasMatch())
        text = replaceAll(text, pattern, templ);
    return text;
}

// Every "&amp;Quot;" as a double quote; inside a tag, where one would end
// the attribute value that holds it, as its character reference. Where the
// tags are is read from the markup's tokens: a ">" of the text ends none.
QString quotesFromNames(const QString &text)
{
    static const QLatin1String name("&amp;Quot;");
    if (!text.contains(name))
        return text;
    const QVector<htmlTokens::Token> tokens = htmlTokens::read(text);
    QString result;
    int copied = 0;
    int k = 0;
    for (int at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.size())) {
        while (k < tokens.size() && tokens.at(k).to <= at)
            ++k;
        const bool inTag = k < tokens.size() && tokens.at(k).from <= at &&
                           (tokens.at(k).kind == htmlTokens::Token::StartTag ||
                            tokens.at(k).kind == htmlTokens::Token::EndTag);
        result += text.midRef(copied, at - copied) + QLatin1String(inTag ? "&#34;" : "\"");
        copied = at + name.size();
    }
    return result + text.midRef(copied);
}

} // namespace

QString trovHtmlDoc::htmtosgml(const QString &input)
{
    const QString blanks = QStringLiteral("\\s+");
    QString text = input;
    auto row = [&text](const char *pattern, const char *templ, int flags = Greedy) {
        text = replaceAll(text, rx(QString::fromLatin1(pattern), flags), QString::fromLatin1(templ));
    };
    // Footnotes and display formulas.
    row("<span\\s+class=\"fnr\"\\s+(id=\"fn\\d+\")[^>]*>\\d+</span>", "<fnr \\1>");
    row("<div\\s+class=\"fn\"\\s+(id=\"fn\\d+\")[^>]*?>(.*?)</div><!--\\s+fn\\s+-->", "<fn \\1>\\2</fn>", Minimal);
    row("<fi>\\s*</fi>", "");
    row("</fi>\\s+([\\.,;:\\)\\]\\}])", "</fi>\\1");
    row("<p>\\s*?<fi>([^<]+?)</fi>([\\s\\.,;]+?\\s*?)([\\(\\[](?:eq[^\\s]+?\\s*?)??\\d+?[\\)\\]]|(?:eq[^\\s]+?\\s*?)??\\d+?)"
        "\\s*?</p>",
        "<p><fd>\\1 \\2 \\eqno\\3</fd></p>", Minimal | AnyCase);
    row("<p>\\s*?<fi>([^<]+?)</fi>\\s*?</p>\\s*?<p>([\\s\\.,;]*?)([\\(\\[]??\\s*?\\d+?[\\)\\]]?" "?)\\s*?</p>",
        "<p><fd>\\1 \\2 \\eqno\\3</fd></p>", Minimal | AnyCase);
    row("<p>\\s*?<fi>([^<]+?)</fi>([\\s\\.,;]+?\\s*?)</p>", "<p><fd>\\1 \\2</fd></p>", Minimal);

    // White space and structure.
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(rx(blanks), QStringLiteral(" "));
    row("</p>\\s*<p>\\s*<fd>", "<fd>");
    row("</fd>\\s*</p>\\s*<p>", "</fd>");
    text.replace(QStringLiteral("</div><!-- app -->"), QStringLiteral("</app>"));
    text.replace(QStringLiteral("</div>"), QStringLiteral("</sec>"));
    row("<div\\s[^>]+(id=\"app[^\"]+\")[^>]*>", "<app \\1>");
    row("<div\\s[^>]+(id=\"sec[^\"]+\")[^>]*>", "<sec \\1>");
    row("<h\\d+>", "<st>");
    row("</h\\d+>", "</st>");
    const char *const literal[][2] = {{"<sub>", "<inf>"}, {"</sub>", "</inf>"}, {"<i>", "<it>"},
                                      {"</i>", "</it>"},  {"<u>", "<unl>"},     {"</u>", "</unl>"}};
    for (const auto &pair : literal)
        text.replace(QLatin1String(pair[0]), QLatin1String(pair[1]));
    text.replace(rx(blanks), QStringLiteral(" "));
    row("<a\\s[^>]*href=\"#bbr\\d+[^>]+>[^<]*</a>", "");

    // A name of HTML that the article does not declare is read as its
    // character, which the entity table writes as the article's.
    text = htmtosgmlEnts(undeclaredNamesAsReferences(text));

    // Entities inside formulas become TeX control words.
    text = repeatAll(text, rx(QStringLiteral("(<fd>[^<]*)&([A-Za-z0-9]+);([^<]*</fd>)")), QStringLiteral("\\1\\\\2 \\3"));
    text = repeatAll(text, rx(QStringLiteral("(<fi>[^<]*)&([A-Za-z0-9]+);([^<]*</fi>)")), QStringLiteral("\\1\\\\2 \\3"));
    text = repeatAll(text, rx(QStringLiteral("(<fi>[^<]*)(\\\\[lr]ang)\\s([^<]*</fi>)")), QStringLiteral("\\1\\2le \\3"));
    text = repeatAll(text, rx(QStringLiteral("(<fd>[^<]*)(\\\\[lr]ang)\\s([^<]*</fd>)")), QStringLiteral("\\1\\2le \\3"));
    row("\\\\buildrel\\{\\\\wedge\\s\\}\\\\over\\{", " \\widehat{");
    row("\\\\buildrel\\{-\\s*\\}\\\\over\\{", " \\overline{");

    // Display formulas are numbered in document order.
    int counter = 0;
    for (int at = text.indexOf(QStringLiteral("<fd>")); at >= 0; at = text.indexOf(QStringLiteral("<fd>"), at + 11)) {
        ++counter;
        text.replace(at, 4, QStringLiteral("<fd id=\"fd%1\">").arg(counter));
    }

    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(rx(blanks), QStringLiteral(" "));
    row("<p>\\s*", "<p>");
    row("<p>\\s*</p>", "");
    text.replace(QStringLiteral("</p><p><fd>"), QStringLiteral("<fd>"));
    row("</fd>\\s*</p>\\s*<p>", "</fd>");
    // The document's own references reach the article only as names the
    // article declares and numbers of characters; inside formulas every
    // name has become a control word above.
    text = undeclaredReferencesAsText(text);
    text.replace(QStringLiteral("&amp;quot;"), QStringLiteral("'"));
    text = quotesFromNames(text);
    text.replace(QStringLiteral("<query>"), QStringLiteral("<?show [query]>"));
    text.replace(QStringLiteral("</query>"), QStringLiteral("<?show [/query]>"));
    text.replace(QStringLiteral("<fi>"), QStringLiteral("<fi type=\"tex\">"));
    text.replace(QStringLiteral("<fd "), QStringLiteral("<fd type=\"tex\" "));
    return text;
}

int trovHtmlDoc::checkCopyrightSgml(const QString &code, const QString &articlePath, QString *note)
{
    Q_UNUSED(code)
    const QString base = articlePath.left(articlePath.size() - 5);
    // The agreements lie beside the article, in the document's folder.
    const QString folder = QFileInfo(articlePath).absolutePath();
    const auto agreement = [&base, &folder](const char *name) {
        QString refused;
        return textFiles::read(base + QLatin1String(name), folder, fileRead::recordLimit, &refused);
    };
    const QString copyright = agreement("copyright.txt");
    if (!agreement("openaccess.txt").trimmed().isEmpty())
        return 0;
    if (!copyright.trimmed().isEmpty())
        return 1;
    if (note)
        *note = QStringLiteral("<p>Note: no copyright or license agreement - \n Check that a request appears on the proof</p>");
    return 2;
}

void trovHtmlDoc::entityrep(QString *table, const QString &reference, const QString &name)
{
    const int code = QString(reference).remove(QRegularExpression(QStringLiteral("[&#;]"))).trimmed().toInt();
    if (code < 0)
        return;
    *table += QStringLiteral("<tr><td>") + reference + QStringLiteral("</td><td>&#x") + QString::number(code, 16) +
              QStringLiteral(";</td><td>") + name + QStringLiteral("</td><td>") + QChar(code) + QStringLiteral("</td></tr>");
}
