// The coordinate, displacement, geometry, hydrogen-bond and extra tables of
// the structure section: the geometry layer's HTML, whose marker comments
// say where each table stands, rewritten into the preprint's layout by
// ordered replacement lists (later rows rely on earlier ones).
#include "preprint/cifpreprints.h"
#include "preprint/preprinthtml.h"
#include "preprint/tablecells.h"

#include "common/qtpattern.h"
#include "common/textescape.h"
#include "convert/writtentext.h"

#include <QRegExp>

using namespace preprintHtml;

namespace
{

const QString dataTable = QStringLiteral("<table width=\"100%\" summary=\"\" class=\"tabledata\">");
// Stands in for the end of one table and the start of the next, so that bonds, contacts, angles
// and torsions become rows of one table with four equal columns.
const QString spacerRow = QStringLiteral("<tr><td width=\"25%\"></td><td width=\"25%\"></td><td width=\"25%\"></td>"
                                         "<td width=\"25%\"></td></tr>");

// Table cells: a width kept as a percentage, every other cell with a
// vertical alignment, a background or no attribute plain. Each form lies
// within one start tag, and none of the rewritten tags takes another form,
// so one pass that tries the forms in this order at every cell rewrites
// them all.
void cellRewrites(QString &text)
{
    tableCells::rewriteStartTags(text);
    // The pattern search for comments such as "hr2" is skipped when this check rules them out.
    if (tableCells::mayHoldRuleComment(text))
        replacePattern(text, QStringLiteral("<!--\\s+hr([0-9]+)\\s+-->"), QString());
}

// The geometry layer's tables in the long layout; form is "long" inside a
// block's division and "short" among the numbered tables.
void geometryRewrites(QString &text, const QString &form)
{
    // Order matters. A marker with its table start comes before the bare marker; were the bare one
    // removed first, the table would stay without its attributes. Likewise the rows that join
    // tables across line breaks come after the marker rows, which may bring such tables together:
    // a table end, a break, the symcodes marker and a table start are joined only once the marker
    // is gone. The rows for the end markers also close the division that the heading's replacement
    // opens.
    const QList<QPair<QString, QString>> rows{
        {"<!-- coord --><table>", dataTable},
        {"<!-- coord -->", QString()},
        {"<!-- adp --><table>", dataTable},
        {"<!-- adp -->", QString()},
        {"<!-- bonds --><table>", dataTable},
        {"<!-- bonds -->", QString()},
        {"</table><!-- contacts --><table>", spacerRow},
        {"<!-- contacts -->", QString()},
        {"</table><!-- angles --><table>", spacerRow},
        {"<!-- angles -->", QString()},
        {"</table><!-- torsions --><table>", spacerRow},
        {"<!-- torsions -->", QString()},
        {"<!-- hbonds --><table>", dataTable},
        {"<!-- hbonds -->", QString()},
        {"<!-- symcodes --><table>", "<table width=\"100%\" class=\"noborder\">"},
        {"<!-- thnote --><table>", "<!-- thnote --><table width=\"100%\" class=\"noborder\">"},
        {"<!-- symcodes --><br><br>", QString()},
        {"<br><br><!-- symcodes -->", QString()},
        {"<!-- symcodes -->", QString()},
        {"</table><br><table", "</table><table"},
        {"</table><br><br><table", "</table><table"},
        {"</table><!-- endgeom -->", "</table></div><!-- endtablewrapgeom" + form + "div -->"},
        {"</table><!-- endhbonds -->", "</table></div><!-- endtablewraphbonds" + form + "div -->"},
        {"</table><!-- endcoord -->", "</table></div><!-- endtablewrapcoordsdiv -->"},
        {"</table><!-- endadp -->", "</table></div><!-- endtablewrapadpsdiv -->"},
    };
    tableCells::CommentedText commented(text);
    for (const auto &row : rows)
        commented.replace(row.first, row.second);
    cellRewrites(text);
}

// Every link, its start tag with whatever attributes and its end tag,
// becomes a CIF element, in one pass over the text.
void linksToCifElements(QString &text)
{
    // The heading patterns below look for CIF elements, so this has to run before them. A start
    // tag needs white space after its name, which keeps longer tag names out.
    qtPattern::replaceEach(text, QStringLiteral("<(?:[Aa](\\s+[^>]*>)|/[Aa]>)"),
                           [](const QRegularExpressionMatch &match, QString &out) {
                               // The group belongs to the start tag alone, so a match without it
                               // is an end tag. For a start tag the group holds the attributes and
                               // the closing bracket, which are copied unchanged.
                               if (match.capturedStart(1) < 0) {
                                   out += QLatin1String("</CIF>");
                               } else {
                                   out += QLatin1String("<CIF");
                                   out += match.capturedRef(1);
                               }
                           });
}

// Matches the whole one-cell table around a heading, with the breaks before it. The capture
// argument has to bring exactly one group, which the replacement from opening writes back as \1;
// the other groups here are non-capturing so that this number stays right. The quote straight
// after dataName keeps longer data names from matching.
QString headingPattern(const QString &dataName, bool tableNumber, const QString &capture)
{
    return QStringLiteral("(?:<br>)*<table[^>]*><tr[^>]*><td[^>]*><CIF\\s+href=\"[^\\s]+\\s") + dataName +
           QStringLiteral("\">") + (tableNumber ? QStringLiteral("(?:<!-- tnum -->)?") : QString()) + capture +
           QStringLiteral("</CIF></td></tr></table>");
}

// Made for use as a replacement text: \1 is the heading that headingPattern captured. The division
// stays open here and is closed by the end markers that geometryRewrites rewrote. The number keeps
// the anchors of several structures apart, such as "geometricparameters1" and
// "geometricparameters2".
QString opening(const QString &wrapper, const QString &anchor, const QString &number, bool numbered)
{
    return QStringLiteral("<div class=\"") + wrapper + QStringLiteral("\"><a name=\"") + anchor + number +
           QStringLiteral("\"></a> <span class=\"heading3\">") + (numbered ? QStringLiteral("<!-- tnum -->") : QString()) +
           QStringLiteral("\\1</span><!-- endheading3span -->") + topLink;
}

// A modulated structure's header table joins the geometric-parameters
// table; otherwise the long layout gives that table its column group.
void modulatedJoin(QString &text, bool longLayout)
{
    // Both patterns ask for at least one attribute in the table tag, so a bare table start does
    // not match; geometryRewrites must have run first. Taking out the table end together with the
    // next table start lets the rows run on in one table.
    QRegExp join(QStringLiteral("(</table><!-- modstruct --><!-- startgeom --><table[^>]+>)"));
    join.setMinimal(true);
    if (join.indexIn(text) >= 0) {
        text.replace(join, QStringLiteral("\n"));
    } else if (longLayout) {
        replacePattern(text, QStringLiteral("(<!-- startgeom --><table[^>]+>)"),
                       QStringLiteral("\\1\n<colgroup span=\"4\">\n<col width=\"30%\"></col>\n<col width=\"20%\"></col>\n"
                                      "<col width=\"30%\"></col>\n<col width=\"20%\"></col>\n</colgroup>\n"),
                       true);
    }
}

// The extra tables in the preprint's markup; closing names the division.
void extraTableRewrites(QString &text, const QString &closing)
{
    // As in geometryRewrites, the marker with its table goes before the bare marker.
    text.replace(QLatin1String("<!-- xtable --><table>"), dataTable);
    text.remove(QLatin1String("<!-- xtable -->"));
    // The xthnote marker is kept, because extraTableHeadings recognises a heading by the marker
    // that follows it.
    text.replace(QLatin1String("<!-- xthnote --><table>"),
                 QLatin1String("<!-- xthnote --><table width=\"100%\" class=\"noborder\">"));
    text.replace(QLatin1String("<!-- xtfnote --><table>"), QLatin1String("<table  width=\"100%\" class=\"noborder\">"));
    text.replace(QLatin1String("</table><br><table"), QLatin1String("</table><table"));
    text.replace(QLatin1String("</table><br><br><table"), QLatin1String("</table><table"));
    text.replace(QLatin1String("</table><!-- endxtable -->"),
                 QStringLiteral("</table></div><!-- endtablewrap") + closing + QStringLiteral("div -->"));
    // This form has a link end between the table and its marker. It must be handled before
    // linksToCifElements below turns that link end into a CIF end tag.
    text.replace(QLatin1String("</table></A><!-- endxtable -->"),
                 QStringLiteral("</table></A></div><!-- endtablewrap") + closing + QStringLiteral("div -->"));
    cellRewrites(text);
    linksToCifElements(text);
    // Clears the number markers that came with the text; extraTableHeadings then sets a new one in
    // each heading it rewrites.
    text.remove(QLatin1String("<!-- tnum -->"));
}

void extraTableHeadings(QString &text, const QString &open, bool leadingBreaks)
{
    // The second group takes in the marker after the heading, which is therefore dropped with the
    // old table. Minimal matching ends the heading at the first place where such a marker follows,
    // instead of running on to the last table.
    QRegExp heading((leadingBreaks ? QStringLiteral("(?:<br>)*") : QString()) +
                    QStringLiteral("<table[^>]*><tr[^>]*><td[^>]*><CIF\\s+href=\"[^\\s]+\\s+_geom_extra_table_head_"
                                   "[A-Za-z]+\">(.*)</CIF></td></tr></table>(<!-- xtables -->|<!-- xthnote -->)"));
    heading.setMinimal(true);
    for (int at = 0; (at = heading.indexIn(text, at)) >= 0;) {
        const QString replacement = open + QStringLiteral(" <span class=\"heading3\"><!-- tnum -->") + heading.cap(1) +
                                    QStringLiteral("</span><!-- endheading3span -->") + topLink;
        text.replace(at, heading.matchedLength(), replacement);
        // The search goes on behind the inserted heading, so new text is not searched again and
        // the loop moves forward at each turn.
        at += replacement.size();
    }
}

// Has to come last, since it removes the CIF elements by which extraTableHeadings finds its
// headings.
void extraTableCleaning(QString &text)
{
    replacePattern(text, QStringLiteral("<CIF\\s+href=[^>]+>"), QString());
    // The paragraph end with a space before it goes first; if the plain end tag were removed
    // earlier, the space would stay behind.
    for (const char *piece : {"</CIF>", "<p>", "&nbsp;</p>", "</p>"})
        text.remove(QLatin1String(piece));
}

} // namespace

// Builds the long tables of one block and returns them with the end of the block's division. It
// also adds the contents entries and, unless the mode is "C--", puts the short tables into
// state->store, where numberedGeometryTable looks for them; for a given block it must therefore
// run before that method.
QString cifPreprints::geometryTables(StructureState *state, Cifblock *block, const QString &number)
{
    // The long and the short tables are built from the same loops.
    struct KeptRows {
        cifZunaGeom *layer;
        // The destructor switches the keeping off however the method is left, so no later block
        // works with the rows of this one.
        ~KeptRows() { layer->keepGeometryRows(false); }
    } kept{this};
    keepGeometryRows(true);
    atomSiteList = block->atomSites;
    QString tables = getGeometryTablesVexa(QStringLiteral("C+-"), block);
    if (tables == QLatin1String("?") || tables.isEmpty()) {
        // A block without tables goes on with a lone space: no data name below is found in it, so
        // it gets no table entries, but the closing lines are still written.
        tables = QStringLiteral("&nbsp;");
    } else {
        bool ok = true;
        tables = cifToHtmStr(tables, QString(), &ok);
        if (!ok)
            dropItalicBold(tables);
        geometryRewrites(tables, QStringLiteral("long"));
    }
    QString text = numsymcodesOld(tables);
    linksToCifElements(text);
    // The letter test keeps out longer names that end alike: in "_geom_hbond_atom_site_label_D"
    // the same text follows a "d", so hydrogen bonds alone do not bring up the coordinates entry.
    if (QRegExp(QStringLiteral("[^A-Za-z]_atom_site_label")).indexIn(text) >= 0) {
        contentsList << QStringLiteral("<li class=\"licoords\"><a title=\"Fractional atomic coordinates\" "
                                       "href=\"#fractionalatomiccoordinates") +
                            number + QStringLiteral("\">Fractional atomic coordinates</a></li>");
        // The capture here allows markup inside the heading; the geometry and hydrogen-bond
        // headings below have to be plain text up to the next tag.
        replacePattern(text, headingPattern(QStringLiteral("_atom_site_label"), false, QStringLiteral("(.+)")),
                       opening(QStringLiteral("tablewrapcoords"), QStringLiteral("fractionalatomiccoordinates"), number,
                               false),
                       true);
    }
    if (text.contains(QLatin1String("_atom_site_aniso_label"))) {
        contentsList << QStringLiteral("<li class=\"liadps\"><a title=\"Atomic displacement parameters\" "
                                       "href=\"#atomicdisplacement") +
                            number + QStringLiteral("\">Atomic displacement parameters</a></li>");
        replacePattern(text, headingPattern(QStringLiteral("_atom_site_aniso_label"), false, QStringLiteral("(.+)")),
                       opening(QStringLiteral("tablewrapadps"), QStringLiteral("atomicdisplacement"), number, false),
                       true);
    }
    if (text.contains(QLatin1String("_geom_bond_distance"))) {
        contentsList << QStringLiteral("<li class=\"ligeomlong\"><a title=\"Geometric parameters\" "
                                       "href=\"#geometricparameters") +
                            number + QStringLiteral("\">Geometric parameters</a></li>");
        replacePattern(text, headingPattern(QStringLiteral("_geom_bond_distance"), true, QStringLiteral("([^<]+)")),
                       opening(QStringLiteral("tablewrapgeomlong"), QStringLiteral("geometricparameters"), number, false));
        // Comes after the heading has been replaced, and the true asks for the column group of the
        // long layout.
        modulatedJoin(text, true);
    }
    if (text.contains(QLatin1String("_geom_hbond_atom_site_label_D"))) {
        contentsList << QStringLiteral("<li class=\"lihbondslong\"><a title=\"Hydrogen-bond geometry\" "
                                       "href=\"#hydrogen-bondgeometry") +
                            number + QStringLiteral("\">Hydrogen-bond geometry</a></li>");
        replacePattern(text,
                       headingPattern(QStringLiteral("_geom_hbond_atom_site_label_D"), true, QStringLiteral("([^<]+)")),
                       opening(QStringLiteral("tablewraphbondslong"), QStringLiteral("hydrogen-bondgeometry"), number,
                               false));
    }

    if (state->mode != QLatin1String("C--")) {
        QString geometry;
        QString hbonds;
        getGeometryTableParts(QStringLiteral("C"), block, &geometry, &hbonds, nullptr);
        // The geometry layer wrote the block name into the comment escaped;
        // it becomes the caption's text as written, which the conversion of
        // the tables writes as plain text.
        const QString label = blockForLabel(block->name);
        // The marker is built from the label with the same escaping as the comment it has to
        // equal; otherwise the replacements below find nothing. With a single structure it is
        // replaced by nothing, with several by "for" and the block's label.
        const QString marker = QStringLiteral("<!-- for ") + textEscape::htmlComment(label) + QStringLiteral(" -->");
        const QString shown =
            state->structureCount > 1 ? QStringLiteral("for ") + writtenText::marked(label) : QString();
        geometry.replace(marker, shown);
        hbonds.replace(marker, shown);
        if (geometry == QLatin1String("?"))
            geometry.clear();
        if (hbonds == QLatin1String("?"))
            hbonds.clear();
        // These keys are a contract with numberedGeometryTable, which puts them together in the
        // same way: a block named "I" is stored under "I _geom" and "I _geom_hbonds". A table that
        // is empty or "?" is not stored.
        if (!geometry.isEmpty())
            state->store.insert(block->name + QStringLiteral(" _geom"), geometry);
        if (!hbonds.isEmpty())
            state->store.insert(block->name + QStringLiteral(" _geom_hbonds"), hbonds);
    }
    // Ends the block's own list of contents entries, so it is added even when no table was found.
    contentsList << QStringLiteral("</ul></li>");
    return text + QStringLiteral("\n</div><!-- enddatablockdiv -->");
}

// Returns one short table for a place among the numbered tables, or an empty string if nothing is
// stored for the block. The store is only read, so the same table can be asked for again.
QString cifPreprints::numberedGeometryTable(const StructureState &state, const QString &block, const QString &item)
{
    QString text;
    // The two tests do not overlap, as "_geom_hbond_" does not contain "_geom_bond_".
    if (item.contains(QLatin1String("_geom_bond_")))
        text = state.store.value(block + QStringLiteral(" _geom"));
    if (item.contains(QLatin1String("_geom_hbond_")))
        text = state.store.value(block + QStringLiteral(" _geom_hbonds"));
    if (text.isEmpty() || text == QLatin1String("?"))
        return QString();
    bool ok = true;
    text = cifToHtmStr(text, QString(), &ok);
    if (!ok)
        dropItalicBold(text);
    geometryRewrites(text, QStringLiteral("short"));
    linksToCifElements(text);
    // The structure count serves as the anchor's number here, where geometryTables uses the number
    // passed to it.
    const QString count = QString::number(state.structureCount);
    if (text.contains(QLatin1String("_geom_bond_distance"))) {
        replacePattern(text, headingPattern(QStringLiteral("_geom_bond_distance"), true, QStringLiteral("([^<]+)")),
                       opening(QStringLiteral("tablewrapgeomshort"), QStringLiteral("geometricparameters"), count, true));
        modulatedJoin(text, false);
    }
    if (text.contains(QLatin1String("_geom_hbond_atom_site_label_D")))
        replacePattern(text,
                       headingPattern(QStringLiteral("_geom_hbond_atom_site_label_D"), true, QStringLiteral("([^<]+)")),
                       opening(QStringLiteral("tablewraphbondsshort"), QStringLiteral("hydrogen-bondgeometry"), count,
                               true));
    return text;
}

// The last character of the item chooses the table: an item ending in "A" for block "I" reads the
// key "I _geom_extra_A". The table then counts as placed, and remainingExtraTables leaves it out.
QString cifPreprints::numberedExtraTable(StructureState *state, const QString &block, const QString &item)
{
    const QString key = block + QStringLiteral(" _geom_extra_") + item.right(1);
    QString text = state->store.value(key);
    if (text.isEmpty())
        return QString();
    // The key is blanked, not removed, so the other keys keep their positions. This comes before
    // the test for "?", so a table without content is marked as handled too.
    const int index = state->extraKeys.indexOf(key);
    if (index >= 0)
        state->extraKeys[index].clear();
    if (text == QLatin1String("?"))
        return QString();
    // The three steps depend on their order: the first makes the CIF elements, the second finds
    // the headings by them and the third removes them.
    extraTableRewrites(text, QStringLiteral("xtabletrov"));
    extraTableHeadings(text,
                       QStringLiteral("<div class=\"tablewrapxtabletrov\">") +
                           (state->defaultOrder ? QStringLiteral("<!-- not_e -->") : QString()),
                       true);
    extraTableCleaning(text);
    return text;
}

// Collects, in the order of extraKeys, the tables that numberedExtraTable has not taken, so it
// belongs after the last call of that method. With nothing left it returns a single space and adds
// no contents entry.
QString cifPreprints::remainingExtraTables(StructureState *state)
{
    QString text;
    for (const QString &key : qAsConst(state->extraKeys)) {
        if (!key.isEmpty())
            text += state->store.value(key);
    }
    if (!text.isEmpty())
        text = QStringLiteral("<p>") + text + QStringLiteral("&nbsp;</p>");
    if (text.isEmpty() || text == QLatin1String("?"))
        return QStringLiteral("&nbsp;");
    extraTableRewrites(text, QStringLiteral("xtable"));
    if (text.contains(QLatin1String("_geom_extra_table"))) {
        contentsList << QStringLiteral("<li class=\"lixtable\"><a title=\"Extra tables\" href=\"#extratables\">Extra "
                                       "tables</a></li>");
        // Unlike in numberedExtraTable, breaks before a heading are kept here.
        extraTableHeadings(text, QStringLiteral("<div class=\"tablewrapxtable\">"), false);
    }
    extraTableCleaning(text);
    // The anchor is put on after the cleaning and is the target of the "Extra tables" entry.
    return QStringLiteral("<a name=\"extratables\"></a>") + text;
}
