#include "common/textescape.h"

#include <QRegExp>
#include <QUrl>

#include <algorithm>

namespace
{

// Characters that XML 1.0 does not allow anywhere in a document.
bool allowedInXml(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
    return u != 0xFFFE && u != 0xFFFF;
}

// Whether a text holds nothing that htmlText escapes.
bool plainHtml(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '<' || u == '>' || u == '&' || u == '"')
            return false;
    }
    return true;
}

// The characters that a message shows escaped: a terminal acts on the
// control characters (ESC and CSI begin its sequences, a carriage return
// rewrites the line) where a reader should see text, and the bidirectional
// marks, embeddings, overrides and isolates reorder the text around them, so
// that a file name or a value would be shown reversed. Tab and line feed are
// a message's own.
bool messageControl(ushort u)
{
    return (u < 0x20 && u != '\t' && u != '\n') || (u >= 0x7F && u <= 0x9F) || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString textEscape::htmlText(const QString &text)
{
    // Most texts (site labels, numbers) hold nothing to escape and are
    // handed back as they are, without building a copy of each.
    if (!text.isEmpty() && plainHtml(text))
        return text;
    return text.toHtmlEscaped();
}

void textEscape::appendHtmlText(QString *out, const QString &text)
{
    if (plainHtml(text))
        out->append(text);
    else
        out->append(text.toHtmlEscaped());
}

QString textEscape::htmlAttribute(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return escaped;
}

QString textEscape::attributeText(const QString &attribute)
{
    if (!attribute.contains(QLatin1Char('&')))
        return attribute;
    // Every "&" of the text was written "&amp;", so that reference goes last.
    QString text = attribute;
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&#10;"), QLatin1String("\n"));
    text.replace(QLatin1String("&#13;"), QLatin1String("\r"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

QString textEscape::htmlComment(const QString &text)
{
    if (!text.contains(QLatin1String("--")))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0 && text.at(i) == QLatin1Char('-') && text.at(i - 1) == QLatin1Char('-'))
            escaped += QLatin1String("&#45;");
        else
            escaped += text.at(i);
    }
    return escaped;
}

QString textEscape::sgmlComment(const QString &text)
{
    return htmlComment(text);
}

QString textEscape::commentText(const QString &comment)
{
    static const QLatin1String hyphen("&#45;");
    if (!comment.contains(hyphen))
        return comment;
    QString text;
    text.reserve(comment.size());
    for (int i = 0; i < comment.size(); ++i) {
        text += comment.at(i);
        if (comment.at(i) != QLatin1Char('-'))
            continue;
        // The hyphens that the writer turned into references after this one.
        while (comment.midRef(i + 1, hyphen.size()) == hyphen) {
            text += QLatin1Char('-');
            i += hyphen.size();
        }
    }
    return text;
}

QString textEscape::sgmlText(const QString &text)
{
    return xmlText(text);
}

QString textEscape::sgmlAttribute(const QString &text)
{
    return sgmlText(text).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

QString textEscape::scriptString(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '"':
            escaped += QLatin1String("\\\"");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        // Line breaks to a script engine: a literal holding one does not parse.
        case 0x2028:
            escaped += QLatin1String("\\u2028");
            break;
        case 0x2029:
            escaped += QLatin1String("\\u2029");
            break;
        case '<':
            // "</" could end the script element and "<!--" change how the
            // page reads the rest of it.
            escaped += QLatin1Char('<');
            if (text.midRef(i + 1, 1) == QLatin1String("/") || text.midRef(i + 1, 3) == QLatin1String("!--"))
                escaped += QLatin1Char('\\');
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString textEscape::xmlText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (!allowedInXml(c))
            continue;
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString textEscape::xmlAttribute(const QString &text)
{
    QString escaped = xmlText(text);
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    escaped.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    escaped.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return escaped;
}

QString textEscape::urlQueryValue(const QString &text, const QByteArray &kept)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kept));
}

QString textEscape::pathComponent(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return QStringLiteral("_");
    QString name = text;
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return name;
}

bool textEscape::staysInFolder(const QString &path, bool relative)
{
    const auto inside = [relative](const QString &reading) {
        if (reading.contains(QLatin1Char('\\')) || reading.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return false;
        if (!relative)
            return true;
        if (reading.startsWith(QLatin1Char('/')))
            return false;
        // Nor a scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
        return QRegExp(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:")).indexIn(reading) != 0;
    };
    return inside(path) && (!relative || inside(QUrl::fromPercentEncoding(path.toUtf8())));
}

QString textEscape::messageText(const QString &text)
{
    // Nearly every message holds none, a report of tens of MB too: it is
    // handed back as it is after one look.
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return messageControl(c.unicode()); });
    if (first == text.cend())
        return text;
    static const char hexDigits[] = "0123456789ABCDEF";
    QString shown;
    shown.reserve(text.size() + 16);
    shown.append(text.constData(), int(first - text.cbegin()));
    for (auto at = first; at != text.cend(); ++at) {
        const ushort u = at->unicode();
        if (messageControl(u) && u <= 0xFF) {
            shown += QLatin1String("\\x");
            shown += QLatin1Char(hexDigits[u >> 4]);
            shown += QLatin1Char(hexDigits[u & 0xF]);
        } else if (messageControl(u)) {
            shown += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                shown += QLatin1Char(hexDigits[(u >> shift) & 0xF]);
        } else {
            shown += *at;
        }
    }
    return shown;
}

QString textEscape::perlString(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return escaped;
}
