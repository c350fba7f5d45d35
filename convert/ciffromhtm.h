#ifndef KESTROW_CONVERT_CIFFROMHTM_H
#define KESTROW_CONVERT_CIFFROMHTM_H

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QWidget;

// The HTML-to-CIF converter: a plain class, neither a QObject nor
// polymorphic, used as a second base by the classes that turn rich text
// back into CIF text (the main window's layer chain, the CIF pane, the
// background converter and the table dialogs); stand-alone objects serve
// single calls.
//
// The conversion is a fixed chain of steps, each a member that takes the
// whole text and returns a new one, built from ordered replacement rows.
// A character that CIF markup has no code for stays as it is when the text
// goes into a CIF 2.0 file (unicodeCif). In CIF 1.1 text such a character
// becomes its numeric character code, and unwrittenCharacter is told which
// character that was where it is outside the known set.
// No step fails.
//
// An object is used by one thread at a time.
class cifFromHtm
{
public:
    // parent is accepted and not used.
    explicit cifFromHtm(QWidget *parent);

    // --- The whole conversion (ciffromhtm.cpp) ---

    // Rich text as QTextDocument::toHtml writes it (a document or a
    // fragment), or plain text, to CIF text with its markup codes.
    // symbolFont is the family in which the preview sets symbol characters.
    QString htmToCifTranslation(const QString &html, const QString &symbolFont);
    // The character steps alone, for plain text: accented letters, Greek
    // letters, symbols and HTML escapes, then the typographic spaces.
    QString findreplaceUnicode(const QString &text);

    // --- Document, section and table tags; tidying (ciffromhtmtags.cpp) ---

    // Takes out the document, head, style, body, comment, font, list and
    // table tags: paragraphs and list items become line feeds, table rows
    // end in a line feed and cells in a blank. Inline markup stays.
    QString repHtmTagsSec(const QString &text);
    // The finished CIF text: long runs of line feeds shortened, commas moved
    // out of italic and bold runs, touching runs joined.
    QString repTidy(const QString &text);

    // --- Cursor image, literal markup characters, links, symbol images
    //     (ciffromhtmimages.cpp) ---

    // The cursor image becomes the cursor marker, every backslash two, every
    // "~" and "^" a placeholder, opening link tags go, and the preview's
    // symbol images become their CIF codes.
    QString repHtmTagsImg(const QString &text);

    // --- Inline formatting (ciffromhtmformat.cpp) ---

    // Style spans to "<b>", "<i>", "~...~" and "^...^", overlined digits to
    // "\=", scheme and equation images to codes on lines of their own; every
    // other span and image is dropped with its text kept; the placeholders
    // become "\~" and "\^".
    QString repHtmTagsFormat(const QString &text, const QString &symbolFont);

    // --- Characters (ciffromhtmletters.cpp, ciffromhtmsymbols.cpp) ---

    // Accented capitals, ligatures, the multiplication sign and the no-break
    // space.
    QString repCifAccentsUC(const QString &text);
    // Accented small letters (and the capital A with caron), ligatures and a
    // few letter-like symbols.
    QString repCifAccentsLC(const QString &text);
    // Greek letters to a backslash and a Latin letter.
    QString repCifSymbolsGrk(const QString &text);
    // Symbols, dashes and spacing accents to codes, superscript and
    // subscript digits and signs to CIF markup ("mm^-1^"), the HTML escapes
    // decoded; every character still outside printable ASCII and white
    // space is written as uncodedCharacters writes it for the CIF's version.
    // Control characters, which no CIF text holds, become "?".
    QString repCifSymbolsSpec(const QString &text);
    // The seven typographic space characters to SGML entity references.
    QString repSgmlEntites(const QString &text);

    // --- Where the text goes ---

    // The CIF is a CIF 2.0 file, which holds any character as UTF-8. Set by
    // the owner when it loads a CIF; read by the steps, on any thread.
    std::atomic<bool> unicodeCif{false};
    // Told, with a plain-text log line, of each character outside the known
    // set that the last conversion wrote into CIF 1.1 text as its numeric
    // code (or as "?" where none holds it); called on the converting thread.
    // May be empty.
    std::function<void(const QString &note)> unwrittenCharacter;
    // Writes for the same CIF and tells the same log as other.
    void writeLike(const cifFromHtm &other);
};

#endif
