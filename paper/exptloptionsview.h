#ifndef KESTROW_PAPER_EXPTLOPTIONSVIEW_H
#define KESTROW_PAPER_EXPTLOPTIONSVIEW_H

#include <QDialog>
#include <QString>

// The options window of the comparison table of several structures, as the
// table's layer knows it: the layer makes it from the page its last build
// wrote and hands it each new page. The window itself is defined with the
// dialogs, above the layer, and implements this.
class exptlOptionsView : public QDialog
{
public:
    using QDialog::QDialog;

    // Replaces the page; whether the window is shown is unchanged.
    virtual void setOptions(const QString &html) = 0;
};

// A new options window on the page html, without an owner. Declared here for
// the table's layer and defined with the window.
exptlOptionsView *makeExptlOptionsWindow(const QString &html);

#endif
