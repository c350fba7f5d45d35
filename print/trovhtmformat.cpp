// The print-ready builder's text operations: soft hyphens in chemical names
// and long words, justified paragraphs, and the tidy step before printing.
#include "print/hyphenator.h"
#include "print/trovhtm.h"
#include "print/trovhtmjob.h"

#include "convert/replacementrows.h"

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

const ReplacementRows &tidyRows()
{
    static thread_local const ReplacementRows rows{
        {ReplacementRow::Greedy, "</tr>\\s+<tr", "</tr><tr"},
        {ReplacementRow::Greedy, "</td>\\s+<td", "</td><td"},
        {ReplacementRow::Greedy, "(<img\\s[^>]+width=\"\\d+)px(\"[^>]+>)", "\\1\\2"},
        {ReplacementRow::Greedy, "\\.png\\?nocache=\\d+\"", ".png\""},
        {ReplacementRow::Minimal, "<!--\\s+NOT\\s+RTF\\s+-->.*<!--\\s+/NOT\\s+RTF\\s+-->", ""},
        {ReplacementRow::Minimal, "<div\\s+class=\"contentslist\">.*</div>", ""},
        {ReplacementRow::Minimal, "<!--.*-->", ""},
        {ReplacementRow::Minimal, "<span\\s+class=\"toplink\"[^>]*>.*</span>", ""},
        {ReplacementRow::Text, "font-family:Standard Symbols l", "font-family:Times"},
        {ReplacementRow::Text, "font-family:Times", "font-family:'Times New Roman',Cosmetica;"},
    };
    return rows;
}

// Wraps every reference to a Greek letter (&#945; to &#969;) and to the
// micro sign (&#181;) in the span of its symbol class, leaving those already
// wrapped: one pass over the text for all of them, which finds what a pass
// for each of them would.
void wrapSymbols(QString &text)
{
    QString out;
    int copied = 0;
    for (int at = text.indexOf(QLatin1String("&#")); at >= 0; at = text.indexOf(QLatin1String("&#"), at + 2)) {
        if (at + 6 > text.size() || text.at(at + 5) != QLatin1Char(';'))
            continue;
        // Three characters that read as one of the codes are its digits.
        const int code = text.midRef(at + 2, 3).toInt();
        if (code != 181 && (code < 945 || code > 969))
            continue;
        const QString opening = QStringLiteral("<span class=\"symbol%1\">").arg(code);
        if (at >= opening.size() && text.midRef(at - opening.size(), opening.size()) == opening)
            continue;
        out += text.midRef(copied, at - copied);
        out += opening + text.midRef(at, 6) + QLatin1String("</span>");
        copied = at + 6;
    }
    if (copied == 0)
        return;
    out += text.midRef(copied);
    text = out;
}

// Whether the tag at "at" holds a blank followed by "id="" before its
// first ">", its letters taken by their lower case as a case-blind pattern
// takes them: no match of the pattern in idsToData begins at "at" without.
bool mayHoldId(const QString &text, int at)
{
    int end = text.indexOf(QLatin1Char('>'), at + 1);
    if (end < 0)
        end = text.size();
    for (int blank = at + 3; blank + 4 < end; ++blank) {
        if (text.at(blank).isSpace() && text.at(blank + 1).toLower() == QLatin1Char('i') &&
            text.at(blank + 2).toLower() == QLatin1Char('d') && text.at(blank + 3) == QLatin1Char('=') &&
            text.at(blank + 4) == QLatin1Char('"'))
            return true;
    }
    return false;
}

// Ids of elements become data attributes ("<p id="x">" becomes
// "<p data="id_x">"), as replacing every match of the minimal, case-blind
// pattern "(<[a-z][^>]+)\sid="([^"]+)"([^>]*>)" with "\1 data="id_\2"\3"
// does, left to right; the pattern is tried only at tags that may hold an
// id, not at every tag of a long text.
void idsToData(QString &text)
{
    QRegExp tag(QStringLiteral("^(?:(<[a-z][^>]+)\\sid=\"([^\"]+)\"([^>]*>))"), Qt::CaseInsensitive, QRegExp::RegExp);
    tag.setMinimal(true);
    QString out;
    int copied = 0;
    for (int at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        if (!mayHoldId(text, at) || tag.indexIn(text, at, QRegExp::CaretAtOffset) != at)
            continue;
        out += text.midRef(copied, at - copied);
        out += tag.cap(1) + QLatin1String(" data=\"id_") + tag.cap(2) + QLatin1Char('"') + tag.cap(3);
        copied = at + tag.matchedLength();
        at = copied - 1;
    }
    if (copied == 0)
        return;
    out += text.midRef(copied);
    text = out;
}

// Primes inside tags back to apostrophes, as replacing
// "(<[^>]+)&#8242;([^>]*>)" until nothing matches would, in one pass over a
// long text: between one ">" and the next, every prime at least two
// characters behind the first "<" goes; one after the last ">" stays.
void apostrophesInTags(QString &text)
{
    const QLatin1String prime("&#8242;");
    if (!text.contains(prime))
        return;
    QString out;
    out.reserve(text.size());
    const int size = text.size();
    int from = 0;
    while (from < size) {
        const int close = text.indexOf(QLatin1Char('>'), from);
        if (close < 0) {
            out.append(text.constData() + from, size - from);
            break;
        }
        int open = from;
        while (open < close && text.at(open) != QLatin1Char('<'))
            ++open;
        const int inner = open + 2;
        if (inner >= close || QStringView(text).mid(inner, close - inner).indexOf(prime) < 0) {
            out.append(text.constData() + from, close + 1 - from);
        } else {
            out.append(text.constData() + from, inner - from);
            out.append(text.mid(inner, close - inner).replace(prime, QLatin1String("'")));
            out.append(QLatin1Char('>'));
        }
        from = close + 1;
    }
    text = out;
}

// A symbol alone in a Times span inside a table cell, "&#8722;" above all,
// unwrapped: the cells print in Times already, and a span of its own is a
// text run of its own for every signed number of a long table.
void unwrapCellSymbols(QString &text)
{
    static const QLatin1String opening("<span style=\"font-family:'Times New Roman',Cosmetica;\">");
    static const QLatin1String closing("</span>");
    QString out;
    int copied = 0;
    for (int at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1)) {
        const int inner = at + opening.size();
        const int end = text.indexOf(closing, inner);
        if (end < 0)
            break;
        // One character reference, and only inside a cell: its "<td" stands
        // after the last "</td>".
        const QStringRef symbol = text.midRef(inner, end - inner);
        if (symbol.size() < 4 || !symbol.startsWith(QLatin1String("&#")) || !symbol.endsWith(QLatin1Char(';')) ||
            symbol.indexOf(QLatin1Char(';')) != symbol.size() - 1)
            continue;
        const int cell = text.lastIndexOf(QLatin1String("<td"), at);
        if (cell < 0 || text.lastIndexOf(QLatin1String("</td>"), at) > cell)
            continue;
        out += text.midRef(copied, at - copied);
        out += symbol;
        copied = end + closing.size();
        at = end;
    }
    if (copied == 0)
        return;
    out += text.midRef(copied);
    text = out;
}

} // namespace

QString trovHtm::hyphenFormat(const QString &text, const QString &mode) const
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
    replaceUntilStable(result, greedy(QStringLiteral("(<[^>]*)\\x00ad([^>]*>)")), QStringLiteral("\\1\\2"));
    replaceUntilStable(result, greedy(QStringLiteral("(&[A-Za-z]+)\\x00ad([A-Za-z]*;)")), QStringLiteral("\\1\\2"));
    result.replace(QChar(0xad), QLatin1String("&shy;"));
    replace(result, "&shy;(\\s*</)", QStringLiteral("\\1"));
    return result;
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
    QRegExp italic = lazy(QStringLiteral("(<i>.*</i>)"), Qt::CaseSensitive);
    int from = 0;
    int at;
    while ((at = italic.indexIn(result, from)) >= 0) {
        QString run = italic.cap(1);
        replace(run, "\\-+", QStringLiteral("</i>-<i>"));
        result.replace(at, italic.matchedLength(), run);
        from = at + run.size();
    }
    return result;
}

QString trovHtm::tidyHtml(const QString &text)
{
    QString result = tidyRows().apply(text);
    wrapSymbols(result);
    replace(result, "'(?![a-z])", QStringLiteral("&#8242;"));
    apostrophesInTags(result);
    result.replace(QLatin1String("&#8242;"), QLatin1String("<span style=\"font-family:'Times New Roman';\">&#8242;</span>"));

    // Only links to outside pages stay links in print.
    QRegExp link = lazy(QStringLiteral("(<a[^>]+>)(.*)</a>"));
    int from = 0;
    int at;
    while ((at = link.indexIn(result, from)) >= 0) {
        if (link.cap(1).contains(QLatin1String("http:"))) {
            from = at + link.matchedLength();
            continue;
        }
        const QString content = link.cap(2);
        result.replace(at, link.matchedLength(), content);
        from = at + content.size();
    }
    idsToData(result);

    QRegExp pre = lazy(QStringLiteral("(<pre[^>]*>)(.*)</pre>"));
    from = 0;
    while ((at = pre.indexIn(result, from)) >= 0) {
        QString content = pre.cap(2);
        if (!content.contains(QLatin1String("<hr>"))) {
            from = at + pre.matchedLength();
            continue;
        }
        content.replace(QLatin1String("<hr>"), QLatin1String("</pre><hr><pre>"), Qt::CaseInsensitive);
        const QString block = pre.cap(1) + content + QLatin1String("</pre>");
        result.replace(at, pre.matchedLength(), block);
        from = at + block.size();
    }
    result.replace(QLatin1String("&#8212;"), QLatin1String("&#8203;&#8212;&#8203;"));
    unwrapCellSymbols(result);
    return result;
}
