#ifndef KESTROW_TROVAUTHORS_TROVFRONTMATTER_H
#define KESTROW_TROVAUTHORS_TROVFRONTMATTER_H

#include <QString>

// The front matter of the helper's article, written from the texts that the
// pass over the document's paragraphs collected (each paragraph followed by
// one blank), still in the converter's intermediate HTML.
namespace trovFrontMatter
{

struct Texts {
    QString title, synopsis, abstract, keywords, acknowledgements;
    // Footnote texts of the front matter's parts that hold none, written at
    // the abstract's end.
    QString abstractNotes;
    QString authors;                                         // the author group, as built
    QString received, accepted, editedBy, datafiles, submissionPdb; // placed as given
};

// The title without the escaped head of an article pasted into it and
// without bold tags; the blank after it stays.
QString cleanTitle(const QString &title);
// "<fm>" up to the abstract: the article's, or in chapter mode the chapter's.
QString frontMatter(const Texts &texts, bool chapterMode);
// The keyword group and the end of the front matter.
QString keywordGroup(const QString &keywords);
// The start of the back matter, with the acknowledgements when there are any.
QString backMatterStart(const QString &acknowledgements);

} // namespace trovFrontMatter

#endif
