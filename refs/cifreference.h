#ifndef KESTROW_REFS_CIFREFERENCE_H
#define KESTROW_REFS_CIFREFERENCE_H

#include <QMetaType>
#include <QString>
#include <QStringList>

// One literature reference on its way through the parser and the checker: the
// text as typed, its parts, three renderings (plain, marked in house style,
// and with query links around doubtful parts), the citation patterns, the
// flags set by parsing and by the citation check, and the results of the
// online lookup. A plain value: copied member by member, held by value in
// lists and passed by value in signals.
struct CifReference {
    // "bbr" and the number among the dated references of its list, at least
    // three digits; "bbr000" without a year.
    QString id;
    // As cited: '2005', '2005<i>a</i>', '1999--2005'; "9999" when none was found.
    QString year;
    QString yearPattern;
    QString journal;
    QString title;
    QString volume;
    QString pages;
    // Surnames in citation form (particles joined with a blank).
    QStringList citeForms;
    QStringList surnames;
    // One entry per entry of surnames.
    QStringList initials;

    // The whole reference: plain, marked (house style), and with query links.
    QString text;
    QString markedText;
    QString queryText;
    // The author part before the year, in the three renderings.
    QString preDate;
    QString markedPreDate;
    QString queryPreDate;
    // Title, journal, volume and pages after the year, in the three renderings.
    QString postDate;
    QString markedPostDate;
    QString queryPostDate;

    QString citationPattern;
    QString citationPatternCopy;
    QString looseCitationPattern;
    QString firstAuthor;
    bool firstAuthorUnique = false;
    bool shortCitationOk = false;
    bool authorsIdentified = false;
    bool cited = false;
    bool isJournal = false;
    bool isProgram = false;
    bool hasEditors = false;

    // The full address of the online search request while a batch is handed
    // to the lookup client; the decoded answer when it is handed back.
    QString queryPath;
    QStringList citedIn;
    QString aliasKey;
    // The keyword under which the related-literature paragraph cites the
    // reference; empty for none.
    QString litKeyword;
    QString doiText;
    QString sourceId;
    QString originalText;
    QString correctedText;
    QString differencesHtml;
    QString paperCodeTag;
    QString doiTag;
    QString pubmedTag;
    // Candidate titles for a journal name the abbreviation table does not
    // know; sent to the reference search joined by "@".
    QStringList candidateJournals;
    bool journalKnown = false;
};

Q_DECLARE_METATYPE(CifReference)

#endif
