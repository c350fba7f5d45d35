#include "paper/cifzunaexptl.h"

#include "common/textescape.h"
#include "paper/comparebuild.h"

#include <QCoreApplication>

namespace
{

QString toggleImage(const QString &folder, const QString &onClass, const QString &offClass, bool on)
{
    return QStringLiteral("<img onclick=\"if (this.parentNode.className=='") + onClass +
           QStringLiteral("'){this.parentNode.className='") + offClass + QStringLiteral("';this.src='") + folder +
           QStringLiteral("/images/crossg.png';} else {this.parentNode.className='") + onClass +
           QStringLiteral("';this.src='") + folder + QStringLiteral("/images/tickg.png';} return false;\" border=\"0\" src=\"") +
           folder + (on ? QStringLiteral("/images/tickg.png\" />") : QStringLiteral("/images/crossg.png\" />"));
}

const QString applyScript = QStringLiteral(
    "var blocks=''; var supitems=''; var cols=document.getElementById('maxcolcount').value; var "
    "headeritem=document.getElementById('headeritem').value; var useheadnotes='0'; "
    "var divs=document.getElementsByTagName('div'); for (var d=0;d<divs.length;d++) {if "
    "(divs[d].className&&divs[d].className=='includeblock') {blocks+=divs[d].id+' ';} else if "
    "(divs[d].className&&divs[d].className=='includesupitem') {supitems+=divs[d].id+' ';}}"
    "if (document.getElementById('useheadnotes').className=='useheadnotes') useheadnotes='1';"
    "Kestrow.optionsDone(blocks, headeritem, supitems, cols, useheadnotes);");

} // namespace

QString cifZunaExptl::compareOptionsPage(const CompareBuild &build) const
{
    const QString folder = QCoreApplication::applicationDirPath();
    int structures = 0;
    for (const Cifblock &block : build.fullBlocks)
        structures += block.structure ? 1 : 0;
    const bool several = structures > 1;
    const QString group = several ? QStringLiteral("<div>") : QStringLiteral("<div style=\"display:none\">");

    QString page = QStringLiteral("<html><body style=\"font-size:9pt;font-family:Verdana, Arial, Helvetica, "
                                  "sans-serif;\"><p style=\"font-size:10pt\"><input type=\"button\" onclick=\"") +
                   applyScript +
                   QStringLiteral("\" title=\"Apply and rebuild table\" value=\"Apply\" /> <b>Experimental table "
                                  "options</b></p>");
    page += several ? QStringLiteral("<div id=\"cifblocklist\"><p>Data blocks:</p>")
                    : QStringLiteral("<div style=\"display:none\" id=\"cifblocklist\"><p>Data blocks:</p>");
    for (const Cifblock &block : build.fullBlocks) {
        if (!block.structure)
            continue;
        const QString name = textEscape::htmlAttribute(block.name);
        page += QStringLiteral("<div id=\"") + name +
                (block.marked ? QStringLiteral("\" class=\"includeblock\">") : QStringLiteral("\" class=\"excludeblock\">")) +
                toggleImage(folder, QStringLiteral("includeblock"), QStringLiteral("excludeblock"), block.marked) +
                QStringLiteral("&nbsp;<img onclick=\"this.parentNode.parentNode.insertBefore(this.parentNode, "
                               "this.parentNode.previousSibling);return false;\" border=\"0\" src=\"") +
                folder +
                QStringLiteral("/images/sortup.png\" title=\"Move up\" />&nbsp;<img "
                               "onclick=\"this.parentNode.parentNode.insertBefore(this.parentNode, "
                               "this.parentNode.nextSibling.nextSibling);return false;\" border=\"0\" src=\"") +
                folder + QStringLiteral("/images/sortdown.png\" title=\"Move down\" />&nbsp;") + name +
                QStringLiteral("</div>");
    }
    page += QStringLiteral("</div>");

    page += group + QStringLiteral("Maximum number of columns: <select style=\"background-color:#ffffff;\" "
                                   "name=\"maxcolcount\" id=\"maxcolcount\" >");
    for (int i = 2; i <= 6; ++i) {
        const QString n = QString::number(i);
        page += QStringLiteral("<option value=\"") + n +
                (i == build.maxColumns() ? QStringLiteral("\" selected >") : QStringLiteral("\">")) + n +
                QStringLiteral("</option>");
    }
    page += QStringLiteral("</select></div>");

    page += group + QStringLiteral("Column heads: <select name=\"headeritem\" id=\"headeritem\" value=\"") +
            textEscape::htmlAttribute(build.headerItem) + QStringLiteral("\" >");
    for (const QString &item : build.availableHeaderItems) {
        const QString key = textEscape::htmlAttribute(item);
        page += QStringLiteral("<option value=\"") + key +
                (item == build.headerItem ? QStringLiteral("\" selected=\"selected\">") : QStringLiteral("\">")) + key +
                QStringLiteral("</option>");
    }
    page += QStringLiteral("</select></div>");

    page += group +
            (build.useHeadnotes ? QStringLiteral("<div id=\"useheadnotes\" class=\"useheadnotes\"><br />")
                                : QStringLiteral("<div id=\"useheadnotes\" class=\"noheadnotes\"><br />")) +
            toggleImage(folder, QStringLiteral("useheadnotes"), QStringLiteral("noheadnotes"), build.useHeadnotes) +
            QStringLiteral("Use headnotes for common data</div></div>");

    page += QStringLiteral("<div><br />The following items are <b>not</b> usually published,<br /> but <i>may</i> be "
                           "included if of special interest</div><div id=\"supitemlist\"><br />");
    for (const QString &item : build.availableSupItems) {
        const bool on = build.selectedSupItems.contains(item);
        const QString key = textEscape::htmlAttribute(item);
        page += QStringLiteral("<div id=\"") + key +
                (on ? QStringLiteral("\" class=\"includesupitem\">") : QStringLiteral("\" class=\"excludesupitem\">")) +
                toggleImage(folder, QStringLiteral("includesupitem"), QStringLiteral("excludesupitem"), on) +
                QStringLiteral("&nbsp;") + key + QStringLiteral("</div>");
    }
    return page + QStringLiteral("</div></body></html>");
}

exptlOptionsView *cifZunaExptl::exptlOptionsDialog()
{
    // A closed dialog is destroyed; the next opening builds it again from
    // the page of the latest run.
    if (optionsDialog.isNull() && !exptlOptionsPage.isEmpty())
        optionsDialog = makeExptlOptionsWindow(exptlOptionsPage);
    return optionsDialog.data();
}
