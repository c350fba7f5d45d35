// The entry form of one mmCIF category from its dictionary definitions:
// the names, a hidden input holding the category as a serialised loop, the
// script lines that store and load it, and one input widget per data name
// chosen by its type and enumeration; beside it one help page per name.
#include "preprint/cifpreprints.h"

#include "common/filewrite.h"
#include "common/dicdataitem.h"
#include "services/cifeditsettings.h"

#include <QRegularExpression>

#include <cstdio>

namespace
{

// The closing space separates these attributes from the next one. The first handler passes the
// element itself, the second only its id.
const QString handlers = QStringLiteral("onclick=\"showhelp(this);\" onchange=\"changedCifData(this.id);\" ");

QString helpPage(const dicDataItem &entry)
{
    QString page = QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><html><head><title>CIF info</title>"
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"./helpfiles.css\" /></head><body allowtransparency=\"true\">");
    // The string null, not an empty one, marks a definition or example list that the dictionary
    // does not give.
    if (entry.definition != QLatin1String("null"))
        page += QStringLiteral("<p> ") + entry.definition + QStringLiteral("</p>");
    if (entry.examples != QLatin1String("null") && !entry.examples.isEmpty()) {
        QString examples = entry.examples;
        // The order of the steps matters. The bold tags go first, so that the heading stands
        // directly before the tags around it. A closing and opening pre pair becomes a comma
        // before the single pre tags turn into paragraphs. A heading paragraph Examples: followed
        // by two pre blocks x and y thus ends as one paragraph, e.g. x, y.
        const std::pair<const char *, const char *> steps[] = {
            {"<b>", ""},           {"</b>", ""},         {"Example:", "e.g."}, {"Examples:", "e.g."},
            {"</pre><pre>", ", "}, {"</pre>", "</p>"},   {"<pre>", "<p>"},     {"e.g.</p><p>", "e.g. "},
            {"<br>", ", "}};
        for (const auto &step : steps)
            examples.replace(QLatin1String(step.first), QLatin1String(step.second));
        page += examples;
    }
    // Trailing slashes are removed because the path added next begins with one.
    QString site = cifeditSettings::journalsite();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    page += QStringLiteral("<p>CIF item: <a href=\"") + site +
            QStringLiteral("/vexa-top/cif/cifdic_html/2/mmcif_pdbx.dic/I") + entry.foundName.mid(1) +
            QStringLiteral(".html\" target=\"_elsewhere\">") + entry.foundName + QStringLiteral("</a></p>");
    return page + QStringLiteral("</body></html>");
}

// The widget of one data name by its dictionary type and enumeration.
QString widget(const dicDataItem &entry, const QString &type, const QString &name)
{
    const QString ending = QStringLiteral("\n</td>\n</tr>");
    const QString common = QStringLiteral("class=\"") + type + QStringLiteral("\" ");
    // The id is left without its closing quote, so each branch below can add the row number 1 and
    // close it. A name _cell.length_a- thus gets the id _cell.length_a-1, while the name attribute
    // has no number.
    const QString ids = QStringLiteral("name=\"") + name + QStringLiteral("\" id=\"") + name;
    // The enumeration is tested before the type, so an item with permitted values becomes a list
    // whatever its type. An empty enumeration leaves just the blank option.
    if (entry.enumeration != QLatin1String("null")) {
        QString text = QStringLiteral("<select ") + handlers + common + ids +
                       QStringLiteral("1\">\n<option value=\" \"> </option>");
        // Every permitted value is offered, a single one included.
        if (!entry.enumeration.isEmpty())
            for (const QString &piece : entry.enumeration.split(QStringLiteral(",\t")))
                text += QStringLiteral("\n<option value=\"") + piece + QStringLiteral("\">") + piece +
                        QStringLiteral("</option>");
        return text + QStringLiteral("\n</select>") + ending;
    }
    // The hidden input takes no handlers, as a user can neither click nor change it.
    if (type == QLatin1String("NULL"))
        return QStringLiteral("<input ") + common + QStringLiteral("type=\"hidden\" ") + ids + QStringLiteral("1\" />") +
               ending;
    // The caller passes the type in capitals, which these comparisons rely on. A type that matches
    // none of the sizes falls through to a text area, 18 pixels high for the two line types and 54
    // for the rest.
    static const QStringList wide{QStringLiteral("NUMB"), QStringLiteral("INT"),  QStringLiteral("FLOAT"),
                                  QStringLiteral("FLOAT (ESD)"), QStringLiteral("CODE"), QStringLiteral("UCODE")};
    QString size;
    if (wide.contains(type))
        size = QStringLiteral("10");
    else if (type == QLatin1String("UCHAR1"))
        size = QStringLiteral("1");
    else if (type == QLatin1String("UCHAR3"))
        size = QStringLiteral("3");
    if (!size.isEmpty())
        return QStringLiteral("<input ") + handlers + common + QStringLiteral("type=\"text\" ") + ids +
               QStringLiteral("1\" size=\"") + size + QStringLiteral("\" />") + ending;
    const bool line = type == QLatin1String("LINE") || type == QLatin1String("ULINE");
    return QStringLiteral("<textarea ") + handlers + common + ids + QStringLiteral("1\" style=\"height:") +
           (line ? QStringLiteral("18") : QStringLiteral("54")) + QStringLiteral("px;width:300px\" ></textarea>") +
           ending;
}

} // namespace

QString cifPreprints::createHtmlFormDataForCat(const QString &category, const QStringList &firstNames,
                                               const QString &suffix1, const QString &suffix2)
{
    // With suffixes a and b the widget names end in -ab- and their ids in -ab-1. Without a suffix
    // the ids end in -1 alone, with no doubled hyphen.
    QString suffix = suffix1 + suffix2;
    if (!suffix.isEmpty())
        suffix += QLatin1Char('-');
    // The caller's names keep their place and spelling at the front, and the dictionary adds the
    // others in lower case. Comparing in lower case keeps a name that differs only in capitals
    // from being added twice.
    QStringList names = firstNames;
    QStringList lowerNames;
    for (const QString &name : firstNames)
        lowerNames.append(name.toLower());
    if (!dicForms.isEmpty())
        for (const QString &name : dicForms.first()->getDatanamesInCategory(category))
            if (!lowerNames.contains(name.toLower())) {
                names.append(name.toLower());
                lowerNames.append(name.toLower());
            }
    if (names.isEmpty())
        return QString();

    // A help page is named after the data name; a name that could lead
    // out of the help folder gets none.
    static const QRegularExpression safeName(QStringLiteral("^_[A-Za-z0-9_.\\[\\]%+-]+$"));
    for (const QString &name : qAsConst(names)) {
        const dicDataItem entry = getDicData(name, QString());
        // The pattern lets single dots through, since a data name needs one, so two in a row are
        // tested separately. A name skipped here loses only its help page; the form below still
        // gives it a widget.
        if (entry.foundName == QLatin1String("NOT FOUND") || !safeName.match(entry.foundName).hasMatch() ||
            entry.foundName.contains(QLatin1String("..")))
            continue;
        fileWrite::whole(appDir + QStringLiteral("helpfiles/") + entry.foundName.toLower() + QStringLiteral(".html"),
                         helpPage(entry).toUtf8());
    }

    // The first name stands for the whole category: it names the hidden input and is the key in
    // the script lines. For _refine_b_iso.class the part before the dot is _refine_b_iso.
    const QString first = names.first();
    const int dot = first.indexOf(QLatin1Char('.'));
    const QString categoryPart = dot >= 1 ? first.left(dot) : first;
    QString declarations;
    QString script = QStringLiteral("//initCifDns\n\ndns.length=0;\n");
    QString table = QStringLiteral("<table>\n");
    // The value has the layout that the entry-form page uses for its loops: count, names, values.
    // The single row of question marks added after the loop gives two names the text 2, _a.x,
    // _a.y, ?, ? with tabs between.
    QString input = QStringLiteral("<input type=\"hidden\" name=\"") + first.toLower() + QStringLiteral("\" id=\"") +
                    first.toLower() + QStringLiteral("\" value=\"") + QString::number(names.size());
    for (const QString &name : qAsConst(names)) {
        const QString lower = name.toLower();
        declarations += QStringLiteral(" << \"") + lower + QLatin1Char('"');
        input += QLatin1Char('\t') + lower;
        script += QStringLiteral("dns.push(\"") + lower + QStringLiteral("\");\n");
        const dicDataItem entry = getDicData(name, QString());
        table += QStringLiteral("\n<tr>\n<td></td>\n<td>\n") +
                 widget(entry, entry.type.toUpper(), lower + QLatin1Char('-') + suffix);
    }
    input += QStringLiteral("\t?").repeated(names.size()) + QStringLiteral("\" />");
    table += QStringLiteral("\n</table>");
    // The slice stores a copy, because dns is one shared array that the first script line empties;
    // without it a later emptying would also clear the stored names. ARRAYNUM is written out as it
    // stands. The escaped dot keeps the search from matching a longer category that begins with
    // the same letters.
    script += QStringLiteral("cifdns.push(dns.slice());\n\n//storeData\n\nvar ARRAY=new Array();\n"
                             "if (testc.search(/ ") +
              categoryPart +
              QStringLiteral("\\./)>-1) {ARRAY=getLoop(cifdns[ARRAYNUM], -1, \"\", -1, \"\", errors);\n"
                             "if (ARRAY.length>0) arrayToSerialLoop(ARRAY, cifdns[ARRAYNUM][0]);}\n"
                             "ciftxt=replaceloop(ciftxt, \"") +
              first +
              QStringLiteral("\", printLoop(serialLoopToArray(\"\", cifdns[ARRAYNUM][0])));\n\n//loaddata\n\n"
                             "loadLoop(serialLoopToArray(\"\", \"") +
              first + QStringLiteral("\"), \"\", \"\", \"\", \"\");\n");
    return declarations + QStringLiteral("\n\n") + input + QStringLiteral("\n\n") + script + QStringLiteral("\n\n") +
           table + QStringLiteral("\n\n");
}

void cifPreprints::createHtmlFormData()
{
    // The call also writes the help pages of the category; only the form text goes to standard
    // output. Conversion to Latin-1 loses characters outside that set.
    const QByteArray bytes = createHtmlFormDataForCat(QStringLiteral("_refine_b_iso."),
                                                      {QStringLiteral("_refine_b_iso.class")}, QString(), QString())
                                 .toLatin1();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}
