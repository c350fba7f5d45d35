#include "app/cifsyntaxhighlighterprefs.h"

cifSyntaxHighlighterPrefs::cifSyntaxHighlighterPrefs(cifSyntaxHighlighter *highlighter, QWidget *parent)
    : QDialog(parent), target(highlighter)
{
    setWindowTitle(tr("CIF syntax highlighting options"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}
