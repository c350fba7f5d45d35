#ifndef KESTROW_DIALOGS_TABLETIP_H
#define KESTROW_DIALOGS_TABLETIP_H

#include <QString>

// The pop-ups of the table editors: refusals, check messages, help texts and
// previews appear as What's This texts at the mouse pointer and close at the
// next click or key, so they never hold up the editing.
namespace tableTip
{

void show(const QString &text);
// The text of the latest pop-up, also after it has closed.
QString last();

} // namespace tableTip

#endif
