// Figures and schemes of the interactive page: the preview's images in a
// preview build, the image files beside the output in a production build.
#include "preprint/cifpreprintsc.h"

#include "common/textescape.h"
#include "common/cifdataitem.h"
#include "preprint/interactivetext.h"

#include <QDir>
#include <QMap>
#include <QMultiMap>
#include <QRegExp>
#include <QTextImageFormat>

namespace {

// The size attribute of an image, shrunk to fit limit pixels both ways;
// " " when the frame is no image or has no size.
QString imageSize(const CifHtmImageFrame &image, double limit)
{
    // Both measures stay zero for a frame without a named image, so the test below turns that case
    // and an image of unknown size into the same single blank.
    double height = 0;
    double width = 0;
    if (image.format.isImageFormat() && !image.format.toImageFormat().name().isEmpty()) {
        height = image.format.toImageFormat().height();
        width = image.format.toImageFormat().width();
    }
    if (height <= 0 || width <= 0)
        return QStringLiteral(" ");
    double h = height;
    double w = width;
    // The width is fitted first and the height after it, each step scaling the other side by the
    // same factor, so the proportions hold. With a limit of 300, an image 600 wide and 900 high
    // becomes 300 by 450, then 200 by 300. An image already within the limit is not enlarged.
    if (w > limit) {
        h = h * (limit / w);
        w = limit;
    }
    if (h > limit) {
        w = w * (limit / h);
        h = limit;
    }
    return " height=\"" + QString::number(h, 'g', 6) + "\" width=\"" + QString::number(w, 'g', 6) + "\" ";
}

QString imageParagraph(const QString &start, const CifHtmImageFrame &image, double limit)
{
    // The size text begins and ends with a blank, and is a blank when there is no size, so the tag
    // name and the src attribute never run together. The paragraph that start opens is closed
    // here.
    return start + "<img" + imageSize(image, limit) + "src=\"" + textEscape::htmlAttribute(image.file) + "\" /></p>";
}

const QString figuresHead = QStringLiteral(
    "<div class=\"figures\"><div class=\"tablewrap\"><a name=\"figures\"></a><div class=\"heading2\">Figures "
    "<span class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span><!-- endtoplinkspan --></div>"
    "<!-- endheading2div --><table width=\"100%\" class=\"nodecs\">\n");
const QString figuresTail = QStringLiteral("</table></div></div><!-- endfiguresdiv -->\n");
const QString captionCell = QStringLiteral("</td><td class=\"nodecs\" valign=\"middle\" >\n");

} // namespace

// Fills the scheme and figure fields of the run from one of two sources: a vexa run searches the
// output folder for files, a gui run uses the images held in schemeList and figureList. Any other
// run leaves the fields empty and the count at zero.
void cifPreprintsC::pageFigures(PreprintRun *run)
{
    interactiveText::progress(this, QStringLiteral("Getting figures..."));
    // Emptied before the early returns, so that a path which fills only some of the fields, or
    // none, leaves nothing from a previous call.
    run->schemesBlock.clear();
    run->schemesPrint.clear();
    run->figuresText.clear();
    run->figuresPrint.clear();
    run->figureCount = 0;
    if (run->vexaMode) {
        // This path fills figuresText alone; figuresPrint stays empty and figureCount stays zero.
        run->figuresText = getPreprintHtmlFigsC(run->mode, run->format, run->baseName, run->folder);
        return;
    }
    if (!run->guiMode)
        return;

    // The same scheme images are written twice, centred by a style in one copy and by the align
    // attribute in the other.
    QString styled;
    QString aligned;
    for (const CifGraphic &scheme : qAsConst(schemeList)) {
        for (const CifHtmImageFrame &image : scheme.frames) {
            styled += imageParagraph(QStringLiteral("<p style=\"text-align:center;\">"), image, 300);
            aligned += imageParagraph(QStringLiteral("<p align=\"center\">"), image, 300);
        }
    }
    // With no scheme, or schemes without frames, both fields stay empty instead of holding an
    // empty division.
    if (!styled.isEmpty()) {
        run->schemesBlock = "<div class=\"schemes\">" + styled + "</div><!-- endschemesdiv -->\n\n";
        run->schemesPrint = "<div class=\"schemes\">" + aligned + "</div><!-- endschemesdiv -->\n\n";
    }

    // A caption typed into the preprint after its image was added is in the
    // CIF, not yet in the list.
    getFigCaptions(&figureList);
    QString first;
    QString second;
    // A figure's number is its place in the list plus one. A figure without frames still gets its
    // heading, caption and number, so the figures after it keep theirs.
    for (int i = 0; i < figureList.size(); ++i) {
        const CifGraphic &figure = figureList.at(i);
        QString images;
        QString printImages;
        for (const CifHtmImageFrame &image : figure.frames) {
            images += imageParagraph(QStringLiteral("<p style=\"text-align:center;\">"), image, 500);
            printImages += imageParagraph(QStringLiteral("<p class=\"figureimage\" align=\"center\">"), image, 500);
        }
        bool ok = true;
        const QString caption = cifToHtmStr(figure.caption, QString(), &ok);
        const QString n = QString::number(i + 1);
        // The tail is shared by both copies and closes the figurewrap division that each opens
        // below. The anchor links to itself, as in name figure2 and href #figure2.
        const QString tail = "<p class=\"figureheading\"><a name=\"figure" + n + "\" href=\"#figure" + n +
                             "\" ></a>Figure " + n + "</p><p class=\"figurecaption\">" + caption +
                             "</p></div><!-- endfigurewrapdiv -->";
        first += "<div class=\"figurewrap\">" + images + tail;
        second += "<div class=\"figurewrap\">" + printImages + tail;
        run->figureCount = i + 1;
    }
    if (!first.isEmpty()) {
        run->figuresText = first;
        run->figuresPrint = second;
    }
}

// Builds the schemes and the figures table from the files in the folder whose names hold the base
// name followed by fig or scheme and a number. The captions come from the CIF and are paired with
// the figures one by one where the counts allow it, or else set together beside the thumbnails.
QString cifPreprintsC::getPreprintHtmlFigsC(const QString &mode, const QString &format, const QString &baseName,
                                            const QString &folder)
{
    Q_UNUSED(mode);
    CifDataItem item;
    const QString captions = getCifDataHtmlC(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_figure_captions"),
                                             QString(), QString(), format);
    QStringList captionList = captions.split(QStringLiteral("</p><p>"), Qt::SkipEmptyParts);
    // The empty first entry makes the index equal to the figure number: captionList.at(1) is the
    // caption of figure 1.
    captionList.prepend(QString());
    QString combined;
    if (captions != QLatin1String("&#160;"))
        combined = QString(captions).replace(QLatin1String("</p><p>"), QLatin1String("<br /><br />"));

    // The base name comes from the CIF's file name: it enters the patterns
    // as plain text, so that "a+b" finds the files of a+b and no others.
    const QString stem = QRegExp::escape(baseName);
    const QString htmlStem = textEscape::htmlAttribute(baseName);
    // The captured group is the number with an optional lower-case letter, such as 2a from a name
    // ending in fig2a.html. It is the key under which page, image and thumbnail of a figure meet.
    const QRegExp pagePattern(stem + QStringLiteral("fig([0-9]+[a-z]?)[\\.](html|htm|HTML|HTM)$"));
    const QRegExp imagePattern(stem + QStringLiteral("fig([0-9]+[a-z]?)[\\.](tif|TIF|gif|GIF)$"));
    const QRegExp schemePattern(stem + QStringLiteral("scheme([0-9]+[a-z]?)[\\.](tif|TIF|gif|GIF)$"));
    const QRegExp lowerLetter(QStringLiteral("[a-z]"));
    // The order by name settles which file counts when several share a key: a later page replaces
    // an earlier one, while an image is taken only if its key is still free.
    const QStringList files = QDir(folder).entryList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase);

    QMap<QString, QString> figures;
    QMap<QString, QString> schemes;
    bool letters = false;
    // The link leads to the given file, but the picture shown is the thumbnail named from the base
    // name and key, whose presence in the folder is not checked.
    auto thumbnail = [&](const QString &target, const QString &key) {
        return "<a href=\"./" + textEscape::htmlAttribute(target) + "\"><img width=\"100\" src=\"./" + htmlStem + "fig" +
               key + "thm.gif\" alt=\"[Figure " + key + "]\" align=\"middle\"/></a>\n";
    };
    for (const QString &file : files) {
        QRegExp pattern = pagePattern;
        if (pattern.indexIn(file) < 0)
            continue;
        const QString key = pattern.cap(1);
        letters = letters || key.contains(lowerLetter);
        figures.insert(key, thumbnail(file, key) + captionCell);
    }
    for (const QString &file : files) {
        QRegExp pattern = imagePattern;
        if (pattern.indexIn(file) < 0)
            continue;
        const QString key = pattern.cap(1);
        letters = letters || key.contains(lowerLetter);
        // A page found by the first loop takes precedence over an image. Three characters are cut
        // and the dot stays, so fig2.tif leads to fig2.html.
        if (!figures.contains(key))
            figures.insert(key, thumbnail(file.left(file.size() - 3) + "html", key));
    }
    for (const QString &file : files) {
        QRegExp pattern = schemePattern;
        if (pattern.indexIn(file) >= 0 && !schemes.contains(pattern.cap(1)))
            schemes.insert(pattern.cap(1),
                           "<a href=\"./" + textEscape::htmlAttribute(file.left(file.size() - 3)) + "tif\"></a>");
    }

    QString schemesBlock;
    if (!schemes.isEmpty())
        schemesBlock = "<div class=\"schemes\">" + QStringList(schemes.values()).join(QString()) +
                       "</div><!-- endschemesdiv -->\n";

    // Without figure files the captions stand alone in a table of one column; without captions
    // too, just the schemes are returned, which may be an empty string.
    if (figures.isEmpty()) {
        if (combined.isEmpty())
            return schemesBlock;
        return schemesBlock + figuresHead + "<colgroup span=\"1\">\n<col></col>\n</colgroup>\n" +
               "<tr><td class=\"nodecs\" valign=\"middle\" >" + combined + "</td></tr>" + figuresTail;
    }

    // The map of figures sorts its keys as text, with 10 before 2, so they are sorted again by
    // number. A multimap keeps both entries where two keys give the same number, such as 2 and 02.
    QMultiMap<int, QString> order;
    for (auto entry = figures.constBegin(); entry != figures.constEnd(); ++entry) {
        QString digits = entry.key();
        digits.remove(QRegExp(QStringLiteral("[A-Za-z]")));
        // The number is multiplied by 100 to leave room for a letter code, 65 to 90 for A to Z: 2
        // gives 200, 2a gives 265 and 3 gives 300.
        int key = digits.toInt() * 100;
        const QString upper = entry.key().toUpper();
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            if (upper.indexOf(QLatin1Char(letter)) > 0) {
                key += letter;
                break;
            }
        }
        // A plain figure 0, or digits too large for an int, gives key 0 and is left out.
        if (key > 0)
            order.insert(key, entry.value());
    }

    QString rows;
    // Captions are paired only when there is one for each figure and no number carries a letter.
    // The list has its empty first entry, so three figures need a size of four.
    if (captionList.size() == figures.size() + 1 && !letters) {
        // Takes away a number that the caption itself begins with, such as "Figure 2.", because
        // the row writes its own "Fig. 2." before it.
        QRegExp prefix(QStringLiteral("^\\s*fig\\.?u?r?e?\\.?\\s*[0-9]+\\s*\\.?"), Qt::CaseInsensitive);
        for (auto entry = order.constBegin(); entry != order.constEnd(); ++entry) {
            const int n = entry.key() / 100;
            rows += "<tr><td class=\"nodecs\" align=\"center\" width=\"110\">\n" + entry.value() + captionCell;
            // Equal counts do not promise unbroken numbering. Files for figures 1 and 3 with two
            // captions pass the size test, but 3 is past the end of the list, so that row shows
            // its number alone.
            if (n > 0 && n < captionList.size())
                rows += "<font size=\"2\">Fig. " + QString::number(n) + ".  " + QString(captionList.at(n)).remove(prefix) +
                        "</font>\n</td></tr>\n";
            else
                rows += "<font size=\"2\">Fig. " + QString::number(n) + ".</font>\n</td></tr>\n";
        }
    } else {
        // Here captions cannot be matched to figures, so the thumbnails share one cell and the
        // whole caption text stands in the cell beside it.
        QString cell = QStringLiteral("<td class=\"nodecs\" align=\"center\" width=\"110\">\n");
        for (const QString &entry : qAsConst(order))
            cell += entry + "<br/>";
        rows = "<tr>" + cell + "</td><td class=\"nodecs\" valign=\"middle\" >" + combined + "</td></tr>";
    }
    return schemesBlock + figuresHead + "<colgroup span=\"2\">\n<col width=\"110\"></col>\n<col></col>\n</colgroup>\n" +
           rows + figuresTail;
}
