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
    // mmCIF name): one parsed record per paragraph, numbered "bbr001"... over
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
