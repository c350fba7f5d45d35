#ifndef KESTROW_REFS_CIFREFTITLES_H
#define KESTROW_REFS_CIFREFTITLES_H

#include "common/cifrefutil.h"
#include "refs/cifrefjnl.h"
#include "refs/lineindex.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRegExp>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;

// The journal-title layer of the reference classes: the journal-abbreviation
// table, loaded from the data files "abbrefs.txt" and "refs.map" and kept in
// step with the reference service's copy, and the operations that
// abbreviate and recognise journal titles. The table is filled once by
// getAbbRefs and only read afterwards.
class cifRefTitles : public cifRefUtil
{
    Q_OBJECT

public:
    // Every member empty; nothing is read until getAbbRefs.
    explicit cifRefTitles(QObject *parent = nullptr);
    ~cifRefTitles() override;

    // Fills the table from dataFolder + "/abbrefs.txt" and "/refs.map"
    // (missing files leave their members empty), then asks the reference
    // service whether it has a newer "abbrefs.txt". The answer arrives later
    // through the event loop; a newer file is written into dataFolder and
    // used from the next load on. Nothing is reported to the caller.
    void getAbbRefs(const QString &dataFolder);
    // The same in two steps: the table alone, and later the question to the
    // service (for an owner that must not reach the network before a user
    // asks it to).
    void loadAbbRefs(const QString &dataFolder);
    void checkForTableUpdate();

    // An abbreviation made by rule: small words dropped, words shortened by
    // the word rules of "refs.map", a few fixed shortenings.
    QString abbrevJournalName(const QString &title) const;
    // The same, kept by title until the table loads again: a reference
    // list names the same journals many times, and the word rules take
    // most of the time of parsing a reference.
    QString ruleAbbreviation(const QString &title) const;
    // The table's answer for a title: "EXACT MATCH" and the abbreviation;
    // or abbreviations that resemble it; or "ABBREV BUT NO MATCH" with the
    // percentage of its words that end in a full stop; or "NO ABBREVIATION".
    QStringList searchRefAbbrev(const QString &title) const;
    // That answer as a code (2 a known abbreviation or full title, 1 not in
    // the table, 0 or a percentage: to check) and the opening tag of a query
    // link for the reference report; returns the form of the title to use.
    QString checkAbbrev(const QString &title, int *code, QString *link) const;

    // Replacement statements made from prefix + "emap.txt" (lines of three
    // quoted, comma-separated fields), for the maintainer; written to
    // standard output by tidyAbbRefs.
    static QString abbRefReplacements(const QString &prefix);
    static void tidyAbbRefs(const QString &prefix);

    // The journal table: the abbreviation of every journal line, and the
    // same with " # " and the full title in capitals, in file order.
    QStringList abbreviations;
    QStringList abbrevTitleLines;
    // Word rules whose stem does not begin with a capital A to Z, then one
    // pair per capital; replacement i belongs to pattern i.
    QStringList otherWordPatterns;
    QStringList otherWordReplacements;
    QStringList wordPatterns[26];
    QStringList wordReplacements[26];
    // The journals whose abbreviation has two or more words.
    QList<cifRefJnl> journalEntries;
    // Version of the loaded "abbrefs.txt" as digits; "0" when unknown.
    QString abbrefsVersion;
    // Version of the reference checker's alias file; set by its reader.
    QString aliasesVersion;
    // The folder of the last load; updates are written there.
    QString dataFolder;

protected slots:
    void versionRequestFinished(QNetworkReply *reply);

protected:
    // A table pattern compiled once and kept by its text: Qt's own cache of
    // compiled patterns is too small for a whole table, and compiling is most
    // of the cost of abbreviating or recognising a title.
    // The reference stays valid as long as the object (the hash never moves
    // a value it holds); a caller may match with it directly, on one thread.
    const QRegExp &compiledRule(const QString &pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

private:
    // The journal lines of "abbrefs.txt"; a file unchanged since the
    // process last read it gives the table read then.
    void readAbbreviations(const QString &path);
    void readAbbreviationLines(const QString &path);
    void readWordRules(const QString &path);
    void requestUpdateFile(const QString &fileName);
    void takeVersionReply(QNetworkReply *reply, const QString &name, QString *localVersion);
    void takeDataReply(QNetworkReply *reply, const QString &name, QString *localVersion);
    // searchRefAbbrev without its memory of answers.
    QStringList searchTable(const QString &title) const;

    mutable QHash<QString, QRegExp> compiledRules[2];
    // The two tables indexed for searchTable, made on its first use after a
    // load: a title's search then looks only at lines that can match.
    mutable lineIndex abbreviationIndex;
    mutable lineIndex titleLineIndex;
    // The answers of searchRefAbbrev by title; emptied when the table loads.
    mutable QHash<QString, QStringList> searchAnswers;
    // The answers of ruleAbbreviation by title; emptied when the table loads.
    mutable QHash<QString, QString> ruleAnswers;

    QNetworkAccessManager *networkManager = nullptr;
    // The version a fetched file announces, by file name ("abbrefs"); it
    // becomes the local version only once the file has been written.
    QMap<QString, QString> pendingVersions;
};

#endif
