/*
 * Scans the HTML for opening span tags and builds one markup element per funder. The details of
 * the current funder gather in members, which groups resets at a funder span and closeFunder
 * writes out when the next funder span or the end of the input is reached. A grant group is handed
 * to grantGroup, which consumes its nested spans, adds to the same awards text and tells groups
 * where to go on. Since the members are overwritten during a run, one reader handles one text at a
 * time.
 */
#include "refs/fundingreader.h"

#include <QRegExp>

namespace
{

QRegExp openTag()
{
    return QRegExp(QStringLiteral("<span\\s([^>]+)>"), Qt::CaseInsensitive);
}

QRegExp closeTag()
{
    return QRegExp(QStringLiteral("</span\\s*>"), Qt::CaseInsensitive);
}

QString identifier(const QString &attributes)
{
    QRegExp id(QStringLiteral("data-id=\"([^\"]+)\""), Qt::CaseInsensitive);
    return id.indexIn(attributes) != -1 ? id.cap(1) : QString();
}

// The first of the classes that the attributes name, with its quotes.
QString spanClass(const QString &attributes, const QStringList &classes)
{
    for (const QString &name : classes) {
        // The quotes make the whole attribute value match: without them "fundref-grant" would also
        // be found in "fundref-grant-group". A span that lists several classes in one attribute is
        // therefore not recognised.
        if (attributes.contains(QLatin1Char('"') + name + QLatin1Char('"')))
            return name;
    }
    return QString();
}

// Puts a backslash before each double quote within the text; no quotes are added around it.
QString quoted(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1String("\\\""));
}

} // namespace

FundingReader::FundingReader(const QString &doiResolver) : resolver(doiResolver)
{
}

// Writes the current funder from the members, so it has to run before they are cleared for the
// next one.
void FundingReader::closeFunder()
{
    // The identifier of the subname, the more specific body, wins over that of the name.
    const QString id = !subnameId.isEmpty() ? subnameId : nameId;
    QString group = QStringLiteral("<fundgroup><funder-name");
    // The resolver is joined directly to the prefix, so a separating slash has to be part of it.
    if (!id.isEmpty())
        group += QLatin1String(" id=\"") + resolver + QLatin1String("10.13039/") + id + QLatin1String("\" ");
    group += QLatin1Char('>') + name;
    if (!subname.isEmpty())
        group += QLatin1String(", ") + subname;
    group += QLatin1String("</funder-name>") + awards + QLatin1String("</fundgroup>");
    funderGroups.append(group);
}

// Follows the nesting of the spans by depth, starting at 1 for the group itself. A group holding
// one id span goes 1, 2, 1, 0, and the returned position is just behind the group's own closing
// tag.
int FundingReader::grantGroup(const QString &html, int position, int tagEnd)
{
    QRegExp open = openTag();
    QRegExp close = closeTag();
    const int c = close.indexIn(html, position);
    const int n = open.indexIn(html, tagEnd);
    // No opening tag before the next closing tag means the group has no inner spans; nothing is
    // added to awards.
    if (n == -1 || (c != -1 && c < n))
        return tagEnd;
    QString type = QStringLiteral("award");
    QString number;
    QStringList recipients;
    int cur = tagEnd;
    int depth = 1;
    while (depth > 0) {
        const int o = open.indexIn(html, cur);
        const int closeAt = close.indexIn(html, cur);
        const bool inner = o != -1 && (closeAt == -1 || o < closeAt);
        // Without a further closing tag the group cannot be completed, and it is left out of
        // awards.
        if (closeAt == -1)
            return cur;
        if (inner) {
            const int innerStart = o + open.matchedLength();
            const QString text = quoted(html.mid(innerStart, closeAt - innerStart));
            const QString kind =
                spanClass(open.cap(1), {"fundref-grant-id", "fundref-grant-type", "fundref-grant-recipient"});
            if (kind == QLatin1String("fundref-grant-id"))
                number = text;
            else if (kind == QLatin1String("fundref-grant-type"))
                type = text;
            else if (kind == QLatin1String("fundref-grant-recipient"))
                recipients.append(text);
            // Reading goes on inside the inner span rather than behind it, so that its closing tag
            // is met and brings the depth back down.
            cur = innerStart;
            ++depth;
        } else {
            cur = closeAt + close.matchedLength();
            --depth;
        }
    }
    // The separator closes one recipient and opens the next, so two recipients give two elements.
    // Without recipients, one empty element remains.
    awards += QLatin1String("<award-group award-type=\"") + type + QLatin1String("\" ><award-number>") + number +
              QLatin1String("</award-number><award-recipient>") +
              recipients.join(QLatin1String("</award-recipient><award-recipient>")) +
              QLatin1String("</award-recipient></award-group>");
    return cur;
}

QStringList FundingReader::groups(const QString &html)
{
    funderGroups.clear();
    funders = 0;
    QRegExp open = openTag();
    QRegExp close = closeTag();
    const QStringList classes{"funder", "fundref-name", "fundref-subname", "fundref-grant", "fundref-grant-group"};
    int position = 0;
    while ((position = open.indexIn(html, position)) != -1) {
        const QString attributes = open.cap(1);
        const int tagEnd = position + open.matchedLength();
        const int closeAt = close.indexIn(html, tagEnd);
        const QString text = closeAt == -1 ? QString() : quoted(html.mid(tagEnd, closeAt - tagEnd));
        const QString kind = spanClass(attributes, classes);
        if (kind == QLatin1String("funder")) {
            // The first funder span has no predecessor to write out.
            if (funders > 0)
                closeFunder();
            ++funders;
            name.clear();
            subname.clear();
            nameId.clear();
            subnameId.clear();
            awards.clear();
            // Six characters cover "<span" and the white space after it, enough that the same tag
            // does not match again.
            position += 6;
        } else if (kind == QLatin1String("fundref-name") || kind == QLatin1String("fundref-subname")) {
            const bool isName = kind == QLatin1String("fundref-name");
            const QString id = identifier(attributes);
            // A span without an identifier leaves the one found earlier for this funder in place.
            if (!id.isEmpty())
                (isName ? nameId : subnameId) = id;
            if (closeAt != -1)
                (isName ? name : subname) = text;
            position = tagEnd;
        } else if (kind == QLatin1String("fundref-grant")) {
            if (closeAt != -1 && !text.trimmed().isEmpty())
                awards += QLatin1String("<award-group award-type=\"grant\" ><award-number>") + text.trimmed() +
                          QLatin1String("</award-number></award-group>");
            position = tagEnd;
        } else if (kind == QLatin1String("fundref-grant-group")) {
            // The result is never before tagEnd, so the loop always advances.
            position = grantGroup(html, position, tagEnd);
        } else {
            position = tagEnd;
        }
    }
    // The last funder has no later funder span to trigger its output.
    if (funders > 0)
        closeFunder();
    return funderGroups;
}
