#include "preprint/cifpreprints.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

void cifPreprints::formatCifItem(const QString &block, const QString &dataName, const QString &html)
{
    // A fragment becomes a whole rich-text document, the form the conversion
    // back to CIF text reads.
    QString documentHtml;
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertHtml(html);
        documentHtml = document.toHtml();
    }
    QString text = htmToCifTranslation(documentHtml, symbolFont);
    const QString name = dataName.toLower();
    if (name == QLatin1String("_publ_section_title")) {
        text.remove(QStringLiteral("<b>"));
        text.remove(QStringLiteral("</b>"));
    }
    if (name == QLatin1String("_publ_section_title") || name == QLatin1String("_publ_section_title_footnote")) {
        // The footnote marker belongs to the page, not to the title's value.
        text.remove(QChar(0x2020));
        text.remove(QStringLiteral("\\\\dagger"));
    }
    const QString trimmed = text.trimmed();
    const bool blank = trimmed.isEmpty() || trimmed == QString(QChar(0x2323));
    QTextCursor none;
    if (name == QLatin1String("_publ_section_synopsis") || name == QLatin1String("_publ_section_acknowledgements") ||
        name == QLatin1String("_publ_section_title_footnote")) {
        if (blank)
            replaceCifItem(block, dataName, QStringLiteral("."), QStringLiteral("REMOVE"), &none);
        else
            replaceCifItem(block, dataName, text, QStringLiteral(";"), &none);
    } else if (!blank) {
        replaceCifItem(block, dataName, text, QStringLiteral(";"), &none);
    }
}
