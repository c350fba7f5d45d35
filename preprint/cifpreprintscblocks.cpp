#include "preprint/cifpreprintsc.h"

#include "common/textescape.h"
#include "common/cifdataitem.h"
#include "core/ciffiletext.h"
#include "preprint/interactivetext.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The block name as a label, and as plain text for a title attribute: in
// brackets unless the name holds one.
QString bracketed(const QString &name, const QString &label)
{
    return name.contains(QRegExp(QStringLiteral("[\\(\\{\\[]"))) ? label : "(" + label + ")";
}

} // namespace

QStringList cifPreprintsC::getPreprintHtmlStructuresC(const QString &mode, const QString &format, const QString &,
                                                      QString *articleContents, QString *supportingContents,
                                                      QString *scriptText)
{
    BlockBuild build;
    build.mode = mode;
    build.format = format;
    build.articleContents = articleContents;
    build.supportingContents = supportingContents;
    build.script = scriptText != nullptr;
    build.editable = mode == QLatin1String("JSx");

    if (build.script && cifDocument) {
        // The records carry each block's CIF text as the pane holds it now.
        const QList<Cifblock> fresh = getDatablocks();
        for (int i = 0; i < fresh.size() && i < datablocks.size(); ++i) {
            QTextCursor cursor(cifDocument);
            cursor.setPosition(qBound(0, fresh.at(i).startPos, cifDocument->characterCount() - 1));
            cursor.setPosition(qBound(0, fresh.at(i).endPos, cifDocument->characterCount() - 1), QTextCursor::KeepAnchor);
            datablocks[i].auxText = cifFileText::fromRaw(cursor.selectedText());
        }
    }
    int structureCount = 0;
    for (const Cifblock &block : datablocks)
        structureCount += block.structure ? 1 : 0;
    getBlockLinkData(&datablocks);

    CifDataItem work;
    int number = 0;
    for (int i = 0; i < datablocks.size(); ++i) {
        if (!datablocks.at(i).structure) {
            if (build.script) {
                build.scriptText += geomArraysReset() + " " +
                                    cifblockRecord(datablocks.at(i).name, {".", ".", "."}, -1, ".", "", "");
            }
            continue;
        }
        Cifblock &block = datablocks[i];
        ++build.structureIndex;
        interactiveText::progress(this, QStringLiteral("Getting atom site data..."));
        build.article.clear();
        build.supporting.clear();
        QList<CifAtomSite> sites;
        getAtomSiteData(block.name, &sites);
        block.atomSites = sites;

        const QString label = bracketed(block.name, "<a class=\"datablockid\">" + textEscape::htmlText(block.name) + "</a>");
        const QString titleLabel = textEscape::htmlAttribute(bracketed(block.name, block.name));
        QString chemicalName =
            getCifDataHtmlC(&work, block.name, QStringLiteral("_chemical_name_systematic"), QString(), QString(), format);
        chemicalName.remove(QStringLiteral("</p><p>"));
        QString heading;
        if (chemicalName == QLatin1String("&#160;"))
            heading = label;
        else
            heading = structureCount > 1 ? label + " " + chemicalName : chemicalName;

        const QString n = QString::number(++number);
        *articleContents += "<li><a title=\"Structure " + titleLabel + "\" href=\"#chemicalname" + n + "\">Structure " +
                            label + "</a><ul class=\"subcontents\">" + "<li><a title=\"Crystal data\" href=\"#crystaldata" +
                            n + "\">Crystal data</a></li>" + "<li><a title=\"Data collection\" href=\"#datacollection" +
                            n + "\">Data collection</a></li>" +
                            "<li><a title=\"Refinement data\" href=\"#refinementdata" + n +
                            "\">Refinement data</a></li>";
        *supportingContents += "<li><a title=\"Structure " + titleLabel + "\" href=\"#chemicalnamesup" + n +
                               "\">Structure " + label + " </a><ul class=\"subcontents\">" +
                               "<li><a title=\"Crystal data\" href=\"#crystaldatasup" + n + "\">Crystal data</a></li>" +
                               "<li><a title=\"Data collection\" href=\"#datacollectionsup" + n +
                               "\">Data collection</a></li>" + "<li><a title=\"Refinement data\" href=\"#refinementdatasup" +
                               n + "\">Refinement data</a></li>";

        build.supporting = "<div id=\"" + block.htmlId + " structure_sup\" class=\"datablock" + n +
                           "\">\n<div class=\"heading3wrap\"><p class=\"heading3\"><a name=\"chemicalnamesup" + n +
                           "\"></a>" + heading + "</p></div><!-- endheading3wrapdiv -->\n";
        const QString titleOpening = structureCount > 1 ? QStringLiteral("<div class=\"structuretitle\">")
                                                        : QStringLiteral("<div class=\"structuretitle\" style=\"display:none;\">");
        build.article = "<div id=\"" + block.htmlId + " structure_art\" class=\"datablock" + n + "\">\n" + titleOpening +
                        "<div class=\"heading3wrap\"><p class=\"heading3\"><a name=\"chemicalname" + n + "\"></a>" + label +
                        "</p></div><!-- endheading3wrapdiv --></div>\n";

        QString supportingTables;
        QString articleTables;
        exptlTablesC(block, number, build.script, &supportingTables, &articleTables);
        build.supporting += supportingTables;
        build.article += "<div class=\"_exptl_publ\">" + articleTables + "</div>";
        build.supporting += specialDetailsC(block, number, build.script, format);
        geometryStepC(&build, &block);
    }

    build.supportingText += extraTablesC(format, build.editable);
    numberTablesAndLabelBlocks(&build);
    if (scriptText)
        *scriptText += scriptElement(build.scriptText);
    return {build.articleText, build.supportingText};
}
