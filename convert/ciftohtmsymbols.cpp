/*
 * Applies single symbol replacements for the converter: the picture form returns the text
 * unchanged in an export without symbol images, while the span form runs in every mode, both
 * through htmSymbolTable.
 */
#include "convert/ciftohtm.h"

#include "convert/htmsymboltable.h"

bool cifToHtm::symbolImagesInUse() const
{
    return !exportMode || exportSymbolImages;
}

QString cifToHtm::findreplaceImg(const QString &text, const QString &code, const QString &imageFile,
                                 const QString &folder) const
{
    if (!symbolImagesInUse())
        return text;
    return htmSymbolTable::replaceByImage(text, code, imageFile, folder);
}

QString cifToHtm::findreplaceSymb(const QString &text, const QString &code, const QString &replacement)
{
    return htmSymbolTable::replaceBySpan(text, code, replacement);
}
