#ifndef KESTROW_MARKUP_CIFSGML_H
#define KESTROW_MARKUP_CIFSGML_H

#include "preprint/cifpreprintsc.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
struct Cifblock;

// The layer that writes the paper as an SGML article and its supporting-files
// page; the top of the chain under the main window.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifSgml : public cifPreprintsC
{
public:
    explicit cifSgml(QWidget *parent);
    ~cifSgml() override;

    // The article's entity names as decimal references, for a page that
    // shows a piece of article text (a few names become plain letters).
    static QString sgmlToUnicode(const QString &text);

    // --- experimental part of the article body (cifsgmlexptl*.cpp) ---
    // For every structure block its crystal data, data collection and
    // refinement as lists, with the geometry and extra tables: in the order
    // the CIF's table-order loop records, else by journal code ("ce" and "x"
    // the comparison layout, any other the classic one). Writes a block
    // identifier into the CIF for every block that has none. The three texts
    // and the pointer are handed through and not read.
    QString getSgmlExptl(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                         QString *out, const QString &options);
    // The comparison layout: the tables placed and renumbered in the order of
    // tableOrder (rows of block name and reference item); the block lists
    // left out when the comparison table across the blocks is placed.
    QString getSgmlExptlNew(const QList<QStringList> &tableOrder, const QString &journal, const QString &cifPath,
                            const QString &coeditorCode, QString *out, const QString &options);
    // The label of a block in captions and compound titles: the name in
    // parentheses when it is a roman or small arabic compound number.
    static QString compoundLabel(const QString &blockName);

    // --- supporting-files page (cifsgmlsup*.cpp) ---
    // The page of the paper's supporting files named by the article's
    // datafile elements, as HTML paragraphs; folder holds those files; form
    // 0 is the publication page with links, 1 the proof page. Prints the
    // path of each supporting CIF it looks at on standard output.
    QString getDatafilesAsHTML(const QString &article, const QString &folder, const int &form);
    // The article of the paper whose supporting CIF is cifPath: the file
    // named by the paper's full code (the CIF's name less "sup" and its
    // number) and ".sgml" in the CIF's folder; the name of the first six
    // characters only when the first does not exist.
    static QString supArticlePath(const QString &cifPath);
    // The publication form of the page for the paper of cifPath, as the
    // "-htmSup" job makes it; "" without an article.
    QString supPageForCif(const QString &cifPath);

    // True while the article is built by the command for the previous
    // version of the experimental section (set by that command alone).
    bool sgmlOldE = false;

private:
    // --- the three lists of a structure block (cifsgmlexptllists.cpp) ---
    // Appends the block's crystal-data, data-collection and refinement
    // sub-sections to *text; the lists take the numbers after *listCounter,
    // which is left at the refinement list's number. The refinement
    // sub-section and its paragraph are left open.
    void sgmlExptlLists(const Cifblock &block, int compound, bool numbering, int *listCounter, QString *text);
    void sgmlCrystalList(const Cifblock &block, const QString &head, int number, QString *text);
    void sgmlCollectionList(const Cifblock &block, const QString &head, int number, QString *text);
    void sgmlRefinementList(const Cifblock &block, const QString &head, int number, QString *text);
    // The items of the rows of the part built last, with the midpoint mark.
    QString sgmlListItems(bool spaceGroupRule);
    QString sgmlSpaceGroupItem(const QString &html, bool *pairsOk);

    // --- the two layouts (cifsgmlexptlclassic.cpp, cifsgmlexptlcompare.cpp) ---
    QString sgmlExptlClassic();
    // The per-block section head; empty with numbering off.
    static QString sgmlCompoundHead(const Cifblock &block, int compound, bool numbering, int structures);
    int structureCount() const;
    QList<QStringList> sgmlDefaultTableOrder();
};

#endif
