#ifndef KESTROW_CONVERT_CIFTOHTM_H
#define KESTROW_CONVERT_CIFTOHTM_H

#include "common/cifstringf.h"

#include <QString>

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
