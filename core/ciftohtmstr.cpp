#include "core/cifcore.h"

#include "convert/htmsymboltable.h"
#include "convert/pageedit.h"
#include "convert/pagetidy.h"
#include "convert/textsearch.h"
#include "convert/writtentext.h"

#include <QRegExp>
#include <QStringList>

#include <numeric>

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

// The uncertainty spacer "&esdsp;" before a standard uncertainty in
// parentheses behind a number of two digits or more: what the expression
// (\b)(\d+\.?\d+)(\(\d+\)) marks, found from the parentheses rather than by
// trying the expression at every place of a long text.
QString spaceUncertainties(const QString &html)
{
    QString out;
    int copied = 0;
    for (int open = html.indexOf(QLatin1Char('(')); open >= 0; open = html.indexOf(QLatin1Char('('), open + 1)) {
        int close = open + 1;
        while (close < html.size() && html.at(close).isDigit())
            ++close;
        if (close == open + 1 || close >= html.size() || html.at(close) != QLatin1Char(')'))
            continue;
        int digits = open; // the digits right before the parenthesis
        while (digits > 0 && html.at(digits - 1).isDigit())
            --digits;
        if (digits == open)
            continue;
        // A number with a decimal point, starting at a word boundary ...
        bool number = false;
        if (digits >= 2 && html.at(digits - 1) == QLatin1Char('.') && html.at(digits - 2).isDigit()) {
            int start = digits - 1;
            while (start > 0 && html.at(start - 1).isDigit())
                --start;
            number = start == 0 || !isWordCharacter(html.at(start - 1));
        }
        // ... or two digits at least after one.
        if (!number)
            number = open - digits >= 2 && (digits == 0 || !isWordCharacter(html.at(digits - 1)));
        if (!number)
            continue;
        out += html.midRef(copied, open - copied);
        out += QLatin1String("&esdsp;");
        copied = open;
        open = close;
    }
    if (copied == 0)
        return html;
    out += html.midRef(copied);
    return out;
}

// The length of the family "Standard Symbols l" written at the place in any
// letter case and with any white space between the words, as
// ^[Ss][Tt][Aa][Nn][Dd][Aa][Rr][Dd]\s+[Ss][Yy][Mm][Bb][Oo][Ll][Ss]\s+[Ll]
// matches it there; 0 where it does not stand.
int symbolFamilyAt(const QString &html, int at)
{
    int i = at;
    const auto letters = [&](QLatin1String lower) {
        for (const char c : lower) {
            // Only the two ASCII letters give c when lowered this way.
            if (i >= html.size() || (html.at(i).unicode() | 0x20) != ushort(c))
                return false;
            ++i;
        }
        return true;
    };
    const auto blanks = [&] {
        const int start = i;
        while (i < html.size() && html.at(i).isSpace())
            ++i;
        return i > start;
    };
    if (letters(QLatin1String("standard")) && blanks() && letters(QLatin1String("symbols")) && blanks()
        && letters(QLatin1String("l")))
        return i - at;
    return 0;
}

// Every mention of the family "Standard Symbols l", in any letter case and
// with any white space between the words, names the given font instead.
QString fontNamed(const QString &html, const QString &font)
{
    QString out;
    int copied = 0;
    for (int at = 0; at < html.size(); ++at) {
        if ((html.at(at).unicode() | 0x20) != 's')
            continue;
        const int length = symbolFamilyAt(html, at);
        if (length == 0)
            continue;
        out += html.midRef(copied, at - copied);
        out += font;
        copied = at + length;
        at = copied - 1;
    }
    if (copied == 0)
        return html;
    out += html.midRef(copied);
    return out;
}

// The same in the style attributes of the text's tags, the symbol-font
// spans: the words in its text, a title or an alternative text stay as
// the CIF has them.
QString nameSymbolFont(const QString &html, const QString &font)
{
    if (fontNamed(html, font) == html)
        return html;
    // Mostly the spans the conversion writes, whose "<" no text holds, are
    // all the mentions.
    const QLatin1String span("<span style=\"font-family:Standard Symbols l\">");
    QString others = html;
    others.remove(span);
    if (fontNamed(others, font) == others) {
        QString named = html;
        return named.replace(span, QLatin1String("<span style=\"font-family:") +
                                       QString(font).replace(QLatin1Char('"'), QLatin1String("&quot;")) +
                                       QLatin1String("\">"));
    }
    pageEdit::page page(html);
    QVector<int> all(page.pieces().size());
    std::iota(all.begin(), all.end(), 0);
    pageTidy::inStyleValues(page, all, [&font](QString *value) {
        const QString named = fontNamed(*value, font);
        if (named == *value)
            return false;
        *value = named;
        return true;
    });
    return page.html();
}

} // namespace

QString cifCore::cifToHtmStr(const QString &value, const QString &options, bool *ok)
{
    *ok = true;
    QString html = value.trimmed();
    if (html.isEmpty()) {
        html = QStringLiteral("?");
        cleanupHtml(&html);
        return html;
    }

    // Addresses and marked text stay as written through every step below:
    // the markup conversion, the word lists, program names and units.
    const writtenText::aside written(&html);
    bool converted = true;
    html = ciftohtmEnts(html, appDir, &converted);
    if (!converted) {
        *ok = false;
        mismatchedMarkup = true;
    }

    // The formatting works on the HTML the markup became; the spacer codes
    // it writes become pictures or characters only afterwards.
    const bool units = !options.contains(QLatin1String("nounitformat"));
    if (units)
        html = spaceUncertainties(html);

    // "et al." in italics, with its dot inside and one blank before it. Each
    // step needs an "et" to change anything, which most values lack.
    if (textSearch::find(html, u"et") >= 0) {
        html = findreplaceRexPy(html, QStringLiteral(R"((?<!<i>)\b(et)\.?\s*(al)(\.?|\b))"),
                                QStringLiteral("<i>%1 %2</i>%3"), 1);
        textSearch::replaceAll(html, u"<i>et al</i>.", u"<i>et al.</i>");
        textSearch::replaceAll(html, u"<i>et al</i>", u"<i>et al.</i>");
        html.replace(QRegExp(QStringLiteral(R"(([^\s])<i>et\s+al)")), QStringLiteral(R"(\1 <i>et al)"));
    }

    const QString programs = appDir + QLatin1String("py/prog.map");
    if (options.contains(QLatin1String("fullformat"))) {
        html = formatChemicalNames(html);
        html = formatGeneral(html, {appDir + QLatin1String("py/htmlsgml.map"), appDir + QLatin1String("py/html.map")});
        html = formatComProgs(html, programs);
        html.replace(QLatin1String("<img height=12"), QLatin1String("<img height=\"12\""));
        html = unitFormat(html);
    } else if (options.contains(QLatin1String("progformat"))) {
        html = formatComProgs(html, programs);
    }
    if (units)
        html = findreplaceUnits(html);

    const QString placeholder = htmSymbolTable::appFolderPlaceholder();
    html = findreplaceImg(html, QStringLiteral("&esdsp;"), QStringLiteral("esdsp.png"), placeholder);
    html = findreplaceImg(html, QStringLiteral("&unitsp;"), QStringLiteral("unitsp.png"), placeholder);
    textSearch::replaceAll(html, u"&esdsp;", u"&#160;");
    textSearch::replaceAll(html, u"&unitsp;", u" ");
    textSearch::replaceAll(html, placeholder, appDir);

    // The spans name the user's symbol font. An empty setting keeps the
    // family the spans were written with rather than naming none.
    if (!symbolFont.isEmpty() && symbolFont.toLower() != QLatin1String("standard symbols l"))
        html = nameSymbolFont(html, symbolFont);

    if (tagpairsOK(html, QStringList())) {
        updatesSuspended = !*ok;
    } else {
        logmsg(QStringLiteral("Warning: mismatched italic or bold tags"), 1);
        mismatchedMarkup = true;
        *ok = false;
        updatesSuspended = true;
    }
    cleanupHtml(&html);
    return written.back(html, writtenAsPreview);
}
