#ifndef KESTROW_TROVAUTHORS_TROVARTICLEFIGURES_H
#define KESTROW_TROVAUTHORS_TROVARTICLEFIGURES_H

#include <QString>
#include <QStringList>

class trovHtmlDoc;

// The figures and the reference list of the helper's article. Figures enter
// only through their captions: each caption that is not empty once its label
// is gone becomes a numbered "fig" element whose image is the TIFF file named
// after the document; figures and the finished tables end the body's last
// paragraph. The image files themselves are never looked at.
namespace trovArticleFigures
{

// Whether a paragraph class is the figure-caption style.
bool isCaptionClass(const QString &elementClass);
// Appends a caption paragraph's text, without its figure label, to the
// captions; a caption that is only a label makes no figure.
void addCaption(QStringList *captions, const QString &elementText);
// The "fig" elements of the captions, numbered from 1.
QString figuresText(const QStringList &captions, const QString &baseName);
// Puts figures and then tables at the end of the body's last paragraph, or
// into a paragraph of their own when the body has none.
void placeIntoBody(QString *bodyText, const QString &figures, const QStringList &tableSgmlList);
// Whether a paragraph class is the reference style (exactly; a numbered
// variant is an ordinary paragraph).
bool isReferenceClass(const QString &elementClass);
// The reference list and the end of the back matter: "<bibl>" + the numbered
// references + "</bibl></bm>", or "</bm>" alone without references. The
// converter keeps the paragraphs for its later reference check.
QString referenceList(trovHtmlDoc *doc, const QStringList &references);

} // namespace trovArticleFigures

#endif
