#ifndef KESTROW_TROVAUTHORS_TROVARTICLEBODY_H
#define KESTROW_TROVAUTHORS_TROVARTICLEBODY_H

#include <QString>
#include <QStringList>

#include <array>

// The body and the appendices of the helper's article while the pass over the
// document's paragraphs runs: numbered sections as "div" divisions with "h1"
// to "h6" headings, paragraphs, and unordered lists, all still in the
// converter's intermediate HTML. Once the first appendix heading is met every
// heading, paragraph and list goes to the appendices, numbered "a", "b" ...
// The comment "<!-- app -->" after a closed top-level appendix tells the later
// conversion an appendix end from a section end.
class trovArticleBody
{
public:
    // Whether a paragraph class is one of the heading styles.
    static bool isHeadingClass(const QString &elementClass);

    // Closes an open list when the paragraph is no list paragraph; called for
    // every paragraph that is kept, before it is routed.
    void listCheck(const QString &elementClass);
    // A heading paragraph: opens a numbered section (or appendix), closing the
    // ones it ends; a few heading styles become plain paragraphs.
    void heading(const QString &elementClass, const QString &elementText);
    // Any other paragraph: a reference while inBibliography is set (appended
    // to references), else a list item or a plain paragraph.
    void paragraph(const QString &elementClass, const QString &elementText, QStringList *references);
    // After the last paragraph: closes the open list and sections, then lets
    // each list continue the paragraphs around it.
    void finish();

    // "<bdy>...</bdy>" (in a chapter, the sub-chapter inside it), and the
    // appendix matter, empty when there are no appendices.
    QString bodyElement(bool chapterMode) const;
    QString appendixElement() const;

    QString bodyText;
    QString appendixText;
    bool inList = false;
    bool appendixMode = false;
    bool inBibliography = false;
    int sectionLevel = 0;                 // depth of the innermost open division
    std::array<int, 6> sectionCounters{}; // number at each heading level
    int listNumber = 0;                   // lists opened so far, body and appendices
    int itemNumber = 0;                   // items of the open list

private:
    QString &target();
    void plainParagraph(const QString &elementText);
    // A heading style that stands for an ordinary paragraph; a bold
    // "References" heading of that kind is dropped.
    void headingAsParagraph(const QString &elementText);
    void closeDivisions(int count, int level);
    void listItem(const QString &elementText);
};

#endif
