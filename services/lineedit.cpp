/*
 * Snapshots the text on focus-in and on Return, for focus-out to fall back on.
 */
#include "services/lineedit.h"

#include <QFocusEvent>

LineEdit::LineEdit(QWidget *parent) : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QLineEdit::returnPressed, this, &LineEdit::handleReturnPressed);
}

void LineEdit::focusInEvent(QFocusEvent *event)
{
    savedText = text();
    QLineEdit::focusInEvent(event);
}

void LineEdit::handleReturnPressed()
{
    savedText = text();
}

void LineEdit::focusOutEvent(QFocusEvent *event)
{
    // setText() clears the modified flag, so text last set by the program stays, acceptable or
    // not.
    if (isModified() && !hasAcceptableInput())
        setText(savedText);
    QLineEdit::focusOutEvent(event);
}
