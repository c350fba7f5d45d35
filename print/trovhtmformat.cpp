// The print-ready builder's text operations: soft hyphens in chemical names
// and long words, justified paragraphs, and the tidy step before printing.
#include "print/hyphenator.h"
#include "print/printtidy.h"
#include "print/trovhtm.h"
#include "print/trovhtmjob.h"

#include "convert/pageedit.h"
#include "convert/pagetidy.h"
#include "convert/replacementrows.h"
#include "convert/writtentext.h"

using namespace trovHtmRx;

namespace
{

// Parts of systematic names after or before which a name may break; longer
// forms stand before their prefixes.
const char *const fragments[] = {
    "[aA]cetat[eo]", "[aA]cetic", "[aA]cetoxy", "[aA]cetyl", "[aA]cyl", "[aA]ldehyde", "[aA]lkoxy", "[aA]lkyl",
    "[aA]llyl", "[aA]mide", "[aA]midin[eo]", "[aA]mido", "[aA]mine", "[aA]mino", "[aA]mmonio", "[aA]mmonium",
    "[aA]qua", "[aA]ryl", "[aA]za", "[aA]zido", "[bB]enzene", "[bB]enzeno", "[bB]enzyl", "[bB]enzoic", "[bB]enzoyl",
    "[bB]romo", "[bB]utan[eo]", "[bB]utoxy", "[bB]utyl", "[cC]arbonyl", "[cC]arboxyl", "[cC]arboxy", "[cC]hloro",
    "[cC]ontan[eo]", "[cC]ontyl", "[cC]osane", "[cC]osyl", "[cC]yanat[eo]", "[cC]yano", "[cC]yclo", "[dD]ecan[eo]",
    "[dD]ecyl", "[dD]eoxy", "[dD]iazo", "[dD]ioxy", "[eE]poxy", "[eE]than[eo]", "[eE]thoxy", "[eE]thyl",
    "[fF]luoro", "[fF]ormyl", "[fF]ulvalen[eo]", "[fF]uran", "[hH]eptyl", "[hH]exan[eo]", "[hH]exyl",
    "[hH]ydrogeno", "[hH]ydroxy", "[hH]ydro", "[iI]odo", "[iI]midazol[eo]", "[iI]mide", "[iI]midoyl", "[iI]mine",
    "[iI]mino", "[iI]nden[eo]", "[iI]ndole", "[mM]ethane", "[mM]ethano", "[mM]ethoxy", "[mM]ethyl",
    "[mM]orpholin[eo]", "[nN]aphthalen[eo]", "[nN]aphtho", "[nN]aphthyl", "[nN]itrile", "[nN]itrilo", "[nN]itro",
    "[pP]entan[eo]", "[pP]entyl", "[pP]eroxy", "[pP]henanthren[eo]", "[pP]henon[eo]", "[pP]henyl", "[pP]henoxy",
    "[pP]hosphono", "[pP]hosphonium", "[pP]hospho", "[pP]iperidin[eo]", "[pP]ropan[eo]", "[pP]ropyl", "[pP]yran",
    "[pP]yrazol[eo]", "[pP]yrazin[eo]", "[pP]yridin[eo]", "[pP]yridyl", "[pP]yrimidin[eo]", "[pP]yrrol[eo]",
    "[qQ]uinolin[eo]", "[qQ]uinon[eo]", "[sS]eleno", "[sS]piro", "[sS]ulfat[eo]", "[sS]ulfid[eo]", "[sS]ulfinic",
    "[sS]ulfinyl", "[sS]ulfonat[eo]", "[sS]ulfon[eo]", "[sS]ulfonic", "[sS]ulfonium", "[sS]ulfonyl",
    "[sS]ulfoxid[eo]", "[tT]hia", "[tT]hiol", "[tT]hiophen[eo]", "[tT]hio", "[tT]oluen[eo]", "[tT]olyl",
    "[tT]osyl", "[vV]inyl"};

// The fragment rows, compiled once per thread (QRegExp keeps match state).
struct FragmentRows {
    std::vector<PatternRow> rows;
    // The letters of each fragment without its first, for a quick test.
    std::vector<QString> tails;
    FragmentRows()
    {
        for (const char *fragment : fragments) {
            const QString f = QLatin1String(fragment);
            rows.emplace_back(QLatin1Char('(') + f + QLatin1String(")([a-z][a-z][a-z]|[\\(\\[\\{])"), Qt::CaseSensitive, false);
            rows.emplace_back(QLatin1Char('(') + f + QLatin1String(")([\\)\\]\\}])([a-z])"), Qt::CaseSensitive, false);
            rows.emplace_back(QLatin1String("(yl|ane|ene|yne|ano|ene)(") + f + QLatin1Char(')'), Qt::CaseSensitive, false);
            rows.emplace_back(QLatin1String("([aeiou])(") + f + QLatin1Char(')'), Qt::CaseSensitive, false);
            QString tail = f.mid(4);
            const int bracket = tail.indexOf(QLatin1Char('['));
            tails.push_back(bracket < 0 ? tail : tail.left(bracket));
        }
    }
};

const ReplacementRows &fixedRows()
{
    static thread_local const ReplacementRows rows{
        {ReplacementRow::Greedy, "oxy\\b", "&shy;oxy"},
        {ReplacementRow::Greedy, "idene\\b", "&shy;idene"},
        {ReplacementRow::Greedy, "idyne\\b", "&shy;idyne"},
        {ReplacementRow::Greedy, "\\bbis", "bis&shy;"},
        {ReplacementRow::Greedy, "\\btris", "tris&shy;"},
        {ReplacementRow::Greedy, "([Tt]etra|[Pp]enta|[Hh]exa|[Hh]epta|[Oo]cta|[Nn]ona|[Dd]eca|[Cc]osa|[Cc]onta)(kis|ene)",
         "\\1&shy;\\2&shy;"},
        {ReplacementRow::Greedy, "&shy;(&shy;)+", "&shy;"},
        {ReplacementRow::Text, "-&shy;", "-"},
        {ReplacementRow::Text, "&shy;-", "-"},
        {ReplacementRow::Text, "hydr&shy;oxy", "hy&shy;droxy"},
        {ReplacementRow::Text, "Hydr&shy;oxy", "Hy&shy;droxy"},
        {ReplacementRow::Text, "ydro&shy;gen", "ydrogen"},
        {ReplacementRow::Text, "ydro&shy;ly", "ydroly"},
        {ReplacementRow::Text, "arboxy&shy;lic", "arboxylic"},
        {ReplacementRow::Text, "&shy;x", "x"},
        {ReplacementRow::Text, "deca&shy;de", "decade"},
        {ReplacementRow::Text, "&shy;yl ", "yl "},
        {ReplacementRow::Text, "&shy;yl-", "yl-"},
        {ReplacementRow::Greedy, "&shy;([a-z]{1,2})&shy;", "&shy;\\1"},
        {ReplacementRow::Greedy, "&shy;([a-z]{1,2})([\\-\\s,\\.;])", "\\1\\2"},
    };
    return rows;
}

const ReplacementRows &cleanUpRows()
{
    static thread_local const ReplacementRows rows{
        {ReplacementRow::Text, "-&shy;", "-"},
        {ReplacementRow::Text, "&shy;-", "-"},
        {ReplacementRow::Greedy, "\\s&shy;", " "},
        {ReplacementRow::Greedy, "&shy;\\s", " "},
        {ReplacementRow::Greedy, "&shy;([a-z]{1,2})&shy;", "&shy;\\1"},
        {ReplacementRow::Greedy, "&shy;([a-z]{1,2})([\\-\\s,\\.;])", "\\1\\2"},
        {ReplacementRow::Text, "&shy;", "\xc2\xad"},
    };
    return rows;
}

} // namespace

namespace
{

// Every text piece of the page outside comments handed to edit, which
// returns what stands in its place (the piece's text where it changes
// nothing) and may write tags of its own through the writer.
template <typename Edit>
void editText(pageEdit::page &page, Edit &&edit)
{
    int commentTo = -1; // the last piece of the comment the pieces stand in
    page.edit([&](const pageEdit::piece &each, int at, pageEdit::writer &out) {
        if (at <= commentTo)
            return false;
        commentTo = pageEdit::commentEnd(page, at);
        if (commentTo >= 0 || each.kind != pageEdit::piece::Text)
            return false;
        return edit(page.source(each), at, out);
    });
}

} // namespace

QString trovHtm::hyphenedText(const QString &text, const QString &mode) const
{
    static thread_local const FragmentRows fragmentRows;
    QString result = text;
    for (size_t f = 0; f < fragmentRows.tails.size(); ++f) {
        // A fragment whose letters the text lacks cannot match any row.
        if (!result.contains(fragmentRows.tails[f]))
            continue;
        fragmentRows.rows[4 * f].replaceAll(result, QStringLiteral("\\1&shy;\\2"));
        fragmentRows.rows[4 * f + 1].replaceAll(result, QStringLiteral("\\1\\2&shy;\\3"));
        fragmentRows.rows[4 * f + 2].replaceAll(result, QStringLiteral("\\1&shy;\\2"));
        fragmentRows.rows[4 * f + 3].replaceAll(result, QStringLiteral("\\1&shy;\\2"));
    }
    result = fixedRows().apply(result);

    if (mode == QLatin1String("full") && hyphenator) {
        QRegExp word(QStringLiteral("(\\s)([A-Za-z][a-z][a-z][a-z][a-z][a-z]+)([\\s,:\\.])"));
        QString out;
        int copied = 0;
        int at;
        while ((at = word.indexIn(result, copied)) >= 0) {
            out += result.midRef(copied, at - copied);
            out += word.cap(1);
            out += QString::fromStdString(hyphenator->hyphenate(word.cap(2).toStdString(), "&shy;"));
            // The closing separator may open the next word.
            copied = at + word.matchedLength() - 1;
        }
        out += result.midRef(copied);
        result = out;
    }

    result = cleanUpRows().apply(result);
    replaceUntilStable(result, greedy(QStringLiteral("(&[A-Za-z]+)\\x00ad([A-Za-z]*;)")), QStringLiteral("\\1\\2"));
    result.replace(QChar(0xad), QLatin1String("&shy;"));
    return result;
}

// Each text of the page hyphenated alone: the rows never see a tag, a
// value or a comment, whose characters stay as written.
QString trovHtm::hyphenFormat(const QString &text, const QString &mode) const
{
    pageEdit::page page(text);
    const QString soft = QStringLiteral("&shy;");
    editText(page, [&](QStringView source, int at, pageEdit::writer &out) {
        // An address breaks at no soft hyphen: it would print one.
        QString hyphened =
            writtenText::outside(source.toString(), [&](const QString &held) { return hyphenedText(held, mode); });
        // No soft hyphen stands right before an end tag, also behind
        // white space.
        if (page.sourceAt(at + 1).startsWith(QLatin1String("</"))) {
            int blank = hyphened.size();
            while (blank > 0 && hyphened.at(blank - 1).isSpace())
                --blank;
            if (hyphened.midRef(0, blank).endsWith(soft))
                hyphened.remove(blank - soft.size(), soft.size());
        }
        if (hyphened == source)
            return false;
        out.text(hyphened);
        return true;
    });
    return page.html();
}

QString trovHtm::justifiedFormat(const QString &text, bool justify, const QString &mode) const
{
    QString result = text;
    const bool full = mode == QLatin1String("full");
    if (full || mode == QLatin1String("hy"))
        result = hyphenFormat(result, justify ? QStringLiteral("full") : QStringLiteral("hy"));
    if (justify) {
        replace(result, "<p\\s+([^>]*>)", QStringLiteral("<p align=\"justify\" \\1"));
        result.replace(QLatin1String("<p>"), QLatin1String("<p align=\"justify\">"));
    }
    if (full) {
        replace(result, "</p>\\s*<p\\s+([^>]*>)", QStringLiteral("</p>\n<p class=\"firstlineindent\" \\1"));
        replace(result, "</p>\\s*<p>", QStringLiteral("</p>\n<p class=\"firstlineindent\">"));
    }
    return hyphensOutOfItalics(result);
}

// In each italic run, from an italic start through the first italic end
// behind it, a run of hyphens of its text stands upright between two
// italic runs; its tags, their values and its comments stay as written.
QString trovHtm::hyphensOutOfItalics(const QString &text)
{
    if (!text.contains(QLatin1String("<i>")))
        return text;
    pageEdit::page page(text);
    const int count = page.pieces().size();
    bool ended = false;
    int runTo = -1; // the italic end of the run the pieces stand in
    int commentTo = -1; // the last piece of the comment the pieces stand in
    page.edit(page.holding({u"<i>", u"-"}), [&](const pageEdit::piece &each, int at, pageEdit::writer &out) {
        if (ended || at <= commentTo)
            return false;
        // A comment's text, whose opening holds a hyphen, is no text of
        // the run.
        commentTo = pageEdit::commentEnd(page, at);
        if (commentTo >= 0)
            return false;
        if (at > runTo) {
            if (each.kind != pageEdit::piece::StartTag || page.source(each) != QLatin1String("<i>"))
                return false;
            runTo = at + 1;
            while (runTo < count &&
                   !(page.at(runTo).kind == pageEdit::piece::EndTag && page.sourceAt(runTo) == QLatin1String("</i>")))
                ++runTo;
            if (runTo == count) {
                ended = true;
                return false;
            }
            return false;
        }
        if (each.kind != pageEdit::piece::Text)
            return false;
        const QStringView source = page.source(each);
        int copied = 0;
        for (int k = source.indexOf(QLatin1Char('-')); k >= 0; k = source.indexOf(QLatin1Char('-'), copied)) {
            out.text(source.mid(copied, k - copied));
            out.tag(u"</i>");
            out.text(u"-");
            out.tag(u"<i>");
            copied = k;
            while (copied < source.size() && source.at(copied) == QLatin1Char('-'))
                ++copied;
        }
        if (copied == 0)
            return false;
        out.text(source.mid(copied));
        return true;
    });
    return page.html();
}

// The steps in their fixed order: later steps see what earlier ones wrote
// (the symbol spans of Times, the comments gone).
QString trovHtm::tidyHtml(const QString &text)
{
    pageEdit::page page(text);
    printTidy::picturesBesideThePage(page);
    printTidy::blanksBetweenRowsAndCells(page);
    printTidy::pixelWidthsAsNumbers(page);
    printTidy::addressesWithoutNoCache(page);
    printTidy::partsLeftOut(page);
    pageTidy::inStyles(page, QStringLiteral("font-family:Standard Symbols l"), QStringLiteral("font-family:Times"));
    pageTidy::inStyles(page, QStringLiteral("font-family:Times"),
                       QStringLiteral("font-family:'Times New Roman',Cosmetica;"));
    // The Greek letters and the micro sign.
    pageTidy::wrapSymbols(page, {181, 945, 946, 947, 948, 949, 950, 951, 952, 953, 954, 955, 956,
                                 957, 958, 959, 960, 961, 962, 963, 964, 965, 966, 967, 968, 969},
                          false);
    printTidy::primesInTimes(page);
    printTidy::linksToOutsidePagesOnly(page);
    printTidy::idsAsData(page);
    printTidy::rulesOutOfPreformatted(page);
    pageTidy::inText(page, {{{u"&#8212;", u"&#8203;&#8212;&#8203;"}}});
    printTidy::cellSymbolsUnwrapped(page);
    return page.html();
}
