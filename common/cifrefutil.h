#ifndef KESTROW_COMMON_CIFREFUTIL_H
#define KESTROW_COMMON_CIFREFUTIL_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The QObject base of the reference classes (journal titles, reference
// parser, reference-list checker). It gives them one log signal with the
// collected log text, the folder of their data files, and stateless text
// utilities. The text operations return a new text and accept any text.
class cifRefUtil : public QObject
{
    Q_OBJECT

public:
    // Callers pass no parent: the owner of the reference-list checker keeps
    // the object for as long as it needs it.
    explicit cifRefUtil(QObject *parent = nullptr);

    // Sends message to the log: wrapped in "<p>" and "</p>" unless it
    // already begins with "<p>", appended to logText and emitted with
    // logMessage. An empty message is dropped. The level has no effect; the
    // callers pass 1 or 2.
    void reflogmsg(const QString &message, const int &level);

    // Appends one regular-expression pattern to patterns and one key to keys
    // for every program line of the program map fileName, so entry i of one
    // list belongs to entry i of the other. A file that cannot be opened
    // leaves both lists as they were and is not reported.
    void getComProgRegExps(const QString &fileName, QStringList *patterns, QStringList *keys) const;

    // Capitalises every word of a journal title that begins with three
    // small ASCII letters; "X-Ray" then becomes "X-ray".
    QString titleCase(const QString &text) const;

    // Escapes "&", "<" and ">" as decimal character references.
    QString xmlSpecialChars(const QString &text) const;

    // Turns CIF markup codes into Unicode: accented letters ("\'e"), dashes
    // ("--", "---") and spacing accents ("\%"); mode 1 also Greek letters
    // ("\a"). A doubled backslash is an escaped one and comes out single.
    QString cifToUnicode(const QString &text, const int &mode) const;

    // Replaces every SGML entity reference of the article markup's table
    // ("&alpha;", "&ztbnd;") by its character. Unknown names, references
    // without their semicolon and numeric references stay as they are;
    // "&amp;" gives an ampersand that starts no further reference.
    QString sgmlToUnicodeEntities(const QString &text) const;

    // Makes a text fit for the article markup: decimal references above 62
    // become characters, every ampersand that begins no named reference
    // becomes "&amp;", and every character of the entity table becomes its
    // name (a few typographic characters plain ASCII). Tags pass unchanged.
    QString unicodeToSgmlEntities(const QString &text) const;

    // Rewrites Unicode text for a CIF: a backslash is doubled, accented
    // letters become codes ("\'e"), spaces, dashes and quotation marks plain
    // ASCII, superscript and subscript digits and signs CIF markup
    // ("mm^-1^"), Greek letters and symbols codes ("\a", "\\infty"). Mode 1
    // also drops no-break spaces and undoes the HTML escapes of "<", "&" and
    // '"'. A character left over stays itself when unicodeCif is set; else
    // it becomes its numeric character code ("\\u000189", "\\u008364"),
    // with a log line naming it where it is outside the known set
    // (uncodedCharacters).
    QString unicodeToCif(const QString &text, const int &mode);

    // The collected log: every message in its paragraph form, no separator.
    QString logText;
    // The folder of the reference classes' data files; set by the checker.
    QString dataDir;
    // The option list of the reference checker's current run ("-crossref",
    // "-pubmed", ...), tested by exact membership; each input replaces it.
    QStringList options;
    // The CIF that unicodeToCif writes for is a CIF 2.0 file, which holds
    // any character as UTF-8.
    bool unicodeCif = false;

signals:
    void logMessage(QString message);
};

#endif
