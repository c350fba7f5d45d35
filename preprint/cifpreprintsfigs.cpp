// The figures part of the static HTML preprint: the visible "Figures"
// section of thumbnails (found in the paper's folder) beside the captions,
// then the schemes and figures at print size inside comments, which the
// print-ready paper builder takes out of them.
#include "preprint/cifpreprints.h"

#include "common/textescape.h"
#include "common/cifdataitem.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QMultiMap>
#include <QRegExp>
#include <QTextImageFormat>

namespace
{

// Six significant digits without trailing zeros, so a whole size stays whole: 470 gives "470",
// while 940 / 3 gives "313.333".
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// One image at print size: at most 470 pixels wide and 590 high.
QString imageElement(const CifHtmImageFrame &frame, const QString &front)
{
    // A frame that is not an image, or whose format has no name, keeps this single space and is
    // written without size attributes; the space still parts front from src.
    QString size = QStringLiteral(" ");
    const QTextImageFormat format = frame.format.toImageFormat();
    if (frame.format.isImageFormat() && !format.name().isEmpty()) {
        const QImage image(frame.file);
        double width = image.width();
        double height = image.height();
        // Width is fitted first and height second, on the values already scaled, so both limits
        // hold and the proportions stay. An image of 1000 by 2000 becomes 470 by 940, then 295 by
        // 590. In each step the other side is scaled before the limited side is overwritten, since
        // the factor needs the old size.
        if (width > 470) {
            height *= 470 / width;
            width = 470;
        }
        if (height > 590) {
            width *= 590 / height;
            height = 590;
        }
        size = QStringLiteral(" height=\"") + number(height) + QStringLiteral("\" width=\"") + number(width) +
               QStringLiteral("\" ");
    }
    // The caller's front must leave a paragraph and its img tag open; both are ended here.
    return front + size + QStringLiteral("src=\"") + textEscape::htmlAttribute(frame.file) + QStringLiteral("\" /></p>");
}

// Strips the author's own label, since the figures are numbered afresh by position. The patterns
// run in order, each on what the one before left: "Figure 2: </b>. Text" loses "Figure 2: </b>" to
// the first and ". " to the third, leaving "Text". The last two are alike so that a second run of
// punctuation with its end tag goes too. A caption without a label loses only leading punctuation,
// blanks and such end tags.
QString removeCaptionLabel(const QString &caption)
{
    QString text = caption;
    for (const char *pattern : {"^\\s*(<b>)?fig\\.?u?r?e?\\.?\\s*[0-9]+\\s*(</b>)?\\s*[:\\.]?(</b>)?\\s*(</b>)?",
                                "^\\s*fig\\.?u?r?e?\\.?\\s*[0-9]+\\s*[:\\.]?", "^[\\s\\.,:]*(</b>)?",
                                "^[\\s\\.,:]*(</b>)?"})
        text.remove(QRegExp(QLatin1String(pattern), Qt::CaseInsensitive));
    return text.trimmed();
}

// The key goes in unescaped because the file name patterns admit only digits and one lower-case
// letter; page and stem are file names and are escaped. The image name is put together from stem
// and key, "1a" giving a name that ends in "fig1athm.gif", without a look in the folder.
QString thumbnail(const QString &page, const QString &stem, const QString &key)
{
    return QStringLiteral("<a href=\"./") + textEscape::htmlAttribute(page) + QStringLiteral("\"><img width=\"100\" src=\"./") +
           textEscape::htmlAttribute(stem) + QStringLiteral("fig") + key + QStringLiteral("thm.gif\" alt=\"[Figure ") + key +
           QStringLiteral("]\" align=\"middle\"/></a>\n");
}

// The order of a figure key: its number times 100, plus the code of a
// trailing letter in upper case ("1" 100, "1a" 165, "2" 200).
int orderKey(const QString &key)
{
    QString digits = key;
    digits.remove(QRegExp(QStringLiteral("[A-Za-z]")));
    int order = digits.toInt() * 100;
    // Upper-case letters have the codes 65 to 90, all below 100, so a lettered figure sorts after
    // its own number and before the next one.
    if (!key.isEmpty() && key.at(key.size() - 1).isLetter())
        order += key.at(key.size() - 1).toUpper().unicode();
    return order;
}

// Opens two divisions and a table, which the string named close ends again; each section built on
// this start has to finish with it. The anchor here is the target of the contents entry.
const QString tableStart = QStringLiteral(
    "<div class=\"figures\"><div class=\"tablewrap\"><a name=\"figures\"></a><div class=\"heading2\">Figures <span "
    "class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span><!-- endtoplinkspan --></div><!-- "
    "endheading2div --><table width=\"100%\" class=\"nodecs\">");

} // namespace

// Returns the visible section followed by the hidden schemes and figures. On the way it refreshes
// the captions in figureList and, if there is a visible section, adds an entry to contentsList.
QString cifPreprints::getPreprintHtmlFigs(const QString &mode, const QString &format, const QString &stem,
                                          const QString &folder)
{
    // This mode narrows the file search below: only keys without a letter count, and only TIFF
    // images, not GIF.
    const bool production = mode == QLatin1String("C-");

    // Hidden scheme and figure blocks at print size.
    QString schemes;
    for (const CifGraphic &scheme : qAsConst(schemeList)) {
        for (const CifHtmImageFrame &frame : scheme.frames)
            schemes += imageElement(frame, QStringLiteral("<p align=\"center\"><img"));
    }
    // The hidden blocks carry captions and file names into a comment, which
    // the print-ready builder reads back.
    if (!schemes.isEmpty())
        schemes = QStringLiteral("<!-- ") +
                  textEscape::htmlComment(QStringLiteral("<div class=\"trovschemes\" style=\"display:none;\">") +
                                          schemes + QStringLiteral("</div>")) +
                  QStringLiteral(" -->\n\n");
    // A caption typed into the preprint after its image was added is in the
    // CIF, not yet in the list.
    getFigCaptions(&figureList);
    QString figures;
    for (int i = 0; i < figureList.size(); ++i) {
        const CifGraphic &figure = figureList.at(i);
        QString caption = removeCaptionLabel(figure.caption);
        if (format == QLatin1String("fullformat"))
            caption = formatBonds(caption);
        bool ok = true;
        caption = cifToHtmStr(caption, format, &ok);
        const QString n = QString::number(i + 1);
        figures += QStringLiteral("<div class=\"figurewrap\">");
        for (const CifHtmImageFrame &frame : figure.frames)
            figures += imageElement(frame, QStringLiteral("<p class=\"figureimage\" align=\"center\"><img"));
        figures += QStringLiteral("<p class=\"figureheading\"><a name=\"figure") + n + QStringLiteral("\" href=\"#figure") + n +
                   QStringLiteral("\" ></a>Figure ") + n + QStringLiteral("</p><p class=\"figurecaption\">") + caption +
                   QStringLiteral("</p></div>");
    }
    if (!figures.isEmpty())
        figures = QStringLiteral("<!-- ") +
                  textEscape::htmlComment(QStringLiteral("<div class=\"trovfigs\" style=\"display:none;\">") + figures +
                                          QStringLiteral("</div>")) +
                  QStringLiteral(" -->\n\n");

    // Captions and thumbnails.
    CifDataItem item;
    // With the full format this call does more than read: getCifDataHtml also writes a caption
    // item that is not empty back into the CIF.
    const QString captionsHtml = getCifDataHtml(&item, QStringLiteral("BRELK"),
                                                QStringLiteral("_publ_section_figure_captions"), QString(), QString(), format);
    // The empty entry put in front makes the index equal to the figure number, so captions.at(1)
    // is the first caption and size() - 1 is their count.
    QStringList captions = captionsHtml.split(QStringLiteral("</p><p>"), Qt::SkipEmptyParts);
    captions.prepend(QString());
    QString captionText;
    if (captionsHtml != QLatin1String("&#160;")) {
        captionText = captionsHtml;
        captionText.replace(QLatin1String("</p><p>"), QLatin1String("<br /><br />"));
    }
    // The stem is a file name, not a pattern: it enters escaped.
    const QString stemPattern = QRegExp::escape(stem);
    QRegExp pagePattern(stemPattern + (production ? QStringLiteral("fig([0-9]+)[\\.](html|htm|HTML|HTM)$")
                                                  : QStringLiteral("fig([0-9]+[a-z]?)[\\.](html|htm|HTML|HTM)$")));
    QRegExp imagePattern(stemPattern + (production ? QStringLiteral("fig([0-9]+)[\\.](tif|TIF)$")
                                                   : QStringLiteral("fig([0-9]+[a-z]?)[\\.](tif|TIF|gif|GIF)$")));
    QDir directory(folder);
    // An empty folder name must not reach the listing, because QDir takes an empty path as the
    // current directory.
    const QStringList entries = folder.isEmpty() ? QStringList()
                                                 : directory.entryList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                                       QDir::Name | QDir::IgnoreCase);
    // Keyed by figure, so a figure with both a page and an image gets one thumbnail. Pages are
    // entered first; the image pass only fills the gaps.
    QMap<QString, QString> thumbnails;
    bool letter = false;
    const QRegExp lowerLetter(QStringLiteral("[a-z]"));
    for (const QString &name : entries) {
        if (pagePattern.indexIn(name) < 0)
            continue;
        const QString key = pagePattern.cap(1);
        thumbnails.insert(key, thumbnail(name, stem, key));
        letter = letter || key.contains(lowerLetter);
    }
    for (const QString &name : entries) {
        if (imagePattern.indexIn(name) < 0)
            continue;
        const QString key = imagePattern.cap(1);
        letter = letter || key.contains(lowerLetter);
        // An image without a page still links to one by name. The extensions matched are three
        // letters long, so "xfig2.tif" gives "xfig2.html".
        if (!thumbnails.contains(key))
            thumbnails.insert(key, thumbnail(name.left(name.size() - 3) + QStringLiteral("html"), stem, key));
    }
    // Sorted by number, as the text order of the keys would put "10" before "2". Several entries
    // may share an order, "1" and "01" both giving 100, hence the multimap. A key of "0" gives 0
    // and is left out.
    QMultiMap<int, QString> ordered;
    for (auto it = thumbnails.constBegin(); it != thumbnails.constEnd(); ++it) {
        const int order = orderKey(it.key());
        if (order > 0)
            ordered.insert(order, it.value());
    }

    // The visible section.
    const QString twoColumns = tableStart + QStringLiteral("\n<colgroup span=\"2\">\n<col width=\"110\"></col>\n"
                                                            "<col></col>\n</colgroup>\n");
    const QString close = QStringLiteral("</table></div></div><!-- endfiguresdiv -->\n");
    QString section;
    if (thumbnails.isEmpty()) {
        if (!captionText.isEmpty())
            section = tableStart + QStringLiteral("\n<colgroup span=\"1\">\n<col></col>\n</colgroup>\n"
                                                  "<tr><td class=\"nodecs\" valign=\"middle\" >") +
                      captionText + QStringLiteral("</td></tr>") + close;
    } else if (captions.size() - 1 != thumbnails.size() || letter) {
        // Captions and thumbnails cannot be paired when their counts differ or a key has a letter,
        // so a single row shows all the thumbnails beside the whole caption text.
        QString row = QStringLiteral("<tr><td class=\"nodecs\" align=\"center\" width=\"110\">\n");
        for (const QString &entry : ordered)
            row += entry + QStringLiteral("<br/>");
        row += QStringLiteral("</td><td class=\"nodecs\" valign=\"middle\" >") + captionText + QStringLiteral("</td></tr>");
        section = twoColumns + row + close;
    } else {
        QString rows;
        for (auto it = ordered.constBegin(); it != ordered.constEnd(); ++it) {
            // Undoes orderKey: 200 gives figure 2. No letter code is in the way, since lettered
            // keys take the branch above.
            const int n = it.key() / 100;
            rows += QStringLiteral("<tr><td class=\"nodecs\" align=\"center\" width=\"110\">\n") + it.value() +
                    QStringLiteral("</td><td class=\"nodecs\" valign=\"middle\" >\n");
            // Equal counts do not mean equal numbers: with two captions and files for figures 1
            // and 3, captions.size() is 3, so figure 3 gets its bare number.
            if (n > 0 && n < captions.size()) {
                QString caption = captions.at(n);
                caption.remove(QRegExp(QStringLiteral("^\\s*fig\\.?u?r?e?\\.?\\s*[0-9]+\\s*\\.?"), Qt::CaseInsensitive));
                // The number is filled in before the caption is appended, so a "%1" within a
                // caption stays as it is.
                rows += QStringLiteral("<font size=\"2\">Fig. %1.  ").arg(n) + caption + QStringLiteral("</font>\n</td></tr>\n");
            } else {
                rows += QStringLiteral("<font size=\"2\">Fig. %1.</font>\n</td></tr>\n").arg(n);
            }
        }
        section = twoColumns + rows + close;
    }
    // Tied to the section because the link would otherwise have no anchor to go to.
    if (!section.isEmpty())
        contentsList << QStringLiteral("<li class=\"figures\"><a title=\"Figures\" href=\"#figures\">Figures</a></li>");
    return section + QStringLiteral("\n\n") + schemes + figures;
}
