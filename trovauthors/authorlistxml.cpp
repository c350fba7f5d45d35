#include "trovauthors/authorlistxml.h"

#include <QHash>
#include <QRegExp>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace authorListXml {

namespace {

bool endsName(QChar c)
{
    return c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('>');
}

// The name of the tag that begins text ("<name", up to a blank, "/" or ">").
QString nameOf(const QString &text)
{
    if (!text.startsWith(QLatin1Char('<')))
        return QString();
    int end = 1;
    while (end < text.size() && !endsName(text.at(end)))
        ++end;
    return text.mid(1, end - 1);
}

// The names of the start tags in text ("<name" before a blank, "/" or ">").
// A run of name characters is cut at the next "<", so that a run of "<"
// costs no more than its length; no element name of the form holds one.
QSet<QString> startTagNames(const QString &text)
{
    QSet<QString> names;
    for (int at = text.indexOf(QLatin1Char('<')); at >= 0;) {
        int end = at + 1;
        while (end < text.size() && !endsName(text.at(end)) && text.at(end) != QLatin1Char('<'))
            ++end;
        if (end < text.size() && endsName(text.at(end)) && end > at + 1)
            names.insert(text.mid(at + 1, end - at - 1));
        at = text.indexOf(QLatin1Char('<'), end);
    }
    return names;
}

// Where the end tags of each name stand in text, in order: the first end
// tag of a name after a position is then one look-up, not a scan of the
// rest of the text for every start tag that has none.
class endTags
{
public:
    explicit endTags(const QString &text)
    {
        int close = -1;
        for (int at = text.indexOf(QLatin1String("</")); at >= 0; at = text.indexOf(QLatin1String("</"), at + 1)) {
            if (close < at + 2)
                close = text.indexOf(QLatin1Char('>'), at + 2);
            if (close < 0)
                break;
            positions[text.mid(at + 2, close - at - 2)].append(at);
        }
    }

    // The position of the first "</name>" at or after from; -1 when none.
    int after(const QString &name, int from) const
    {
        const auto found = positions.constFind(name);
        if (found == positions.constEnd())
            return -1;
        const auto at = std::lower_bound(found->constBegin(), found->constEnd(), from);
        return at == found->constEnd() ? -1 : *at;
    }

private:
    QHash<QString, QVector<int>> positions;
};

// What the held wrapper has beside its listed elements goes into the written
// wrapper of the same name, before its end tag.
QString keepInWrapper(const QString &written, const QString &heldWrapper, const QString &listed)
{
    const QString wrapper = nameOf(heldWrapper);
    const QString endTag = QStringLiteral("</") + wrapper + QLatin1Char('>');
    const int innerStart = heldWrapper.indexOf(QLatin1Char('>')) + 1;
    const QString inner = heldWrapper.mid(innerStart, heldWrapper.lastIndexOf(endTag) - innerStart);
    const int writtenStart = written.indexOf(QLatin1Char('<') + wrapper);
    const int writtenEnd = written.indexOf(endTag, writtenStart);
    const QString writtenWrapper =
        writtenStart >= 0 && writtenEnd >= 0 ? written.mid(writtenStart, writtenEnd - writtenStart) : QString();
    const QSet<QString> writtenNames = startTagNames(writtenWrapper);
    QString kept;
    for (const QString &element : topLevelElements(inner)) {
        const QString name = nameOf(element);
        if (name != listed && !writtenNames.contains(name))
            kept += element;
    }
    if (kept.isEmpty())
        return written;
    if (writtenWrapper.isEmpty())
        return written + heldWrapper.left(innerStart) + kept + endTag;
    return QString(written).insert(writtenEnd, kept);
}

} // namespace

Span find(const QString &text, const QString &name, int from, Content content, bool attributes)
{
    // The form has a few element names, each looked for many times: their
    // tags are made once.
    struct tags {
        QString open, openWithAttributes, close;
    };
    thread_local QHash<QString, tags> made;
    auto found = made.constFind(name);
    if (found == made.constEnd())
        found = made.insert(name, {QLatin1Char('<') + name + QLatin1Char('>'), QLatin1Char('<') + name,
                                   QStringLiteral("</") + name + QLatin1Char('>')});
    const QString &open = attributes ? found->openWithAttributes : found->open;
    const QString &close = found->close;
    const int least = content == Content::NonEmpty ? 1 : 0;
    int tagEnd = -1;
    for (int start = text.indexOf(open, from); start >= 0; start = text.indexOf(open, start + 1)) {
        int contentStart = start + open.size();
        if (attributes) {
            // The first ">" after the name ends the start tag; the ones that
            // follow share it until the search passes it.
            if (tagEnd < contentStart)
                tagEnd = text.indexOf(QLatin1Char('>'), contentStart);
            if (tagEnd < 0)
                return Span();
            if (tagEnd == contentStart)
                continue;
            contentStart = tagEnd + 1;
        }
        const int contentEnd = text.indexOf(close, contentStart + least);
        if (contentEnd < 0)
            return Span();
        Span span;
        span.start = start;
        span.contentStart = contentStart;
        span.contentEnd = contentEnd;
        span.end = contentEnd + close.size();
        return span;
    }
    return Span();
}

bool take(const QString &text, const QString &name, QString *value)
{
    const Span span = find(text, name);
    if (!span.found())
        return false;
    *value = text.mid(span.contentStart, span.contentEnd - span.contentStart);
    return true;
}

QString field(const QString &text, const QString &name)
{
    const Span span = find(text, name, 0, Content::NonEmpty);
    return span.found() ? text.mid(span.contentStart, span.contentEnd - span.contentStart).trimmed() : QString();
}

QStringList elements(const QString &text, const QString &name)
{
    QStringList found;
    for (Span span = find(text, name); span.found(); span = find(text, name, span.end))
        found.append(text.mid(span.start, span.end - span.start));
    return found;
}

QStringList contents(const QString &text, const QString &name, Content content, bool trimmed)
{
    QStringList found;
    for (Span span = find(text, name, 0, content); span.found(); span = find(text, name, span.end, content)) {
        const QString value = text.mid(span.contentStart, span.contentEnd - span.contentStart);
        found.append(trimmed ? value.trimmed() : value);
    }
    return found;
}

void takeWrappers(const QString &text, QString *authors, QString *addresses)
{
    for (auto [name, wrapper] :
         {std::pair<const char *, QString *>{"vexa:authors", authors}, {"vexa:addresses", addresses}}) {
        const Span span = find(text, QLatin1String(name), 0, Content::Any, true);
        if (span.found())
            *wrapper = text.mid(span.start, span.end - span.start);
    }
}

QString valueText(const QString &value)
{
    if (!value.contains(QLatin1Char('&')))
        return value;
    static const QRegularExpression reference(QStringLiteral("&(#[xX][0-9A-Fa-f]+|#[0-9]+|lt|gt|amp|quot|apos);"));
    static const QHash<QString, QString> named = {{QStringLiteral("lt"), QStringLiteral("<")},
                                                  {QStringLiteral("gt"), QStringLiteral(">")},
                                                  {QStringLiteral("amp"), QStringLiteral("&")},
                                                  {QStringLiteral("quot"), QStringLiteral("\"")},
                                                  {QStringLiteral("apos"), QStringLiteral("'")}};
    QString text;
    int from = 0;
    for (auto it = reference.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString character = named.value(name);
        if (character.isEmpty()) {
            bool ok = false;
            const bool hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            // A reference to no character stays as it is written.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                continue;
            character = QString::fromUcs4(&code, 1);
        }
        text += value.midRef(from, match.capturedStart() - from) + character;
        from = match.capturedEnd();
    }
    return text + value.midRef(from);
}

QString emptied(const QString &text, const QString &name)
{
    QString result;
    int from = 0;
    for (Span span = find(text, name, 0, Content::NonEmpty); span.found();
         span = find(text, name, span.end, Content::NonEmpty)) {
        result += text.midRef(from, span.contentStart - from);
        from = span.contentEnd;
    }
    return from == 0 ? text : result + text.midRef(from);
}

QStringList topLevelElements(const QString &text)
{
    const endTags ends(text);
    QStringList elements;
    int pos = 0;
    while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
        const int close = text.indexOf(QLatin1Char('>'), pos);
        if (close < 0)
            break;
        const QString name = nameOf(text.mid(pos, close - pos));
        if (name.isEmpty() || name.startsWith(QLatin1Char('!')) || name.startsWith(QLatin1Char('?'))) {
            pos = close + 1;
            continue;
        }
        if (text.at(close - 1) == QLatin1Char('/')) {
            elements.append(text.mid(pos, close - pos + 1));
            pos = close + 1;
            continue;
        }
        const int end = ends.after(name, close + 1);
        if (end < 0) {
            pos = close + 1;
            continue;
        }
        const int after = end + name.size() + 3;
        elements.append(text.mid(pos, after - pos));
        pos = after;
    }
    return elements;
}

QString keepUnedited(const QString &held, const QString &written)
{
    QString heldAuthors, heldAddresses;
    takeWrappers(held, &heldAuthors, &heldAddresses);
    QString result = written;
    if (!heldAuthors.isEmpty())
        result = keepInWrapper(result, heldAuthors, QStringLiteral("author"));
    if (!heldAddresses.isEmpty())
        result = keepInWrapper(result, heldAddresses, QStringLiteral("address"));

    // An author's element of the same name (a note, say) is no element of
    // the list's own: only the text outside the wrappers counts.
    const auto outside = [](QString text) {
        QString authors, addresses;
        takeWrappers(text, &authors, &addresses);
        for (const QString &wrapper : {authors, addresses}) {
            if (!wrapper.isEmpty())
                text.remove(text.indexOf(wrapper), wrapper.size());
        }
        return text;
    };
    const QSet<QString> writtenNames = startTagNames(outside(result));
    for (const QString &element : topLevelElements(outside(held))) {
        if (!writtenNames.contains(nameOf(element)))
            result += element;
    }
    QRegExp declaration(QStringLiteral("^\\s*(<\\?xml[^>]*>)"));
    if (declaration.indexIn(held) == 0 && !result.trimmed().startsWith(QLatin1String("<?xml")))
        result.prepend(declaration.cap(1));
    return result;
}

} // namespace authorListXml
