#ifndef KESTROW_DIALOGS_ABOUTFORM_H
#define KESTROW_DIALOGS_ABOUTFORM_H

#include <QDialog>

class QTextEdit;

// The about box: the splash image, the program's name and version, what it
// is for, and the libraries it uses, with a Close button. Created hidden.
class aboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit aboutForm(QWidget *parent);

    QTextEdit *textBox() const { return text; }

private:
    QTextEdit *text;
};

#endif
