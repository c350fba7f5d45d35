// The preprint's links that are commands: a click on a section's or a
// table's small image runs the command its href names, hovering over it
// says what it does, and the pane's context menu opens only while the
// preprint can be worked on. Information links show the advice of their
// section; web links open in the browser.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QRegExp>
#include <QTextCursor>
#include <QToolTip>
#include <QUrl>
#include <QWhatsThis>

namespace
{

// An href split at its blanks: the command and its argument; further words
// are not read.
struct previewLink {
    explicit previewLink(const QString &href)
    {
        const QStringList words = href.split(QLatin1Char(' '));
        command = words.value(0);
        argument = words.value(1);
    }
    // The argument as a row number; 0 when it is no number, so that the
    // section command itself refuses it.
    int row() const { return argument.toInt(); }
    // The level links carry the row and the level joined by "_".
    int levelRow() const { return argument.section(QLatin1Char('_'), 0, 0).toInt(); }
    QString level() const { return argument.section(QLatin1Char('_'), 1); }

    QString command;
    QString argument;
};

struct actionEntry {
    const char *command;
    const char *toolTip;
    void (*run)(cifedit *window, const previewLink &link);
};

// Commands are compared case-sensitively; one not listed does nothing.
const actionEntry actionTable[] = {
    {"addSecAction", "Add section", [](cifedit *w, const previewLink &l) { w->addTrovBodyRow(l.row()); }},
    {"delSecAction", "Delete section", [](cifedit *w, const previewLink &l) { w->deleteTrovBodyRow(l.row() - 1); }},
    {"moveSecUpAction", "Move section",
     [](cifedit *w, const previewLink &l) { w->moveTrovBodyRow(l.row() - 1, l.row() - 2); }},
    {"moveSecDownAction", "Move section",
     [](cifedit *w, const previewLink &l) { w->moveTrovBodyRow(l.row() - 1, l.row()); }},
    {"addTrovBodyRowAction", "Add section", [](cifedit *w, const previewLink &) { w->addTrovBodyRow(-1); }},
    {"delCommentAction", "Delete section",
     [](cifedit *w, const previewLink &) { w->delTrovSecAction_activated(QStringLiteral("_publ_section_comment")); }},
    {"delExptlPrepAction", "Delete section",
     [](cifedit *w, const previewLink &) {
         w->delTrovSecAction_activated(QStringLiteral("_publ_section_exptl_prep"));
     }},
    {"delExptlRefineAction", "Delete section",
     [](cifedit *w, const previewLink &) {
         w->delTrovSecAction_activated(QStringLiteral("_publ_section_exptl_refinement"));
     }},
    {"delLitAction", "Delete section",
     [](cifedit *w, const previewLink &) {
         w->delTrovSecAction_activated(QStringLiteral("_publ_section_related_literature"));
     }},
    {"delMsAction", "Delete section",
     [](cifedit *w, const previewLink &) { w->delTrovSecAction_activated(QStringLiteral("_publ_manuscript_text")); }},
    {"changeSecLevelAction", "Toggle section level...",
     [](cifedit *w, const previewLink &l) { w->changeSecLevel(l.levelRow(), l.level()); }},
    {"changeSecLevelErrAction", "Invalid section level...",
     [](cifedit *w, const previewLink &l) { w->changeSecLevel(l.levelRow(), l.level()); }},
    {"moveTableUpAction", "Move table", [](cifedit *w, const previewLink &) { w->moveTableUpAction_activated(); }},
    {"moveTableDownAction", "Move table", [](cifedit *w, const previewLink &) { w->moveTableDownAction_activated(); }},
    {"tableWizSelectAction", "Add table", [](cifedit *w, const previewLink &) { w->tableWizSelectAction_activated(); }},
    {"delTableAction", "Remove table", [](cifedit *w, const previewLink &) { w->delTableAction_activated(); }},
    {"exptlOptionsAction", "Options...", [](cifedit *w, const previewLink &) { w->exptlOptionsAction_activated(); }},
};

const actionEntry *actionFor(const QString &command)
{
    for (const actionEntry &entry : actionTable) {
        if (command == QLatin1String(entry.command))
            return &entry;
    }
    return nullptr;
}

} // namespace

QString cifedit::actionLinkToolTip(const QString &href)
{
    const actionEntry *entry = actionFor(previewLink(href).command);
    return entry ? tr(entry->toolTip) : QString();
}

void cifedit::textEditV_anchorClicked(QPoint position, QString href)
{
    // The position of the release is not needed: pop-ups go to the mouse.
    Q_UNUSED(position);
    const previewLink link(href);
    if (link.command == QLatin1String("zunaCifINFO")) {
        if (helpInfo.isEmpty())
            setHelpInfo();
        QString key = link.argument;
        // Mode EE prescribes its own section titles.
        if (modeEE && key == QLatin1String("_publ_body_"))
            key = QStringLiteral("_publ_body_e");
        const auto advice = helpInfo.constFind(key);
        if (advice != helpInfo.constEnd())
            QWhatsThis::showText(QCursor::pos(), *advice);
        return;
    }
    if (link.command.endsWith(QLatin1String("Action"))) {
        if (const actionEntry *entry = actionFor(link.command))
            entry->run(this, link);
        return;
    }
    if (link.command == QLatin1String("toggleRef")) {
        toggleRefVersion(link.argument);
        selectCifItem(QStringLiteral("BRELK"), QStringLiteral("_publ_section_references"));
        return;
    }
    // Web links open as a whole; secure ones as plain ones.
    if (href.startsWith(QLatin1String("http:")) || href.startsWith(QLatin1String("https:"))) {
        QDesktopServices::openUrl(QUrl(href));
        return;
    }
    if (refCheckActive && QRegExp(QStringLiteral("bbr[0-9][0-9][0-9]")).indexIn(href) == 0)
        selectCifItem(QStringLiteral("BRELK"), QStringLiteral("_publ_section_references"));
}

void cifedit::textEditV_anchorMouseover(QPoint position, QString href)
{
    // Only the command links explain themselves; the pane hides the tip
    // when the mouse leaves a link.
    if (!previewLink(href).command.endsWith(QLatin1String("Action")))
        return;
    const QString tip = actionLinkToolTip(href);
    if (!tip.isEmpty())
        QToolTip::showText(position, tip);
}

void cifedit::execHtmPopupMenu()
{
    if (currentFile.isEmpty() || cifLoading || preprintBusy)
        return;
    const QList<QAction *> suggestions = offerSpellingSuggestions(htmPopupMenu);
    htmPopupMenu->exec(QCursor::pos());
    qDeleteAll(suggestions);
}
