/*
 * Turns a funding statement's HTML and a list of names into JSON and puts it into a page's script
 * at two comment markers. filledPage is the way in for both; funderData and recipientData take
 * each text through plainText, build the arrays and hand them to scriptJson. Entities are decoded
 * before the JSON is made, so the script escapes come last and also cover characters that the
 * decoding brings out. No state is kept between calls.
 */
#include "app/fundingpage.h"

#include "paper/fundingspans.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegExp>

namespace
{

// Compact JSON with the characters that could end a script element or a
// script string outside JSON's own escapes written as escapes.
QString scriptJson(const QJsonArray &array)
{
    QString json = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    json.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
    json.replace(QLatin1Char('>'), QLatin1String("\\u003e"));
    json.replace(QChar(0x2028), QLatin1String("\\u2028"));
    json.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return json;
}

// Every match of pattern, whose first capture is a number in base, as the
// character it names.
QString referencesAsCharacters(const QString &text, const QString &pattern, int base)
{
    QRegExp reference(pattern);
    QString result;
    int copied = 0;
    for (int at = reference.indexIn(text); at >= 0; at = reference.indexIn(text, at + reference.matchedLength())) {
        bool ok = false;
        const uint code = reference.cap(1).toUInt(&ok, base);
        // Zero, surrogates and values past the last code point name no character. Skipping leaves
        // copied where it was, so the next piece or the tail carries the reference over unchanged:
        // "a&#0;b" comes back whole.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        result += text.midRef(copied, at - copied);
        result += QString::fromUcs4(&code, 1);
        copied = at + reference.matchedLength();
    }
    return result + text.midRef(copied);
}

} // namespace

QString fundingPage::plainText(const QString &html)
{
    QString text = html;
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // The ampersand comes after the other named entities, so "&amp;lt;" ends as the text "&lt;"
    // and is not decoded a second time to "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text = referencesAsCharacters(text, QStringLiteral("&#[xX]([0-9A-Fa-f]{1,6});"), 16);
    return referencesAsCharacters(text, QStringLiteral("&#(\\d{1,7});"), 10);
}

QString fundingPage::funderData(const QString &fundingHtml)
{
    int funderSpans = 0;
    QJsonArray funders;
    for (const fundingFunder &funder : readFundingSpans(fundingHtml, &funderSpans)) {
        QJsonArray grants;
        for (const fundingGrant &grant : funder.grants) {
            QJsonArray recipients;
            for (const QString &recipient : grant.recipients)
                recipients.append(plainText(recipient));
            if (grant.grouped && recipients.isEmpty())
                recipients.append(QString());
            // A group that names no type falls back to "award"; a type read for an ungrouped grant
            // is not used.
            const QString type = grant.type.isEmpty() ? QStringLiteral("award") : plainText(grant.type);
            grants.append(QJsonObject{{QStringLiteral("id"), plainText(grant.number)},
                                      {QStringLiteral("type"), grant.grouped ? type : QStringLiteral("award")},
                                      {QStringLiteral("recipients"), recipients}});
        }
        funders.append(QJsonObject{{QStringLiteral("name"), plainText(funder.name)},
                                   {QStringLiteral("id"), plainText(funder.nameId)},
                                   {QStringLiteral("subname"), plainText(funder.subname)},
                                   {QStringLiteral("subid"), plainText(funder.subnameId)},
                                   {QStringLiteral("grants"), grants}});
    }
    return scriptJson(funders);
}

QString fundingPage::recipientData(const QStringList &names)
{
    QJsonArray recipients;
    for (int i = 0; i < names.size(); ++i)
        recipients.append(QJsonObject{{QStringLiteral("id"), QString::number(i)},
                                      {QStringLiteral("value"), plainText(names.at(i))}});
    return QStringLiteral("recipients=") + scriptJson(recipients);
}

QString fundingPage::filledPage(QString page, const QString &fundingHtml, const QStringList &names)
{
    // With nothing to fill in, the marker stays, and as a script comment it has no effect.
    if (!fundingHtml.isEmpty())
        page.replace(QLatin1String("/*fdata*/"), QStringLiteral("fdata=") + funderData(fundingHtml));
    if (!names.isEmpty())
        page.replace(QLatin1String("/*recipients*/"), recipientData(names));
    return page;
}
