// Single paper items as preprint HTML, and the write-back of an item's
// preprint HTML into the CIF as its journal-form value.
#include "preprint/cifpreprints.h"
#include "preprint/preprinthtml.h"

#include "common/cifdataitem.h"
#include "convert/pageedit.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace preprintHtml;

namespace
{

// The text the editable preprint writes into an empty frame.
const QString placeholder = QStringLiteral("(type here to add)");
// The cursor marker of edited preprint text.
const QChar cursorMarker(0x2323);

// The CIF marks "?" and "." have to match exactly, whereas the placeholder may have blanks around
// it.
bool emptyValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".") ||
           trimmed.isEmpty() || trimmed == placeholder;
}

// A text that holds just the cursor marker has no content, and must not be stored as a value.
bool blankCifText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == QString(cursorMarker);
}

} // namespace

// Fills *item with the value found and returns it as HTML. In the full format, a value that is not
// empty is also written back to the CIF by formatCifItem, so the call is not a plain read.
QString cifPreprints::getCifDataHtml(CifDataItem *item, const QString &block, const QString &dataName,
                                     const QString &altName1, const QString &altName2, const QString &format)
{
    *item = getCifData(block, dataName, altName1, altName2, 1, 0, 1);
    QString text = item->value;
    const bool empty = emptyValue(text);
    const bool full = format == QLatin1String("fullformat");
    if (empty) {
        text = QStringLiteral("&nbsp;");
    } else if (full) {
        text = formatBonds(StandardFormatting(item->dataname, text));
    } else {
        text = pageEdit::ampersandsOfText(text);
    }
    bool ok = true;
    text = cifToHtmStr(text, format, &ok);
    if (!ok) {
        dropItalicBold(text);
    }
    removeLinks(text);
    // Uses the emptiness found at the start, because text now holds a space for an empty item,
    // which is not to become its value.
    if (full && !empty)
        formatCifItem(item->blockName, item->dataname, text);
    return text;
}

void cifPreprints::formatCifItem(const QString &block, const QString &dataName, const QString &html)
{
    // A fragment becomes a whole rich-text document first, the form the
    // conversion back to CIF reads.
    QString documentHtml;
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertFragment(QTextDocumentFragment::fromHtml(html));
        documentHtml = document.toHtml();
    }
    QString cif = htmToCifTranslation(documentHtml, symbolFont);
    // Lower case is for the comparisons only; the CIF is addressed by dataName as given.
    const QString name = dataName.toLower();
    if (name == QLatin1String("_publ_section_title")) {
        cif.remove(QLatin1String("<b>"));
        cif.remove(QLatin1String("</b>"));
    }
    if (name == QLatin1String("_publ_section_title") || name == QLatin1String("_publ_section_title_footnote")) {
        // The dagger is removed in both forms, as a character and as its CIF code.
        cif.remove(QChar(0x2020));
        cif.remove(QLatin1String("\\\\dagger"));
    }
    QTextCursor none;
    const bool removable = name == QLatin1String("_publ_section_synopsis") ||
                           name == QLatin1String("_publ_section_acknowledgements") ||
                           name == QLatin1String("_publ_section_title_footnote");
    // A blank result deletes only the three items listed above; for others the old value stays in
    // the CIF.
    if (blankCifText(cif)) {
        if (removable)
            replaceEntireCifItem(block, dataName, QString(), &none);
        return;
    }
    // The semicolon is the CIF delimiter for text of several lines.
    replaceCifItem(block, dataName, cif, QStringLiteral(";"), &none);
}
