#ifndef KESTROW_REFS_CIFREFS_H
#define KESTROW_REFS_CIFREFS_H

#include "refs/cifreference.h"
#include "refs/cifreftitles.h"

#include <QList>
#include <QRegExp>
#include <QStringList>

// The reference parser layer: the class that owns the parsing operations
// and the few lists they keep between calls. It exists as the base of the
// reference-list checker, whose operations call the parser on themselves.
// So far: the record, the lists, and the author-list reader; the other
// parsing operations follow.
class cifRefs : public cifRefTitles
{
    Q_OBJECT

public:
    // Every member empty; the program list is read on first use.
    explicit cifRefs(QObject *parent = nullptr);
    ~cifRefs() override;

    // Splits the author part of a reference (the text before the year) into
    // surnames and initials, accepting surname-first and initials-first
    // orders, surname particles, suffixes and accent codes, and rebuilds it in
    // house style ('Smith, J. K., van der Berg, A. & Jones, B. C.'). On a form
    // it cannot accept it returns false and *resultText begins with a problem
    // word ("STARTSWITHINITIAL", "AMPERSANDATEND", "IMBALANCE", "lcSURNAME",
    // "INITIALS", "AMPERSAND"). The three out-arguments are always
    // overwritten; the lists hold what was read, even on failure.
    bool extractAuthors(const QString &authorText, QStringList *surnames, QStringList *initials, QString *resultText);

    // Finds the computing programs of the program list (dataDir +
    // "/prog.map") in a reference and writes each in its standard spelling
    // and in italics, its version number joined to it. Entry 0 is the
    // rewritten text, entries 1 on the written names found, in list order.
    QStringList programRef(const QString &reference);

    // The citation names of a parsed reference and the strict and loose
    // patterns by which its author-year citations are found in running
    // text; also the first value of shortCitationOk and isJournal, from the
    // form of the author part. Always true.
    bool prepareREs(CifReference *reference);

    // Sets the title at the head of a post-date text (a book, a report) in
    // italics: the words up to the first page, volume, chapter, version,
    // editor or web-address word. A patent comes back unchanged.
    QString tagTitle(const QString &text);
    // Sets the journal name of a post-date text in italics. Way 1 searches
    // the journal table (and a few one-word titles) and assigns the journals
    // found to *candidates; any other way takes the text before the volume
    // number, or before in-press words, and leaves candidates alone.
    QString tagJournalName(const QString &text, int way, QStringList *candidates = nullptr);

    // Each recognises one shape of journal details at the start of the
    // reference's postDate (journal, volume, issue, pages; journal, volume,
    // in-press words; journal and pages), checks the journal title against
    // the abbreviation table and writes the details with the marked and the
    // query renderings. False, with only journalKnown cleared, when the
    // shape is not there.
    bool testItalicVolPp(CifReference *reference);
    bool testItalicVolInpress(CifReference *reference);
    bool testItalicPp(CifReference *reference);

    // Parses one reference as typed into a record: program names, the
    // editor test, the year, the authors, the citation patterns and the
    // journal details, with the plain, marked and query renderings. Every
    // input, the empty one included, gives a record.
    CifReference parseRef(const QString &referenceText);
    // Finds the year in round brackets (or a range of years) in the
    // record's text and cuts the text there into preDate and postDate; false,
    // with the year "9999" and a "No date?" question, when there is none.
    bool splitAtYear(CifReference *reference);
    // Reads the author part: personal names through extractAuthors, or a
    // corporate author as it stands, with the questions of the query
    // rendering. Always true.
    bool processPredate(CifReference *reference);
    // Reads the part after the year: the journal details, with the EndNote
    // records, the text without tags and the journal table to fall back on,
    // then composes the three whole renderings. Always true.
    bool processPostdate(CifReference *reference);
    // The text after the year normalised: leading punctuation, section
    // letters, hyphens between page numbers, blanks after punctuation.
    QString postdatePreFormat(const QString &text) const;

    // Turns each EndNote citation record handed in with a reference list
    // into a title pattern, a journal pattern and journal details in house
    // style, appended to the three extra-record lists (inert entries for a
    // record without a journal title).
    void processExtraRefData(const QStringList &records);

    // The references of a list text, each trimmed, in list order: entries
    // are separated by blank lines, and a "<doi>" element ends its entry. A
    // list without any blank line is one reference a line where its lines
    // say so: a line that ended a dated reference (with a full stop, a
    // bracket or a number), followed by one that begins like a reference
    // (an author list, an organisation with its year, or a program of the
    // program list), starts a new entry. The CIF nulls "?" and "." are no
    // entries.
    QStringList referenceEntries(const QString &text);
    // The reference-list readers: a plain text read by referenceEntries
    // (sorted only with "-sort" among the options),
    // a list of reference strings with optional EndNote records, and the
    // content of an article's "bibl" element. Each entry is parsed, its
    // "<doi>" part kept apart, and the dated references numbered
    // "bbr001"... in the final order; undated ones are "bbr000".
    QList<CifReference> getReferenceList(const QString &text, const QStringList &listOptions);
    QList<CifReference> getReferenceListL(const QStringList &entries, const QStringList &extraRecords);
    QList<CifReference> getReferenceListS(const QString &bibl);
    // Alphabetical order of authors, year and the text after the year;
    // equal keys come out in the reverse of their input order.
    void sortReferences(QList<CifReference> *references);

    // Finds the author-year citations of the references in a text of the
    // paper with their strict patterns, checks the names and the use of
    // "et al.", settles between references that could both be meant, and
    // links each accepted citation to its reference: green, or blue where
    // two references were placed on one citation. Sets cited; warnings go
    // to the log.
    QString tagRefs(const QString &text, QList<CifReference> *references);
    // The same with the loose patterns, for what the strict tagger left;
    // every citation it accepts is linked in blue. No warnings.
    QString tagRefsA(const QString &text, QList<CifReference> *references);

    // Tags one text item of the paper with both taggers, adds the item name
    // to citedIn of every reference it cites, marks four-digit numbers that
    // look like cited years but were not linked, turns the links into the
    // query anchors of the reference-check display, and writes the item's
    // HTML report into *report.
    QString tagItem(const QString &itemName, const QString &itemText, QList<CifReference> *references, QString *report);

    // Whether two references have the same authors. An empty or null mode
    // is strict (the same surnames in the same order); "FUZZY" accepts the
    // first author or some authors at their places, "VFUZZY" the second's
    // surnames found in the first's text. A partial match appends its
    // phrase ("Matched on ...", " Author match: ...%") to *mode.
    bool compareRefAuthors(CifReference *first, CifReference *second, QString *mode);
    // Carries the author's fuller surnames, initials and page range into
    // the suggestion of the online check and rebuilds its text in house
    // style; an empty text when nothing needs carrying over. *marker becomes
    // "PARTREBUILD" with a rebuilt text when the author lists differ in length.
    QString guessBestRef(CifReference *parsed, CifReference *suggestion, QString *marker);

    // One pattern per computing program of the program list, and the
    // program names parallel to it; loadProgramList reads them while they
    // are empty.
    void loadProgramList();
    QStringList programPatterns;
    QStringList programNames;
    // Each pattern compiled once, as programRef and the list reading use
    // it: every reference is tried against every program.
    QList<QRegExp> programFinders;
    QList<QRegExp> programItalics;
    QList<QRegExp> programLineStarts;
    // Title and journal pattern and house-style journal details of each
    // extra record handed in with a reference list; emptied by every list
    // reading.
    QList<QRegExp> extraTitleREs;
    QList<QRegExp> extraJournalREs;
    QStringList extraJournalDetails;

private:
    // The journal title of a details test against the abbreviation table:
    // sets journal and journalKnown, may clear isJournal, and begins both
    // renderings with the title in italics.
    void checkJournalTitle(CifReference *reference, const QString &title, QString *marked, QString *query);
    // The copy of postDate that the details tests read, matched by pattern
    // at its start; empty when it does not match.
    QString detailsText(const CifReference &reference, QRegExp *pattern);
    // Parses one trimmed entry of a list, its "<doi>" part kept apart, and
    // appends it; an empty entry is skipped.
    void addEntry(QString entry, const QString &sourceId, QList<CifReference> *references);
};

#endif
