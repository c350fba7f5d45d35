// The journal-style actions, which rebuild the preprint in their style, and
// the link-view group, which sets how the preprint follows the CIF.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include <QAction>
#include <QList>
#include <QPalette>
#include <QSplitter>
#include <QTextCursor>

// Common path of the style actions: without an open file, or in the mmCIF view, it does nothing;
// otherwise the messages of the last build are cleared before the new one.
void cifedit::buildInMode(const QString &mode)
{
    if (currentFile.isEmpty() || mmCifView)
        return;
    // Mode 6 has folded the CIF pane away and made it read-only, so both are undone before the
    // rebuild.
    if (navigationMode == 6)
        restoreDefaultMode();
    logWindow->delMessages();
    // The body is reformatted only on entering EE; choosing EE again while modeEE is set just
    // rebuilds.
    if (mode == QLatin1String("EE") && !modeEE)
        reformatTrovBody(mode);
    buildCPreprint(mode, QString());
}

void cifedit::zunaBAction_activated()
{
    buildInMode(QStringLiteral("CB"));
}

void cifedit::zunaCAction_activated()
{
    buildInMode(QStringLiteral("C"));
}

void cifedit::zunaCEAction_activated()
{
    buildInMode(QStringLiteral("CE"));
}

void cifedit::zunaEEAction_activated()
{
    buildInMode(QStringLiteral("EE"));
}

void cifedit::zunaXAction_activated()
{
    buildInMode(QStringLiteral("EX"));
}

void cifedit::zunaEAction_activated()
{
    buildInMode(QStringLiteral("E"));
}

void cifedit::zunaCActionS_activated()
{
    buildInMode(QStringLiteral("C+"));
}

void cifedit::zunaCActionF_activated()
{
    if (currentFile.isEmpty() || mmCifView)
        return explain(tr("Apply full autoformatting to trov sections of CIFs"));
    // Read before the mode is restored, so the rebuild keeps the style in use at the click and
    // adds only the full formatting.
    const QString code = currentModeCode();
    if (navigationMode == 6)
        restoreDefaultMode();
    logWindow->delMessages();
    buildCPreprint(code, QStringLiteral("fullformat"));
}

void cifedit::setMode(QAction *action)
{
    if (currentFile.isEmpty())
        return explain(tr("Change the way the link between the CIF and the preprint is viewed"));
    if (comparisonTableView || mmCifView || cifClosed)
        return;
    if (navigationMode == 6) {
        if (action == modeSixAction)
            return;
        // This also sets preprintLive, so leaving mode 6 passes the rebuild below and goes on to
        // set the follow flags.
        restoreDefaultMode();
    }
    if (!preprintLive) {
        // A read-only preprint is built again in the style the user chose
        // (every style, not only C+ and E), and comes back synchronised.
        buildCPreprint(currentModeCode(), QString());
        return;
    }
    if (action == modeOneAction || action == modeTwoAction || action == modeThreeAction ||
        action == modeFourAction || action == modeFiveAction || action == modeSixAction) {
        // Mode one follows in both panes, two only in the CIF, three only in the preprint; four,
        // five and six clear both flags.
        followInCif = action == modeOneAction || action == modeTwoAction;
        followInPreprint = action == modeOneAction || action == modeThreeAction;
    }
    if (action == modeFiveAction)
        disableTextEditV(true);
    if (action != modeSixAction)
        return;
    // Saved before the sizes change, because restoreDefaultMode() brings back exactly this state.
    defaultSplitterState = splitter->saveState();
    navigationMode = 6;
    QList<int> sizes = splitter->sizes();
    // The CIF pane's room goes to the preprint, whichever side it is on.
    const int cifIndex = splitter->indexOf(cifSide);
    if (sizes.size() == 2 && cifIndex >= 0) {
        // With the CIF pane at index 0, sizes of 400 and 600 become 0 and 1000; 1 - cifIndex names
        // the other pane only while there are two.
        sizes[1 - cifIndex] += sizes[cifIndex];
        sizes[cifIndex] = 0;
        splitter->setSizes(sizes);
    }
    QPalette palette = textEdit->palette();
    const QColor window = this->palette().color(QPalette::Active, QPalette::Window);
    palette.setColor(QPalette::Active, QPalette::Base, window);
    palette.setColor(QPalette::Inactive, QPalette::Base, window);
    textEdit->setPalette(palette);
    textEdit->setReadOnly(true);
}

// Undoes what setMode() did for mode 6. The follow flags stay as they are, and the callers here
// check for mode 6 first, since the splitter state is saved only on entering it.
void cifedit::restoreDefaultMode()
{
    navigationMode = -1;
    updateAllTrov();
    QPalette palette = textEdit->palette();
    const QColor base = this->palette().color(QPalette::Active, QPalette::Base);
    palette.setColor(QPalette::Active, QPalette::Base, base);
    palette.setColor(QPalette::Inactive, QPalette::Base, base);
    textEdit->setPalette(palette);
    textEdit->setReadOnly(false);
    preprintLive = true;
    splitter->restoreState(defaultSplitterState);
}
