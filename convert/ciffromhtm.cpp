#include "convert/ciffromhtm.h"

cifFromHtm::cifFromHtm(QWidget *parent)
{
    Q_UNUSED(parent);
}

// The tag steps must run in this order: the image step protects the
// literal "~", "^" and backslashes before the format step writes its own
// markup with them, and the HTML escapes are decoded only by the character
// steps, so that a "<" the author typed never meets a tag row.
QString cifFromHtm::htmToCifTranslation(const QString &html, const QString &symbolFont)
{
    QString text = repHtmTagsSec(html);
    text = repHtmTagsImg(text);
    text = repHtmTagsFormat(text, symbolFont);
    text = findreplaceUnicode(text);
    return repTidy(text);
}

void cifFromHtm::writeLike(const cifFromHtm &other)
{
    unicodeCif = other.unicodeCif.load();
    unwrittenCharacter = other.unwrittenCharacter;
}

QString cifFromHtm::findreplaceUnicode(const QString &text)
{
    QString coded = repCifAccentsUC(text);
    coded = repCifAccentsLC(coded);
    coded = repCifSymbolsGrk(coded);
    coded = repCifSymbolsSpec(coded);
    return repSgmlEntites(coded);
}
