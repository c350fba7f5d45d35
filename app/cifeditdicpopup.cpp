// The dictionary help of the CIF pane: the context menu's description of the
// definition of the data name at the cursor, its permitted values, and the
// dictionary browsers shown on a data name.
#include "app/cifedit.h"

#include "dialogs/dicform.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QRegExp>
#include <QWhatsThis>

namespace
{

// Before any CIF has loaded its dictionaries, the core dictionary serves.
void ensureDictionaryBrowser(cifedit *window)
{
    // Any browser already in the list is enough, so the core dictionary is added only to an empty
    // list. Both lookups call this first because they later take dicForms.first(), which must not
    // be called on an empty list.
    if (!window->dicForms.isEmpty())
        return;
    window->newDicForm = new dicForm(window, window->appDir + QStringLiteral("dic/cif_core.dic"));
    window->dicForms.append(window->newDicForm);
}

} // namespace

// Reads the data name at the cursor, lets createDicPopupActions fill the menu entries and
// itemDescription from its dictionary data, and only then opens the menu at the mouse. Without a
// data name that step is skipped and the menu still opens.
void cifedit::execCifPopupMenu()
{
    if (currentFile.isEmpty() || cifLoading || preprintBusy)
        return;
    QString block;
    QString dataName;
    getCurrentBlockAndName(&block, &dataName, 1);
    if (!dataName.isEmpty())
        createDicPopupActions(dataName, block, getDicData(dataName, QString()));
    cifPopupMenu->exec(QCursor::pos());
}

// In the item, the text "null" marks a field the dictionary does not give, and "NOT FOUND" as
// foundName marks an unknown name. The HTML built here stays in itemDescription until
// popupItemInfo shows it.
void cifedit::createDicPopupActions(QString dataName, QString block, dicDataItem item)
{
    Q_UNUSED(block)
    const QString lower = dataName.toLower();
    lookupRefAction->setEnabled(lower == QLatin1String("_publ_section_references"));

    // Values offered for the previous data name must go first, or they would pile up. The menu
    // stays disabled unless at least two values follow.
    permittedMenu->clear();
    permittedMenu->setEnabled(false);
    if (item.enumeration != QLatin1String("null")) {
        // The values come as one string parted by a comma and a tab: "yes,\tno" gives two entries,
        // while a comma without a tab stays inside its value.
        const QStringList values = item.enumeration.split(QStringLiteral(",\t"));
        if (values.size() > 1) {
            permittedMenu->setTitle(QStringLiteral("Permitted values"));
            permittedMenu->setEnabled(true);
            for (const QString &value : values)
                permittedMenu->addAction(value);
        }
    }

    // Dictionary texts are shown as HTML; the CIF's own data name is escaped.
    const QString name = dataName.toHtmlEscaped();
    // Stays empty for a name that is not found but that dictionaryException accepts; popupItemInfo
    // then shows nothing.
    itemDescription.clear();
    if (item.foundName == QLatin1String("NOT FOUND")) {
        if (!dictionaryException(dataName))
            itemDescription = QStringLiteral("<p>") + name + QStringLiteral(" not found in dictionary</p>");
    } else {
        // A name of our own prefixes is no dictionary fault, even where a
        // dictionary knows its category.
        if (item.foundName != item.dataName && !dictionaryException(dataName))
            itemDescription = (item.foundName.endsWith(QLatin1Char(']')) ? QStringLiteral("Dictionary category ")
                                                                         : QStringLiteral("Dictionary item ")) +
                              item.foundName + QStringLiteral(" found, but not ") + name + QStringLiteral("<br>");
        if (item.definition != QLatin1String("null"))
            itemDescription += QStringLiteral("<b>Definition of ") + item.foundName + QStringLiteral(":</b><pre> ") +
                               item.definition + QStringLiteral("</pre>");
        if (item.type != QLatin1String("null"))
            itemDescription += QStringLiteral("<br><b>Data type:</b> ") + item.type;
        if (item.enumerationRange != QLatin1String("null")) {
            QString range = item.enumerationRange;
            // An open upper end must be completed while the colon is still there to test: "0.0:"
            // becomes "0.0:infinity" and then "0.0 to infinity".
            if (range.endsWith(QLatin1Char(':')))
                range += QStringLiteral("infinity");
            range.replace(QLatin1Char(':'), QStringLiteral(" to "));
            itemDescription += QStringLiteral("<br><b>Range:</b> ") + range;
        }
        if (item.enumerationDefault != QLatin1String("null"))
            itemDescription += QStringLiteral("<br><b>Default:</b> ") + item.enumerationDefault;
    }

    static const QRegExp tableItems(QStringLiteral("_geom_bond|_geom_angle|_geom_contact|_geom_torsion|_geom_hbond|"
                                                   "_geom_extra"));
    // The pattern is case-sensitive, hence the lower-case name. It may match anywhere in the name,
    // whereas "_atom_site_" must begin it: "_atom_site_label" enables the action,
    // "_atom_sites_solution_primary" does not.
    loopeditAction->setEnabled(lower.contains(tableItems) || lower.startsWith(QLatin1String("_atom_site_")));
}

// Writes the text of the chosen action as the value of the data name at the cursor, which is
// looked up afresh here.
void cifedit::extraMenuTriggered(QAction *action)
{
    QString value = action ? action->text() : QString();
    if (value.isEmpty())
        return;
    value = value.trimmed();
    // A CIF value with inner blanks needs quotes to remain one value: orange red is written as
    // 'orange red'. Trimming comes first, so that blanks at the ends alone cause no quoting.
    if (value.contains(QRegExp(QStringLiteral("\\s"))))
        value = QLatin1Char('\'') + value + QLatin1Char('\'');
    QString block;
    QString dataName;
    getCurrentBlockAndName(&block, &dataName, 1);
    if (dataName.isEmpty())
        return;
    QTextCursor written;
    replaceCifItem(block, dataName, value, QStringLiteral("REMOVE"), &written);
}

void cifedit::popupItemInfo()
{
    if (!itemDescription.isEmpty())
        QWhatsThis::showText(QCursor::pos(), itemDescription);
}

// The browsers that define dataName, shown; the first browser when none does.
// Browsers after the first shown are placed 40 pixels further right and down.
void cifedit::lookupDataname()
{
    ensureDictionaryBrowser(this);
    QString block;
    QString dataName;
    getCurrentBlockAndName(&block, &dataName, 1);
    bool shown = false;
    if (!dataName.isEmpty()) {
        QPoint offset(0, 0);
        for (dicLookup *entry : qAsConst(dicForms)) {
            auto *browser = static_cast<dicForm *>(entry);
            // The call that tests for the name also makes the browser look it up. A browser
            // without it is skipped before the offset grows, so it leaves no gap in the cascade.
            if (!browser || browser->displayDicItem(dataName).toUpper() == QLatin1String("NOT FOUND"))
                continue;
            browser->move(pos() + offset);
            offset += QPoint(40, 40);
            browser->show();
            browser->displayDicItem(dataName);
            shown = true;
        }
    }
    if (!shown && dicForms.first())
        static_cast<dicForm *>(dicForms.first())->show();
}

// Takes the name from the caller instead of the cursor and shows each browser that knows it
// without moving the window. A blank name, like an unknown one, brings up the first browser.
void cifedit::lookupDatanameA(const QString &dataName)
{
    ensureDictionaryBrowser(this);
    const QString name = dataName.trimmed();
    bool shown = false;
    if (!name.isEmpty()) {
        for (dicLookup *entry : qAsConst(dicForms)) {
            auto *browser = static_cast<dicForm *>(entry);
            if (browser && browser->displayDicItem(name).toUpper() != QLatin1String("NOT FOUND")) {
                browser->show();
                shown = true;
            }
        }
    }
    if (!shown && dicForms.first())
        static_cast<dicForm *>(dicForms.first())->show();
}
