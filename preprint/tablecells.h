#ifndef KESTROW_PREPRINT_TABLECELLS_H
#define KESTROW_PREPRINT_TABLECELLS_H

#include <QString>

// The cell start tags of the geometry and extra tables in the preprint's
// table style.
namespace tableCells
{

// Every cell start tag that the expression
//   <td(?: width="?([0-9]+)"?[^>]+| valign=[^>]+| bgcolor=[^>]+|\s*)>
// matches, left to right, rewritten: one with a width keeps the width as a
// percentage, every other one becomes a plain cell. The tags are matched by
// hand, as the expression matches them, since an engine search over a whole
// page of tables costs several times more. Returns whether any was rewritten.
bool rewriteStartTags(QString &text);

} // namespace tableCells

#endif
