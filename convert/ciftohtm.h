#ifndef KESTROW_CONVERT_CIFTOHTM_H
#define KESTROW_CONVERT_CIFTOHTM_H

#include "common/cifstringf.h"
#include "convert/formattingrules.h"

#include <QHash>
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

private:
    // Rules and program lists per file, so that each caller gets the rules of
    // the files it names.
    QHash<QString, FormattingRules> formattingMapsByFile;
    QHash<QString, FormattingRules> programListsByFile;
};

#endif
