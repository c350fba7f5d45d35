#ifndef KESTROW_PREPRINT_CIFFIGS_H
#define KESTROW_PREPRINT_CIFFIGS_H

#include "net/cifjmol.h"
#include "net/cifgraphic.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QImage;
class QTextImageFormat;
class QWidget;

// The layer that collects the paper's figures and schemes: the captions of
// the CIF, the image files beside the CIF (named after it: "paperfig1.png",
// "paperscheme2.tif") and the molecular viewer's renderings in the working
// folder. Wide images and TIFF files are shown through time-stamped PNG
// copies in the working folder.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifFigs : public cifJmol
{
public:
    explicit cifFigs(QWidget *parent);
    ~cifFigs() override;

    // The captions of the CIF, then (for a non-empty path) the figure files
    // beside that CIF.
    QList<CifGraphic> getFigs(const QString &cifPath, const int &tiffOnly);
    // Puts the CIF's captions into the list, keeping the numbers and images
    // of the entries that exist; entries beyond the captions keep theirs
    // only when they have images.
    void getFigCaptions(QList<CifGraphic> *list);
    // Attaches the image files beside the CIF: scheme files for schemeMode
    // 1, else figure files (then the viewer renderings too); tiffOnly 1
    // looks only for "fig<N>.tif" or "scheme<N>.tif".
    void getFigLinks(QList<CifGraphic> *list, const QString &cifPath, const int &schemeMode, const int &tiffOnly);
    // Attaches one image to figure number (1-based) with its caption; an
    // empty file removes the figure's images.
    void addFigLink(QList<CifGraphic> *list, const QString &file, const int &number, const QString &caption);
    // Waits for the headless viewer run and attaches its renderings.
    void getFigLinksJmol(QList<CifGraphic> *list);

    // Scales an image format by percent of its present size.
    void resizeImage(QTextImageFormat *format, int &percent);
    // Sets an image to percent of the size it had when attached.
    void rescaleImage(CifHtmImageFrame *image, int &percent);
    // The captions of a figure list as one HTML text; refresh below 0
    // reads the captions first.
    QString getFigCaptionsHtm(QList<CifGraphic> *list, bool *ok, const int &refresh, const QString &mode);

    // The files shown for every figure and scheme, which exports take along.
    QStringList paperImageFiles() const;

    // The image suffixes looked for beside "png": the three-letter formats
    // the image reader knows, "jpeg" read as "jpg", the TIFF names and
    // "png" left out; joined with "|".
    static QString imageSuffixes();
    // The files beside the CIF at cifPath that the search takes for images
    // of figure number (of scheme number in scheme mode), by their keys:
    // the number as the search reads it and the letter in lower case ("3",
    // "3a"). Links are listed too.
    static QMap<QString, QStringList> besideCifImages(const QString &cifPath, bool scheme, int number);
    // The file beside the CIF under which the search finds an image as the
    // one of the key ("3", "3a") of figure (scheme) key: the suffix of
    // source as the search knows it ("jpeg" read as "jpg", "tiff" as "tif"),
    // or "png" for an image the search would not look for.
    static QString besideCifName(const QString &cifPath, bool scheme, const QString &key, const QString &source);
    // How many polls of the viewer run the figure list waits at most.
    int jmolPolls = 60;
    // The paper's figures and schemes: entry i is Figure i+1 or scheme i+1.
    // Emptied by every load, filled by the preprint build and the image
    // commands.
    QList<CifGraphic> figureList;
    QList<CifGraphic> schemeList;

private:
    CifHtmImageFrame attachImage(const QString &path);
    // The same for the image already read from path.
    CifHtmImageFrame attachImage(const QString &path, QImage image);
    // The name of a time-stamped copy of path in the working folder.
    QString stampedCopyName(const QString &path) const;
};

#endif
