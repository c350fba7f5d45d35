#ifndef KESTROW_CONVERT_CIFTOHTM_H
#define KESTROW_CONVERT_CIFTOHTM_H

#include "common/cifstringf.h"

#include <QString>
#include <QStringList>

class QWidget;

// The layer that turns CIF values and text fields with their markup into
// preview HTML, and formats values in journal style.
class cifToHtm : public cifStringF
{
public:
    explicit cifToHtm(QWidget *parent);
    ~cifToHtm() override;

    // --- Markup to preview HTML (ciftohtments.cpp) ---

    // CIF text with its markup as preview HTML: every "<" escaped except in
    // the tags authors may write, codes and entity names as references,
    // symbol pictures or symbol-font spans, ^...^ and ~...~ as superscripts
    // and subscripts, blank lines as "</p><p>", the cursor marker U+2323 as
    // the cursor anchor. appFolder ends in "/". Sets *ok, and clears it on
    // unpaired markers or unbalanced italic or bold tags; rewrites
    // updatesSuspended and may set mismatchedMarkup. Attributes of admitted
    // tags that could run script are dropped.
    QString ciftohtmEnts(const QString &text, const QString &appFolder, bool *ok);

    // --- Paired superscript and subscript markers, tag balance (ciftohtmpairs.cpp) ---

    // Pairs of the one-character marker become openTag ... closeTag (a
    // closing tag of six characters), and italic and bold tags inside a pair
    // close and reopen it. An odd number of markers clears *paired and is
    // logged with each paragraph that holds an odd count; the text is
    // converted all the same.
    QString findreplacepair(const QString &text, const QString &marker, const QString &openTag,
                            const QString &closeTag, bool *paired);
    // True when the unescaped "~" and "^" of CIF text come in pairs.
    static bool cifsupsubpairsOK(const QString &text);
    // True when each named tag ("i" and "b" for an empty list) opens and
    // closes properly nested. The cursor marker and anchor are disregarded.
    static bool tagpairsOK(const QString &text, const QStringList &tags);

    // --- HTML tidying and data-block names in HTML (ciftohtmtidy.cpp) ---

    // Moves blanks out of italic and bold tags and takes such tags out of
    // src and href values again, so image paths and link targets survive
    // formatting by word lists.
    static void cleanupHtml(QString *html);
    // A block name fit for attribute values and link targets: quotes, angle
    // brackets and the CIF markup characters ~ ^ \ become references.
    static QString datablockIdToHtm(const QString &name);
    static QString datablockIdFromHtm(const QString &html);

    // --- Symbols as pictures or symbol-font spans (ciftohtmsymbols.cpp) ---

    // Pictures are used for the preview, and for export, printing or RTF
    // only when the user chose image files for the special symbols.
    bool symbolImagesInUse() const;
    // Every occurrence of code becomes the picture imageFile under folder in
    // the form of its place (plain, superscript, subscript); the text comes
    // back unchanged while pictures are not in use.
    QString findreplaceImg(const QString &text, const QString &code, const QString &imageFile,
                           const QString &folder) const;
    // Every occurrence of code becomes replacement inside the symbol-font
    // span, in the form of its place.
    static QString findreplaceSymb(const QString &text, const QString &code, const QString &replacement);

    // --- Layer state ---

    // While set, the preview is not kept in step with the CIF and item
    // replacement writes nothing. Every conversion rewrites it.
    bool updatesSuspended = false;
    // Set by any conversion that met unpaired markers or unbalanced tags;
    // only the main window clears it, before it builds the preprint.
    bool mismatchedMarkup = false;
    // Output for export, printing or RTF rather than the preview ...
    bool exportMode = false;
    // ... which keeps the symbol pictures all the same.
    bool exportSymbolImages = false;
    // Set while a reference check is shown; writes then go through unchecked.
    bool refCheckActive = false;
};

#endif
