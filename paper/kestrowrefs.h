#ifndef KESTROW_PAPER_KESTROWREFS_H
#define KESTROW_PAPER_KESTROWREFS_H

#include "core/cifcore.h"
#include "refs/cifreference.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class trovRefs;

// A citation the program knows itself, in the CIF text form of the reference
// list, with the facts the reference layer derives from it.
struct builtInCitation {
    QString text;
    // Its one author's surname in lower case, as the citation forms of the
    // parser give it.
    QString surname;
    // How the question that offers it shows it.
    QString displayForm;
};

// The layer that holds the paper's reference list and owns the main window's
// one reference-list checker.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class kestrowRefs : public cifCore
{
public:
    explicit kestrowRefs(QWidget *parent);
    ~kestrowRefs() override;

    // --- the reference list (kestrowrefs.cpp) ---
    // Rebuilds paperRefs from the CIF's reference list (any block, core or
    // mmCIF name): one parsed record per entry as the checker reads the list
    // (cifRefs::referenceEntries), numbered "bbr001"... over
    // the dated ones, "bbr000" without a year. Mode 1 sorts the list. The
    // options "addHalven", "correctHalven" and "correctOrsvik" add the
    // program's own paper or bring the two built-in citations up to date
    // (the last asks first); other options are ignored. An absent or null
    // list leaves paperRefs empty.
    void getReferences(const int &mode, const QStringList &options);
    // Starts the full check of the CIF pane's text on refChecker with
    // "-kestrow" in front of the options, and returns at once: the results
    // come back through the checker's signals, which the main window connects.
    void fullReferenceCheck(const QStringList &options);

    // --- reference versions and markers (kestrowrefsversions.cpp) ---
    // Switches the reference with this id between its corrected and its typed
    // text and rewrites its marked paragraph of the CIF's list; returns the
    // new paragraph. Empty, with nothing changed, for an unknown id or a
    // reference that has no other text to switch to.
    QString toggleRefVersion(const QString &id);
    // Strips the reference, citation and scheme markers of a reference check
    // in house mode from the CIF pane's text; does nothing outside it.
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

    // The two built-in citations and the maker's web domain (whose mention
    // marks a citation of the program's own paper as a placeholder).
    builtInCitation ownPaperCitation;
    builtInCitation refinementCitation;
    QString makerWebDomain;

protected:
    // The CIF's reference list, normalised: blank lines made empty, one
    // leading blank taken from each line, runs of line feeds made one empty
    // line. *dataName gets the name it was found under (the core name when
    // neither is there); "NOT FOUND" or "?" when it is absent or null.
    QString referenceListText(QString *dataName);

private:
    // A dated reference of exactly one author with this lower-case surname.
    static bool singleAuthor(const CifReference &reference, const QString &surname);
    void replaceText(CifReference *reference, const QString &text) const;
};

#endif
