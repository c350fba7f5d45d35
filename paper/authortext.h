#ifndef KESTROW_PAPER_AUTHORTEXT_H
#define KESTROW_PAPER_AUTHORTEXT_H

#include <QList>
#include <QString>
#include <QStringList>

// Text rules that the author readers and author lists share. They depend on
// their arguments alone.
namespace authorText
{

// The column names of the structured author loop, in the order the loops
// made in memory write them.
const QStringList &structuredAuthorNames();

// "Smith, John A." and "John A. Smith" both give surname Smith and forename
// John A. ("Smith,John A." too, unless the separator is ", "); a name
// without separator and blank is all surname. The comma of a CIF code
// ("YE\,SILEL, Okan") is the name's.
void splitName(const QString &name, QString *surname, QString *forename, QLatin1String separator = QLatin1String(","));

// Leading lower-case particles of the surname ("van der", "d'") move to the
// end of the forename; a surname that is all particles stays as it is.
void moveParticles(QString *surname, QString *forename);

// Initials of the forenames: "J. P." for "John Paul", particles kept whole.
// The full form also reduces a hyphenated half in lower case ("Ka-ming":
// "K.") and an accent character left bare; it begins with a blank. The short
// form comes trimmed.
QString initials(const QString &forenames, bool fullForm);

// The bold superscript note numbers of an author line as footnote symbols:
// double dagger, pilcrow and section sign, doubled and tripled for 4 to 9.
QString footnoteMarkers(const QString &line);
// The prefix of note number n (1-based) in the notes paragraph; "" from 10 on.
QString notePrefix(int n);

// Every numeric character reference wrapped in a span of class "symbol"
// and its number.
QString symbolSpans(const QString &html);

// Italic, bold, superscript and subscript tags and "*" taken out, and the
// CIF code of the sharp s written "ss": the name as an index or search key.
QString withoutMarkup(const QString &text);

// A name part for the article and XML lists: "" when null, otherwise
// without the asterisks that mark the contact author in some CIFs. The
// surname is never null here: pass nullable false.
QString namePart(const QString &value, bool nullable = true);

// A value a submission template left to be filled in: a CIF null, also
// with the comment the template wrote after it ("? # Address of this
// author", which inside a text field is no comment but the value).
bool templateNull(const QString &value);
// The rows of an author loop without those a template left unfilled (every
// value null), the others' values that a template comment follows as "?".
void dropTemplateRows(QList<QStringList> *rows);

// The affiliation text on one line: line feeds to ", ", doubled commas
// taken out.
QString tidyAffiliation(const QString &text);

// The "Correspondence email:" paragraph, or "" when no address is not null.
// Addresses are escaped for the link and its text.
QString emailParagraph(const QStringList &addresses);

// The display text linked to the author-citation search page for the key:
// the key's character references read as the characters they stand for,
// each run of white space one blank, and the whole percent-encoded as the
// value of the query's author parameter.
QString citationSearchLink(const QString &key, const QString &display);

// The folder "source" beside the CIF at cifPath: its canonical folder when
// that gives the path back exactly, else its absolute folder.
QString submissionFolder(const QString &cifPath);
// The text of the submission record name (".submission_info", ...) of that
// folder, empty when there is none. The CIF's folder may be a received
// one: the record is read only as a plain file that lies inside it.
QString submissionRecord(const QString &cifPath, const QString &name);

} // namespace authorText

#endif
