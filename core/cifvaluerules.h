#ifndef KESTROW_CORE_CIFVALUERULES_H
#define KESTROW_CORE_CIFVALUERULES_H

#include "common/dicdataitem.h"

#include <QString>
#include <QStringList>

// The check of values against one dictionary definition: type, missing
// value, range and permitted values. What the definition and the data name
// decide is worked out once, so that a loop column of a hundred thousand
// values is checked without working it out again for each value.
class cifValueRules
{
public:
    cifValueRules(const dicDataItem &entry, const QString &dataName);

    // Messages for one value that breaks the definition; empty when it
    // passes. The delimiter is the value's as read (" " for a bare value, a
    // quote character, ";" for a text field).
    QString messages(const QString &value, const QString &delimiter) const;
    // True when the value is one of the permitted values as written.
    bool permits(const QString &value) const { return enumerated && permitted.contains(value); }

private:
    enum class TypeClass { Numeric, Code, Line, Date, Char1, Char3, Symop, Text };
    static TypeClass typeClass(const QString &type);

    QString numericMessages(const QString &value, bool delimited) const;
    QString typeMessage(const QString &value, bool delimited, const QString &rawDelimiter) const;
    QString enumerationMessages(const QString &value) const;

    QString name; // HTML-escaped where it needs to be
    QString type;
    TypeClass kind = TypeClass::Text;
    bool isInt = false;
    bool mandatory = false;
    // The range "min:max"; colon is -1 without one.
    int colon = -1;
    QString minimum;
    QString maximum;
    // The permitted values; none when the enumeration is "null".
    QString enumeration;
    bool enumerated = false;
    bool refinementFlags = false; // any combination of the permitted letters
    bool publicationFlag = false; // a "_publ_flag" item, edited in the table editor
    bool caseFree = false;
    QStringList permitted;      // trimmed
    QStringList permittedUpper; // the same in upper case
};

#endif
