#include "reader/cif_unicode.h"

namespace {

bool deleted(ushort c)
{
    return c == 0xFEFF || c <= 0x0008 || c == 0x000B || c == 0x000C || (c >= 0x000E && c <= 0x001F)
           || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || (c >= 0xE000 && c <= 0xF8FF);
}

bool keptAsItIs(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 0x20 && u <= 0x7E) || (u >= 0x09 && u <= 0x0D))
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

} // namespace

QString CIF_UNICODE::uniToCifText(const QString &text)
{
    return uniToCifEnts(uniToCifClean(text));
}

QString CIF_UNICODE::uniToCifClean(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!deleted(c.unicode()))
            result.append(c);
    }
    return result;
}

QString CIF_UNICODE::uniToCifEnts(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (keptAsItIs(c))
            result.append(c);
        else
            result += QStringLiteral("\\#") + QString::number(c.unicode()) + QLatin1Char(';');
    }
    return result;
}
