/*
 * Fetches one data item of the CIF and returns its value as page HTML, formatted more fully when
 * the format is "fullformat". The item is also handed back through the pointer, which must not be
 * null.
 */
#include "preprint/cifpreprintsc.h"

#include "common/cifdataitem.h"
#include "convert/pageedit.h"
#include "preprint/interactivetext.h"


namespace {

bool emptyValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".") ||
           trimmed.isEmpty() || trimmed == QLatin1String("(type here to add)");
}

} // namespace

QString cifPreprintsC::getCifDataHtmlC(CifDataItem *item, const QString &block, const QString &dataName,
                                       const QString &altName1, const QString &altName2, const QString &format)
{
    *item = getCifData(block, dataName, altName1, altName2, 1, 0, 1);
    QString text = item->value;
    // Judged on the value as fetched, because text is about to be replaced and the last step still
    // needs to know.
    const bool empty = emptyValue(text);
    const bool full = format == QLatin1String("fullformat");
    if (empty) {
        text = QStringLiteral("&nbsp;");
    } else if (full) {
        text = formatBonds(StandardFormatting(item->dataname, text));
    } else {
        // Outside the full format the ampersands are treated before the bonds are formatted.
        text = formatBonds(pageEdit::ampersandsOfText(text));
    }
    text = interactiveText::pageHtml(this, text, format);
    if (full && !empty)
        formatCifItem(item->blockName, item->dataname, text);
    return text;
}
