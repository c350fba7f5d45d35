#ifndef KESTROW_MMCIF_SASCIF_H
#define KESTROW_MMCIF_SASCIF_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class cif;

// One gathered row of a category of a small-angle-scattering CIF: the key
// item's value and one item record per data name asked for. A record owns
// its item records.
class cifCatObj
{
public:
    cifCatObj() = default;
    cifCatObj(const cifCatObj &) = delete;
    cifCatObj &operator=(const cifCatObj &) = delete;
    ~cifCatObj();

    // The value of the item stored under the lower-case data name; the
    // empty text when it is absent or one of the nulls "?" and ".".
    QString datavalue(const QString &name) const;

    // A category record: the block as the reader names it ("data_..."); an
    // item record: the same only when the block holds the item in a loop.
    QString blockName;
    QString dataName; // lower case
    QString mark;     // "LOOPED" in an item record whose item is looped
    QString value;    // as the reader gives it, nulls included
    QHash<QString, cifCatObj *> items;
};

// The summary table of a small-angle-scattering CIF after the published
// reporting guidelines, and the run that loads such a CIF and writes the
// reader's report and the table to standard output. Keeps no state.
class sascif
{
public:
    // Loads the CIF at path (nothing at all for an empty path or a path to
    // no file) and writes the table to standard output; with the mode
    // "full" the file is checked against the macromolecular and scattering
    // dictionaries and the reader's report comes first.
    sascif(const QString &path, const QString &mode);
    // Builds the table of an already loaded document and drops it.
    sascif(cif *doc, const QString &mode);

    // The category of key gathered from every block: one record per block
    // where key is a single item, one per loop row where it is looped. The
    // caller owns and deletes the records.
    QList<cifCatObj *> getCatItems(cif *doc, const QString &key, const QStringList &names);

    // The reader's reports by group (errors, warnings, conversions,
    // corrections, information), each group under its heading with its
    // count; plain text.
    QString printParserReport(cif *doc);

    // A CIF number rounded to places decimals, the uncertainty brought to
    // at most 19 units in the last place kept; text that is no decimal
    // number comes back unchanged, and so does a value that would round to
    // zero or whose uncertainty cannot be brought that low.
    QString roundUp(const QString &text, int places);
    // An unsigned decimal text rounded to places decimals, the carry running
    // through every dropped digit; no zeros are added.
    QString roundUpString(const QString &text, int places);

    // The whole table in HTML; form "word" (word-processor paragraphs and
    // equations), "pellora" (editable cells) or any other text (the bare
    // table). The empty text for a null document.
    QString getTables(cif *doc, const QString &form);
};

#endif
