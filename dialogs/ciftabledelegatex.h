#ifndef KESTROW_DIALOGS_CIFTABLEDELEGATEX_H
#define KESTROW_DIALOGS_CIFTABLEDELEGATEX_H

#include "common/dicdataitem.h"
#include "paper/symmetrycode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class CifLoop;

// The checker of the table editors: the dictionary definitions of the data
// names a table may hold and the structure's symmetry operations, both
// copied once, and what they answer: the editor kind of a data name, the
// check of one typed value, the check of a whole loop against its category
// keys, and site-symmetry codes as operators. Nothing here changes the
// checker or the values it is given.
class cifTableDelegateX : public QObject
{
    Q_OBJECT

public:
    explicit cifTableDelegateX(QObject *parent);
    // symmetryOperations may be null: then codes give no operator.
    cifTableDelegateX(QObject *parent, QList<dicDataItem> &definitions, QList<SymmetryCode> *symmetryOperations);

    // The requested data names of all definitions, in order, duplicates kept.
    QStringList getDatanameList() const;
    // 1 with values filled: the name has an enumeration (its values, then
    // ".") or suggested values; 0: no definition decides; -1: the checker
    // holds no definitions at all.
    int getEditorType(const QString &dataName, QStringList *values) const;

    // Checks one value against the definition of its data name. *ok is always
    // written. On success returns the value as given, trimmed ("." when it is
    // empty, also between quotes), and *converted, when given, receives the
    // operator of a site-symmetry code; on failure returns HTML paragraphs
    // that say why, in the order the problems arose.
    QString checkInput(const QString &dataName, const QString &value, bool *ok,
                       QString *converted = nullptr) const;
    // Checks that every category key of the loop's definitions is a column
    // and that no two rows repeat a combination of key values. Returns the
    // warnings as HTML paragraphs (empty when there are none); *ok is false
    // when there is one.
    QString checkLoop(const CifLoop &loop, bool *ok) const;
    // The operator of a site-symmetry code ("2_565" gives "-x+1/2, y+1,
    // -z+1/2"); empty when the code gives none.
    QString transformSymmetryCode(const QString &code) const;
    // A value typed between quotes (or semicolons) as CIF writes it: the
    // text inside them; any other value trimmed. The editors write this, so
    // that what the author typed as CIF quoting is not taken into the value.
    static QString undelimited(const QString &value);

    // The definition of a data name, whatever its case; null when the
    // checker holds none.
    const dicDataItem *definition(const QString &dataName) const;

private:
    QString checkNumber(const dicDataItem &item, const QString &name, const QString &value, bool *ok) const;
    QString checkText(const dicDataItem &item, const QString &name, const QString &value, bool *ok,
                      QString *converted) const;

    QList<dicDataItem> definitions;
    QList<SymmetryCode> symmetryOperations;
};

#endif
