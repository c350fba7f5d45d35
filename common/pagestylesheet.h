#ifndef KESTROW_COMMON_PAGESTYLESHEET_H
#define KESTROW_COMMON_PAGESTYLESHEET_H

#include <QString>

class QUrl;

// The style sheets that a page built from CIF text links (the
// macromolecular print page names "./preview.css"): only the program's own,
// from the program's folder. Qt's text document would open a relative name
// in the working folder, in the window the folder of the opened CIF, where
// a FIFO of that name would keep the window waiting for ever, and a whole
// path wherever it leads. So the pane and the print document answer every
// resource themselves, a style sheet with this.
namespace pageStyleSheet
{

// The text of the style sheet that name names on a page: a relative name
// read from the program's folder, a whole path or file address only inside
// it, through fileRead (a plain file, its real path inside the folder, no
// larger than fileRead::recordLimit); an empty text for any other name,
// and for one that is not there.
QString read(const QUrl &name);

} // namespace pageStyleSheet

#endif
