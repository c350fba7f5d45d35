#include "trovauthors/authorlistxml.h"

#include <QRegExp>

namespace authorListXml {

namespace {

QRegExp minimal(const QString &pattern)
{
    QRegExp rx(pattern);
    rx.setMinimal(true);
    return rx;
}

QString nameOf(const QString &element)
{
    QRegExp name(QStringLiteral("^<([^\\s/>]+)"));
    return name.indexIn(element) == 0 ? name.cap(1) : QString();
}

bool holdsElement(const QString &text, const QString &name)
{
    return QRegExp(QLatin1Char('<') + QRegExp::escape(name) + QStringLiteral("[\\s/>]")).indexIn(text) >= 0;
}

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
    QString kept;
    for (const QString &element : topLevelElements(inner)) {
        const QString name = nameOf(element);
        if (name != listed && !holdsElement(writtenWrapper, name))
            kept += element;
    }
    if (kept.isEmpty())
        return written;
    if (writtenWrapper.isEmpty())
        return written + heldWrapper.left(innerStart) + kept + endTag;
    return QString(written).insert(writtenEnd, kept);
}

} // namespace

bool take(const QString &text, const QString &pattern, QString *value)
{
    QRegExp rx = minimal(pattern);
    if (rx.indexIn(text) < 0)
        return false;
    *value = rx.cap(1);
    return true;
}

QString field(const QString &text, const QString &element)
{
    QString value;
    take(text, QLatin1Char('<') + element + QStringLiteral(">(.+)</") + element + QLatin1Char('>'), &value);
    return value.trimmed();
}

QStringList all(const QString &text, const QString &pattern, bool trimmed)
{
    QRegExp rx = minimal(pattern);
    QStringList found;
    for (int pos = 0; (pos = rx.indexIn(text, pos)) >= 0; pos += qMax(1, rx.matchedLength()))
        found.append(trimmed ? rx.cap(1).trimmed() : rx.cap(1));
    return found;
}

void takeWrappers(const QString &text, QString *authors, QString *addresses)
{
    take(text, QStringLiteral("(<vexa:authors[^>]+>.*</vexa:authors>)"), authors);
    take(text, QStringLiteral("(<vexa:addresses[^>]+>.*</vexa:addresses>)"), addresses);
}

QStringList topLevelElements(const QString &text)
{
    QStringList elements;
    int pos = 0;
    while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
        const int close = text.indexOf(QLatin1Char('>'), pos);
        if (close < 0)
            break;
        const QString name = nameOf(text.mid(pos, close - pos + 1));
        if (name.isEmpty() || name.startsWith(QLatin1Char('!')) || name.startsWith(QLatin1Char('?'))) {
            pos = close + 1;
            continue;
        }
        if (text.at(close - 1) == QLatin1Char('/')) {
            elements.append(text.mid(pos, close - pos + 1));
            pos = close + 1;
            continue;
        }
        const QString endTag = QStringLiteral("</") + name + QLatin1Char('>');
        const int end = text.indexOf(endTag, close + 1);
        if (end < 0) {
            pos = close + 1;
            continue;
        }
        elements.append(text.mid(pos, end + endTag.size() - pos));
        pos = end + endTag.size();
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
    const QString writtenOutside = outside(result);
    for (const QString &element : topLevelElements(outside(held))) {
        if (!holdsElement(writtenOutside, nameOf(element)))
            result += element;
    }
    QRegExp declaration(QStringLiteral("^\\s*(<\\?xml[^>]*>)"));
    if (declaration.indexIn(held) == 0 && !result.trimmed().startsWith(QLatin1String("<?xml")))
        result.prepend(declaration.cap(1));
    return result;
}

} // namespace authorListXml
