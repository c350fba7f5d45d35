#ifndef KESTROW_APP_CIFSYNTAXHIGHLIGHTERPREFS_H
#define KESTROW_APP_CIFSYNTAXHIGHLIGHTERPREFS_H

#include <QDialog>
#include <QString>

class cifSyntaxHighlighter;

// The highlighter options dialog: made hidden on the CIF pane's highlighter,
// it reads the stored highlighter options and applies them. For now the
// highlighter has no colours to set, so it keeps only its place and its
// font signal; the colour and rendering options come in place.
class cifSyntaxHighlighterPrefs : public QDialog
{
    Q_OBJECT

public:
    explicit cifSyntaxHighlighterPrefs(cifSyntaxHighlighter *highlighter, QWidget *parent = nullptr);

signals:
    void changedCifFontSettings(const QString family);

private:
    cifSyntaxHighlighter *target;
};

#endif
