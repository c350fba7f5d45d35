#ifndef KESTROW_CONVERT_CIFTOHTM_H
#define KESTROW_CONVERT_CIFTOHTM_H

#include "common/cifstringf.h"
#include "convert/formattingrules.h"
#include "convert/writtentext.h"

#include <QHash>
#include <QRegExp>
#include <QString>
#include <QStringList>

class QRegularExpression;
class QWidget;
namespace pageEdit {
class page;
}

// The layer that turns CIF values and text fields with their markup into
// preview HTML, and formats values in journal style.
class cifToHtm : public cifStringF
{
public:
    // The log as cifStringF takes it.
    explicit cifToHtm(QWidget *parent, logService *log = nullptr);
    ~cifToHtm() override;

    // --- Markup to preview HTML (ciftohtments.cpp) ---

    // CIF text with its markup as preview HTML: every "<" escaped except in
    // the tags authors may write, codes and entity names as references,
    // symbol pictures or symbol-font spans, ^...^ and ~...~ as superscripts
    // and subscripts, blank lines as "</p><p>", the cursor marker U+2323 as
    // the cursor anchor. appFolder ends in "/". Sets *ok, and clears it on
    // unpaired markers or unbalanced italic or bold tags; rewrites
    // updatesSuspended and may set mismatchedMarkup. Tags are admitted by
    // their exact names, and keep of their attributes only those that
    // safeHtml::withAllowedAttributes allows.
    QString ciftohtmEnts(const QString &text, const QString &appFolder, bool *ok);
    // A run of text that stays as written (writtenText) as preview text: an
    // address with the characters the conversion leaves as they are ("&"
    // begins the author's reference), "<" and ">" as references and the
    // cursor marker as the cursor anchor; a marked text as plain text.
    static QString writtenAsPreview(const QString &run, writtenText::Kind kind);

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
    // A piece of CIF text that a builder joins with other pieces before the
    // whole is converted, such as an atom label beside the other labels of
    // a table cell: an unescaped "~" or "^" that the piece leaves open is
    // closed at its end (the one opened last first), so that its subscript
    // or superscript ends within the piece and the conversion sets the
    // piece as it would set it alone. A piece without open markers comes
    // back as it is.
    static QString withMarkersClosed(const QString &text);
    // True when each named tag ("i" and "b" for an empty list) opens and
    // closes properly nested. The cursor marker and anchor are disregarded.
    static bool tagpairsOK(const QString &text, const QStringList &tags);

    // --- Article markup (ciftosgml.cpp) ---

    // A CIF text value as text of the SGML article: links removed, "&" and
    // "<" escaped with the article's own tags let through again, ~...~ and
    // ^...^ as subscripts and superscripts, blank lines as paragraphs,
    // citation and scheme codes as link elements, CIF codes and numeric
    // codes as entity names, white space simplified. *pairsOk is cleared
    // when the markers do not pair (the text is converted all the same).
    // Without keepParagraphs the paragraphs are joined by a blank; with
    // sgmlTagNames subscripts and italics take the article's names inf and it.
    // The markup of the preprint that the article has (b, i, br, p) becomes
    // the article's; every other tag, the end of a marked section and an "&"
    // that begins no reference to one of the article's entity names stay
    // the characters written, as does the CIF's own "&lt;". What it lets
    // through is always well formed: a marker without its partner is the
    // character written, a tag without its partner goes, crossed tags nest
    // (and *pairsOk is cleared for each of these).
    QString ciftosgml(const QString &text, bool *pairsOk, bool keepParagraphs, bool sgmlTagNames);
    // A run of text that stays as written as article text: an address with
    // its "&" that begins no reference to one of the article's entity names
    // and its "<" as references, a marked text as plain text.
    static QString writtenAsArticle(const QString &run, writtenText::Kind kind);
    // Table rows that a builder wrote around CIF text: the thead, tbody, row
    // and entry tags with only the attributes the article's document type
    // gives them stay as they are, and the text between them is converted
    // piece by piece as ciftosgml converts it without paragraphs, so that
    // no marker pairs across a cell. Any other tag is text of its cell.
    QString ciftosgmlTableRows(const QString &rows, bool *pairsOk, bool sgmlTagNames);
    // CIF text that a builder puts into its rows before ciftosgmlTableRows
    // converts them: every tag of the rows that it spells written as
    // characters, so that the text can neither end its cell nor open another.
    static QString tableCellText(const QString &text);
    // The keywords of a CIF text, parted where separator matches, except
    // where its first character is the semicolon that ends a reference
    // ("&amp;", "&#945;"), which stays with its keyword. Each part is to be
    // converted alone, so that no markup spans two keywords.
    static QStringList keywordParts(const QString &text, const QRegularExpression &separator);
    // A fragment of preview HTML as article text: what only the screen needs
    // goes, the preview's spaces become quarter-em spaces, references become
    // entity names and sub and i become inf and it. The elements the article
    // has keep only the attributes its document type defines; every other
    // tag, the end of a marked section and an "&" that begins no reference
    // to one of its entity names become the characters written. Without
    // keepParagraphs, for text that stands inside a paragraph, each
    // paragraph tag becomes a blank. Its inline elements are well formed as
    // ciftosgml's are.
    static QString htmtosgml(const QString &html, bool keepParagraphs = true);
    // Every decimal reference that the article names as its entity name.
    static QString htmtosgmlEnts(const QString &text);

    // --- HTML tidying and data-block names in HTML (ciftohtmtidy.cpp) ---

    // Moves blanks out of italic and bold tags and takes such tags out of
    // src and href values again, so image paths and link targets survive
    // formatting by word lists. The tags are read as tags: a "<i>" in a
    // value or a script is none.
    static void cleanupHtml(QString *html);
    // The same on a page cut into its pieces.
    static void cleanupPage(pageEdit::page &page);
    // A block name fit for attribute values and link targets: quotes, angle
    // brackets and the CIF markup characters ~ ^ \ become references.
    static QString datablockIdToHtm(const QString &name);
    static QString datablockIdFromHtm(const QString &html);
    // A pattern (QRegExp) of the block's name in a link's address: as
    // datablockIdToHtm writes it, or as a link of converted text holds it,
    // which the filter of CIF text writes as read, with only "&", the
    // double quote, "<" and ">" as references.
    static QString datablockIdInLinks(const QString &name);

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
    // While set, journal-style formatting keeps a value's first letter as
    // written: the interactive preprint's experimental tables show values
    // as the author typed them, where the page edits them in place.
    bool noInitialCaps = false;
    // Set while a reference check is shown; writes then go through unchecked.
    bool refCheckActive = false;

    // --- Journal-style formatting -------------------------------------------
    // Results are HTML mixed with CIF text markup, rendered afterwards by the
    // markup conversion of this layer.

    // The value as the journal prints it for its data name (any case, DDL1 or
    // DDL2 spelling); "CIFLOOPITEM" for geometry loop items, which the caller
    // shows unformatted. Logs the formula and crystal-colour warnings.
    QString StandardFormatting(const QString &dataName, const QString &value);
    // Rounds to at most decimals (0 to 9; any other number: no rounding) and
    // gives the number its typography.
    QString FormatNumbers(const QString &value, int decimals);
    // "&unitsp;" between numbers and units: generous (preview) and strict.
    QString unitFormat(const QString &text);
    QString findreplaceUnits(const QString &text);
    // "---" for the hyphen of a bond between two atom labels.
    QString formatBonds(const QString &text);
    // Program names of the list at listPath in italics; "NOT_KNOWN" uses the
    // lists already loaded and changes nothing when none are.
    QString formatComProgs(const QString &text, const QString &listPath);
    void getComProgRegExps(const QString &path);
    // The rules of the map files, in order, then the tags tidied.
    QString formatGeneral(const QString &text, const QStringList &mapFiles);
    void getHtmRegExps(const QString &path);
    // Sentence case for texts in capitals; organism names in italics.
    QString upperToLower(const QString &text, const QString &option);
    QString formatOrganisms(const QString &text);
    // Soft hyphens ("&shy;") in chemical names, by rule and word list.
    QString hyphenFormat(const QString &text);
    // Locants and descriptors of systematic names in italics.
    QString formatChemicalNames(const QString &text);
    // Word-list readers: each replaces its list; a file that cannot be read
    // gives the built-in list.
    void getUcAbbreviations(const QString &path);
    void getProperNames(const QString &path);
    void getItalicNames(const QString &path);
    void getGenera(const QString &path);
    void getHyphenationList(const QString &path);

    // Journal-style mode of the latest preprint build, at most one set (none:
    // mode C). Standard formatting reads modeE and modeCPlus.
    bool modeE = false;
    bool modeCPlus = false;
    bool modeCE = false;
    bool modeCB = false;
    bool modeEE = false;
    bool modeEX = false;

    // Program patterns and their spellings, of the list file loaded last.
    QStringList comProgRegExps;
    QStringList comProgNames;
    // Every formatting-map rule read, in reading order.
    QStringList htmRegExps;
    QStringList htmReplacements;
    // Word lists, loaded by the callers when they find them empty.
    QStringList ucAbbreviations;
    QStringList properNames;
    QStringList italicNames;
    QStringList genera;
    QStringList hyphenationList;

private:
    // Rules and program lists per file, so that each caller gets the rules of
    // the files it names.
    QHash<QString, FormattingRules> formattingMapsByFile;
    QHash<QString, FormattingRules> programListsByFile;
    // A compiled start of each program pattern, to pass over texts quickly.
    QHash<QString, QRegExp> programFinders;
};

#endif
