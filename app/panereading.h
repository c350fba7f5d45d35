#ifndef KESTROW_APP_PANEREADING_H
#define KESTROW_APP_PANEREADING_H

#include <QList>
#include <QString>

class QByteArray;
class QTextDocument;
class cifSyntaxHighlighter;
class zCifParser;
struct zCifReport;

namespace paneReading
{

// Reads a CIF's bytes (line ends normalised) with reader in check mode mode
// and gives document the text as read, highlighted by highlighter (null for
// none); returns that text, the reader's findings in *reports. The reader
// of a text of printable ASCII reads on a thread of its own and hands the
// text over in pieces, each put into the document while it reads on: the
// pane then takes as long to fill as the reader to read. Any other text is
// read first and then given to the document.
QString read(zCifParser *reader, const QByteArray &bytes, int mode, QList<zCifReport> *reports, QTextDocument *document,
             cifSyntaxHighlighter *highlighter);

} // namespace paneReading

#endif
