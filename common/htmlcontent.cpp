#include "common/htmlcontent.h"

namespace
{

// The characters that take no room on a page, or no more than a blank.
bool blank(uint code)
{
    return QChar::isSpace(code) || code == 0x00A0 || code == 0x00AD || code == 0x200B || code == 0xFEFF;
}

// Whether the reference at position (after its "&", up to its ";") stands
// for a blank; an unknown name counts as text.
bool blankReference(const QStringRef &name)
{
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                    : name.mid(1).toUInt(&ok, 10);
        return ok && blank(code);
    }
    for (const char *space : {"nbsp", "shy", "ensp", "emsp", "thinsp", "zwsp"}) {
        if (name == QLatin1String(space))
            return true;
    }
    return false;
}

} // namespace

bool htmlContent::showsContent(const QString &html)
{
    const int size = html.size();
    for (int at = 0; at < size; ++at) {
        const QChar c = html.at(at);
        if (c == QLatin1Char('<')) {
            if (html.midRef(at, 4) == QLatin1String("<!--")) {
                const int end = html.indexOf(QLatin1String("-->"), at + 4);
                if (end < 0)
                    return false;
                at = end + 2;
                continue;
            }
            const int end = html.indexOf(QLatin1Char('>'), at);
            if (end < 0)
                return true; // a lone "<" is text
            if (html.midRef(at + 1, 3).compare(QLatin1String("img"), Qt::CaseInsensitive) == 0 &&
                (at + 4 >= size || !html.at(at + 4).isLetterOrNumber()))
                return true;
            at = end;
            continue;
        }
        if (c == QLatin1Char('&')) {
            const int end = html.indexOf(QLatin1Char(';'), at);
            if (end > at + 1 && end - at <= 10 && blankReference(html.midRef(at + 1, end - at - 1))) {
                at = end;
                continue;
            }
            return true;
        }
        if (!blank(c.unicode()))
            return true;
    }
    return false;
}
