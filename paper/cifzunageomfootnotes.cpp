#include "paper/cifzunageom.h"

#include "common/qtpattern.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QRegExp>

namespace
{

// A site-symmetry code as the placeholder links carry it.
const QString codeForm = QStringLiteral("(\\-?\\d+\\.?\\d*_?[0-9]?[0-9]?[0-9]?)");

// Links are searched with minimal matching so that ".+" stops at the
// first closing tag, in either case: the preview conversion, which runs
// before the numbering, writes it as "</A>".
QRegExp minimalPattern(const QString &pattern)
{
    QRegExp expression(pattern);
    expression.setMinimal(true);
    return expression;
}

QString italicCoordinates(QString operation)
{
    operation.replace(QLatin1String("x"), QLatin1String("<i>x</i>"));
    operation.replace(QLatin1String("y"), QLatin1String("<i>y</i>"));
    operation.replace(QLatin1String("z"), QLatin1String("<i>z</i>"));
    return operation;
}

// The text with every match of the pattern, from the left, replaced by what
// make gives for it (the match and its position in the text); what make
// writes is not searched again.
template <typename Make>
QString rewriteMatches(const QString &text, QRegExp &pattern, Make make)
{
    QString out;
    out.reserve(text.size());
    int copied = 0;
    for (int position = 0; (position = pattern.indexIn(text, position)) != -1;) {
        out += text.midRef(copied, position - copied);
        out += make(pattern, position);
        position += qMax(pattern.matchedLength(), 1);
        copied = position;
    }
    out += text.midRef(copied);
    return out;
}

QString footnoteLink(const QString &code)
{
    return "<A href=\"symopsfn _code_" + code.toHtmlEscaped() + "\">i</a>";
}

} // namespace

QString cifZunaGeom::getgeomfn()
{
    return geomCodes.isEmpty() ? QString() : codeFootnote(geomCodes);
}

QString cifZunaGeom::codeFootnote(const QStringList &codes)
{
    QString footnote = QStringLiteral("<table><tr><td>Symmetry codes: ");
    for (int i = 0; i < codes.size(); ++i)
        footnote += footnoteLink(codes.at(i)) + (i + 1 < codes.size() ? "; " : ".");
    return footnote + "</td></tr></table>";
}

QString cifZunaGeom::numsymcodesOld(const QString &html)
{
    numberedCodes.clear();

    // A cell link becomes the numeral of its code, or nothing for the
    // identity, which needs no footnote.
    const auto cellReplacement = [this](const QString &code) {
        if (identityOperation(transformSymcode(code).trimmed()))
            return QString();
        int position = numberedCodes.indexOf(code);
        if (position < 0) {
            numberedCodes << code;
            position = numberedCodes.size() - 1;
        }
        return "<sup>" + intToRomNum(position + 1) + "</sup>";
    };

    // Every link the passes below rewrite starts so; a search for that
    // costs far less than the passes over a long page without one.
    QString text = html;
    if (html.contains(QLatin1String("<A href=\"symop"))) {
        // Numbered links get their numerals in the order of their running
        // numbers (the first link of each number counts), all of them: a block
        // with thousands of codes keeps no placeholder. One pass finds them and
        // one writes the text, so the time grows with the text, not with the
        // number of links times the text.
        QRegExp numberedLink = minimalPattern("<A href=\"symop _code(\\d+)_" + codeForm + "\">.+</[Aa]>");
        QMap<int, QPair<int, QString>> firstOfNumber; // running number: position, code
        for (int position = 0; (position = numberedLink.indexIn(html, position)) != -1;
             position += numberedLink.matchedLength()) {
            const int number = numberedLink.cap(1).toInt();
            if (number >= 1 && number <= symLinkCount && !firstOfNumber.contains(number))
                firstOfNumber.insert(number, qMakePair(position, numberedLink.cap(2)));
        }
        QHash<int, QString> numerals; // position of a link: its replacement
        for (auto link = firstOfNumber.cbegin(); link != firstOfNumber.cend(); ++link)
            numerals.insert(link.value().first, cellReplacement(link.value().second));
        text = rewriteMatches(html, numberedLink, [&numerals](const QRegExp &match, int position) {
            return numerals.contains(position) ? numerals.value(position) : match.cap(0);
        });

        QRegExp plainLink = minimalPattern("<A href=\"symop _code_" + codeForm + "\">.+</[Aa]>");
        text = rewriteMatches(text, plainLink,
                              [&cellReplacement](const QRegExp &match, int) { return cellReplacement(match.cap(1)); });

        QRegExp footLink = minimalPattern("<A href=\"symopsfn _code_" + codeForm + "\">.+</[Aa]>");
        text = rewriteMatches(text, footLink, [this](const QRegExp &match, int) {
            const QString code = match.cap(1);
            QString entry;
            const int numbered = numberedCodes.indexOf(code);
            if (numbered >= 0) {
                entry = "(" + intToRomNum(numbered + 1) + ") " +
                        italicCoordinates(transformSymcode(code)).replace(QLatin1String("-"), QLatin1String("&minus;"));
            }
            return "<A href=\"symopsfn _code_" + code + "\">" + entry + "</a>";
        });
    }

    // Entries left empty (identities, codes no cell used) go with their
    // separators. Each of these passes matches only where "symopsfn"
    // stands, and most pages hold no such entry.
    if (text.contains(QLatin1String("symopsfn"))) {
        qtPattern::replaceAll(text, "<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>;", QString(), true);
        qtPattern::replaceAll(text, ";\\s*<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>\\.", QStringLiteral("."),
                              true);
        qtPattern::replaceAll(text, ":\\s*<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>", QStringLiteral(": "), true);
    }
    qtPattern::replaceAll(text, "<table[^>]*><tr\\s*[^>]+><td[^>]*>Symmetry\\s*codes:\\s*\\.?</td></tr></table>",
                          QString(), true);
    return text;
}

QString cifZunaGeom::getSymcodeFn(const QString &block, const QStringList &codes)
{
    if (codes.isEmpty())
        return QString();
    getSymCodes(symmetryOperationLoop(block));
    QString footnote = QStringLiteral("Symmetry codes: ");
    for (int i = 0; i < codes.size(); ++i) {
        int position = numberedCodes.indexOf(codes.at(i));
        if (position < 0)
            position = numberedCodes.size() - 1;
        const QString numeral = position >= 0 ? intToRomNum(position + 1) : QString();
        footnote += "(" + numeral + ") " + italicCoordinates(transformSymcode(codes.at(i))) +
                    (i + 1 < codes.size() ? "; " : ".");
    }
    footnote.replace(QLatin1String("-"), QLatin1String("&minus;"));
    return "<table><tr><td>" + footnote + "</td></tr></table>";
}

QString cifZunaGeom::numsymcodes(const QString &html)
{
    return html;
}

QString cifZunaGeom::numberSymmetryCodes(const QString &)
{
    return QString();
}
