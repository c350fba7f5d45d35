// The CIF pane's commands whose own subsystems are still to come (the
// dictionary pop-up and input aids, the highlighter options): the plain
// forms that need nothing more are built, the others say that they are not
// available yet and are replaced in place.
#include "app/cifedit.h"

#include "app/cifsyntaxhighlighter.h"
#include "app/cifsyntaxhighlighterprefs.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

void cifedit::highlightCif(bool on)
{
    if (currentFile.isEmpty())
        return explain(QStringLiteral("CIF syntax highlighting"));
    if (syntaxHighlighter())
        syntaxHighlighter()->setEnabled(on);
}

void cifedit::highlightCifOptions()
{
    if (currentFile.isEmpty())
        return explain(QStringLiteral("CIF syntax highlighting options"));
    if (!syntaxHighlighter())
        return;
    // Closing hides the dialog; it stays a child of the window.
    auto *options = new cifSyntaxHighlighterPrefs(syntaxHighlighter(), this);
    connect(options, &cifSyntaxHighlighterPrefs::changedCifFontSettings, this, &cifedit::updateCifFontSettings);
    options->show();
}

void cifedit::textEdit_scrolled(const int &value)
{
    lineNos->verticalScrollBar()->setValue(value);
}

cifSyntaxHighlighter *cifedit::syntaxHighlighter() const
{
    return qobject_cast<cifSyntaxHighlighter *>(cifHighlighter);
}
