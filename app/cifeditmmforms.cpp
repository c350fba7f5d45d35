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

// A whole item's place in the text ends before its line break, which stays.
QString withoutFinalBreak(QString text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

void cifedit::openXtlizeWizard()
{
    // Fetching the loops rewrites their categories in the pane already, so
    // each stands there as one loop the write-back can replace.
    const QList<CifLoop> loops = getWizXtlizeData();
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
    if (!datablocks.isEmpty())
        wizard->setStartState(
            crystallizationState(this, datablocks.first().name, {&growth, &solutions, &components}));
    xtlizeWindow = wizard;
    connect(wizard, &xtlizeFm::lookupDicitem, this, &cifedit::lookupDatanameA);
    connect(wizard, &xtlizeFm::finishedXtlizeFm, this, &cifedit::replaceXtlizeData);
    wizard->show();
}

void cifedit::replaceXtlizeData(const CifLoop &growth, const CifLoop &solutions, const CifLoop &components)
{
    if (datablocks.isEmpty())
        return;
    const QString block = datablocks.first().name;
    // The wizard works on copies: data changed in the CIF meanwhile are
    // replaced only when the author agrees, and otherwise the wizard's loops
    // go to the log window, to be pasted by hand.
    const auto *wizard = qobject_cast<const xtlizeFm *>(sender());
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
        // A loop removed from the CIF meanwhile is left out; the others still go in.
        if (loop->datanames.isEmpty())
            continue;
        QTextCursor written;
        replaceEntireCifItem(block, loop->datanames.first(), withoutFinalBreak(loop->printLoop()), &written);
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
