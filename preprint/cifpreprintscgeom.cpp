/*
 * Turns the geometry tables of each data block, and the extra tables, into HTML for the page.
 * geometryStepC runs for one block at a time and appends its result to the texts and contents
 * lists in BlockBuild. numberTablesAndLabelBlocks then works on the collected texts, so it belongs
 * after the last block. Markers and placeholders written by the table builders carry the
 * information between these steps.
 */
#include "preprint/cifpreprintsc.h"

#include "preprint/interactivetext.h"

#include "common/textescape.h"
#include "convert/pageedit.h"

#include <QRegExp>

namespace {

// A table-head anchor of the geometry builders, the anchor it becomes
// (numbered by the structure index) and its contents entry.
struct AnchorRow {
    const char *placeholder;
    const char *anchor;
    const char *target;
    const char *title;
};

// The names end in sup here and not in the article rows, so a geometry table that appears in both
// parts gets two different targets.
const AnchorRow supportingRows[4] = {
    {"<A name=\"coords\"", "<a name=\"coords", "#coords", "Atomic coordinates"},
    {"<A name=\"adps\"", "<a name=\"adps", "#adps", "Atomic displacement parameters"},
    {"<A name=\"geom\"", "<a name=\"geomsup", "#geomsup", "Geometric parameters"},
    {"<A name=\"hgeom\"", "<a name=\"hgeomsup", "#hgeomsup", "Hydrogen-bond parameters"},
};
const AnchorRow articleRows[2] = {
    {"<A name=\"geom\"", "<a name=\"geom", "#geom", "Geometric parameters"},
    {"<A name=\"hgeom\"", "<a name=\"hgeom", "#hgeom", "Hydrogen-bond parameters"},
};

// Gives the table heads found in part their final anchors and adds a contents entry for each kind
// of head present. N is taken from the array, so both row tables can be passed.
template <int N>
void numberAnchors(QString *part, const AnchorRow (&rows)[N], int index, QString *contents)
{
    const QString n = QString::number(index);
    for (const AnchorRow &row : rows) {
        // A table that was not built has no placeholder and must get no contents entry, which
        // would lead nowhere.
        if (!part->contains(QLatin1String(row.placeholder)))
            continue;
        // The placeholder includes its closing quote, so the quote is written again after the
        // number: with index 2 the name geom becomes geomsup2 in the supporting part. The new tag
        // has a small a, so a replaced head no longer matches a placeholder.
        part->replace(QLatin1String(row.placeholder), QLatin1String(row.anchor) + n + "\"");
        *contents += QStringLiteral("<li><a title=\"") + row.title + "\" href=\"" + row.target + n + "\">" + row.title +
                     "</a></li>";
    }
}

} // namespace

void cifPreprintsC::geometryStepC(BlockBuild *build, Cifblock *block)
{
    interactiveText::progress(this, QStringLiteral("Getting geometry data..."));
    atomSiteList = block->atomSites;
    QString fragment;
    // The builder marks its divisions, which the conversion escapes, so that
    // they alone are made tags again: none that CIF text of the tables wrote.
    const QString key = pageEdit::builtTagKey();
    // The member holds the key just for the call of the builder and is cleared after it; the local
    // copy is kept for turning the marked divisions back into tags.
    builtKey = key;
    const QStringList tables =
        getGeometryTablesHtmTagged(QStringLiteral("C+-"), block, build->structureIndex, build->script ? &fragment : nullptr,
                                   build->script ? &geomValueAnchors : nullptr, build->script ? &atomChainAnchors : nullptr);
    builtKey.clear();
    build->scriptText += fragment;

    // The builder's HTML goes through the markup conversion like any CIF
    // text; the divisions it writes are let through.
    auto converted = [this, &key](const QString &part, bool article) {
        if (part == QLatin1String("?") || part.isEmpty())
            return QStringLiteral("&nbsp;");
        bool wellFormed = true;
        QString html = cifToHtmStr(part, QString(), &wellFormed);
        html = pageEdit::builtTagsRestored(html, {{"div", {"class", "id", "style=display:none;"}}}, key);
        if (!wellFormed)
            html = interactiveText::withoutItalicBold(html);
        // Rows of the article part lose their attributes; those of the supporting part keep them.
        if (article)
            html.replace(QRegExp(QStringLiteral("<tr [^>]+>")), QStringLiteral("<tr>"));
        return html;
    };

    // The builder's list holds the supporting tables first and the article tables second. A
    // missing entry reads as an empty string and so becomes the blank, for which no anchors are
    // looked for.
    QString supporting = converted(tables.value(0), false);
    if (supporting != QLatin1String("&nbsp;"))
        numberAnchors(&supporting, supportingRows, build->structureIndex, build->supportingContents);
    build->supporting += supporting + "\n</div><!-- enddatablockdiv -->";
    QString article = converted(tables.value(1), true);
    if (article != QLatin1String("&nbsp;"))
        numberAnchors(&article, articleRows, build->structureIndex, build->articleContents);
    *build->articleContents += QLatin1String("</ul></li>");
    *build->supportingContents += QLatin1String("</ul></li>");
    // The whole of build->article and build->supporting is appended to the running texts, so both
    // must hold this block alone; anything left from an earlier block would appear twice.
    build->article += article + "\n</div><!-- enddatablockdiv -->";
    build->supportingText += build->supporting;
    build->articleText += build->article;
}

QString cifPreprintsC::extraTablesC(const QString &format, bool editable)
{
    // The builder converts the CIF's values alone and writes its divisions
    // as tags: a division that the conversion escaped is CIF text and stays
    // text.
    QString tables = getExtraTablesHtmTagged(format);
    // With no tables the division is still written, with the same id, so the page has the element
    // either way.
    if (tables == QLatin1String("<p>&nbsp;</p>"))
        return QStringLiteral("<div id=\"extratables\"></div>");
    // Cells with just a question mark or a dot are blanked, and empty ones after them. This must
    // come before the editable divisions go in, since the patterns expect the value directly after
    // the cell's tag.
    tables.replace(QRegExp(QStringLiteral("<td[^>]*>\\s*[\\?\\.]\\s*</td>")), QStringLiteral("<td>&nbsp;</td>"));
    tables.replace(QRegExp(QStringLiteral("<td[^>]*>\\s*</td>")), QStringLiteral("<td>&nbsp;</td>"));
    if (editable) {
        // The opening and closing replacements belong together: each cell's tag opens a division
        // that the replaced end tag closes. The same holds for the tables below.
        tables.replace(QRegExp(QStringLiteral("<td[^>]*>")), QStringLiteral("<td><div class=\"editableTableCell\">"));
        tables.replace(QLatin1String("</td>"), QLatin1String("</div></td>"));
        tables.replace(QRegExp(QStringLiteral("(<table[^>]*>)")),
                       QStringLiteral("<div class=\"editableTable\"><table width=\"100%\">"));
        tables.replace(QLatin1String("</table>"), QLatin1String("</table></div>"));
        // A hidden, empty tablenum division is put before each title. The pattern needs the class
        // to be exactly tableheadwrap, so the head notes are left to the next replacement.
        tables.replace(QRegExp(QStringLiteral("<div[^>]*class=\"tableheadwrap\"[^>]*>")),
                       QStringLiteral("<div style=\"display:none;\" class=\"tablenum\"></div><div class=\"tableheadwrap "
                                      "editableTitle\">"));
        tables.replace(QRegExp(QStringLiteral("<div[^>]*class=\"tableheadnotewrap\"[^>]*>")),
                       QStringLiteral("<div class=\"tableheadnotewrap editableTxt\">"));
        tables.replace(QRegExp(QStringLiteral("<div[^>]*class=\"tablefootnotewrap\"[^>]*>")),
                       QStringLiteral("<div class=\"tablefootnotewrap editableTxt\">"));
    }
    return "<div id=\"extratables\">" + tables + "</div>";
}

void cifPreprintsC::numberTablesAndLabelBlocks(BlockBuild *build)
{
    const QString marker = QStringLiteral("<!-- tnum -->");
    // One counter runs through the whole article text, so the numbers go on from block to block.
    // The supporting text is not numbered.
    int counter = 0;
    int at = build->articleText.indexOf(marker);
    while (at >= 0) {
        const QString number = "<span class=\"tablenum\"><b>Table " + QString::number(++counter) + "</b></span><br>";
        build->articleText.replace(at, marker.size(), number);
        // The search goes on behind the inserted number, which contains no marker itself.
        at = build->articleText.indexOf(marker, at + number.size());
    }

    for (const Cifblock &block : datablocks) {
        // A block name is an identifier, shown as written.
        const QString convertedName = textEscape::htmlText(block.name);
        const bool bracket = convertedName.contains(QRegExp(QStringLiteral("[\\[\\(\\{]")));
        QString label = "<a class=\"datablockid\">" + convertedName + "</a>";
        if (!bracket)
            label = "(" + label + ")";
        // The tables write the marker of the raw name, escaped for a comment.
        const QString mark = forComment(block.name).trimmed();
        const QString span = "<span class=\"datablockid\">for " + label + "</span>";
        build->articleText.replace(mark, span);
        build->supportingText.replace(mark, span);
    }
}

QString cifPreprintsC::scriptElement(const QString &records)
{
    // The arrays are declared before the records that use them and emptied after them.
    return QStringLiteral("<script type=\"text/javascript\">\n/*\nvar cifblocks=new Array();\n*/\n var bonds=new Array();\n"
                          " var contacts=new Array();\n var angles=new Array();\n var torsions=new Array();\n"
                          " var hinteractions=new Array();\n\n") +
           records +
           QStringLiteral("\nbonds.length=0;\ncontacts.length=0;\nangles.length=0;\ntorsions.length=0;\n"
                          "hinteractions.length=0;\n</script>");
}
