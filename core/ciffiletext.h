#ifndef KESTROW_CORE_CIFFILETEXT_H
#define KESTROW_CORE_CIFFILETEXT_H

#include <QString>

class QTextDocument;

// The text of a CIF document (the CIF pane's, a batch job's) as the file
// holds it: what is saved, copied beside the CIF, handed to another program
// or put into a page as the CIF.
//
// QTextDocument::toPlainText() is not that text: it also writes a plain
// blank for every no-break space, which a CIF value may hold. Here only the
// document's own marks become line feeds: the paragraph separator between
// two of its lines, a line separator typed into the pane (Shift+Enter) and
// the marks of a frame's start and end. The reader leaves none of these
// characters in the text it gives a document (it reads the separators as
// blanks and leaves the frame marks out), so each one is a line end that
// the pane shows.
namespace cifFileText
{

// The document's whole text; empty for no document.
QString of(const QTextDocument *document);
// A raw text taken from such a document (QTextDocument::toRawText(),
// QTextCursor::selectedText(), a copy kept of it), its marks made line feeds.
QString fromRaw(QString raw);

} // namespace cifFileText

#endif
