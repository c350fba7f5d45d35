/*
 * Shows a text at the mouse pointer and keeps it in a function-local static for last to return.
 */
#include "dialogs/tabletip.h"

#include <QCursor>
#include <QWhatsThis>

namespace
{

QString &latest()
{
    static QString text;
    return text;
}

} // namespace

void tableTip::show(const QString &text)
{
    latest() = text;
    QWhatsThis::showText(QCursor::pos(), text);
}

QString tableTip::last()
{
    return latest();
}
