#include "paper/cifzunageom.h"

#include "common/qtpattern.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QRegularExpression>

namespace
{

// A site-symmetry code as the placeholder links carry it.
const QString codeForm = QStringLiteral("(\\-?\\d+\\.?\\d*_?[0-9]?[0-9]?[0-9]?)");

QString italicCoordinates(QString operation)
{
    operation.replace(QLatin1String("x"), QLatin1String("<i>x</i>"));
    operation.replace(QLatin1String("y"), QLatin1String("<i>y</i>"));
    operation.replace(QLatin1String("z"), QLatin1String("<i>z</i>"));
    return operation;
}

// Links are searched with minimal matching so that ".+" stops at the
// first closing tag, in either case: the preview conversion, which runs
// before the numbering, writes it as "</A>". What a rewrite writes is not
// searched again.
QString linkPattern(const QString &target)
{
    return QStringLiteral("<A href=\"") + target + codeForm + QStringLiteral("\">.+</[Aa]>");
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

    // Numbered links get their numerals in the order of their running
    // numbers (the first link of each number counts), all of them: a block
    // with thousands of codes keeps no placeholder. One pass finds them and
    // one writes the text, so the time grows with the text, not with the
    // number of links times the text.
    const QString numberedLink = linkPattern(QStringLiteral("symop _code(\\d+)_"));
    QMap<int, QPair<int, QString>> firstOfNumber; // running number: position, code
    for (QRegularExpressionMatchIterator links = qtPattern::compiled(numberedLink, true).globalMatch(html);
         links.hasNext();) {
        const QRegularExpressionMatch link = links.next();
        const int number = link.captured(1).toInt();
        if (number >= 1 && number <= symLinkCount && !firstOfNumber.contains(number))
            firstOfNumber.insert(number, qMakePair(link.capturedStart(), link.captured(2)));
    }
    QHash<int, QString> numerals; // position of a link: its replacement
    for (auto link = firstOfNumber.cbegin(); link != firstOfNumber.cend(); ++link)
        numerals.insert(link.value().first, cellReplacement(link.value().second));
    QString text = html;
    qtPattern::replaceEach(
        text, numberedLink,
        [&numerals](const QRegularExpressionMatch &match, QString &out) {
            const auto numeral = numerals.constFind(match.capturedStart());
            out += numeral != numerals.constEnd() ? *numeral : match.captured(0);
        },
        true);

    qtPattern::replaceEach(
        text, linkPattern(QStringLiteral("symop _code_")),
        [&cellReplacement](const QRegularExpressionMatch &match, QString &out) { out += cellReplacement(match.captured(1)); },
        true);

    qtPattern::replaceEach(
        text, linkPattern(QStringLiteral("symopsfn _code_")),
        [this](const QRegularExpressionMatch &match, QString &out) {
            const QString code = match.captured(1);
            QString entry;
            const int numbered = numberedCodes.indexOf(code);
            if (numbered >= 0) {
                entry = "(" + intToRomNum(numbered + 1) + ") " +
                        italicCoordinates(transformSymcode(code)).replace(QLatin1String("-"), QLatin1String("&minus;"));
            }
            out += "<A href=\"symopsfn _code_" + code + "\">" + entry + "</a>";
        },
        true);

    // Entries left empty (identities, codes no cell used) go with their
    // separators.
    qtPattern::replaceAll(text, "<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>;", QString(), true);
    qtPattern::replaceAll(text, ";\\s*<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>\\.", QStringLiteral("."), true);
    qtPattern::replaceAll(text, ":\\s*<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>", QStringLiteral(": "), true);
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
