#ifndef KESTROW_COMMON_REFADDRESSES_H
#define KESTROW_COMMON_REFADDRESSES_H

#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

// The addresses a reference may hold, which every rule that rewrites the
// text of a reference (blanks after stops, italics, program names, case),
// the wrapping of the checked list into the CIF and every rule that sets
// CIF text for the paper leave exactly as written (the path of an address
// is case-sensitive): a web address with the scheme http, https or ftp (an address
// beginning "http:/" in any form), one beginning "www.", a DOI after "doi:"
// or standing bare ("10." digits "/" ...), and an e-mail address.
namespace refAddresses
{

// The addresses of text as [start, end) pairs, in order and apart. Each runs
// to the next blank or tag, and a last ".", ",", ";" or a ")" that closes
// nothing of it ends the sentence, not the address. The scheme, "www." and
// "doi:" are found in either case; "www.", a DOI and an e-mail address only
// where no letter or digit stands directly before them.
QVector<QPair<int, int>> in(const QString &text);

// text with change made to each stretch between its addresses, the addresses
// copied between them as they are. A text without an address is changed whole.
QString outside(const QString &text, const std::function<QString(const QString &)> &change);

} // namespace refAddresses

#endif
