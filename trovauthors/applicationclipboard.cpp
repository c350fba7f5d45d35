// What the pages take from the clipboard: the word processor's HTML reduced
// to italic, bold, sub- and superscript, and its MathML.

#include "trovauthors/application.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegExp>

QString Application::getClipboardHtml(const QString &) const
{
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasHtml() ? data->html() : QString();
}

QString Application::reduceHtml(const QString &html)
{
    QString text = html;
    auto expression = [&text](const char *pattern, const char *replacement) {
        text.replace(QRegExp(QLatin1String(pattern)), QLatin1String(replacement));
    };
    auto plain = [&text](const char *from, const char *to) { text.replace(QLatin1String(from), QLatin1String(to)); };
    for (const char *tag : {"sub", "sup", "i", "b"}) {
        const QString name = QLatin1String(tag);
        text.replace(QRegExp(QLatin1Char('<') + name + QStringLiteral("\\s[^>]+>")), QLatin1Char('<') + name + QLatin1Char('>'));
        text.replace(QRegExp(QLatin1Char('<') + name + QStringLiteral("\\s+>")), QLatin1Char('<') + name + QLatin1Char('>'));
    }
    expression("<(?!(i>|b>|sub>|sup>|/i>|/b>|/sub>|/sup>))[^>]+>", "");
    plain("&nbsp;", " ");
    expression("<(b|i|sub|sup)>\\s+", " <\\1>");
    expression("\\s+</(b|i|sub|sup)>", "</\\1> ");
    expression("\\s+", " ");
    plain("</b> <b>", " ");
    plain("</i> <i>", " ");
    plain("</b><b>", "");
    plain("</i><i>", "");
    plain("</sup><sup>", "");
    plain("</sub><sub>", "");
    expression("\\s+", " ");
    plain("<b> </b>", " ");
    plain("<i> </i>", " ");
    plain("<sup> </sup>", " ");
    plain("<sub> </sub>", " ");
    expression("<i>\\s+</i>", " ");
    plain("<b></b>", "");
    plain("<i></i>", "");
    plain("<sup></sup>", "");
    plain("<sub></sub>", "");
    expression("\\s+", " ");
    return text.trimmed();
}

QString Application::convertClipboardToHtml()
{
    return reduceHtml(getClipboardHtml());
}

QString Application::convertClipboardToMathML()
{
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return QString();
    const QRegExp name(QStringLiteral("mathml\\s+presentation"), Qt::CaseInsensitive);
    for (const QString &format : data->formats()) {
        if (name.indexIn(format) < 0)
            continue;
        QByteArray bytes = data->data(format);
        bool bigEndian = false;
        if (bytes.startsWith("\xfe\xff")) {
            bigEndian = true;
            bytes.remove(0, 2);
        } else if (bytes.startsWith("\xff\xfe")) {
            bytes.remove(0, 2);
        }
        QString text;
        text.reserve(bytes.size() / 2);
        for (int i = 0; i + 1 < bytes.size(); i += 2) {
            const auto hi = static_cast<uchar>(bytes.at(bigEndian ? i : i + 1));
            const auto lo = static_cast<uchar>(bytes.at(bigEndian ? i + 1 : i));
            text.append(QChar(static_cast<ushort>(hi << 8 | lo)));
        }
        return text.replace(QChar(0x0305), QLatin1Char('-'));
    }
    return QString();
}
