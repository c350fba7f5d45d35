#ifndef KESTROW_DIALOGS_SYMFORM_H
#define KESTROW_DIALOGS_SYMFORM_H

#include <QDialog>
#include <QString>

// The symbol picker. The main window keeps one for its whole life and shows
// it on request; a picked character goes out as HTML through insertSymbol.
// For now it offers the Greek letters as buttons; the character-map page of
// the full picker comes in place.
class symForm : public QDialog
{
    Q_OBJECT

public:
    explicit symForm(QWidget *parent);

signals:
    void insertSymbol(QString html);
};

#endif
