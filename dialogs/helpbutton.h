#ifndef KESTROW_DIALOGS_HELPBUTTON_H
#define KESTROW_DIALOGS_HELPBUTTON_H

class QPushButton;
class QWidget;

// The flat information button of the support dialogs: no text, the info
// icon at 22 x 22 pixels, as narrow as it can be and of fixed height.
QPushButton *makeHelpButton(QWidget *parent);

#endif
