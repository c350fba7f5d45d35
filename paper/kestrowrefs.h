#ifndef KESTROW_PAPER_KESTROWREFS_H
#define KESTROW_PAPER_KESTROWREFS_H

#include "core/cifcore.h"
#include "refs/cifreference.h"

#include <QList>

class QWidget;
class trovRefs;

// The layer that holds the paper's reference list and owns the main window's
// one reference-list checker.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class kestrowRefs : public cifCore
{
public:
    explicit kestrowRefs(QWidget *parent);
    ~kestrowRefs() override;

    // Strips the citation markers of a reference check from the CIF pane's
    // text. The markers are written only by the reference check, which is not
    // built yet; until it is, there is nothing to strip.
    void removeBbrTags();

    // --- related literature (kestrowrefsrelated.cpp) ---
    // The new value of the related-literature item dataName: its current
    // value, then, after "\n\n", sentences citing the references that text
    // cites and the current value does not. With the mode "interaction" the
    // author gives each new reference a keyword first; one sentence per
    // keyword. Returns the current value unchanged when nothing is new (an
    // empty text for an absent or null item). Re-reads paperRefs.
    QString addRefsToCifitem(const QString &dataName, const QString &text, const QString &mode);
    // One sentence: the template with every "%1" replaced by the citations of
    // the references whose litKeyword is keyword, one per author key in key
    // order, with all its years ("Birch & Cedar (1999, 2003)"), separated by
    // ";\n " and ended by "."; an empty text when none has that keyword.
    QString getReferenceSentence(QList<CifReference> *references, const QString &keyword,
                                 const QString &sentenceTemplate);
    // The keywords of the related-literature sentences, in sentence order.
    static QStringList relatedLiteratureKeywords();

    // Created without a parent and owned by the layer.
    trovRefs *refChecker;
    // The paper's references in list order: the latest read of the CIF's
    // reference list, or the checked list after a reference check.
    QList<CifReference> paperRefs;

private:
    // Fills paperRefs from the CIF's reference list, in the CIF's order.
    void readPaperRefs();
};

#endif
