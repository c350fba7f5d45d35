#ifndef KESTROW_CONVERT_CIFFROMHTM_H
#define KESTROW_CONVERT_CIFFROMHTM_H

#include <QString>
#include <QStringList>

class QWidget;

// The HTML-to-CIF converter: a plain class, neither a QObject nor
// polymorphic, used as a second base by the classes that turn rich text
// back into CIF text (the main window's layer chain, the CIF pane, the
// background converter and the table dialogs).
//
// For now it holds the least of the conversion: plain text of the HTML, and
// accented and Greek letters written as CIF markup codes. The ordered rule
// lists of the full pipeline (tags, symbols, entities, spacing) replace the
// bodies of these two operations in place.
class cifFromHtm
{
public:
    // parent is accepted and not used.
    explicit cifFromHtm(QWidget *parent);

    // Rich text to CIF text with its markup codes. symbolFont names the
    // family in which the preview sets symbol characters.
    QString htmToCifTranslation(const QString &html, const QString &symbolFont);
    // Accented capital and small letters and Greek letters replaced by their
    // CIF markup codes; every other character unchanged.
    QString findreplaceUnicode(const QString &text);

    // Characters that may be written as a numeric character code.
    QStringList knownChars;
};

#endif
