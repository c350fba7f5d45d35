/*
 * Lays out the menus, context menus and tool bars of the window from actions that are, apart from
 * the recent-file and scale entries, created before this code runs. The same action objects go
 * into several menus and bars, so enabling, checking or renaming one shows in each place it
 * appears. createMenus has to run before createToolBars, because the menu it stores in
 * generateMenu is attached to the tool bar button there. That button is then put in its starting
 * look by showGenerateButtonUnset, which needs the button to exist.
 */
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "services/commandicons.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Adds the entries to the menu or tool bar; a null entry stands for a
// separator.
template <typename Bar>
void fill(Bar *bar, std::initializer_list<QAction *> entries)
{
    // An action member that is still null when its list is built turns into a separator without
    // any warning, so the actions have to be created first.
    for (QAction *entry : entries) {
        if (entry)
            bar->addAction(entry);
        else
            bar->addSeparator();
    }
}

} // namespace

// Besides the menu bar this builds the two context menus, which reach the user only through the
// text panes, so textEdit and textEditV must exist by now.
void cifedit::createMenus()
{
    QAction *const separator = nullptr;

    cifMenu = menuBar()->addMenu(tr("&CIF"));
    cifMenu->addAction(openAction);
    // Made without a parent, and addMenu takes no ownership, so the loop at the end of this
    // function hands it to the window. That loop passes the menu's own window flags along, since
    // setParent without them would turn the popup into an embedded child widget.
    recentMenu = new QMenu(QStringLiteral("Open recent CIF"));
    // Ten slots are made whatever the length of the list: with three recent files, slots 0 to 2
    // are shown and 3 to 9 stay hidden without text. Files past the tenth get no entry.
    for (int i = 0; i < 10; ++i) {
        recentCifActions[i] = new QAction(this);
        recentCifActions[i]->setVisible(false);
        if (i < recentCifs.size()) {
            recentCifActions[i]->setText(recentCifs.at(i));
            recentCifActions[i]->setVisible(true);
        }
        // Hidden slots are connected too, so bringing one into use takes only a text and
        // setVisible.
        connect(recentCifActions[i], &QAction::triggered, this, &cifedit::recentCifMenuTriggered);
        recentMenu->addAction(recentCifActions[i]);
    }
    cifMenu->addMenu(recentMenu);
    fill(cifMenu, {separator, saveAction, saveAsAction, separator, importCifAction, changeBlocksAction, separator,
                   cifPrintAction, separator, highlightOptionsAction, separator, closeAction, exitAction});

    editMenu = menuBar()->addMenu(tr("&Edit"));
    fill(editMenu, {editCutAction, editCopyAction, editPasteAction, separator, editUndoAction, editRedoAction,
                    separator, findAction});

    preprintMenu = menuBar()->addMenu(tr("&Preprint"));
    fill(preprintMenu, {zunaCEAction, zunaEEAction, zunaXAction, zunaBAction, zunaCActionF, zunaCActionS, separator,
                        printPreprintAction, exportPreprintAction, exportPdfAction, separator, addFigAction, separator, symbolAction, equationAction,
                        separator, boldAction, italicAction, separator, subscriptA, superscriptA, normalscriptA});
    addExportActions();

    // Stays out of the menu bar; it drops down from the generate button of the tool bar.
    generateMenu = new QMenu(tr("Generate preprint..."), this);
    fill(generateMenu, {zunaCEAction, zunaEEAction, zunaXAction, zunaBAction, zunaCActionS});

    htmPopupMenu = new QMenu(this);
    fill(htmPopupMenu, {inputWizAction, separator, zunaCEAction, zunaEEAction, zunaXAction, zunaBAction, separator,
                        symbolAction, equationAction, separator, boldAction, italicAction, separator, subscriptA,
                        superscriptA, normalscriptA, separator, editCutAction, editCopyAction, editPasteAction,
                        separator, loopeditActionV});
    figureMenu = new QMenu(QStringLiteral("Figure..."));
    fill(figureMenu, {addFigAction, delFigAction});
    scaleMenu = new QMenu(QStringLiteral("Scale image..."));
    for (const char *percent : {"200%", "175%", "150%", "140%", "130%", "120%", "110%", "90%", "80%", "70%", "60%",
                                "50%", "25%"})
        scaleMenu->addAction(QLatin1String(percent));
    // One connection on the menu serves every percentage; the signal carries the chosen action,
    // whose text is the only record of the scale.
    connect(scaleMenu, &QMenu::triggered, this, &cifedit::resizeFigActionActivated);
    figureMenu->addMenu(scaleMenu);
    htmPopupMenu->addMenu(figureMenu);
    textEditV->setHtmMenu(htmPopupMenu);

    toolsMenu = menuBar()->addMenu(tr("&Tools"));
    fill(toolsMenu, {cifCheckAction, onlineAuditrixAction, cifDicAction, checkRefsAction, relatedLitAction, separator,
                     standardRefsAction, separator, trovwizAction, inputWizAction, tableWizSelectAction,
                     makeJmolSchemesAction, separator,
                     editAuthorsAction, saveAuthorsAction, separator, spellCifAction, spellHtmAction, separator,
                     setupAction});

    cifPopupMenu = new QMenu(this);
    fill(cifPopupMenu, {cifCheckAction, cifDicAction, checkRefsAction, standardRefsAction, findAction, itemInfoAction});
    permittedMenu = new QMenu(QStringLiteral("Permitted values"));
    // Disabled as long as it has no entries. The connection below is on the menu itself, so
    // entries added later need none of their own.
    permittedMenu->setEnabled(false);
    connect(permittedMenu, &QMenu::triggered, this, &cifedit::extraMenuTriggered);
    cifPopupMenu->addMenu(permittedMenu);
    cifPopupMenu->addAction(loopeditAction);
    textEdit->setCifMenu(cifPopupMenu);

    helpMenu = menuBar()->addMenu(tr("&Help"));
    fill(helpMenu, {helpdocAction, aboutAction});

    // The submenus have no parent of their own; the window keeps them.
    for (QMenu *submenu : {recentMenu, figureMenu, scaleMenu, permittedMenu})
        submenu->setParent(this, submenu->windowFlags());
}

// highlightButton must already exist as well, as it is only placed here.
void cifedit::createToolBars()
{
    QAction *const separator = nullptr;
    const QSize iconSize(22, 22);

    cifToolBar = addToolBar(tr("CIF"));
    cifToolBar->setIconSize(iconSize);
    fill(cifToolBar, {openAction, saveAction});

    toolsToolBar = addToolBar(tr("Tools"));
    toolsToolBar->setIconSize(iconSize);
    lineSpinBox = new QSpinBox(toolsToolBar);
    lineSpinBox->setStatusTip(tr("Go to CIF line number"));
    lineSpinBox->setToolTip(tr("Go to CIF line number"));
    lineSpinBox->setMaximum(60000);
    lineSpinBox->setMinimum(1);
    // Connected after the range is set, because raising the minimum to 1 moves the value up from
    // its default 0 and would otherwise trigger a jump during setup. Keyboard tracking is left on,
    // so typing 250 reports 2, 25 and 250 in turn.
    connect(lineSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &cifedit::gotoCifLineNumber);
    toolsToolBar->addWidget(lineSpinBox);
    blockComboBox = new QComboBox(toolsToolBar);
    blockComboBox->setStatusTip(tr("List of data blocks in current CIF"));
    blockComboBox->setToolTip(tr("List of data blocks"));
    blockComboBox->setEditable(true);
    blockComboBox->addItem(tr("List of data blocks"));
    blockComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // textActivated answers to the user's choice only, so filling the list from code causes no
    // jump. The heading in the first row can be chosen too and arrives as its text.
    connect(blockComboBox, &QComboBox::textActivated, this, &cifedit::gotoDatablock);
    toolsToolBar->addWidget(blockComboBox);
    fill(toolsToolBar, {cifDicAction, cifCheckAction, checkRefsAction, separator, trovwizAction, editAuthorsAction,
                        saveAuthorsAction, separator});
    // Needs no parent here, since addWidget below places it in the tool bar, which then owns it.
    generateButton = new QToolButton;
    generateButton->setMenu(generateMenu);
    generateButton->setIconSize(iconSize);
    showGenerateButtonUnset();
    generateButton->setPopupMode(QToolButton::MenuButtonPopup);
    generateButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolsToolBar->addWidget(generateButton);
    fill(toolsToolBar, {separator, fileItemAction});
    // The bars added from here on start a second row.
    addToolBarBreak(Qt::TopToolBarArea);

    editToolBar = addToolBar(tr("Edit"));
    editToolBar->setIconSize(iconSize);
    fill(editToolBar, {editCutAction, editCopyAction, editPasteAction, separator, editUndoAction, editRedoAction});

    preprintToolBar = addToolBar(tr("Preprint edit"));
    preprintToolBar->setIconSize(iconSize);
    fill(preprintToolBar, {symbolAction, separator, boldAction, italicAction, separator, subscriptA, superscriptA,
                           normalscriptA});

    viewsToolBar = addToolBar(tr("Views"));
    viewsToolBar->setIconSize(iconSize);
    viewsToolBar->addWidget(highlightButton);
    fill(viewsToolBar, {separator, splitAction, separator, modeOneAction, modeTwoAction, modeThreeAction,
                        modeFourAction, modeFiveAction, modeSixAction, separator, zoomInAction, zoomOutAction,
                        separator, printPreprintAction});
}

void cifedit::showGenerateButtonUnset()
{
    // No style chosen: the button stands for the command itself until a
    // build makes one style its default.
    generateButton->setDefaultAction(nullptr);
    // Clearing the default action leaves the icon, text and tool tip that an earlier one gave the
    // button, so the three are set again by hand.
    generateButton->setIcon(commandIcons::icon(QStringLiteral("xtl.png")));
    generateButton->setText(QStringLiteral("Generate preprint"));
    generateButton->setToolTip(QStringLiteral("Generate preprint"));
}
