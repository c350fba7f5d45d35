#ifndef KESTROW_APP_PREPRINTBUILD_H
#define KESTROW_APP_PREPRINTBUILD_H

#include "common/cifdataitem.h"

#include <QString>
#include <QTextFrameFormat>

class QProgressDialog;

// The working state of one preprint build, kept by getZunaCPreprint for the
// length of one call and handed to each section builder. Nothing of it
// outlives the build.
struct preprintBuild {
    QString mode;
    QString option;     // "fullformat" or empty
    QString iconSuffix; // "_c", "_b", "_e" or empty
    QString background; // colour names of the mode's labels
    QString foreground;
    QTextFrameFormat commonFormat; // label frames: background, padding 5, margin 5
    QProgressDialog *progress = nullptr;
    bool texFound = false; // a TeX-tagged item was left out
    QString titleFootnote;
    bool blockLinks = false;
    QString pubBlock;     // the publication block, "BRELK" when several claim it
    QString pubBlockText; // the first of several publication blocks
    CifDataItem comment;
    CifDataItem synthesis;
    CifDataItem refinement;
    CifDataItem relatedLit;
    bool synthesisFound = false;
    bool refinementFound = false;
    int sectionCounter = 0;
    int structureCount = 0;
    QString tableCode = QStringLiteral("C");

    bool headingMode() const
    {
        return mode == QLatin1String("C+") || mode == QLatin1String("CE") || mode == QLatin1String("EE") ||
               mode == QLatin1String("CB");
    }
    bool comparisonMode() const
    {
        return mode == QLatin1String("CE") || mode == QLatin1String("CB") || mode == QLatin1String("EE") ||
               mode == QLatin1String("EX");
    }
};

#endif
