#ifndef KESTROW_TROVAUTHORS_TROVARTICLEHEAD_H
#define KESTROW_TROVAUTHORS_TROVARTICLEHEAD_H

#include <QDate>
#include <QString>

// The head of the helper's SGML article: the root element with the paper's
// identifiers and the journal information of the coming issue, or, for a
// chapter of a reference volume, the chapter head; and the codes and the
// edited-by element that the document's paragraphs and the data files give.
// The data files ("editedby.txt", "jnlinfo_<code>.txt", "itinfo_<letter>.txt")
// lie in the folder given; the date is given so that tests can fix it.
namespace trovArticleHead
{

// The journal's code letter named by a journal paragraph, or the paragraph's
// whole text in lower case when it names none.
QString journalCode(const QString &paragraph);
// The article category's code named by a category paragraph, or its whole
// text in lower case.
QString categoryCode(const QString &paragraph);

// A value as the document gives it, fit to stand inside a double-quoted
// attribute: "&", '"', "<" and ">" as character references.
QString attributeValue(const QString &value);

// The edited-by element of the paper's co-editor (the first two characters
// of the paper code), or empty.
QString editedBy(const QString &dataFolder, const QString &paperCode);

struct Issue {
    int number = 0;
    int year = 0;
    int volume = 0;
};
// The issue, year and volume that a paper accepted on `today` goes into.
Issue comingIssue(const QString &journalCode, const QDate &today);

struct ArticleValues {
    QString journalCode, categoryText, journalId, paperCode, subjectArea, doiText, doiSuffix;
    int copyrightStatus = 2; // 0 open access, 1 agreement on file, 2 none
};
// Document type line, root start tag, copyright instruction and journal
// information.
QString articleHead(const QString &dataFolder, const ArticleValues &values, const QDate &today);
// The chapter head of the volume that the base name names.
QString chapterHead(const QString &dataFolder, const QString &baseName);

} // namespace trovArticleHead

#endif
