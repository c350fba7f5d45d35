/*
 * Hands back a button already owned by the given parent; the caller still has to place and connect
 * it.
 */
#include "dialogs/helpbutton.h"

#include <QIcon>
#include <QPushButton>

QPushButton *makeHelpButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/images/infowiz.png")));
    button->setIconSize(QSize(22, 22));
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}
