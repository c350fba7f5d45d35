#include "preprint/cifpreprintsc.h"

#include <QRegExp>

#include <algorithm>

namespace {

const QString label = QStringLiteral("(\\b[A-Z][A-Za-z\\d\\(\\)/<>]*)");
const QString joiner = QStringLiteral("(?:&ndash;|&#8211;|&mdash;|&#8212;|&#183;&#183;&#183;|&#9552;)");

// Wraps every match of the pattern that keyOf turns into a key of the table
// in an anchor naming the table's cells; other matches stay as they are.
template <typename KeyOf>
QString tagMatches(const QString &input, QRegExp pattern, const QMultiHash<QString, QString> &anchors, KeyOf keyOf)
{
    QString text = input;
    int at = pattern.indexIn(text, 0);
    while (at >= 0) {
        const QString matched = pattern.cap(0);
        int next = at + pattern.matchedLength();
        // values() lists the anchors added last first; the page reads them in
        // the order the tables were built.
        QStringList names = anchors.values(keyOf(pattern));
        std::reverse(names.begin(), names.end());
        if (!names.isEmpty()) {
            const QString wrapped = "<a class=\"fuzzy\" name=\"" + names.join(QLatin1Char(' ')) + "\">" + matched + "</a>";
            text.replace(at, matched.size(), wrapped);
            next = at + wrapped.size();
        }
        at = pattern.indexIn(text, next);
    }
    return text;
}

} // namespace

QString cifPreprintsC::tagGeometry(const QString &html)
{
    if (geomValueAnchors.isEmpty() && atomChainAnchors.isEmpty())
        return html;
    const QRegExp value(QStringLiteral("(-|&minus;|&#8722;|\\b)(\\d{1,3}\\.\\d{1,4})(\\s|&nbsp;|&#160;)(\\(\\d{1,2}\\))"));
    QString text = tagMatches(html, value, geomValueAnchors, [](const QRegExp &match) {
        QString sign = match.cap(1);
        if (sign == QLatin1String("&minus;") || sign == QLatin1String("&#8722;"))
            sign = QStringLiteral("-");
        return sign + match.cap(2) + match.cap(4);
    });

    const QRegExp chain(label + joiner + label + "(" + joiner + label + ")?(" + joiner + label + ")?");
    return tagMatches(text, chain, atomChainAnchors, [](const QRegExp &match) {
        QString key = match.cap(1) + "-" + match.cap(2);
        if (!match.cap(4).isEmpty())
            key += "-" + match.cap(4);
        if (!match.cap(6).isEmpty())
            key += "-" + match.cap(6);
        key.remove(QStringLiteral("<i>"));
        key.remove(QStringLiteral("</i>"));
        QRegExp sup(QStringLiteral("<sup>[^<]+</sup>"));
        sup.setMinimal(true);
        QRegExp sub(QStringLiteral("<sub>[^<]+</sub>"));
        sub.setMinimal(true);
        return key.remove(sup).remove(sub);
    });
}
