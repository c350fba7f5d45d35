// The preprint pane's states kept by the main window: the read-only colours.
#include "app/cifedit.h"

#include "dialogs/htmtextedit.h"

#include <QColor>
#include <QPalette>

void cifedit::disableTextEditV(const bool &disable)
{
    // A read-only preprint is grey while it is shown; the disabled colours
    // stay Qt's own.
    QPalette palette = textEditV->palette();
    const QColor base = disable ? QColor(Qt::gray) : this->palette().color(QPalette::Active, QPalette::Base);
    palette.setColor(QPalette::Active, QPalette::Base, base);
    palette.setColor(QPalette::Inactive, QPalette::Base, base);
    textEditV->setPalette(palette);
    textEditV->setReadOnly(disable);
    preprintEditable = !disable;
    if (disable)
        preprintLive = false;
}
