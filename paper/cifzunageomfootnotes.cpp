#include "paper/cifzunageom.h"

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

bool identityOperation(const QString &operation)
{
    static const QRegExp identity(QStringLiteral("^[+]?x,\\s*[+]?y,\\s*[+]?z$"));
    return identity.exactMatch(operation);
}

QString italicCoordinates(QString operation)
{
    operation.replace(QLatin1String("x"), QLatin1String("<i>x</i>"));
    operation.replace(QLatin1String("y"), QLatin1String("<i>y</i>"));
    operation.replace(QLatin1String("z"), QLatin1String("<i>z</i>"));
    return operation;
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
    QString text = html;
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

    const int lastLink = qMin(symLinkCount, 1000);
    for (int k = 1; k <= lastLink; ++k) {
        QRegExp link = minimalPattern("<A href=\"symop _code" + QString::number(k) + "_" + codeForm + "\">.+</[Aa]>");
        const int position = link.indexIn(text);
        if (position < 0)
            continue;
        text.replace(position, link.matchedLength(), cellReplacement(link.cap(1)));
    }

    QRegExp plainLink = minimalPattern("<A href=\"symop _code_" + codeForm + "\">.+</[Aa]>");
    for (int position = 0; (position = plainLink.indexIn(text, position)) != -1;) {
        const QString replacement = cellReplacement(plainLink.cap(1));
        text.replace(position, plainLink.matchedLength(), replacement);
        position += replacement.length();
    }

    QRegExp footLink = minimalPattern("<A href=\"symopsfn _code_" + codeForm + "\">.+</[Aa]>");
    for (int position = 0; (position = footLink.indexIn(text, position)) != -1;) {
        const QString code = footLink.cap(1);
        QString entry;
        const int numbered = numberedCodes.indexOf(code);
        if (numbered >= 0) {
            entry = "(" + intToRomNum(numbered + 1) + ") " +
                    italicCoordinates(transformSymcode(code)).replace(QLatin1String("-"), QLatin1String("&minus;"));
        }
        const QString replacement = "<A href=\"symopsfn _code_" + code + "\">" + entry + "</a>";
        text.replace(position, footLink.matchedLength(), replacement);
        position += replacement.length();
    }

    // Entries left empty (identities, codes no cell used) go with their
    // separators.
    text = findreplaceRex(text, "<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>;", QString(), 2);
    text = findreplaceRex(text, ";\\s*<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>\\.", QStringLiteral("."), 2);
    text = findreplaceRex(text, ":\\s*<[Aa]\\s*href=\"symopsfn\\s*_code_[^>]+></[Aa]>", QStringLiteral(": "), 2);
    text = findreplaceRex(text, "<table[^>]*><tr\\s*[^>]+><td[^>]*>Symmetry\\s*codes:\\s*\\.?</td></tr></table>",
                          QString(), 2);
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
