#ifndef KESTROW_PRINT_HTMLTORTF_H
#define KESTROW_PRINT_HTMLTORTF_H

#include <QString>
#include <QStringList>

// The one HTML-to-RTF converter of the program. It is no HTML parser but an
// ordered run of replacements tuned to the HTML our own builders write;
// later rows rely on what earlier rows produced, so the order is part of
// the behaviour. Anything no row names passes through as text.
//
// Two kinds of HTML reach it and each has its own row set where they
// differ: the print preview's documents (whole Qt rich-text pages, with
// headings in divisions and paragraphs, converted with equal cells) and the
// static preprint with its tables (headings in spans, body paragraphs with
// a first-line indent, a wide first column unless the option is
// "equalcols").
//
// No image becomes a picture the word processor would fetch by an address
// that CIF text wrote: each becomes its alternative text. Only the figures
// and equations whose addresses the caller built inside the link folders it
// names are linked pictures, and the figures named relative to the RTF's own
// folder, when the caller names that, by a name that stays inside it (by
// its text, and through no link that leads out of the folder). The
// pictures the program has itself go into the document through
// exportImages::rtf.
//
// Every character above 127 that the input holds as a character comes out
// as an RTF Unicode escape with "?" as its fallback, so the document is
// ASCII and reads the same in every reader whatever encoding it is stored
// in.
namespace htmlToRtf
{

enum class Source { PrintPreview, Preprint };

// The whole RTF document: the fixed header with its font table, the
// converted body and the closing "}" and line feed. Never fails.
// linkFolders: the address prefixes (each ending in "/") under which the
// caller itself built picture addresses, the figure's or equation's own
// name percent-encoded after it; an image inside one of them, by a plain
// path that stays there, becomes a field linking its picture. A path of
// this machine among them (an absolute one) is the folder the RTF is to
// stand in: a figure whose address is a relative name inside it (no
// scheme, not absolute, no ".." and no backslash, no link on its way that
// leads out of the folder) is linked by that name as the page has it.
QString convert(const QString &html, const QString &option, Source source,
                const QStringList &linkFolders = QStringList());

// The text with every character above 127 as "\uN?" (N the signed 16-bit
// code unit, as RTF reads it).
QString unicodeEscapes(const QString &text);

// The RTF that follows a page on standard output, which a reader that takes
// the stream for one page reads as HTML: its "<", ">" and "&" (of text as
// the CIF writes it) as RTF's escapes of those characters, which every RTF
// reader reads as the characters themselves, so that nothing of CIF text in
// the stream begins markup. RTF writes none of the three in a control word.
QString forStream(const QString &rtf);

} // namespace htmlToRtf

#endif
