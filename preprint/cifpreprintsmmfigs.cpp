/*
 * Writes the figures of the macromolecular paper, each with its images and caption, and for a
 * submission also copies the image files and builds the article's figure markup. Captions and file
 * links are read from two separate loops, joined by the figure number. Figures are taken from 1
 * upwards until a number has no caption row. The same pass fills contentsList, problemReport and
 * sgmlFigures, so the page, the article and the copied files agree on numbers and names.
 */
#include "preprint/cifpreprints.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "common/folderfile.h"
#include "common/cifloop.h"
#include "common/textescape.h"
#include "convert/pagetidy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

namespace
{

// The order of the names fixes the cells: 0 is the figure's number, by which rows are picked, and
// 1 the caption. For the links, 1 is the file reference and 2 the letter of the part.
const QStringList figureNames{QStringLiteral("_vexa_publ_figure.id"), QStringLiteral("_vexa_publ_figure.caption")};
const QStringList linkNames{QStringLiteral("_vexa_publ_figure_link.figure_id"),
                            QStringLiteral("_vexa_publ_figure_link.uri"), QStringLiteral("_vexa_publ_figure_link.id")};

// The extension of a file reference with its dot, as written: ".tif",
// ".tiff", ".PS"; "" when the file name has none.
QString extensionOf(const QString &reference)
{
    // Looking at the last path part alone keeps a dot in a folder name from counting: "v1.2/plot"
    // has no extension. Only the last dot counts, so "fig.1.tiff" gives ".tiff", and a name that
    // starts with its only dot gives none.
    const QString name = reference.mid(reference.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot) : QString();
}

} // namespace

// Reads the named items as a loop. The first name decides: if it is looped, its whole loop is
// returned; if not, the single values become a loop of one row, so callers need not tell the two
// apart.
CifLoop cifPreprints::mmFigureLoop(const QStringList &names)
{
    const QString block = datablocks.isEmpty() ? QString() : datablocks.first().name;
    const CifDataItem key = getCifData(block, names.at(0), QString(), QString(), 1, 0, 1);
    CifLoop loop;
    if (key.looped)
        return CifLoop(key, QStringLiteral("nodots"));
    // Laid out as the column count, the names, then one value for each name in the same order. A
    // null value becomes an empty cell, which keeps later values in their columns.
    QStringList list{QString::number(names.size())};
    list << names;
    for (const QString &name : names) {
        const QString value = getCifData(block, name, QString(), QString(), 1, 0, 1).value;
        list << (nullvalue(value) ? QString() : value);
    }
    loop.setLoop(list, QString());
    return loop;
}

// Returns the HTML of all figures. The first option is the format of the captions, "fullformat"
// when none is given.
QString cifPreprints::getMMCifPreprintFigs(const QStringList &options)
{
    const QString option = options.isEmpty() ? QStringLiteral("fullformat") : options.first();
    const CifLoop figures = mmFigureLoop(figureNames);
    const CifLoop links = mmFigureLoop(linkNames);
    // The author's files lie in the parent of the "submit/" folder.
    const QString authorFolder = submissionFolder.left(submissionFolder.size() - 7);
    // An article without a submission folder needs the production names too, so it takes the same
    // path; copyFigureFile then has nothing to do and reports success.
    const bool copying = !submissionFolder.isEmpty() || sgmlOutput;
    QString html;
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        const QList<QStringList> rows = figures.getRows(figureNames, QStringList(number), 0);
        if (rows.isEmpty())
            break;
        contentsList.append(QStringLiteral("<li class=\"figureli\"><a class=\"downlink\" title=\"Figure %1\" "
                                           "href=\"#figure%1\">Figure %1</a></li>")
                                .arg(number));
        QString caption = rows.first().at(1);
        // Kept in a flag because the caption itself is overwritten with a placeholder next, and
        // the report below still has to know.
        const bool captionMissing = nullvalue(caption);
        if (captionMissing) {
            caption = QStringLiteral("&nbsp;");
        } else if (option == QLatin1String("fullformat")) {
            caption = formatBonds(StandardFormatting(QStringLiteral("_publ_body.contents"), caption));
        } else {
            // Comes before the conversion, so that the entities written there are not escaped
            // again.
            caption.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        }
        bool paired = true;
        caption = cifToHtmStr(caption, option, &paired);
        if (!paired)
            caption.remove(QRegExp(QStringLiteral("</?[ib]>")));
        caption.remove(QRegExp(QStringLiteral("<[Aa]\\s+href=[^>]+>")));
        caption.remove(QRegExp(QStringLiteral("</[Aa]>")));

        const QString captionDiv =
            QStringLiteral("<div class=\"figurecaption\"><span class=\"heading2\">Figure %1</span><!-- "
                           "endheading2span --> <span class=\"toplink\"><a class=\"uplink\" href=\"#top\">&#160;</a>"
                           "</span><!-- endtoplinkspan -->")
                .arg(number) +
            QStringLiteral("<p class=\"figurecaptionp\">") + caption +
            QStringLiteral("</p></div><!-- endfigurecaptiondiv -->\n");
        // The figure element is left open here; the links to its files are added after the loop
        // over the images, and then it is closed.
        QString markup;
        if (sgmlOutput)
            markup = QStringLiteral("<fig id=\"fig%1\" loc=\"float\"><caption>").arg(number) +
                     QStringLiteral("<p>") + htmtosgml(caption, false) + QStringLiteral("</p>") +
                     QStringLiteral("</caption>");

        const QList<QStringList> linkRows = links.getRows(linkNames, QStringList(number), 0);
        QStringList keys;
        if (copying) {
            // Collects the figure number with its part letter, such as "2a" and "2b", from the
            // rows that name a file. The full list is needed before the naming below, which asks
            // whether further parts exist.
            for (const QStringList &row : linkRows) {
                if (!nullvalue(row.at(1)))
                    keys << row.at(0) + (nullvalue(row.at(2)) ? QString() : row.at(2));
            }
        }
        const QString missing = QStringLiteral("<p class=\"fatal\">Missing figure %1</p>");
        // When neither a file nor a caption is found for figure 1, the paper may simply have no
        // figures, so this is a note. In the other cases a missing file or a missing caption is
        // fatal.
        if (keys.isEmpty())
            problemReport += captionMissing && n == 1 ? QStringLiteral("<p>NOTE: no figures?</p>") : missing.arg(number);
        else if (captionMissing)
            problemReport += QStringLiteral("<p class=\"fatal\">Missing figure %1 caption</p>").arg(number);

        QString images;
        QString figureLinks;
        for (const QStringList &row : linkRows) {
            const QString reference = row.at(1);
            if (nullvalue(reference)) {
                if (sgmlOutput)
                    problemReport += missing.arg(number);
                continue;
            }
            if (copying) {
                QString key = row.at(0) + (nullvalue(row.at(2)) ? QString() : row.at(2));
                // A letter is kept only where it tells parts apart. Figure 3 with the single part
                // "a" becomes xx0000fig3, while parts "a" and "b" become xx0000fig3a and
                // xx0000fig3b. A lone part "b" keeps its letter. The number is escaped because it
                // is CIF text used in a pattern.
                const QRegExp laterPart(QStringLiteral("^") + QRegExp::escape(row.at(0)) + QStringLiteral("[b-z]$"));
                if (row.at(2) == QLatin1String("a") && keys.indexOf(laterPart) < 0)
                    key = row.at(0);
                // Number, letter and extension all come from the CIF, so the composed name is
                // passed through pathComponent before it is used as a file name.
                const QString productionName =
                    textEscape::pathComponent(QStringLiteral("xx0000fig") + key + extensionOf(reference));
                if (!copyFigureFile(authorFolder, reference, productionName))
                    problemReport += missing.arg(row.at(0).toHtmlEscaped());
                figureLinks += QStringLiteral("<figlnk file=\"") + textEscape::htmlAttribute(productionName) +
                               QStringLiteral("\">");
            }
            // The page shows a PNG named after the whole reference, extension included: "plot.tif"
            // is shown from "plot.tif.png". The production name is used for the copy and the
            // article, not here.
            images += QStringLiteral("<img class=\"figurelink\" border=\"0\" src=\"") +
                      textEscape::htmlAttribute(reference) + QStringLiteral(".png\" width=\"400px\" /><br />");
        }
        images = QStringLiteral("<div class=\"figureimages\">") + images +
                 QStringLiteral("</div><!-- endfigureimagesdiv -->\n");
        html += QStringLiteral("<div class=\"figure\"><a name=\"figure%1\"></a>").arg(number) + images + captionDiv +
                QStringLiteral("</div><!-- endfigurediv -->\n");
        // Closes the element opened with the caption. The order inside is caption first, then the
        // file links.
        if (sgmlOutput)
            sgmlFigures += markup + figureLinks + QStringLiteral("</fig>");
    }
    html = pageTidy::withSymbolFont(html, QStringLiteral("font-family:'Nimbus Roman No9 L', 'Standard Symbols L', 'Standard Symbols l', Times"));
    return tidyHtml(html);
}

// Copies one figure file into the submission folder under its production name. False means that no
// copy was made, which the caller reports as a missing figure; true is also the answer when there
// is no folder to copy to.
bool cifPreprints::copyFigureFile(const QString &authorFolder, const QString &reference,
                                  const QString &productionName)
{
    if (submissionFolder.isEmpty())
        return true;
    // A reference of the CIF names a file among the author's files; one that
    // leads elsewhere, by its text or through a link, is not copied, and
    // counts as a missing figure.
    const QString source = folderFile::inside(authorFolder, reference);
    const QString target = QDir(submissionFolder).filePath(productionName);
    if (source.isEmpty())
        return false;
    // The file is checked again on what is read: a name changed into a link
    // meanwhile reads nothing from elsewhere.
    QByteArray figure;
    // An empty answer means success here, as it does for the write below. The file is read whole
    // into memory, up to the picture limit, before the target is touched, so a failed read leaves
    // an earlier copy alone.
    if (!fileRead::whole(source, &figure, fileRead::pictureLimit, authorFolder).isEmpty())
        return false;
    // A copy from an earlier run is replaced: the author may have changed
    // the figure since. It stays as it was when the new copy cannot be made.
    // The name is the program's: a link found there is replaced too.
    return fileWrite::whole(target, figure, fileWrite::Named::ByProgram).isEmpty();
}
