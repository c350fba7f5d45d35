/*
 * Turns the geometry loops of CIF blocks into rows, and their labels, values and symmetry codes
 * into the HTML, anchors and script records of the tables. Rows are read through one list-form
 * path and can be kept between calls. Symmetry codes become operations, the identity becomes an
 * empty string, and the others are numbered in a list that the caller holds. loadBlockOperations
 * has to run for a block before its modulated rows reach rowOperation, because the two share
 * symmetryCodeList.
 */
#include "paper/cifzunageom.h"

#include "common/cifblock.h"
#include "common/textescape.h"
#include "common/cifdataitem.h"
#include "paper/geomhbondcolumns.h"
#include "paper/geomkind.h"
#include "paper/geomloop.h"

#include <QRegExp>

namespace
{

// The rows of an item's loop (a loop of one row for a single item) in the
// order of the given columns, read as CifLoop reads them: names in any case,
// values as listed, an empty one as ".". One pass over the list form, with
// no copies of the values by row and by column on the way.
geomLoop::Rows itemRows(const CifDataItem &item, const QStringList &columns)
{
    // A single item is put in the form of a loop list: the column count "1", the name, then its
    // one value. The reader then needs no second path.
    const QStringList list = item.looped ? item.loopList : QStringList{QStringLiteral("1"), item.dataname, item.value};
    return geomLoop::read(list, columns.size(), geomLoop::namesInAnyCase(columns), geomLoop::Values::AsListed);
}

} // namespace

// The prefix must leave two parentheses open, since the record closes both. Fields a and b give
// prefix"a", "b")); and an empty list still gives one empty string.
QString cifZunaGeom::scriptRecord(const QString &prefix, const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << textEscape::scriptString(field);
    return prefix + "\"" + quoted.join(QLatin1String("\", \"")) + "\"));\n";
}

QString cifZunaGeom::geomArraysReset()
{
    // Setting the length to 0 empties the arrays in place. Records from cifblockRecord hold copies
    // made by slice(), so a reset after them leaves their rows alone.
    return QStringLiteral("\nbonds.length=0;\ncontacts.length=0;\nangles.length=0;\ntorsions.length=0;\n"
                          "hinteractions.length=0;\n");
}

// The record takes the five arrays as they stand when the script reaches it, so the rows of a
// block must be pushed before it and the reset must come after. Only name, flags and blockText are
// escaped here; formulaClass and mark must already fit inside a quoted script string.
QString cifZunaGeom::cifblockRecord(const QString &name, const QStringList &flags, int number,
                                    const QString &formulaClass, const QString &mark, const QString &blockText)
{
    using textEscape::scriptString;
    QString record = "cifblocks.push(new cifblock(\"" + scriptString(name) + "\"";
    for (const QString &flag : flags)
        record += ", \"" + scriptString(flag) + "\"";
    return record + ", bonds.slice(), contacts.slice(), angles.slice(), torsions.slice(), hinteractions.slice(), \"" +
           QString::number(number) + "\", \"" + formulaClass + "\", \"" + mark + "\", \"" + scriptString(blockText) +
           "\"));\n";
}

QString cifZunaGeom::blockForLabel(const QString &name)
{
    return name.contains(QRegExp("[\\[\\(\\{]")) ? name : "(" + name + ")";
}

QString cifZunaGeom::forComment(const QString &name)
{
    return " <!-- for " + textEscape::htmlComment(blockForLabel(name)) + " -->";
}

// Numbers start at 1 and follow the order in which operations are first met, so 0 stays free for
// "no operation". With two codes listed, the second gives 2 again, while a new one is appended and
// gives 3. Calls must therefore follow the order of the rows.
int cifZunaGeom::operationNumber(QStringList *codes, const QString &operation)
{
    const int position = codes->indexOf(operation);
    if (position >= 0)
        return position + 1;
    codes->append(operation);
    return codes->size();
}

QString cifZunaGeom::footnoteOperation(const QString &operation)
{
    // Escaped first: the references this writes hold no x, y, z or "-".
    QString text = textEscape::htmlText(operation);
    // Digits are marked before the letters become italic, because afterwards a closing tag would
    // stand between letter and digit. "-x1+1/2" goes through "-x~1~+1/2" to
    // "&minus;<i>x</i>~1~+1/2".
    text.replace(QRegExp("([xyz])(\\d+)"), "\\1~\\2~");
    text.replace(QRegExp("([xyz])"), "<i>\\1</i>");
    text.replace(QLatin1String("-"), QLatin1String("&minus;"));
    return text;
}

QString cifZunaGeom::anchoredFlag(const QString &flag)
{
    QString lowered = flag.toLower();
    lowered.replace(QLatin1String("yes"), QLatin1String("y"));
    return lowered == QLatin1String("y") ? QStringLiteral("y") : QStringLiteral("n");
}

// Changes the header as well: the units are looked up first, then cut out of it. A header with
// both gives "(&Aring;, &deg;)", one with neither gives "()".
QString cifZunaGeom::hbondUnits(QString *header)
{
    QString units;
    if (header->contains(QLatin1String("(\\%A)")))
        units = QStringLiteral("&Aring;");
    if (header->contains(QLatin1String("(\\%)")))
        units += units.isEmpty() ? QStringLiteral("&deg;") : QStringLiteral(", &deg;");
    header->remove(QLatin1String(" (\\%A)"));
    header->remove(QLatin1String(" (\\%)"));
    return "(" + units + ")";
}

QString cifZunaGeom::hbondColumnGroup(int columnCount, const QList<QString *> &texts)
{
    // The first cell of each row gets its width first, so that it no longer matches the plain
    // "<td>" replaced below.
    for (QString *text : texts)
        text->replace(QLatin1String("<tr><td>"), QLatin1String("<tr><td width=\"40%\">"));
    if (columnCount < 2)
        return QString();
    // The label column takes 40 percent and the others share 60 in whole numbers. Five columns
    // give 60 / 4 = 15, written into the cells too; seven give 10, which only the col elements
    // carry.
    const int width = 60 / (columnCount - 1);
    const QString percent = QString::number(width) + "%\"";
    // Narrower cells keep their plain form; the col elements still say it.
    if (width > 10) {
        for (QString *text : texts)
            text->replace(QLatin1String("<td>"), "<td width=\"" + percent + ">");
    }
    QString group = "\n<colgroup span=\"" + QString::number(columnCount) + "\">\n<col width=\"40%\"></col>";
    for (int i = 1; i < columnCount; ++i)
        group += "\n<col width=\"" + percent + "></col>";
    return group + "\n</colgroup>\n";
}

// Needs a code for each label. A null code becomes "1_555", "2" becomes "2_555", and "2_655" stays
// as it is, so different spellings of the same position give one key.
QString cifZunaGeom::anchorKey(const QStringList &labels, const QStringList &codes)
{
    static const QRegExp full("^\\-?\\d+\\.?\\d*_[0-9][0-9][0-9]");
    QStringList parts;
    for (int k = 0; k < labels.size(); ++k) {
        QString code = codes.at(k);
        // QRegExp stores the state of its last match in the object, so matching runs on a copy and
        // the shared static stays unchanged.
        QRegExp pattern = full;
        if (nullvalue(code))
            code = QStringLiteral("1_555");
        else if (pattern.indexIn(code) != 0)
            code += "_555";
        parts << labels.at(k) + "_" + code;
    }
    return anchorText(parts.join(QLatin1Char(' ')));
}

QString cifZunaGeom::anchorText(const QString &text)
{
    // Quotes are written "&apos;" and "&quot;", as the XML form of an
    // attribute writes them, which the page scripts know.
    QString name = textEscape::xmlAttribute(text);
    // In CIF text these three characters are markup. They are replaced after the escaping, which
    // would otherwise escape the "&" of these references again.
    name.replace(QLatin1Char('^'), QLatin1String("&#94;"));
    name.replace(QLatin1Char('~'), QLatin1String("&#126;"));
    name.replace(QLatin1Char('\\'), QLatin1String("&#92;"));
    return name;
}

QString cifZunaGeom::labelText(const QString &label)
{
    return textEscape::htmlText(withMarkersClosed(label));
}

// The labels must not be empty, as the first and last are read directly. For two or three labels
// the reverse chain is added only when the ends differ: A-B-C also gives C-B-A, while A-B-A reads
// the same both ways and stays single.
QStringList cifZunaGeom::labelChains(const QStringList &labels)
{
    QStringList quoted;
    for (const QString &label : labels)
        quoted << QString(label).replace(QLatin1String("\""), QLatin1String("\\\""));
    QStringList reversed;
    for (auto it = quoted.crbegin(); it != quoted.crend(); ++it)
        reversed << *it;
    const int n = quoted.size();
    bool differs = quoted.first() != quoted.last();
    if (n == 4)
        differs = differs && quoted.at(1) != quoted.at(2);
    QStringList chains{quoted.join(QLatin1Char('-'))};
    if (differs)
        chains << reversed.join(QLatin1Char('-'));
    return chains;
}

// The presence of any one of the three names is enough, whatever its values are.
bool cifZunaGeom::geomLoopModulated(const GeomKind &kind, const QString &block)
{
    for (const QString &name : {kind.averageName(), kind.minimumName(), kind.maximumName()}) {
        if (findDataname(block, name) >= 0)
            return true;
    }
    return false;
}

void cifZunaGeom::keepGeometryRows(bool keep)
{
    // Either setting drops the rows kept so far, so switching on again starts afresh.
    keepingGeometryRows = keep;
    keptGeometryRows.clear();
}

bool cifZunaGeom::geomLoopRows(const GeomKind &kind, const QString &block, bool modulated, QList<QStringList> *rows)
{
    // Plain and modulated reads of one block ask for different columns, so the suffix keeps their
    // rows apart.
    const QString key = kind.valueName + QLatin1Char('\n') + block + (modulated ? QStringLiteral("\nm") : QString());
    if (keepingGeometryRows) {
        const auto kept = keptGeometryRows.constFind(key);
        if (kept != keptGeometryRows.constEnd()) {
            if (kept->first)
                *rows = kept->second;
            return kept->first;
        }
    }
    // A modulated loop is found through the first of its three value
    // columns that the block holds, so a loop with only a minimum counts.
    // The rows are read from the list form: the value joins only enough of
    // the column to tell it from a null value.
    const CifDataItem item =
        modulated ? getCifData(block, kind.averageName(), kind.minimumName(), kind.maximumName(), 2, 1, tableLoopMode)
                  : getCifData(block, kind.valueName, QString(), QString(), 2, 1, tableLoopMode);
    QList<QStringList> found;
    const bool present = !nullvalue(item.value);
    if (present)
        found = itemRows(item, kind.columns(modulated)).rows;
    // An absent loop is kept too, so that it is not searched for again. On false, *rows is left
    // untouched, both here and on the kept path.
    if (keepingGeometryRows)
        keptGeometryRows.insert(key, qMakePair(present, found));
    if (!present)
        return false;
    *rows = found;
    return true;
}

// The map may be null. A label it lacks, or holds with an empty form, is escaped and formatted
// here instead; a form from the map must not be escaped a second time.
QString cifZunaGeom::displayLabel(const QHash<QString, QString> *labelMap, const QString &label)
{
    // The map holds the sites' HTML forms, escaped already.
    const QString display = labelMap ? labelMap->value(label) : QString();
    return display.isEmpty() ? atomlabelformat(&datablocks, labelText(label)) : withMarkersClosed(display);
}

QString cifZunaGeom::codeLink(const QString &operation, int number)
{
    return "<a name=\"\" title=\"" + textEscape::htmlAttribute(operation) + "\">^" + intToRomNum(number) + "^</a>";
}

void cifZunaGeom::formatHbondRow(QStringList *row, const QHash<QString, QString> *labelMap,
                                 const QList<CifAtomSite> *sites)
{
    using namespace geomHbond;
    // Asked first, while the row still holds its raw labels and values; the loops below overwrite
    // them with HTML.
    const bool refined = refinedHydrogen(*row, sites);
    // One entry for each of the four columns from DistanceDH on, used when the hydrogen is not
    // refined; a refined one gets 4 throughout.
    static const int riding[4] = {2, 2, 4, 0};
    for (int k = 0; k < 4; ++k)
        (*row)[DistanceDH + k] = FormatNumbers(textEscape::htmlText(row->at(DistanceDH + k)), refined ? 4 : riding[k]);
    for (int k = LabelD; k <= LabelA; ++k) {
        if (!nullvalue(row->at(k)))
            (*row)[k] = displayLabel(labelMap, row->at(k));
    }
}

// An alternative to formatHbondRow, not a step before it: both escape the same cells in place, so
// a row should pass through only one of them.
void cifZunaGeom::escapeHbondRow(QStringList *row)
{
    using namespace geomHbond;
    for (int k : {LabelD, LabelH, LabelA})
        (*row)[k] = labelText(row->at(k));
    for (int k : {DistanceDH, DistanceHA, DistanceDA, AngleDHA})
        (*row)[k] = textEscape::htmlText(row->at(k));
}

// The loop is found through its donor label column. On false neither output is set; on true
// hasFlags tells whether the loop has the flag column at all, not whether a row is flagged.
bool cifZunaGeom::hbondLoopRows(const QString &block, QList<QStringList> *rows, bool *hasFlags)
{
    using namespace geomHbond;
    const CifDataItem item = getCifData(block, columns().at(LabelD), QString(), QString(), 2, 1, tableLoopMode);
    if (nullvalue(item.value))
        return false;
    geomLoop::Rows read = itemRows(item, columns());
    *hasFlags = read.present.at(Flag);
    *rows = read.rows;
    return true;
}

QString cifZunaGeom::rowOperation(const QString &code, bool modulated)
{
    const QString operation =
        (modulated ? transformSymmetryCode(code, symmetryCodeList) : transformSymcode(code)).trimmed();
    // An empty result means that the atom gets no link and the operation no number, so the
    // identity never reaches the list of codes.
    return identityOperation(operation) ? QString() : operation;
}

bool cifZunaGeom::holdsAveragedGeometry(const QString &block)
{
    for (const GeomKind *kind : {&GeomKind::bond(), &GeomKind::contact(), &GeomKind::angle(), &GeomKind::torsion()}) {
        if (geomLoopModulated(*kind, block))
            return true;
    }
    return false;
}

bool cifZunaGeom::loadBlockOperations(const Cifblock &block)
{
    getSymCodes(symmetryOperationLoop(block.name));
    const bool modulated =
        findDataname(block.name, QStringLiteral("_space_group_symop_ssg_operation_algebraic")) >= 0 ||
        holdsAveragedGeometry(block.name);
    loadSuperspaceOperations(block, modulated);
    return modulated;
}

void cifZunaGeom::loadSuperspaceOperations(const Cifblock &block, bool modulated)
{
    const QString superspace = QStringLiteral("_space_group_symop_ssg_operation_algebraic");
    // Assigned on every call, so operations of the block before never linger. The block's own
    // operations win; linked blocks are tried only for a modulated phase, linkListB before
    // linkListA, up to the first that has some. If none has, the list stays empty.
    symmetryCodeList = getSymmetryCodes(block.name, superspace);
    if (!modulated || !symmetryCodeList.isEmpty())
        return;
    // The superspace operations of a modulated phase often stand in a block
    // of their own that this one links to.
    for (const QStringList *links : {&block.linkListB, &block.linkListA}) {
        for (const QString &linked : *links) {
            symmetryCodeList = getSymmetryCodes(linked, superspace);
            if (!symmetryCodeList.isEmpty())
                return;
        }
    }
}

// Sites read here are returned but not stored in the block. The map is added to, not cleared: a
// repeated label takes the form of its last site, and entries the caller already had remain.
QList<CifAtomSite> cifZunaGeom::blockAtomSites(Cifblock *block, QHash<QString, QString> *labelMap)
{
    QList<CifAtomSite> sites = block->atomSites;
    if (sites.isEmpty() && !getAtomSiteData(block->name, &sites))
        logmsg("No atom site data in datablock " + block->name.toHtmlEscaped() + "?", 1);
    // Read only: a copy of the block's list that is changed is made anew,
    // every site of tens of thousands.
    for (const CifAtomSite &site : qAsConst(sites))
        labelMap->insert(site.label, site.htmlLabel);
    return sites;
}

QString cifZunaGeom::formulaClass(const QString &block)
{
    const QString formula =
        getCifData(block, QStringLiteral("_chemical_formula_iupac"), QStringLiteral("_chemical_formula_moiety"),
                   QStringLiteral("_chemical_formula_sum"), 1, 0, 1)
            .value;
    // The character after the letter tells an element from a longer symbol: "C6 H6 O" has both C
    // and H and is organic, while in "Ca C O3" the C of "Ca" does not count and no H or D is
    // found, so it is inorganic.
    const bool organic = QRegExp("C[^a-z]").indexIn(formula) != -1 && QRegExp("[HD][^a-z]").indexIn(formula) != -1;
    return organic ? QStringLiteral("organic") : QStringLiteral("inorganic");
}
