#ifndef KESTROW_COMMON_CIFLOOP_H
#define KESTROW_COMMON_CIFLOOP_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct CifDataItem;

// One CIF loop as a value. Filled from the list form (the number of data
// names, the names, then the values row by row); the fields are public
// because callers read the data names and rows directly.
//
// Data names are held in lower case. rows holds only complete rows; an
// incomplete last row of the list form stays in values and columns until the
// next row edit rebuilds them from rows. No operation reports an error: a data
// name the loop lacks yields empty texts, an empty list or a column of ".".
class CifLoop
{
public:
    CifLoop() = default;
    // The option "nodots" turns the values "." and "?" into empty texts;
    // otherwise an empty value becomes ".". The option is not kept.
    CifLoop(const QStringList &list, const QString &option);
    // The item's loop when it stands in one, else a loop of one name and one row.
    CifLoop(const CifDataItem &item, const QString &option);
    CifLoop(const CifDataItem *item, const QString &option);

    // Refills the whole loop from a list form; returns 1.
    int setLoop(const QStringList &list, const QString &option);

    // The rows restricted to the given names, in that order ("" for a name the
    // loop lacks). A non-empty filter value rejects a row whose value differs;
    // mode 1 keeps a row when at least one filter is not contradicted.
    QList<QStringList> getRows(const QStringList &names, const QStringList &filterValues, const int &mode) const;
    QStringList getValues(const QString &name) const;
    // The distinct values of a column in order of first appearance; a list of
    // one empty text when the loop lacks the name.
    QStringList getUniqueValues(const QString &name) const;
    // A new loop of the given columns.
    CifLoop loopFromLoop(const QStringList &names) const;
    // A new loop: this loop's rows, then the other's, over the union of names.
    CifLoop addLoop(const CifLoop &other) const;
    // A new loop: the rows of the loops one after another, over the names
    // followed by those of the loops that they lack, in order of first
    // appearance ("." for a name a loop lacks). The same as adding the loops
    // one by one to the first restricted to the names, in one pass.
    static CifLoop joined(const QList<CifLoop> &loops, const QStringList &names);
    // A new loop in which the rows matching every key get the new values.
    // Names are looked up as given (pass lower case). *changed is always written.
    CifLoop replaceInRows(const QStringList &keyNames, const QStringList &keyValues, const QStringList &names,
                          const QStringList &newValues, bool *changed, int mode) const;

    void deleteRow(const int &row);
    void moveRow(const int &from, const int &to);
    // position -1, or one at or past the end, appends; other negative positions
    // insert at the front. Empty values take the default of their data name.
    void addRow(const int &position, const QString &value, const QHash<QString, QString> *defaults);

    // The loop in list form: the number of names, the names, then every
    // value row by row (an incomplete last row included).
    QStringList listForm() const;
    // The loop as CIF "loop_" text.
    QString printLoop() const;
    // "loop_", the names one a line, then each row on a line of its own
    // (continued on further lines past 77 characters), its values written
    // by writtenValue with fold; without rows one row of "?" values.
    static QString loopText(const QStringList &names, const QList<QStringList> &rowList,
                            QString (*fold)(const QString &));
    // The one way a value is written into a loop row, so that it reads back
    // the same: "." for an empty value; a text field, its content folded by
    // fold, for a long or multi-line value; quotes (or a text field) for a
    // value holding white space or beginning like a data name, comment,
    // quote, text field, bracket, save frame or reserved word; else the value
    // as it is. The value is trimmed first. fold gives what the folds of
    // textFold give: a folded content opens its field with the line-folding
    // protocol's ";\" (textFold::fieldBody), any other stands below a ";" of
    // its own.
    static QString writtenValue(const QString &value, QString (*fold)(const QString &));
    // The content of one text field folded to lines of at most 80 characters.
    QString wrapTextField(const QString &text) const;

    // Sentence case for free text in capitals. The word lists, in this order:
    // proper names and genera (kept as written), italic names, abbreviations
    // that stay in capitals; entries act as expression patterns. With the
    // option "forganism" genus and species are found by formatOrganisms.
    // A copy in which the values of the given columns (lower-case names) are converted.
    CifLoop formatItems(const QStringList &names, const QString &option, const QStringList *properNames,
                        const QStringList *genera, const QStringList *italicNames,
                        const QStringList *upperCaseWords) const;
    QString upperToLower(const QString &text, const QString &option, const QStringList *properNames,
                         const QStringList *genera, const QStringList *italicNames,
                         const QStringList *upperCaseWords) const;
    // Genus names (and the species word that follows) in italics.
    QString formatOrganisms(const QString &text, const QStringList *genera) const;

    QHash<QString, int> columnIndex;
    QString stringOptions;
    QStringList datanames;
    QStringList values;
    QList<QStringList> columns;
    QList<QStringList> rows;

private:
    // Appends a written value to a row's text: after a blank while its line
    // stays within 77 characters, else on a line of its own; a text field,
    // and the value after one, directly.
    static void appendRowValue(QString &rowText, const QString &written);
    // values and columns again from rows, after a row edit.
    void rebuild();
    // A new loop from the list form of these names and rows.
    static CifLoop fromRows(const QStringList &names, const QList<QStringList> &rowList);
};

#endif
