#ifndef KESTROW_READER_ZCIFVALUETEXT_H
#define KESTROW_READER_ZCIFVALUETEXT_H

#include <QString>

// How the reader writes values back into CIF text: which values need
// delimiters, and the folding of text fields. Every form chosen here reads
// back as the value it was written for.
namespace ZCifValueText {

// A value that CIF would read as something else when written bare: empty,
// holding white space, or beginning like a data name, quotation, comment,
// text field, CIF 2.0 list or table, or one of the reserved words.
bool needsDelimiters(const QString &value);

// A line end of either kind: a carriage return ends a line on reading as a
// line feed does, so neither can stand inside a quoted value.
bool holdsLineEnd(const QString &value);

// The quotation mark that can delimit the value on one line: the apostrophe
// when the value holds none, else the double quote when it holds none, else
// a null character (the value needs a text field).
QChar quoteFor(const QString &value);

// The quotation mark that can hold the value on one line as CIF 1.1 reads
// it, where a mark ends a quoted value only when white space or the line's
// end follows it: the apostrophe where it can, else the double quote, else
// a null character (also for a value holding a line end).
QChar cif1QuoteFor(const QString &value);

// The value as it follows its data name in a new item, so that it reads
// back as the same value: a blank and the value where it may stand bare, a
// blank and the value in quotes where a quote can hold it, else a text
// field on the lines below.
QString afterName(const QString &value);

// An item's text (its data name first, as written in any case) under
// newName: everything after the name stays as written, except that the
// blanks between the name and a value on the same line make up for the
// difference in length, so that the value keeps its column where one blank
// at least is left.
QString renamedItem(const QString &item, const QString &name, const QString &newName);

// The content of a text field as written: a line that would begin with ";"
// would close the field early, so it gets a blank in front. The first line
// counts only when the content starts a line of its own.
QString guardedTextField(const QString &content, bool firstLineStartsALine);

// The CIF line-folding of a text field's content to lines of at most width
// characters: breaks at line ends and white space first, then after
// punctuation, before "<", and last inside a word; a break inside a word
// ends its line with a backslash, and the result then begins with a
// backslash line. Blanks before line feeds (and, when asked, before
// carriage returns) are removed, and runs of empty lines shrink to one.
// Placed as textFold::fieldBody places it, it reads back as the text by the
// line-folding protocol.
QString wrapTextField(const QString &text, int width, bool carriageReturnsToo);

// A text field's content in the line-folding form (a backslash line first)
// joined up again: each folded line is one line of the value. Any other
// content comes back as it is.
QString unfold(const QString &content);

} // namespace ZCifValueText

#endif
