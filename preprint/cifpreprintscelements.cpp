#include "preprint/cifpreprintsc.h"

#include <QRegExp>

namespace {

// The quote of an attribute value may be either kind.
const QString anyQuote = QStringLiteral("['\"]");

QRegExp startTagByAttribute(const QString &tag, const QString &attribute, const QString &value)
{
    return QRegExp("<" + tag + "[^>]+" + attribute + "=" + anyQuote + value + anyQuote + "[^>]*>", Qt::CaseInsensitive);
}

QRegExp endTag(const QString &tag, Qt::CaseSensitivity sensitivity)
{
    return QRegExp("</\\s*" + tag + "\\s*>", sensitivity);
}

// One element found: where it starts and its parts as written.
struct Element {
    int start = -1;
    QString startTag;
    QString content;
    QString endTag;
    int length() const { return startTag.size() + content.size() + endTag.size(); }
};

// The element whose start tag matched at s: its end tag is the first one
// after which the content holds as many start as end tags of the same name
// (counted as written). start stays -1 when no end tag balances it.
Element balancedElement(const QString &html, const QString &tag, int s, const QString &startTag)
{
    QRegExp end = endTag(tag, Qt::CaseInsensitive);
    const QRegExp innerStart("<" + tag + "\\b[^>]*>");
    const QRegExp innerEnd = endTag(tag, Qt::CaseSensitive);
    Element element;
    int e = end.indexIn(html, s);
    while (e >= 0) {
        const QString content = html.mid(s + startTag.size(), e - s - startTag.size());
        if (content.count(innerStart) == content.count(innerEnd)) {
            element.start = s;
            element.startTag = startTag;
            element.content = content;
            element.endTag = end.cap(0);
            return element;
        }
        e = end.indexIn(html, e + end.matchedLength());
    }
    return element;
}

QString entry(const Element &element, bool outer)
{
    return outer ? element.startTag + element.content + element.endTag : element.content;
}

} // namespace

QStringList cifPreprintsC::getElementsByTagClass(QString *html, const QString &tag, const QString &className,
                                                 const QString &mode)
{
    const bool remove = mode.contains(QLatin1String("delete"));
    const bool outer = mode.contains(QLatin1String("outer"));
    // Class names come from the program's own page builders; escaped all the
    // same, so a name can never be read as a pattern.
    QRegExp start = className.isEmpty() ? QRegExp("<" + tag + "\\b[^>]*>", Qt::CaseInsensitive)
                                        : startTagByAttribute(tag, QStringLiteral("class"), QRegExp::escape(className));
    QStringList found;
    int s = start.indexIn(*html, 0);
    while (s >= 0) {
        const int length = start.matchedLength();
        const Element element = balancedElement(*html, tag, s, start.cap(0));
        int next = remove ? s + 1 : s + length;
        if (element.start >= 0) {
            found.append(entry(element, outer));
            if (remove) {
                html->remove(s, element.length());
                next = s;
            }
        }
        s = start.indexIn(*html, next);
    }
    return found;
}

QString cifPreprintsC::getElementByTagId(QString *html, const QString &tag, const QString &id, const QString &mode)
{
    QRegExp start = startTagByAttribute(tag, QStringLiteral("id"), QRegExp::escape(id));
    int s = start.indexIn(*html, 0);
    while (s >= 0) {
        const int length = start.matchedLength();
        const Element element = balancedElement(*html, tag, s, start.cap(0));
        if (element.start >= 0) {
            if (mode.contains(QLatin1String("delete")))
                html->remove(s, element.length());
            return entry(element, mode.contains(QLatin1String("outer")));
        }
        s = start.indexIn(*html, s + length);
    }
    return QString();
}
