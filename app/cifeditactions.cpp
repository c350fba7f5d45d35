/*
 * Builds the window's actions, keeps them in its members and connects them to the slots that carry
 * them out. A small helper gives an action its text, icon, shortcut and status tip, while the
 * connection is made separately, so a new command needs both steps. Apart from one command that
 * works by its shortcut and the button for syntax highlighting, the actions get no place on screen
 * in this pass: code that fills menus or toolbars takes them from the members and so has to run
 * later. The same pass hooks up the signals of the preprint pane, makes the symbol form and ends
 * with the production commands.
 */
#include "app/cifedit.h"

#include "dialogs/htmtextedit.h"
#include "dialogs/symform.h"
#include "services/commandicons.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

namespace
{

// An action of the window: text, icon by the name of its built-in image
// under ":/images/" (none when empty; the theme's or a drawn one where
// there is one), shortcut built from its text (none when empty) and status
// tip. Its tool tip is its text.
QAction *command(QObject *parent, const QString &text, const char *icon = "", const QString &shortcut = QString(),
                 const QString &statusTip = QString())
{
    // The parent owns the action and deletes it. It also decides grouping: QAction's constructor
    // checks whether the parent is a QActionGroup and, if so, joins that group, which the mode
    // actions further down rely on.
    auto *action = new QAction(text, parent);
    // Tests the first character, not the pointer: "" means no icon, and a null pointer must not be
    // passed, since it would be dereferenced here.
    if (*icon)
        action->setIcon(commandIcons::icon(QLatin1String(icon)));
    // The text is parsed by QKeySequence, so "Ctrl+Shift+Z" becomes one key with two modifiers.
    // The shortcut stays dead until the action is added to a widget of the window, through a menu
    // for instance. Two enabled actions with the same key in one window make it ambiguous and
    // neither is triggered, so a new shortcut must differ from those already given.
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // With no status tip set, the property stays empty and hovering over the action has no text of
    // its own to show in a status bar.
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    // The action comes back unconnected and in no menu; both are left to the caller.
    return action;
}

} // namespace

// Needs textEditV to exist already, because its signals are connected below and a null sender
// would leave them unconnected. Meant to run once per window: a second run would replace the
// pointers while the first actions live on under their parent, and would connect the pane's
// signals twice, so that one double click would call its slot two times.
void cifedit::createActions()
{
    // CIF file commands.
    openAction = command(this, tr("&Open CIF"), "fileopen.png", tr("Ctrl+O"), tr("Open an existing CIF"));
    connect(openAction, &QAction::triggered, this, &cifedit::open);
    saveAction = command(this, tr("&Save CIF"), "filesave.png", tr("Ctrl+S"), tr("Save the CIF to disk"));
    connect(saveAction, &QAction::triggered, this, &cifedit::save);
    // The empty icon and shortcut only hold the places of the arguments before the status tip; the
    // same pattern recurs below wherever a command has a tip but no icon or key.
    saveAsAction = command(this, tr("Save &As..."), "", QString(), tr("Save the CIF under a new name"));
    connect(saveAsAction, &QAction::triggered, this, &cifedit::saveAs);
    closeAction = command(this, tr("&Close"), "", tr("Ctrl+W"), tr("Close this CIF"));
    connect(closeAction, &QAction::triggered, this, &cifedit::closecifslot);
    exitAction = command(this, tr("E&xit"), "", tr("Ctrl+Q"), tr("Exit Kestrow"));
    // Goes through QWidget::close, so the window receives a close event and can still refuse it.
    // The Close command above runs a slot of its own instead.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    // The text is a plain literal and is not looked up for translation, unlike the status tip
    // beside it; the block command below is built the same way.
    importCifAction = command(this, QStringLiteral("Import CIF..."), "", QString(),
                              tr("Import structures from an existing CIF"));
    connect(importCifAction, &QAction::triggered, this, &cifedit::importCIF);
    changeBlocksAction = command(this, QStringLiteral("CIF blocks..."), "", QString(), tr("Reorder/rename CIF blocks..."));
    connect(changeBlocksAction, &QAction::triggered, this, &cifedit::changeBlocks);
    // The icon name may contain a folder: it is taken relative to the built-in image root, here
    // one level further down.
    cifPrintAction = command(this, tr("Print CIF"), "printpreview/print-24.png", QString(), tr("Print the CIF"));
    connect(cifPrintAction, &QAction::triggered, this, &cifedit::ciffilePrint);

    // Editing commands.
    editCutAction = command(this, tr("Cu&t"), "editcut.png", tr("Ctrl+X"),
                            tr("Cut the current selection's contents to the clipboard"));
    // The ampersand marks the letter that picks the entry in an open menu: t for Cut and C for
    // Copy, so the two do not compete. It is separate from the Ctrl shortcut.
    editCopyAction = command(this, tr("&Copy"), "editcopy.png", tr("Ctrl+C"),
                             tr("Copy the current selection's contents to the clipboard"));
    editPasteAction = command(this, tr("&Paste"), "editpaste.png", tr("Ctrl+V"),
                              tr("Paste the clipboard's contents into the current selection"));
    // The clipboard commands are connected to slots of the window, not to one text pane, so the
    // choice of what they act on lies in those slots.
    connect(editCutAction, &QAction::triggered, this, &cifedit::editCutAction_activated);
    connect(editCopyAction, &QAction::triggered, this, &cifedit::editCopyAction_activated);
    connect(editPasteAction, &QAction::triggered, this, &cifedit::editPasteAction_activated);
    editUndoAction = command(this, tr("&Undo"), "editundo.png", tr("Ctrl+Z"), tr("Undo"));
    editRedoAction = command(this, tr("&Redo"), "editredo.png", tr("Ctrl+Shift+Z"), tr("Redo"));
    connect(editUndoAction, &QAction::triggered, this, &cifedit::undoAction);
    connect(editRedoAction, &QAction::triggered, this, &cifedit::redoAction);
    findAction = command(this, tr("&Find"), "searchfind.png", tr("Ctrl+F"), tr("Find text in the CIF"));
    connect(findAction, &QAction::triggered, this, &cifedit::findrep);

    // Spelling.
    spellCifAction = command(this, tr("Spellcheck CIF"), "spellchk.png", QString(), tr("Check spelling in CIF"));
    connect(spellCifAction, &QAction::triggered, this, &cifedit::spellCheckCif);
    spellHtmAction =
        command(this, tr("Spellcheck Preprint"), "spellchk.png", QString(), tr("Check spelling in Preprint"));
    connect(spellHtmAction, &QAction::triggered, this, &cifedit::spellCheckHtm);

    // Preprint generation in the journal-style modes.
    zunaBAction = command(this, tr("Zuna B preprint"), "xtlb.png", QString(), tr("Generate Zuna B preprint"));
    connect(zunaBAction, &QAction::triggered, this, &cifedit::zunaBAction_activated);
    mmCifAction = command(this, tr("mmCIF preprint"), "", QString(), tr("Generate mmCIF experimental data tables"));
    connect(mmCifAction, &QAction::triggered, this, &cifedit::mmCifAction_activated);
    zunaCEAction = command(this, tr("Zuna C preprint"), "xtlc.png", QString(), tr("Generate Zuna C preprint"));
    connect(zunaCEAction, &QAction::triggered, this, &cifedit::zunaCEAction_activated);
    // The old style, like the data reports below, stands in no menu.
    zunaCAction = command(this, tr("Zuna C preprint (old style)"), "xtlc.png", QString(),
                          tr("Generate Zuna C preprint in the old style"));
    connect(zunaCAction, &QAction::triggered, this, &cifedit::zunaCAction_activated);
    zunaEEAction = command(this, tr("Zuna E preprint"), "xtle.png", QString(), tr("Generate Zuna E preprint"));
    connect(zunaEEAction, &QAction::triggered, this, &cifedit::zunaEEAction_activated);
    zunaXAction = command(this, tr("VexaData"), "xtls.png", QString(), tr("Generate VexaData preprint"));
    connect(zunaXAction, &QAction::triggered, this, &cifedit::zunaXAction_activated);
    // Shares its icon and status tip with the other Zuna E command above; only the text and the
    // slot tell the two apart.
    zunaEAction = command(this, tr("Zuna E preprint (data reports)"), "xtle.png", QString(),
                          tr("Generate Zuna E preprint"));
    connect(zunaEAction, &QAction::triggered, this, &cifedit::zunaEAction_activated);
    zunaCActionF = command(this, tr("Apply full formatting"), "", QString(), tr("Generate preprint with full formatting"));
    connect(zunaCActionF, &QAction::triggered, this, &cifedit::zunaCActionF_activated);
    zunaCActionS = command(this, tr("General preprint"), "xtls.png", QString(),
                           tr("Generate Zuna C/E preprint with supplementary data"));
    connect(zunaCActionS, &QAction::triggered, this, &cifedit::zunaCActionS_activated);
    printPreprintAction = command(this, tr("Print..."), "printpreview/print-24.png", QString(), tr("Print the preprint"));
    connect(printPreprintAction, &QAction::triggered, this, &cifedit::htmfilePrint);
    exportPreprintAction = command(this, tr("Export..."), "", QString(), tr("Export the preprint as PDF, HTML, RTF..."));
    // Export runs the same slot as Print, so a change to htmfilePrint affects both commands. Only
    // the direct PDF export below has its own slot.
    connect(exportPreprintAction, &QAction::triggered, this, &cifedit::htmfilePrint);
    exportPdfAction = command(this, tr("Export PDF"), "", QString(), tr("Export the preprint as a PDF document"));
    connect(exportPdfAction, &QAction::triggered, this, &cifedit::makePdf);

    // Checks, dictionary, references and wizards.
    cifCheckAction = command(this, tr("Check CIF"), "cifcheck.png", QString(),
                             tr("Check CIF syntax (LEXVET) and dictionary compliance"));
    connect(cifCheckAction, &QAction::triggered, this, &cifedit::checkCif);
    cifDicAction = command(this, tr("CIF dictionary"), "cifdic.png", QString(), tr("View the CIF dictionary"));
    connect(cifDicAction, &QAction::triggered, this, &cifedit::lookupDataname);
    checkRefsAction = command(this, tr("Check citations"), "etal2005.png", QString(),
                              tr("Parse the references and check citations in the text"));
    connect(checkRefsAction, &QAction::triggered, this, &cifedit::checkRefsAction_activated);
    relatedLitAction = command(this, tr("Get related literature"), "", QString(),
                               tr("Cite the references of the text sections in the related literature section"));
    connect(relatedLitAction, &QAction::triggered, this, &cifedit::getRelatedLiteratureItem);
    standardRefsAction =
        command(this, tr("Standard references"), "refs.png", QString(), tr("List of standard references"));
    connect(standardRefsAction, &QAction::triggered, this, &cifedit::standardRefsAction_activated);
    trovwizAction =
        command(this, tr("Kestrow paper creation wizard"), "trovwiz.png", QString(), tr("Paper writing wizard"));
    connect(trovwizAction, &QAction::triggered, this, &cifedit::trovwizAction_activated);
    inputWizAction = command(this, tr("Data input wizard"), "inputwiz.png", QString(), tr("Data input wizard"));
    connect(inputWizAction, &QAction::triggered, this, &cifedit::requestItemInputActivated);
    // From here the sender is the preprint pane, not an action. A double click in the pane leads
    // to the same slot as the data input wizard, so both ways in must keep working when that slot
    // changes.
    connect(textEditV, &htmTextEdit::htmDoubleClicked, this, &cifedit::requestItemInputActivated);
    connect(textEditV, &htmTextEdit::keyPressed, this, &cifedit::textEditVkeyEvent);
    connect(textEditV, &htmTextEdit::editRefused, this, &cifedit::preprintEditRefused);
    connect(textEditV, &htmTextEdit::anchorClicked, this, &cifedit::textEditV_anchorClicked);
    connect(textEditV, &htmTextEdit::anchorMouseover, this, &cifedit::textEditV_anchorMouseover);
    trackFocusedPane();
    // Three objects carry "Table wizard": the CIF pane's pop-up builder
    // switches the first on and off by itself.
    loopeditAction = command(this, tr("Table wizard"), "tablewiz.png", QString(), tr("Table wizard"));
    connect(loopeditAction, &QAction::triggered, this, &cifedit::loopeditAction_activated);
    tableWizSelectAction = command(this, tr("Table wizard"), "tablewiz.png", QString(), tr("Table wizard"));
    connect(tableWizSelectAction, &QAction::triggered, this, &cifedit::tableWizSelectAction_activated);
    // Runs the same slot as the first table wizard action, while the second has its own. The
    // enabled state belongs to the QAction object and shows wherever that object is used, so
    // switching the first off leaves this one usable.
    loopeditActionV = command(this, tr("Table wizard"), "tablewiz.png", QString(), tr("Table wizard"));
    connect(loopeditActionV, &QAction::triggered, this, &cifedit::loopeditAction_activated);
    editAuthorsAction = command(this, tr("Edit authors"), "authors.png", QString(),
                                tr("Edit the current authors using the Kestrow wizard dialogs"));
    connect(editAuthorsAction, &QAction::triggered, this, &cifedit::editAuthorsAction_activated);
    saveAuthorsAction = command(this, tr("Save authors in database..."), "ausave.png", QString(),
                                tr("Store author details for future use"));
    connect(saveAuthorsAction, &QAction::triggered, this, &cifedit::saveAuthorsAction_activated);

    // Help and preferences.
    aboutAction = command(this, tr("&About Kestrow"), "", QString(), tr("Help document"));
    connect(aboutAction, &QAction::triggered, this, &cifedit::about);
    // Has the same status tip as the About command but runs a different slot.
    helpdocAction = command(this, tr("Help document"), "", QString(), tr("Help document"));
    connect(helpdocAction, &QAction::triggered, this, &cifedit::helpdoc);
    setupAction = command(this, tr("Preferences..."), "", QString(), tr("Set Kestrow application variables"));
    connect(setupAction, &QAction::triggered, this, &cifedit::setup);

    // Preprint text formatting.
    boldAction = command(this, tr("&Bold"), "textbold.png", tr("F7"), tr("Apply/remove bold formatting in the preprint"));
    italicAction = command(this, tr("&Italic"), "textitalic.png", tr("F6"),
                           tr("Apply/remove italic formatting in the preprint"));
    connect(boldAction, &QAction::triggered, this, &cifedit::boldAction_activated);
    connect(italicAction, &QAction::triggered, this, &cifedit::italicAction_activated);
    // Both flags are cleared before the symbol form below is connected, so no symbol can arrive
    // while they are unset.
    htmInsertGuard = false;
    cifInsertGuard = false;
    // The form is made once here, and the Insert symbol command merely shows it. A chosen symbol
    // comes back through the insertSymbol signal to the window's slot of that name.
    symbolForm = new symForm(this);
    connect(symbolForm, &symForm::insertSymbol, this, &cifedit::insertSymbol);
    symbolAction = command(this, tr("Insert symbol"), "symbols.png", QString(), tr("Insert a symbol"));
    // The form itself is the receiver, so it has to be created before this connection.
    connect(symbolAction, &QAction::triggered, symbolForm, &QWidget::show);
    subscriptA = command(this, tr("Subscript"), "subscr.png", tr("F2"), tr("Apply subscript to the selection in the preprint"));
    superscriptA = command(this, tr("Superscript"), "superscr.png", QString(),
                           tr("Apply superscript to the selection in the preprint"));
    // Set from key codes instead of a translatable text, so a translation cannot change it. The
    // modifier and the key share no bits: 0x02000000 + 0x01000031 gives 0x03000031, which reads as
    // Shift+F2 and stays distinct from the plain F2 of the subscript command.
    superscriptA->setShortcut(QKeySequence(Qt::SHIFT + Qt::Key_F2));
    normalscriptA = command(this, tr("In-line script"), "normalscr.png", QString(), tr("Remove sub/superscript in the preprint"));
    connect(subscriptA, &QAction::triggered, this, &cifedit::subscriptA_activated);
    connect(superscriptA, &QAction::triggered, this, &cifedit::superscriptA_activated);
    connect(normalscriptA, &QAction::triggered, this, &cifedit::normalscriptA_activated);

    // Views and navigation modes.
    splitAction = command(this, tr("Change screen splitting"), "split.png");
    connect(splitAction, &QAction::triggered, this, &cifedit::splitActionActivated);
    // Has to exist before the first mode action is made, since the group is passed as their
    // parent.
    modeGroup = new QActionGroup(this);
    const auto mode = [this](const QString &text, const char *icon, const QString &statusTip) {
        // Passing the group as parent is what puts the action into it; no addAction call follows.
        // With the window as parent, the action would stay outside the group and choosing it would
        // never reach setMode.
        QAction *action = command(modeGroup, text, icon, QString(), statusTip);
        // Exclusive choice works on checkable actions only; without this a mode could be triggered
        // but never shown as the current one.
        action->setCheckable(true);
        return action;
    };
    modeOneAction = mode(tr("Synchronize navigation"), "modeone.png",
                         tr("Synchronized navigation (cursors visible in both the CIF and the preprint)"));
    modeTwoAction = mode(tr("CIF and preprint linked, but cursor not shown in preprint"), "modetwo.png",
                         tr("The Preprint does not show a cursor, but it is still linked to the CIF"));
    // Hidden, yet still a member of the group: menus and toolbars leave it out, while code that
    // goes through the group's actions still meets it. The third mode is treated alike.
    modeTwoAction->setVisible(false);
    modeThreeAction = mode(tr("CIF and preprint linked, but cursor not shown in CIF"), "modethree.png",
                           tr("The CIF does not show a cursor, but it is still linked to the preprint"));
    modeThreeAction->setVisible(false);
    modeFourAction = mode(tr("Free navigation"), "modefour.png",
                          tr("Free navigation (CIF and preprint linked, but cursors not shown)"));
    modeFiveAction = mode(tr("Read-only preprint "), "modefive.png", tr("Set preprint to 'read only' (edit CIF only)"));
    modeSixAction = mode(tr("View preprint only"), "modesix.png", tr("View preprint only (hide the CIF)"));
    // Checking one mode unchecks the one before, so at most one is checked. None is checked here;
    // the starting mode has to be set elsewhere.
    modeGroup->setExclusive(true);
    // One connection serves all the modes, and the slot receives the action that was triggered.
    // The signal follows a user's choice or a trigger() call, but not setChecked(): code that only
    // checks a mode action changes the mark without running setMode.
    connect(modeGroup, &QActionGroup::triggered, this, &cifedit::setMode);
    zoomInAction = command(this, tr("Zoom in"), "zoomin.png", QString(), tr("Zoom in"));
    zoomOutAction = command(this, tr("Zoom out"), "zoomouts.png", QString(), tr("Zoom out"));
    connect(zoomInAction, &QAction::triggered, this, &cifedit::zoomInActionActivated);
    connect(zoomOutAction, &QAction::triggered, this, &cifedit::zoomOutActionActivated);

    // Pane context commands and the rest.
    itemInfoAction = command(this, tr("Dictionary definition"));
    connect(itemInfoAction, &QAction::triggered, this, &cifedit::popupItemInfo);
    lookupRefAction = command(this, tr("Check current reference online"));
    connect(lookupRefAction, &QAction::triggered, this, &cifedit::lookupRefAction_activated);
    // Set after creation because the helper was given only the text; the effect is the same as
    // passing the shortcut to it.
    lookupRefAction->setShortcut(QKeySequence(tr("Ctrl+R")));
    lookupRefAction->setStatusTip(QStringLiteral("Place cursor in reference in the CIF window and press CTRL+R"));
    // No menu shows it: its shortcut works through the window itself.
    addAction(lookupRefAction);
    onlineAuditrixAction = command(this, tr("Online Auditrix"));
    connect(onlineAuditrixAction, &QAction::triggered, this, &cifedit::onlineAuditrixAction_activated);
    makeJmolSchemesAction = command(this, tr("Make Jmol schemes"));
    connect(makeJmolSchemesAction, &QAction::triggered, this, &cifedit::makeZunaXschemes);
    delFigAction = command(this, tr("Remove image"));
    connect(delFigAction, &QAction::triggered, this, &cifedit::delFigActionActivated);
    addFigAction = command(this, tr("Add image"), "figins.png");
    connect(addFigAction, &QAction::triggered, this, &cifedit::addFigActionActivated);
    equationAction = command(this, tr("Add equation"), "eqed.png");
    connect(equationAction, &QAction::triggered, this, &cifedit::editEquation);
    fileItemAction = command(this, tr("Add refinement details"));
    connect(fileItemAction, &QAction::triggered, this, &cifedit::getFileItem);

    // The section commands for the section under the preprint's cursor;
    // no menu offers them yet, the heading links do the same.
    moveSecUpAction = command(this, tr("Move section up"));
    connect(moveSecUpAction, &QAction::triggered, this, &cifedit::moveSecUpAction_activated);
    moveSecDownAction = command(this, tr("Move section down"));
    connect(moveSecDownAction, &QAction::triggered, this, &cifedit::moveSecDownAction_activated);
    addSecAction = command(this, tr("Add section"));
    connect(addSecAction, &QAction::triggered, this, &cifedit::addSecAction_activated);
    delSecAction = command(this, tr("Delete section"));
    connect(delSecAction, &QAction::triggered, this, &cifedit::delSecAction_activated);
    changeSecLevelAction = command(this, tr("Change section level"));
    connect(changeSecLevelAction, &QAction::triggered, this, &cifedit::changeSecLevelAction_activated);

    // The text is untranslated, as are the other texts of the highlighting commands.
    highlightAction = command(this, QStringLiteral("CIF syntax highlighting"), "syntaxhl.png");
    highlightAction->setCheckable(true);
    // Connected to toggled, not triggered, so the slot also runs when code changes the state with
    // setChecked(). Setting the state it already has emits nothing. The action starts unchecked,
    // so setChecked(true) is enough to switch highlighting on.
    connect(highlightAction, &QAction::toggled, this, &cifedit::highlightCif);
    // Made without a parent: the toolbar or layout it is put into takes ownership, and until then
    // nothing deletes it.
    highlightButton = new QToolButton;
    // The button takes its icon and checked state from the action, and a click on it triggers the
    // action, so a menu entry made from the same action stays in step with it.
    highlightButton->setDefaultAction(highlightAction);
    highlightOptionsAction = command(this, QStringLiteral("CIF highlighting options..."));
    connect(highlightOptionsAction, &QAction::triggered, this, &cifedit::highlightCifOptions);
    // The button is the parent because setMenu() does not take ownership; this way the menu goes
    // when the button goes.
    highlightMenu = new QMenu(highlightButton);
    highlightMenu->addAction(highlightOptionsAction);
    highlightButton->setToolTip(QStringLiteral("Toggle CIF syntax highlighting (long press for more options)"));
    // The popup mode is left at its default, the delayed one: a short press toggles highlighting,
    // and holding the button down opens the menu with the options.
    highlightButton->setMenu(highlightMenu);
    // With inHouseMode set, this also adds a menu to the menu bar at once, so that flag must have
    // its value before the actions are created, and menus appended to the bar later stand after
    // this one.
    createProductionActions();
}
