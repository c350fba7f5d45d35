#ifndef KESTROW_COMMON_CIFSTRINGF_H
#define KESTROW_COMMON_CIFSTRINGF_H

#include "common/logservice.h"

#include <QString>
#include <QStringList>

class QWidget;

// The string-utility layer: the root of the main window's chain of layers
// and a second base of some dialogs. A plain class, not a QObject; every
// method of the classes above it calls these operations on its own object.
//
// Apart from logmsg, every operation depends on its arguments alone (they are
// static so that code outside the chain can use them too) and reports nothing:
// an expression QRegExp cannot compile matches nothing, and the text comes
// back unchanged.
class cifStringF
{
public:
    // Reports into log when one is given (not owned; it must outlive the
    // layer), else into a log window made as a child of parent (no parent
    // when null), which the layer never deletes.
    explicit cifStringF(QWidget *parent, logService *log = nullptr);
    virtual ~cifStringF();

    // Every occurrence of search replaced, left to right; inserted text is not
    // searched again. An empty search returns the text unchanged.
    static QString findreplace(const QString &text, const QString &search, const QString &replacement);
    // Every match of the expression replaced by the template, whose markers
    // %1, %2 ... take the captured texts: from the whole match in mode 0, from
    // the first group in every other mode. Mode 2 matches minimally. A "^"
    // matches only at the start of the whole text.
    static QString findreplaceRex(const QString &text, const QString &expression, const QString &templ,
                                  const int &mode);
    // As findreplaceRex, and a leading "(?<!X)" group is honoured as a negative
    // look-behind; a match that begins inside an src or href value is left alone.
    static QString findreplaceRexPy(const QString &text, const QString &expression, const QString &templ,
                                    const int &mode);

    // The paragraphs of a message of level 2 and below made into one: as the
    // replacements of "</p><p>" by "<br>", then of "<p>" and of "</p>" by
    // nothing, one after the other, would leave it, in one pass over the
    // text and in place (a text shared with another is copied first).
    static void flattenParagraphs(QString &text);

    // First character in upper case.
    static QString initcaps(const QString &text);
    // The first capital that is directly followed by a small letter becomes small.
    static QString initlower(const QString &text);
    // True for the CIF nulls, the answers of failed lookups and the empty text,
    // also when the value has been made into a link.
    static bool nullvalue(const QString &value);

    // The comma that parts a CIF author name into surname and forenames
    // ("Smith, J." and "Smith,J."), or -1 when there is none: the first
    // separator (", " where a blank must follow the comma) whose comma is no
    // markup code's. The comma of a code (the cedilla of "Ye\,silel") is
    // part of the name.
    static int nameComma(const QString &name, QLatin1String separator = QLatin1String(","));
    // Whether the comma at position at is the mark of a markup code ("\,").
    static bool codeComma(const QString &text, int at);

    // Writes an HTML message into the log window. Level 1 also shows it in the
    // main window's status line, level 2 and below are flattened into one
    // paragraph, level 3 and above keep their paragraphs; every level but 1
    // clears the status line. An empty message does nothing.
    void logmsg(const QString &message, const int &level);
    // logmsg of a message handed over: a report of tens of MB is flattened
    // in its own buffer rather than in a copy of it.
    void logmsg(QString &&message, const int &level);
    // logmsg, unless the log window shows the message already: for warnings
    // that every walk over the text meets again.
    void logmsgOnce(const QString &message, const int &level);
    // logmsg for a finding about one value, keyed by its item: it takes the
    // place of the log's last message when that is a finding of the same
    // key, so that the findings about a value being typed replace each
    // other. True when it replaced one.
    bool logFinding(const QString &message, const int &level, const QString &key);
    // A check of dataName found nothing wrong: a status line still telling
    // of that item is out of date and is cleared (statusTextCleared).
    void clearStatusAbout(const QString &dataName);

    // Loops in list form: the number of data names, the names, the values row by row.
    // The trimmed values of one column (name compared without regard to case);
    // mode 1 fills a missing column with one "?" per complete row.
    static QStringList getDataFromList(const QStringList &list, const QString &dataName, const int &mode);
    // The values of getDataFromList (mode 0) joined by the separator, written
    // at once: a loop's column holds tens of thousands of values. most > 0
    // joins only that many first values.
    static QString joinedDataFromList(const QStringList &list, const QString &dataName, const QString &separator,
                                      int most = -1);
    // The same values, each followed by the delimiter at its own index in delims.
    // The column (1 = first name) of dataName in a list form, the last of
    // several winning, the names compared trimmed and without regard to
    // case; -1 when the list is no loop or lacks the name. The values of
    // column k stand at k + n, k + 2n, ... for n names.
    static int listColumnOf(const QStringList &list, const QString &dataName);
    static QStringList getDataFromListAndDelims(const QStringList &list, const QString &dataName,
                                                const QStringList &delims);
    // The loop as an HTML table with its "<!-- hrN -->" marker comments; mode 1
    // adds a header row of the data names.
    static QString listToTable(const QStringList &list, int mode);

    // A numeric value with its standard uncertainty rounded to the given
    // decimals, the s.u. kept at 19 or less; anything else comes back as given.
    // Both are rounded once, half up, on their decimal digits.
    static QString RoundUp(const QString &value, int decimals);
    // Lower-case Roman numeral for 1 to 99, decimal digits from 100, empty below 1.
    static QString intToRomNum(int number);
    // Prepares a value for a CIF text field: lines of at most 80 characters,
    // folded with backslashes where a word had to be broken.
    static QString spliteigthy(const QString &text);

    QString statusText;
    logService *messageLog; // the log window, made with the layer unless one was given; not owned

protected:
    // The status text that was shown was cleared; the window that shows it
    // takes it away.
    virtual void statusTextCleared(const QString &was) { (void)was; }

private:
    // logFinding of a text of its own.
    bool logTaken(QString text, int level, const QString &key);

public:
    // The maker's own working mode: reference checks write their markers into
    // the CIF text and the menus show the in-house commands. No control sets
    // it; it starts off.
    bool inHouseMode = false;
};

#endif
