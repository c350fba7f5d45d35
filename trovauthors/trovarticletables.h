#ifndef KESTROW_TROVAUTHORS_TROVARTICLETABLES_H
#define KESTROW_TROVAUTHORS_TROVARTICLETABLES_H

#include <QSet>
#include <QString>
#include <QStringList>

class trovHtmlDoc;

// The tables of one article build, gathered from the run of paragraphs that a
// word-processor table becomes: a caption, head-notes, the placeholder of the
// table itself and footnotes. Each table is kept in two forms at once, HTML
// divisions for the preview page and the article's table elements, whose body
// is the CALS group the converter makes from the table's HTML. The converter
// lends its table and footnote lists and its CALS step; it must outlive this.
class trovArticleTables
{
public:
    explicit trovArticleTables(trovHtmlDoc &converter);

    // True for the classes that keep an open table open: a caption does not
    // (it starts a table of its own), the placeholder and the note styles do.
    static bool keepsTableOpen(const QString &elementClass);
    // Closes the open table unless the class keeps it open; called for every
    // element with text before it is routed.
    void closeUnlessTablePart(const QString &elementClass);
    // The element's table step, when its class is a table style: a caption,
    // the table's placeholder or a note paragraph. False when the element is
    // no table paragraph and was left alone. A caption's writtenText is its
    // paragraph as the document wrote it, before its formats were balanced.
    bool take(const QString &elementClass, const QString &elementText, const QString &writtenText,
              const QString &journalCode);

    // A caption starts a new table (the open one is closed already). The
    // preview shows elementText; the article's caption is writtenText
    // without its label, its formats balanced then.
    void addCaption(const QString &elementText, const QString &writtenText);
    // The table that the placeholder "TABLE<n>" names, made with the journal's
    // table option; a number that names no table adds no body.
    void addBody(const QString &elementText, const QString &journalCode);
    // A note before the table body is a head-note, after it a footnote.
    void addNote(const QString &elementText);

    // Moves the open table, if any, into the lists.
    void flush();
    // After the last element: the open table flushed, the preview tables
    // given their footnote texts, the article tables wrapped and numbered.
    void finish();
    // Each preview table gets the texts of the footnotes it refers to.
    void addPreviewFootnotes();
    // Each article table inside its "table" element, numbered from 1.
    void numberTables();

    // What the tables had to say of the notes: each note whose mark stands
    // outside the cells the article keeps of a table, which the table
    // then holds as a footnote of its own.
    QStringList footnoteNotes;
    QSet<int> namedFootnotes; // those notes, by their index in the converter's list

    QString tableHtml;        // the table being gathered, preview form
    QString tableSgml;        // the same table, article form
    QStringList tableHtmlList; // finished tables, preview form, in order
    QStringList tableSgmlList; // finished tables, article form, in order

private:
    // A table opened by a body or a note gets a caption that says it lacks one.
    void openWithoutCaption();
    // The footnotes, each "<tfn>" with its note's text, of the notes that
    // the table's HTML refers to where its article body (its CALS group)
    // holds no reference: outside its cells, or in a header cell, which
    // the body leaves out. Each is said in footnoteNotes.
    QString notesOutsideCells(const QString &html, const QString &body);

    trovHtmlDoc &doc;
};

// Passes over the whole converted article.
namespace trovArticleNotes
{

// Removes every identifier attribute (matched by `attribute`, its leading
// blanks included) whose value is not one of the confirmed ids, putting
// `replacement` in its place. With no answer yet nothing is confirmed.
QString dropUnconfirmed(const QString &article, const QString &attribute, const QString &replacement,
                        const QStringList &confirmed);
// Member identifiers of author elements that no answer confirmed.
QString dropUnconfirmedMemberIds(const QString &article, const QStringList &confirmed);
// Every bare "<tfn>" numbered "tfn1", "tfn2" ... in article order, passing
// over the numbers that footnotes of table cells already carry.
QString numberTableFootnotes(const QString &article);

} // namespace trovArticleNotes

#endif
