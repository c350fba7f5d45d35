// The preprint update after a CIF edit of a publication text: the section
// texts, the figure captions and the contact author's e-mail, each with its
// fixed frame of the preprint.
#include "app/cifedit.h"

#include "app/cifupdate.h"
#include "dialogs/ciftextedit.h"

#include <QTextCursor>

namespace
{

const QChar cursorMarker(0x2323);

} // namespace

QString cifedit::readUpdateValue(cifUpdate &update, bool nullTest, bool *go)
{
    *go = false;
    const int cifPosition = textEdit->textCursor().position();
    QTextCursor unused;
    // Positions up to 9 are read options of findDatavalue, not a cursor.
    const QString value = findDatavalue(update.block, update.dataName, update.linePosition,
                                        cifPosition > 9 ? cifPosition : 0, &unused, 1);
    if (lastTexTag == QLatin1String("TeX")) {
        logmsg(update.dataName.toHtmlEscaped() +
                   QStringLiteral(" is tagged (\"%T\") as containing TeX - not updating"),
               1);
        return value;
    }
    // An unquoted null value of an optional section leaves its frame alone.
    if (nullTest && lastDelimiter.isEmpty() && (value == QLatin1String(".") || value == QLatin1String("?")))
        return value;
    // A second occurrence of the name, or a name met inside a loop: not the item.
    if (lastDelimiter != QLatin1String(";") && findDataname(update.block, update.dataName) != update.linePosition)
        return value;
    *go = true;
    return value;
}

void cifedit::writeUpdateValue(cifUpdate &update, QTextFrame *frame, const QString &html)
{
    if (update.tagsOk)
        writeToFrame(frame, html, 0);
    else
        logmsg(QStringLiteral("Syntax error in ") + update.dataName.toHtmlEscaped() + QStringLiteral(" - see log"), 1);
}

bool cifedit::updateSectionText(cifUpdate &update)
{
    const bool e = modeE, ex = modeEX, plus = modeCPlus;
    const struct {
        const char *dataName;
        bool shown;
        bool nullTest;
        QTextFrame *frame;
    } sections[] = {
        {"_publ_section_title", true, false, titleFrame},
        {"_publ_section_title_footnote", true, true, titleFootnoteFrame},
        {"_publ_section_synopsis", true, true, synopsisFrame},
        {"_publ_section_keywords", true, true, keywordsFrame},
        {"_publ_section_abstract", true, false, abstractFrame},
        {"_publ_section_comment", !e && !ex, false, commentFrame},
        {"_publ_section_related_literature", e || plus, false, relatedLitFrame},
        {"_publ_manuscript_text", ex || plus, false, manuscriptTextFrame},
        {"_publ_section_exptl_prep", !e, false, ex ? synthesisFrame : exptlPrepFrame},
        {"_publ_section_exptl_refinement", !e, false, ex ? refinementDetailsFrame : exptlRefinementFrame},
        {"_publ_section_acknowledgements", true, true, acknowledgementsFrame},
        {"_publ_section_references", true, false, referencesFrame},
    };
    if (update.name == QLatin1String("_publ_section_figure_captions")) {
        if (!e)
            updateFigureCaptions(update);
        return true;
    }
    if (update.name == QLatin1String("_publ_contact_author_email")) {
        updateContactEmail(update);
        return true;
    }
    for (const auto &section : sections) {
        if (update.name != QLatin1String(section.dataName))
            continue;
        if (!section.shown)
            return true;
        bool go = false;
        QString value = readUpdateValue(update, section.nullTest, &go);
        if (!go)
            return true;
        const bool footnote = update.name == QLatin1String("_publ_section_title_footnote");
        if (footnote)
            value.prepend(QStringLiteral("\\\\dagger "));
        QString html = cifToHtmStr(value, QString(), &update.tagsOk);
        if (update.name == QLatin1String("_publ_section_title")) {
            html = titleWithoutSpacing(QStringLiteral("<b>") + html + QStringLiteral("</b>"));
            // The title keeps the dagger that points at its footnote, as built.
            html += titleFootnoteSign();
        }
        writeUpdateValue(update, section.frame, html);
        return true;
    }
    return false;
}

void cifedit::updateFigureCaptions(cifUpdate &update)
{
    bool go = false;
    QString value = readUpdateValue(update, false, &go);
    if (!go)
        return;
    // A cursor on the blank line between two captions keeps them apart.
    const QString alone = QStringLiteral("\n") + cursorMarker + QStringLiteral("\n");
    value = findreplace(value, alone, QStringLiteral("\n\n"));
    value = findreplaceRex(value, QStringLiteral("\\n\\s*") + cursorMarker + QStringLiteral("\\s*\\n"),
                           QStringLiteral("\n\n"), 1);
    QString html = QStringLiteral("<p>") + cifToHtmStr(value, QString(), &update.tagsOk) + QStringLiteral("</p>");
    html.remove(QLatin1String("<p></p>"));
    // Every paragraph gets its figure heading, Figure 1, Figure 2 and so on;
    // while images are shown the heading carries the link that brings them
    // back.
    int count = 0;
    int from = 0;
    for (;;) {
        const int at = html.indexOf(QLatin1String("<p>"), from);
        if (at < 0)
            break;
        const QString header = figureHeading(++count) + QStringLiteral("<p>");
        const int lengthBefore = html.size();
        html.replace(at, 3, header);
        if (lengthBefore <= from)
            break;
        from = at + header.size();
    }
    writeUpdateValue(update, figuresFrame, html);
}

void cifedit::updateContactEmail(cifUpdate &update)
{
    // The line test comes first here, for text fields too.
    if (findDataname(update.block, update.dataName) != update.linePosition)
        return;
    bool go = false;
    const QString value = readUpdateValue(update, false, &go);
    if (!go)
        return;
    writeUpdateValue(update, contactEmailFrame, contactEmailHtml(value, &update.tagsOk));
}

QString cifedit::contactEmailHtml(const QString &email, bool *converted)
{
    return nullvalue(email) ? QString()
                            : cifToHtmStr(StandardFormatting(QStringLiteral("_publ_contact_author_email"), email),
                                          QString(), converted);
}
