#ifndef KESTROW_PREPRINT_PREPRINTHTML_H
#define KESTROW_PREPRINT_PREPRINTHTML_H

#include <QRegExp>
#include <QString>

// Small pieces that the builders of the static preprint share.
namespace preprintHtml
{

// The link back to the top that every heading carries.
inline const QString topLink = QStringLiteral(" <span class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span>"
                                              "<!-- endtoplinkspan -->");

// Every match of a regular expression in Qt's syntax replaced, "\1" filling
// in the first group; minimal matches as little as possible.
// The result is built in one pass: Qt's own replacement with back
// references moves the rest of the text at every match, which is slow on the
// megabytes of a long geometry table.
inline void replacePattern(QString &text, const QString &pattern, const QString &replacement, bool minimal = false)
{
    QRegExp expression(pattern);
    expression.setMinimal(minimal);
    if (!replacement.contains(QLatin1Char('\\'))) {
        text.replace(expression, replacement);
        return;
    }
    QString result;
    int copied = 0;
    int position = 0;
    bool matched = false;
    while (position <= text.size() && (position = expression.indexIn(text, position)) >= 0) {
        matched = true;
        result += text.midRef(copied, position - copied);
        // "\N" (and "\NN" where the pattern has that many groups) is group N.
        for (int i = 0; i < replacement.size(); ++i) {
            const QChar c = replacement.at(i);
            if (c == QLatin1Char('\\') && i + 1 < replacement.size() && replacement.at(i + 1).isDigit() &&
                replacement.at(i + 1) != QLatin1Char('0')) {
                int group = replacement.at(i + 1).digitValue();
                int used = 1;
                if (i + 2 < replacement.size() && replacement.at(i + 2).isDigit()) {
                    const int two = group * 10 + replacement.at(i + 2).digitValue();
                    if (two <= expression.captureCount()) {
                        group = two;
                        used = 2;
                    }
                }
                if (group <= expression.captureCount()) {
                    result += expression.cap(group);
                    i += used;
                    continue;
                }
            }
            result += c;
        }
        const int length = expression.matchedLength();
        copied = position + length;
        if (length == 0) {
            if (position < text.size())
                result += text.at(position);
            copied = position + 1;
        }
        position = copied;
    }
    if (!matched)
        return;
    if (copied < text.size())
        result += text.midRef(copied);
    text = result;
}

// The opening and closing link tags removed, the linked text kept.
inline void removeLinks(QString &text)
{
    text.remove(QRegExp(QStringLiteral("<[Aa]\\s+href=[^>]+>")));
    text.remove(QRegExp(QStringLiteral("</[Aa]>")));
}

// Italic and bold tags removed, for a text whose tags do not pair.
inline void dropItalicBold(QString &text)
{
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text.remove(QLatin1String(tag));
}

} // namespace preprintHtml

#endif
