#ifndef KESTROW_COMMON_CIFSTRINGF_H
#define KESTROW_COMMON_CIFSTRINGF_H

#include <QString>

class QWidget;
class logForm;

// The string-utility layer: the root of the main window's chain of layers
// and a second base of some dialogs. A plain class, not a QObject; every
// method of the classes above it calls these operations on its own object.
class cifStringF
{
public:
    // Creates the layer's log window as a child of parent (no parent when
    // null); the layer never deletes it.
    explicit cifStringF(QWidget *parent);
    virtual ~cifStringF();

    QString statusText;
    logForm *logWindow;
};

#endif
