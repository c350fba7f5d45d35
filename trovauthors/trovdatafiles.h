#ifndef KESTROW_TROVAUTHORS_TROVDATAFILES_H
#define KESTROW_TROVAUTHORS_TROVDATAFILES_H

#include <QSet>
#include <QString>
#include <QStringList>

// The datafile elements of the helper's article: the supplementary files and
// database codes that belong to the paper, from the document's data-file
// paragraphs, the submission's PDB information and the files that lie beside
// the document (with the CSD deposition numbers their CIFs carry).
namespace trovDataFiles
{

// One data-file paragraph (its class begins with "Vexadatafile"): a file
// element is appended to files, a PDB element to pdbText. Files are numbered
// over the file paragraphs alone. A caption cut to its bound is said in
// notes.
void addParagraph(const QString &elementClass, const QString &elementText, const QString &baseName, QStringList *files,
                  QString *pdbText, QStringList *notes = nullptr);

struct Elements {
    QString datafiles;     // the paragraphs' elements, or what the folder holds
    QString submissionPdb; // the codes of the submission's PDB information
    QStringList notes;     // the fragment files that were not used, and why
};
// The front matter's data-file elements. The folder is looked at only when
// the document has no data-file paragraph.
Elements collect(const QString &folder, const QString &baseName, const QString &journalCode, const QStringList &files,
                 const QString &pdbText);

// The data-file element of a fragment file's text for the file named, with
// the object type given: the file must hold one data-file element with
// attributes of the article's data-file element and text in it, and
// nothing else. The locator is the file's name and its type "file",
// whatever the fragment names; the fragment's caption and reference (each
// of bounded length) and its text are written anew, so that none of them
// reads as markup. An empty result: *refused says why the text is no such
// element.
QString fragmentElement(const QString &text, const QString &fileName, const QString &objectType, QString *refused);

// The PDB elements of a submission information text: its named entries, or
// else its plain code list.
QString submissionPdbElements(const QString &info);
// The CSD deposition numbers of a CIF file of the folder (its blocks'
// deposition items) appended to elements in the order met, each element
// once: one already in deposited (which holds every deposition element of
// the list, and receives those added) is not added again. Nothing when the
// file cannot be read or is no plain file of the folder.
void appendDepositionElements(const QString &path, const QString &folder, QStringList *elements,
                              QSet<QString> *deposited);

} // namespace trovDataFiles

#endif
