// The article assembly; the whole-article form comes with the assembler's own work.

#include "trovauthors/trovhtmldoc.h"

QString trovHtmlDoc::getSgml(QString *preview)
{
    if (preview)
        preview->clear();
    sgmlText.clear();
    return sgmlText;
}
