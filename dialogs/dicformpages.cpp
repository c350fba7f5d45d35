// The page of one block of the loaded dictionary: a data item, or in a DDL2
// dictionary also a category. One paragraph per attribute the block has, in
// a fixed order, with data names made into links the browser follows.

#include "dialogs/dicform.h"

#include <QRegExp>

namespace
{

// Marks an attribute as absent: the page builders compare looked-up values with this exact text,
// so it must stay equal to what the lookups return.
const QString notFound = QStringLiteral("NOT FOUND");
const QString linkTemplate = QStringLiteral("<a href=\"%1\">%2</a>");

// Data names in the dictionary's text: "_", two letters, then name
// characters; B to D also take ".", D needs no leading "_".
const QString patternA = QStringLiteral("(_[A-Za-z][A-Za-z][_A-Za-z0-9%\\[\\]/]+[A-Za-z0-9%\\[\\]])\\b");
// Here "_cell.length_a" is matched whole, while the pattern above stops at the full stop and takes
// only "_cell". The last character may not be a full stop, so one that ends a sentence stays out
// of the link.
const QString patternB = QStringLiteral("\\b(_[A-Za-z][A-Za-z][_\\.A-Za-z0-9%\\[\\]/]+[A-Za-z0-9%\\[\\]])");
const QString patternC = QStringLiteral("(_[A-Za-z][A-Za-z][_\\.A-Za-z0-9%\\[\\]/]+[A-Za-z0-9%\\[\\]])");
// The optional underscore lets a bare category name such as "cell" match.
const QString patternD = QStringLiteral("\\b(_?[A-Za-z][A-Za-z][_\\.A-Za-z0-9%\\[\\]/]+[A-Za-z0-9%\\[\\]])");

QString linked(const QString &text, const QString &pattern)
{
    return cifStringF::findreplaceRex(text, pattern, linkTemplate, 0);
}

QString paragraph(const QString &text)
{
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

// A description: line breaks kept as <br>, white space made single.
QString described(const QString &text)
{
    // Line breaks are replaced first because simplified() turns every run of white space, newlines
    // included, into one space: "a  b\n  c" becomes "a b<br> c".
    return cifStringF::findreplace(text, QStringLiteral("\n"), QStringLiteral("<br>")).simplified();
}

} // namespace

// A position of -1 asks for a search by name; any other negative value ends in the "Not found"
// page without a search. A position from 0 up is used as it stands, with the trimmed name as the
// start of the heading.
QString dicForm::showDicItem(const QString &name, const int &position, int *foundPosition)
{
    textNeeded();
    const QString trimmed = name.trimmed();
    int at = position;
    QString shownName = trimmed;
    if (position == -1)
        at = tryDatanames(trimmed, &shownName);
    // Written before the not-found return, so the caller sees a negative position too; a null
    // pointer means the caller does not want it.
    if (foundPosition)
        *foundPosition = at;
    QString page;
    if (at <= -1)
        return ciftohtmMin(QStringLiteral("Not found"));

    QString heading = shownName;
    const QString blockPrefix = ddlVersion == 1 ? QStringLiteral("data_") : QStringLiteral("save_");
    // Both prefixes are five characters long. "save__cell.length_a" becomes "_cell.length_a", and
    // "data_cell_length_a" becomes "cell_length_a", which then gets its underscore below.
    if (heading.startsWith(blockPrefix))
        heading = heading.mid(5);
    if (!heading.startsWith(QLatin1Char('_')))
        heading.prepend(QLatin1Char('_'));
    page = QStringLiteral("<p><tt><b>") + heading + QStringLiteral("</b></tt></p>");
    // The page builders get the trimmed name that was asked for, not the one tryDatanames may have
    // put in the heading. The DDL1 page also needs the heading, to look up the notes.
    page += ddlVersion == 1 ? ddl1Page(trimmed, at, heading) : ddl2Page(trimmed, at);
    return ciftohtmMin(page);
}

QString dicForm::ddl2Page(const QString &trimmed, int position)
{
    QString page;
    const auto read = [&](const char *attribute) {
        return getDatavalueDic(position, trimmed, QLatin1String(attribute), 1).value;
    };
    // Adds nothing for an absent attribute, so the order of the calls below is the order of the
    // page. A null shape puts the value in unchanged; a lambda given as shape must capture
    // nothing, since shape is a plain function pointer.
    const auto row = [&](const char *attribute, const QString &before, const QString &after,
                         QString (*shape)(const QString &)) {
        const QString value = read(attribute);
        if (value != notFound)
            page += before + (shape ? shape(value) : value) + after;
    };
    const auto withB = [](const QString &value) { return linked(value, patternB); };
    const auto describedB = [](const QString &value) { return linked(described(value), patternB); };

    // The presence of _category.id decides the layout: such a block is shown as a category and
    // returns before the item rows.
    if (read("_category.id") != notFound) {
        row("_category.id", QStringLiteral("<p><b>Category ID: </b><tt>"), QStringLiteral("</tt></p>"), nullptr);
        row("_category.mandatory_code", QStringLiteral("<p><b>Mandatory: </b>"), QStringLiteral("</p>"), nullptr);
        row("_category_key.name", QStringLiteral("<p><b>Key names: </b>"), QStringLiteral("</p>"), withB);
        row("_category_group.id", QStringLiteral("<p><b>Group ID: </b>"), QStringLiteral("</p>"), nullptr);
        row("_category.description", QStringLiteral("<p><b>Description:</b></p><p>"), QStringLiteral("</p>"),
            describedB);
        page += exampleList(position, trimmed, QStringLiteral("_category_examples.case"),
                            QStringLiteral("_category_examples.detail"), QStringLiteral("<p><b>Example:</b></p>"),
                            false);
        return page;
    }
    row("_item.name", QStringLiteral("<p><b>Name: </b><tt>"), QStringLiteral("</tt></p>"),
        [](const QString &value) { return linked(value, patternC); });
    row("_item.category_id", QStringLiteral("<p><b>Category: </b>"), QStringLiteral("</p>"),
        [](const QString &value) { return linked(value, patternD); });
    row("_item.mandatory_code", QStringLiteral("<p><b>Mandatory: </b>"), QStringLiteral("</p>"), nullptr);
    const QString type = read("_item_type.code");
    if (type != notFound) {
        const QString conditions = read("_item_type_conditions.code");
        page += QStringLiteral("<p><b>Type: </b>") + type +
                (conditions != notFound ? QStringLiteral(" (") + conditions + QStringLiteral(")</p>")
                                        : QStringLiteral("</p>"));
    }
    row("_item_related.related_name", QStringLiteral("<p><b>Related item:</b></p><p>"), QStringLiteral("</p>"),
        withB);
    row("_item_related.function_code", QStringLiteral("<p><b>Related function: </b>"), QStringLiteral("</p>"),
        nullptr);
    row("_item_units.code", QStringLiteral("<p><b>Units</b>: "), QStringLiteral("</p>"), nullptr);
    row("_item_description.description", QStringLiteral("<p><b>Description:</b></p><p>"), QStringLiteral("</p>"),
        describedB);
    page += exampleList(position, trimmed, QStringLiteral("_item_examples.case"),
                        QStringLiteral("_item_examples.detail"), QStringLiteral("<p><b>Example:</b></p>"), false);
    page += exampleList(position, trimmed, QStringLiteral("_item_enumeration.value"),
                        QStringLiteral("_item_enumeration.detail"), QStringLiteral("<p><b>Permitted values:</b></p>"),
                        false);
    return page;
}

// The read lambda holds blockName by reference. _name is looked up under the full trimmed name;
// when it is found, blockName is shortened, and the later lookups, the examples included, use the
// shortened name. Moving a read across that step changes the name it searches with.
QString dicForm::ddl1Page(const QString &trimmed, int position, const QString &heading)
{
    QString page;
    QString blockName = trimmed;
    const auto read = [&](const char *attribute) {
        const QString key = QLatin1String(attribute);
        return findDatavalueDic(blockName, key, findDatanameDic(position, blockName, key));
    };

    const QString names = read("_name");
    if (names != notFound) {
        if (blockName.startsWith(QLatin1String("data_")) || blockName.startsWith(QLatin1String("save_")))
            blockName = blockName.mid(5);
        // Short name and block name go into the expressions as they stand.
        QRegExp suffix(QStringLiteral("[_]?\\[(") + dicShortName + QStringLiteral(")?\\]"));
        // With a short name of "pd", "cell_[pd]" and "cell_[]" are both cut at 4 and leave "cell".
        // A match at 0 is not cut, since that would leave an empty name.
        const int cut = suffix.indexIn(blockName);
        if (cut > 0)
            blockName.truncate(cut);
        QRegExp named(QStringLiteral("\\b[_]?") + blockName + QStringLiteral("(\\b[_]?|([_]?\\[(") + dicShortName +
                          QStringLiteral(")?\\]))"),
                      Qt::CaseInsensitive);
        // The block name must stand in _name as a whole word, letter case ignored. For block
        // "cell_length" and the name "_cell_length_a" the next character is an underscore, which
        // makes no word boundary, so the reader is told this is only the nearest match.
        if (named.indexIn(names) < 0)
            page += QStringLiteral("<p>(nearest match to ") + blockName + QStringLiteral(")</p>");
        page += QStringLiteral("<p><b>Name: </b><tt>") + linked(names, patternA) + QStringLiteral("</tt></p>");
    }

    const QString category = read("_category");
    if (category != notFound) {
        page += category.toUpper() == QLatin1String("CATEGORY_OVERVIEW")
                    ? QStringLiteral("<p><b>Category: </b>") + category + QStringLiteral("</p>")
                    : QStringLiteral("<p><b>Category: </b><a href=\"") + category + QStringLiteral("\">") + category +
                          QStringLiteral("</a></p>");
    }
    const QString type = read("_type");
    if (type != notFound) {
        const QString conditions = read("_type_conditions");
        page += QStringLiteral("<p><b>Type: </b>") + type +
                (conditions != notFound ? QStringLiteral(" (") + conditions + QStringLiteral(")</p>")
                                        : QStringLiteral("</p>"));
    }
    const QString related = read("_related_item");
    if (related != notFound) {
        // A value that already holds a table gets one heading for item and function, and
        // _related_function is not read. Otherwise the function gets its own paragraph when
        // present.
        if (related.contains(QLatin1String("<table>"))) {
            page += QStringLiteral("<p><b>Related item/function:</b></p>") + paragraph(linked(related, patternA));
        } else {
            page += QStringLiteral("<p><b>Related item: </b>") + linked(related, patternA) + QStringLiteral("</p>");
            const QString function = read("_related_function");
            if (function != notFound)
                page += QStringLiteral("<p><b>Related function: </b>") + function + QStringLiteral("</p>");
        }
    }
    // An absent _list needs no test of its own, since the not-found text is not "YES" either.
    if (read("_list").toUpper() == QLatin1String("YES")) {
        page += QStringLiteral("<p><b>Must</b> appear in a looped list ");
        const QString reference = read("_list_reference");
        if (reference != notFound)
            page += QStringLiteral("containing ") + linked(reference, patternA);
        page += QStringLiteral("</p>");
    }
    const QString parent = read("_list_link_parent");
    if (parent != notFound)
        page += QStringLiteral("<p><b>Must</b> match a value of ") + linked(parent, patternA) + QStringLiteral("</p>");
    const QString child = read("_list_link_child");
    if (child != notFound)
        page += QStringLiteral("<p><b>May</b> match a value of ") + linked(child, patternA) + QStringLiteral("</p>");
    const QString enumeration = read("_enumeration");
    if (enumeration != notFound)
        page += QStringLiteral("<p><b>Permitted values</b>: ") + enumeration + QStringLiteral("</p>");
    const QString fallback = read("_enumeration_default");
    if (fallback != notFound)
        page += QStringLiteral("<p><b>Enumeration default</b>: ") + fallback + QStringLiteral("</p>");
    QString range = read("_enumeration_range");
    if (range != notFound) {
        // "infinity" must be added while the colon is still there to be tested: "0:" becomes
        // "0:infinity" and then "0 to infinity", while "0:180" becomes "0 to 180".
        if (range.endsWith(QLatin1Char(':')))
            range += QStringLiteral("infinity");
        page += QStringLiteral("<p><b>Enumeration range</b>: ") + range.replace(QLatin1Char(':'), QStringLiteral(" to ")) +
                QStringLiteral("</p>");
    }
    const QString units = read("_units");
    if (units != notFound) {
        const QString detail = read("_units_detail");
        page += QStringLiteral("<p><b>Units</b>: ") + units +
                (detail != notFound ? QStringLiteral(" (") + detail + QLatin1Char(')') : QString()) +
                QStringLiteral("</p>");
    }
    const QString definition = read("_definition");
    if (definition != notFound)
        page += QStringLiteral("<p><b>Definition:</b></p><p>") + described(definition) + QStringLiteral("</p>");
    page += exampleList(position, blockName, QStringLiteral("_example"), QStringLiteral("_example_detail"),
                        QStringLiteral("<p><b>Example:</b></p>"), true);

    // The notes are kept under data names, as the heading shows the name.
    const QString notes = getKestrowInfo(heading.toLower());
    if (!notes.trimmed().isEmpty())
        page += QStringLiteral("<p><br><br><font color=green><b>Kestrow processing information <br>(not part of this "
                               "dictionary):</b></font></p>") +
                linked(notes, patternA);
    return page;
}

// Gives an empty string when the main column is absent, so callers can append the result without a
// test. The main column decides whether there is a list and how long it is; details only accompany
// its entries.
QString dicForm::exampleList(int position, const QString &blockName, const QString &mainColumn,
                             const QString &detailColumn, const QString &heading, bool detailFirst)
{
    const CifDataItem record = getDatavalueDic(position, blockName, mainColumn, 0);
    if (record.value == notFound)
        return QString();
    if (!record.looped) {
        QString value = findreplace(record.value, QStringLiteral("\n"), QStringLiteral("<br>"));
        value = findreplace(value, QStringLiteral("<td>"), QStringLiteral("<td><tt>"));
        // This pattern needs at least one character between "<td" and ">", so it passes over the
        // plain cells handled just above and does not open a second <tt> in them. The replacement
        // of </td> below closes what was opened.
        value = findreplaceRex(value, QStringLiteral("<td[^>]+>"), QStringLiteral("<td><tt>"), 2);
        value = findreplace(value, QStringLiteral("</td>"), QStringLiteral("</tt></td>"));
        return heading + QStringLiteral("<pre><tt>") + value + QStringLiteral("</tt></pre>");
    }
    const QStringList main = getDataFromList(record.loopList, mainColumn, 0);
    const QStringList details = getDataFromList(record.loopList, detailColumn, 0);
    const auto piece = [](const QString &text) { return QStringLiteral("<pre><tt>") + text + QStringLiteral("</tt></pre>"); };
    QString list = heading;
    for (int i = 0; i < main.size(); ++i) {
        // The detail column may be shorter than the main one: with three values and two details,
        // the third value stands alone. Surplus details are left out.
        const bool hasDetail = i < details.size();
        // The DDL1 page passes true and gets the detail above its example; the DDL2 page passes
        // false and gets it below.
        if (detailFirst && hasDetail)
            list += piece(details.at(i));
        list += piece(main.at(i));
        if (!detailFirst && hasDetail)
            list += piece(details.at(i));
    }
    return list;
}
