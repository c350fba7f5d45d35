// The input aids that edit whole loops: the crystallization data wizard of
// a macromolecular CIF (crystal growth, solutions and components edited
// together) and the loop editor for any other looped item, with the writing
// back of the crystallization data (the loop editor's loop goes back through
// replaceGeomLoop).
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/loopform.h"
#include "dialogs/xtlizefm.h"
#include "services/prompter.h"

#include <QTextCursor>
#include <QTextDocument>

namespace
{

// The columns whose dictionary entries the crystallization wizard gets, in
// its order.
const char *const crystallizationColumns[] = {
    "_exptl_crystal_grow.crystal_id",          "_exptl_crystal_grow.method",
    "_exptl_crystal_grow.details",             "_exptl_crystal_grow.pdbx_details",
    "_exptl_crystal_grow.temp",                "_exptl_crystal_grow.temp_details",
    "_pdbx_exptl_crystal_grow_sol.crystal_id", "_pdbx_exptl_crystal_grow_sol.sol_id",
    "_pdbx_exptl_crystal_grow_sol.volume",     "_pdbx_exptl_crystal_grow_sol.volume_units",
    "_pdbx_exptl_crystal_grow_sol.ph",         "_pdbx_exptl_crystal_grow_comp.crystal_id",
    "_pdbx_exptl_crystal_grow_comp.sol_id",    "_pdbx_exptl_crystal_grow_comp.comp_id",
    "_pdbx_exptl_crystal_grow_comp.comp_name", "_pdbx_exptl_crystal_grow_comp.conc",
    "_pdbx_exptl_crystal_grow_comp.conc_range", "_pdbx_exptl_crystal_grow_comp.conc_units",
};

// The loop of the list whose names belong to the category (prefix ends in ".").
CifLoop categoryLoop(const QList<CifLoop> &loops, const QString &prefix)
{
    for (const CifLoop &loop : loops) {
        if (!loop.datanames.isEmpty() && loop.datanames.first().startsWith(prefix, Qt::CaseInsensitive))
            return loop;
    }
    return CifLoop();
}

// The crystallization data as the pane holds them: the loop (or item) of
// each category's first data name, so that a change made in the CIF while
// the wizard is open can be told apart from the wizard's own.
QString crystallizationState(cifedit *window, const QString &block, const QList<const CifLoop *> &loops)
{
    QStringList state;
    for (const CifLoop *loop : loops) {
        if (loop->datanames.isEmpty())
            continue;
        const CifDataItem item =
            window->getCifData(block, loop->datanames.first(), QString(), QString(), 1, 0, 1);
        state << (item.looped ? item.loopList.join(QChar(0x1f)) : item.value);
    }
    return state.join(QChar(0x1e));
}

// The wizard's block and the categories it did not find there.
const char wizardBlockProperty[] = "kestrowBlock";
const char wizardAbsentProperty[] = "kestrowAbsent";

// A whole item's place in the text ends before its line break, which stays.
QString withoutFinalBreak(QString text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

void cifedit::openXtlizeWizard(const QString &block)
{
    const QString source = block.isEmpty() ? firstBlockName() : block;
    // Reading the loops leaves the CIF alone: a wizard the author cancels
    // changes nothing.
    const QList<CifLoop> loops = getWizXtlizeData(source);
    QList<dicDataItem> entries;
    for (const char *column : crystallizationColumns) {
        const QString name = QLatin1String(column);
        // A volume is a number: earlier values typed for it are not offered.
        const bool offerEarlier = name != QLatin1String("_pdbx_exptl_crystal_grow_sol.volume");
        entries.append(getDicData(name, offerEarlier ? userDir : QString()));
    }
    const CifLoop growth = categoryLoop(loops, QStringLiteral("_exptl_crystal_grow."));
    const CifLoop solutions = categoryLoop(loops, QStringLiteral("_pdbx_exptl_crystal_grow_sol."));
    const CifLoop components = categoryLoop(loops, QStringLiteral("_pdbx_exptl_crystal_grow_comp."));
    auto *wizard = new xtlizeFm(growth, solutions, components, entries, this);
    wizard->setStartState(crystallizationState(this, source, {&growth, &solutions, &components}));
    // Where the write-back goes, and which categories were not in the block
    // at all (written new) as against removed while the wizard was open.
    QStringList absent;
    for (const CifLoop *loop : {&growth, &solutions, &components}) {
        if (loop->datanames.isEmpty())
            continue;
        const CifDataItem item = getCifData(source, loop->datanames.first(), QString(), QString(), 1, 0, 1);
        if (!item.looped && item.value == QLatin1String("NOT FOUND"))
            absent << loop->datanames.first();
    }
    wizard->setProperty(wizardBlockProperty, source);
    wizard->setProperty(wizardAbsentProperty, absent);
    xtlizeWindow = wizard;
    connect(wizard, &xtlizeFm::lookupDicitem, this, &cifedit::lookupDatanameA);
    connect(wizard, &xtlizeFm::finishedXtlizeFm, this, &cifedit::replaceXtlizeData);
    wizard->show();
}

void cifedit::replaceXtlizeData(const CifLoop &growth, const CifLoop &solutions, const CifLoop &components)
{
    const auto *wizard = qobject_cast<const xtlizeFm *>(sender());
    const QString block = wizard ? wizard->property(wizardBlockProperty).toString() : firstBlockName();
    if (block.isEmpty())
        return;
    const QStringList absent = wizard ? wizard->property(wizardAbsentProperty).toStringList() : QStringList();
    // The wizard works on copies: data changed in the CIF meanwhile are
    // replaced only when the author agrees, and otherwise the wizard's loops
    // go to the log window, to be pasted by hand.
    if (wizard && wizard->cifStartState() != crystallizationState(this, block, {&growth, &solutions, &components}) &&
        !prompter::instance()->yesNo(this, QMessageBox::Question, QStringLiteral("Kestrow"),
                                     tr("<p>The crystallization data in the CIF have changed since the wizard was "
                                        "opened.</p><p>Replace them with the data of the wizard?</p>"))) {
        QString text;
        for (const CifLoop *loop : {&growth, &solutions, &components})
            text += loop->printLoop() + QLatin1Char('\n');
        logmsg(tr("<p>The crystallization data of the wizard were not written into the CIF:</p>") +
                   QStringLiteral("<pre>") + text.toHtmlEscaped() + QStringLiteral("</pre>"),
               1);
        return;
    }
    for (const CifLoop *loop : {&growth, &solutions, &components}) {
        if (loop->datanames.isEmpty())
            continue;
        const QString first = loop->datanames.first();
        const CifDataItem item = getCifData(block, first, QString(), QString(), 1, 0, 1);
        // A category removed from the CIF meanwhile is left out; the others go in.
        if (!item.looped && item.value == QLatin1String("NOT FOUND") && !absent.contains(first))
            continue;
        // First the category becomes one marked loop (its single items
        // gathered, a new one placed below the data_ line), then the
        // wizard's loop takes its place.
        createCifLoop(block, loop->datanames, QString(), 2, QStringList());
        QTextCursor written;
        replaceEntireCifItem(block, first, withoutFinalBreak(loop->printLoop()), &written);
    }
}

void cifedit::openLoopEditor(const QString &block, const QString &dataName, const CifDataItem &item)
{
    const QStringList &form = item.loopList;
    const int names = form.value(0).toInt();
    QList<dicDataItem> entries;
    for (int i = 1; i <= names && i < form.size(); ++i)
        entries.append(getDicData(form.at(i), QString()));
    auto *editor = new loopForm(this, dataName, block, form, entries);
    loopFormWindow = editor;
    connect(editor, &loopForm::lookupDicitem, this, &cifedit::lookupDatanameA);
    connect(editor, &loopForm::tableFinished, this, &cifedit::replaceGeomLoop);
    editor->show();
}
