#ifndef KESTROW_CONVERT_SCREWAXES_H
#define KESTROW_CONVERT_SCREWAXES_H

#include <QString>

// Finds the screw axes of a Hermann-Mauguin symbol. A screw axis n with
// subscript m (2 with 1, 4 with 3, 6 with 5 ...) is written "n~m~", the CIF
// subscript markup; nothing else of the symbol changes.
namespace screwAxes {

// Blank-separated symbols ("P 1 21/n 1", "P 2(1)/c") have their screw
// axes at the start of a position. Symbols written without blanks
// ("P121/n1", "P3121", "P12(1)/n1") are read as the space-group list writes
// them; one the list does not know takes "n(m)" and a digit followed by a
// smaller one as screw axes, except after a bar ("-4").
QString marked(const QString &symbol);

// The same for a superspace group: the three-dimensional part before the
// modulation in parentheses, or, with blanks, each position that is a
// screw axis and nothing else ("P 21 21 21 (00g)").
QString markedSuperspace(const QString &symbol);

} // namespace screwAxes

#endif
