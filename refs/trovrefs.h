#ifndef KESTROW_REFS_TROVREFS_H
#define KESTROW_REFS_TROVREFS_H

#include "refs/cifreference.h"
#include "refs/cifrefs.h"
#include "refs/cifreftextitem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class HttpRefs;
class QTextStream;
class cif;
class zCifBlock;

// The reference-list checker: one check run at a time, from a list of
// references and the texts of the paper to the checked list, the online
// corrections and the citation report. The main window's reference layer
// owns one; nothing is read from the network until a run asks for it.
class trovRefs : public cifRefs
{
    Q_OBJECT

public:
    // dataFolder "/data" stands for the folder "data" beside the program.
    // Reads the service address file and the journal table of that folder;
    // the table's update check waits for the first online check.
    trovRefs(const QString &dataFolder, QObject *parent);
    ~trovRefs() override;

    // Ends a run: with "-debug" the collected log is appended; with
    // "-stdout" the result is printed and the process ends with exitStatus
    // (non-zero for a run that failed); otherwise trovRefsDone is emitted.
    void finished(const QString &result, int exitStatus = 0);
    // How a "-stdout" run ends the process; tests put a recorder here.
    static void (*exitProcess)(int status);

    // The checked list of the last run.
    QList<CifReference> kestrowReferences() const;
    // The online verification report of the last run.
    QString report() const;
    // How the online lookup of the last run went: nothing was looked up (no
    // reference could be, or "-nolookup" was given), the service answered,
    // or it could not be reached or refused, and then no answer was taken.
    enum class Lookup { NotAsked, Answered, Unreached };
    Lookup lookup() const { return lastLookup; }
    // The article-markup list of the last run, only when it asked for it
    // ("-retsgml"); otherwise empty.
    QString parsedReferences() const;
    // Whether the journal table knows the title exactly.
    bool knownAbbreviation(const QString &title) const;

    // Reads dataFolder + "/refaliases.txt" into refAliases and records its
    // version; a missing file gives no aliases.
    void getRefAliases(const QString &dataFolder);
    // The preferred text of the first alias that matches the reference, or
    // empty. The reference keeps its id but may get its query address.
    QString getPreferredReference(CifReference *reference);
    // The differences from the first text to the second as HTML, empty when
    // they are equal (after normalising blanks and line breaks when
    // normalise is set); *count gets the number of changes found.
    QString getDifferencesHtml(const QString &first, const QString &second, int *count, bool normalise);
    int countDifferences(const QString &first, const QString &second);

    // A journal reference that can be looked up by its title: its query
    // goes to queryPath and its id gets "p" in front.
    bool isJournalRef(CifReference *reference);
    // A reference to one of the publisher's journals: its query (by
    // journal code) goes to queryPath and the canonical title into queryText.
    bool isZunaRef(CifReference *reference);
    // The table's state for a title, a line feed and the checked title,
    // with the check of its automatic abbreviation when the state is below 2.
    QString processJournalTitle(const QString &title);

    // The list as the article markup's reference elements (ends the run),
    // and the first dated reference as XML (ends the run).
    void formatReferencesSgml();
    void formatReferencesXml();
    // Logs the reference elements given as those of the article, each as
    // one paragraph of visible markup. Without the author helper's rules the
    // list of a run is logged so; the helper logs what its article holds.
    void logIncludedReferences(const QString &items);
    // 0 an open-access licence beside the article, 1 a copyright or
    // warranty agreement, 2 neither (*note is then set).
    int checkCopyrightSgml(const QString &articlePath, QString *note);

    // The run's starting point once the list and options are set: the
    // online lookup, or straight to the citation check with "-nolookup".
    void checkRefs();
    // Ends a run after the lookup: the references reviewed, the citations of
    // the text items tagged (and written back into the run's CIF document
    // with "-cifobj"), and the result in the form the options ask for.
    void checkCitations();
    // The report of how the references are cited (not cited, no date,
    // cited only where the preprint of the chosen journal rules leaves them
    // out) and, under the Zuna E rules, the related-literature sentence that
    // cites the rest. The first argument is not read.
    QString getCitationReport(const QString &unused, QString *relatedLiterature);
    // One paragraph per reference with the forms in which it may be cited.
    QStringList getCitationOptions(const QString &mode) const;
    // The run entries that take references as text: one reference (always
    // looked up in every database), a list of reference texts with the
    // extra records of a reference manager, and a reference-list file with
    // an optional file of tab-separated text items. Each ends in checkRefs;
    // an unreadable list file ends the run with "File input error".
    void lookupReference(const QString &text);
    void processStringList(const QStringList &strings, const QStringList &runOptions,
                           const QStringList &extraRecords = QStringList());
    void processTextFiles(const QStringList &files, const QStringList &runOptions);
    // The CIF entries: the CIF pane's text, a document the caller loaded and
    // keeps for the run, and a file (an unreadable one ends the run with
    // "Error opening CIF"). The references of every block are checked, a
    // reference that an earlier block gave (the same text) once only; the
    // paper's texts, method, program and extra-table items become text
    // items.
    void processCifStream(QTextStream *stream, const QStringList &runOptions);
    void processCifObject(cif *document, const QStringList &runOptions);
    void processCifFile(const QString &path, const QStringList &runOptions);
    // The article-markup entries: an article file of a paper folder (its
    // agreement files give the copyright code; an unreadable file ends the
    // run with "Error opening SGML") and an article's text. The article's
    // keywords come from the paper folder's side file; an article without a
    // reference list is the run's result as it stands.
    void processSgmlFile(const QString &path, const QStringList &runOptions);
    void processSgmlStream(QTextStream *stream, const QStringList &runOptions);

    // The house spelling "X-ray" in place of "X-Ray", but not inside an
    // address, whose letters keep their case.
    static QString xRaySpelled(const QString &text);

    // Each DOI tag that pattern finds (its first group the DOI) becomes
    // before + the escaped DOI + after.
    static void replaceDoiTags(QString *list, const QString &pattern, const QString &before, const QString &after);

    // Reference aliases (empty unless editorialMode).
    QList<CifReference> refAliases;
    HttpRefs *httpRefs = nullptr;
    QList<CifReference> references;
    QList<cifRefTextItem> textItems;
    QStringList referenceStrings;
    QString sgmlReferences;
    QString onlineReport;
    QStringList queryList;
    // The reference service's address: every query begins with it.
    QString serviceBase;
    QString sgmlText;
    QStringList tableItemNames;
    QString articleFolder;
    // Borrowed from the caller of a CIF-document run.
    cif *cifObject = nullptr;
    // The editorial switch: reads the aliases at construction. Off.
    bool editorialMode = false;
    // The author helper's rules for online answers: a candidate must match
    // the authors by name and the year, and a match is exact unless the
    // author match was partial. A matched reference gets the title after
    // each of its years, only paper codes of two letters and four digits,
    // and the author's text (markup kept, brackets as parentheses) wherever
    // titles are asked for or an online index matched it inexactly.
    bool authorHelperRules = false;

signals:
    void trovRefsDone(const QString result);
    void kestrowRefsDone(const QString report, const QString sgml, const QStringList references,
                         const QStringList queries, const QString options);

private slots:
    void httpRefBatchSearchDone(const QString &status);
    void httpRefSearchDone(const CifReference &reference);
    void httpMsg(const QString &message);

private:
    // Ends a run whose input file could not be read, with status 1. Of the
    // run's options only "-stdout" applies: a run from the command line
    // prints the message and fails instead of ending silently.
    void endUnreadableInput(const QString &message, const QStringList &runOptions);
    // Runs the production script on a paper's source folder when its side
    // files are not there yet but its submission details are.
    void runSubmissionScript(const QString &source);
    // The second parse of a reference in a run that searches every
    // database, and the "x" identifier it gives the reference.
    void parseAgain(CifReference *reference, int index);
    void renameReparsed(CifReference *reference, int index) const;
    // What the citation scan hands to the results.
    struct CitationScan {
        QString comments;
        QStringList itemNames;
        QStringList taggedTexts;
        QString itemDump;
    };
    void prepareCitationCheck();
    void deliverResults(const QString &reviewLists, const QString &queryText, const CitationScan &scan);
    QString mainWindowList();
    void writeReferencesIntoCif();
    // Puts a query link with the title on the first reference of that id.
    void markReference(const QString &id, const QString &title);
    // Rewrites a reference that one answer matched, from an online index
    // (DOI and PubMed tags) or from the publisher's index (paper code).
    void updateFromOnlineIndex(CifReference *reference, CifReference *match, bool exact, bool bothTags);
    void updateFromJournalIndex(CifReference *reference, CifReference *match, bool exact);
    bool needsAnnotation(const CifReference &reference, bool exact, bool rebuilt, const QString &title,
                         const QString &dotRule, bool journalIndex) const;
    // The returned title in the line, and the author's own text as a note.
    QString withTitle(const QString &line, const QString &title) const;
    // A matched line or title of the service as the reference holds it: for
    // the author helper, whose references keep plain ampersands that its
    // article escapes once, without the escapes the answer was read with.
    QString serviceText(const QString &text) const;
    QString authorsText(const QString &typed) const;
    void startCifRun(const QStringList &runOptions);
    void readCifBlocks(const QList<zCifBlock *> &blocks);
    // The document of the last file run, owned by the checker.
    std::unique_ptr<cif> ownedDocument;
    // Whether this checker has asked the service for a newer journal table.
    bool tableUpdateAsked = false;
    Lookup lastLookup = Lookup::NotAsked;
    // A typed reference tidied before parsing: "&amp;", blanks in page
    // ranges, commas, dashes; with toCifCodes its characters as CIF codes.
    QString normalisedReference(QString text, bool toCifCodes);
    // The query of a journal reference: base, journal, then the common
    // parameters, blanks written "%20".
    QString queryAddress(const QString &journal, const CifReference &reference, const QString &year,
                         const QString &page, const QString &extra) const;
};

#endif
