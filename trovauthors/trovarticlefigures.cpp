/*
 * Turns caption paragraphs into numbered figure elements and puts them, with the finished tables,
 * at the end of the body text. addCaption strips the labels and fills the caller's list,
 * figuresText numbers that list by position, and placeIntoBody needs the complete body because it
 * looks for the last paragraph. Nothing is kept between calls, so the order of the list alone
 * fixes the figure numbers.
 */
#include "trovauthors/trovarticlefigures.h"

#include "trovauthors/trovarticlehead.h"
#include "trovauthors/trovhtmldoc.h"

#include <QRegularExpression>

namespace trovArticleFigures
{

bool isCaptionClass(const QString &elementClass)
{
    // A prefix test, so "Vexafigurecaption2" counts as a caption too, unlike the exact test in
    // isReferenceClass.
    return elementClass.startsWith(QLatin1String("Vexafigurecaption"));
}

void addCaption(QStringList *captions, const QString &elementText)
{
    // A doubled label ("<b>Figure 1 Fig. 1.</b>"), a bold label without a full
    // stop, a plain label ("Figure 2.", "Fig 2"), in this order.
    static const QRegularExpression labels[] = {
        QRegularExpression(QStringLiteral("^\\s*<b>figure\\s*\\d+\\s*fig\\.?u?r?e?\\s*\\d+\\.?\\s*</b>\\s*"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^\\s*<b>\\s*figure\\s*\\d+\\s*</b>\\s*"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^\\s*fig\\.?u?r?e?\\s*\\d+\\.?\\s*"), QRegularExpression::CaseInsensitiveOption),
    };
    QString caption = elementText;
    // Each pattern works on what the one before left: a bold "Figure 2" followed by a plain "Fig.
    // 2. Crystal" loses both labels and leaves "Crystal".
    for (const QRegularExpression &label : labels)
        caption.remove(label);
    caption = caption.trimmed();
    if (!caption.isEmpty())
        captions->append(caption);
}

QString figuresText(const QStringList &captions, const QString &baseName)
{
    // A label opening the bold caption title goes; the title stays bold.
    static const QRegularExpression boldLabel(QStringLiteral("^<b>\\s*Fig\\.?u?r?e?\\s*\\d+\\.?\\s*"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The document's name may hold what would end or break the attribute.
    const QString fileBase = trovArticleHead::attributeValue(baseName);
    QString figures;
    for (int i = 0; i < captions.size(); ++i) {
        QString caption = captions.at(i);
        // Takes the case addCaption leaves, a label in the same bold run as the title: bold
        // "Figure 3. Cell" becomes bold "Cell".
        caption.replace(boldLabel, QStringLiteral("<b>"));
        // The position counts, not the label: a second caption labelled "Fig. 5" gets the id
        // "fig2" and, for the base name "ab12", the file "ab12fig2.tif".
        const QString number = QString::number(i + 1);
        figures += QStringLiteral("<fig id=\"fig") + number + QStringLiteral("\" loc=\"float\"><caption><p>") +
                   caption.trimmed() + QStringLiteral("</p></caption><figlnk file=\"") + fileBase +
                   QStringLiteral("fig") + number + QStringLiteral(".tif\"></fig>");
    }
    return figures;
}

void placeIntoBody(QString *bodyText, const QString &figures, const QStringList &tableSgmlList)
{
    const QString insert = figures + tableSgmlList.join(QString());
    // Searched before anything is inserted, so a paragraph end inside a caption cannot be taken
    // for the body's last one.
    const int lastParagraphEnd = bodyText->lastIndexOf(QLatin1String("</p>"), -1, Qt::CaseInsensitive);
    if (lastParagraphEnd >= 0) {
        bodyText->insert(lastParagraphEnd, insert);
        return;
    }
    // Without a paragraph, the new one goes inside the division that ends the body, and blanks
    // after that division are dropped.
    static const QRegularExpression finalDivisionEnd(QStringLiteral("</div>\\s*$"));
    const QRegularExpressionMatch end = finalDivisionEnd.match(*bodyText);
    if (end.hasMatch())
        bodyText->replace(end.capturedStart(), end.capturedLength(),
                          QStringLiteral("<p>") + insert + QStringLiteral("</p></div>"));
    else
        *bodyText += QStringLiteral("<p>") + insert + QStringLiteral("</p>");
}

bool isReferenceClass(const QString &elementClass)
{
    return elementClass == QLatin1String("Vexareferences");
}

QString referenceList(trovHtmlDoc *doc, const QStringList &references)
{
    // A bibliography holds at least one reference: a paper without any has
    // none.
    const QString items = doc->parseReferences(references);
    return (items.isEmpty() ? QString() : QStringLiteral("<bibl>") + items + QStringLiteral("</bibl>")) +
           QStringLiteral("</bm>");
}

} // namespace trovArticleFigures
