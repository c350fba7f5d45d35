// The check of one value against its dictionary definition: type, missing
// value, range and permitted values.
#include "core/cifcore.h"

#include <QRegExp>

#include <algorithm>
#include <cmath>

namespace
{

enum class TypeClass { Numeric, Code, Line, Date, Char1, Char3, Symop, Text };

// The class of a type code, in any case (compared in place: upper-casing
// the type for every value of a large loop cost more than its check). Only
// the codes of the type's length are compared.
TypeClass typeClass(const QString &type)
{
    // ASCII letters are compared in place; a type with any other character
    // goes to the library's comparison, whose case folding it keeps.
    const bool ascii = std::all_of(type.cbegin(), type.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const auto is = [&type, ascii](const char *code) {
        if (!ascii)
            return type.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
        for (int k = 0; k < type.size(); ++k) {
            const ushort c = type.at(k).unicode();
            if ((c >= 'a' && c <= 'z' ? c - 32 : c) != ushort(code[k]))
                return false;
        }
        return true;
    };
    switch (type.size()) {
    case 3:
        return is("INT") ? TypeClass::Numeric : TypeClass::Text;
    case 4:
        return is("NUMB") ? TypeClass::Numeric : is("CODE") ? TypeClass::Code
                                             : is("LINE") ? TypeClass::Line
                                                          : TypeClass::Text;
    case 5:
        return is("FLOAT") ? TypeClass::Numeric : is("UCODE") ? TypeClass::Code
                                              : is("ULINE") ? TypeClass::Line
                                              : is("SYMOP") ? TypeClass::Symop
                                                            : TypeClass::Text;
    case 6:
        return is("UCHAR1") ? TypeClass::Char1 : is("UCHAR3") ? TypeClass::Char3 : TypeClass::Text;
    case 10:
        return is("YYYY-MM-DD") ? TypeClass::Date : TypeClass::Text;
    default:
        return TypeClass::Text;
    }
}

double toNumber(const QString &text)
{
    bool ok = false;
    const double x = text.toDouble(&ok);
    return ok ? x : 0.0;
}

// The standard uncertainty in units of the number itself: "(3)" after 1.23
// means 0.03, an s.u. written with a point counts as written.
double suValue(const QString &suText, const QString &mantissa, const QString &exponent)
{
    if (suText.isEmpty())
        return 0.0;
    QString digits = suText;
    digits.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    if (digits.contains(QLatin1Char('.')))
        return toNumber(digits);
    double su = toNumber(digits);
    const int point = mantissa.indexOf(QLatin1Char('.'));
    if (point > 0)
        su *= std::pow(10.0, -(mantissa.size() - point - 1));
    if (!exponent.isEmpty())
        su *= std::pow(10.0, exponent.mid(1).toInt());
    return su;
}

// Digits and points after an optional sign: the form of most numbers in a
// large loop, which the number pattern below accepts without an s.u. or an
// exponent. Told apart by hand, as a pattern match costs more than the check.
bool isPlainNumber(const QString &value)
{
    const int size = value.size();
    int i = size > 0 && (value.at(0) == QLatin1Char('+') || value.at(0) == QLatin1Char('-')) ? 1 : 0;
    if (i >= size)
        return false;
    for (; i < size; ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('.') && !c.isDigit())
            return false;
    }
    return true;
}

QString numericMessages(const dicDataItem &entry, const QString &name, const QString &value,
                        const QString &delimiter, bool isInt)
{
    if (!delimiter.isEmpty())
        return QStringLiteral("<p>") + name + QLatin1Char(' ') + value +
               QStringLiteral(" should be a number (with no delimiters)</p>");
    if (value == QLatin1String("?") || value == QLatin1String("NOT FOUND")) {
        if (entry.mandatory)
            return QStringLiteral("<p>Mandatory item missing (") + name + QStringLiteral(") ?</p>");
        return QString();
    }
    if (value == QLatin1String("."))
        return QString();
    // One pattern object for every call (the checks run on the GUI thread
    // only): copying it and asking it for each group one by one cost more
    // than the match on a large loop.
    static QRegExp number(
        QStringLiteral("^([+\\-]?[\\d\\.]+)(\\([\\d\\.]+\\))?([Ee][+\\-]?\\d{1,3})?(\\([\\d+\\.]+\\))?$"));
    const bool plain = isPlainNumber(value);
    if (!plain && !number.exactMatch(value))
        return QStringLiteral("<p>") + name + QLatin1Char(' ') + value + QStringLiteral(" should be a number</p>");
    QString messages;
    if (isInt && value.contains(QLatin1Char('.')))
        messages += QStringLiteral("<p>") + name + QLatin1Char(' ') + value +
                    QStringLiteral(" should be an integer</p>");
    // Without an s.u. and without a range nothing more can be wrong; most
    // values of a large loop end here.
    const int colon = entry.enumerationRange.indexOf(QLatin1Char(':'));
    if (colon < 0 && !value.contains(QLatin1Char('(')))
        return messages;
    QString mantissa = value;
    QString exponent;
    QString suText;
    if (!plain) {
        const QStringList groups = number.capturedTexts();
        mantissa = groups.at(1);
        exponent = groups.at(3);
        suText = groups.at(4);
        if (!groups.at(2).isEmpty()) {
            suText = groups.at(2);
            if (!exponent.isEmpty()) {
                messages += QStringLiteral("<p>Warning: s.u. should follow exponent: ") + name + QLatin1Char(' ') +
                            value + QStringLiteral("?</p> ");
                if (!groups.at(4).isEmpty())
                    messages += QStringLiteral("<p>Two s.u.'s in ") + value + QStringLiteral("?</p>");
            }
        }
    }
    if (suText.contains(QLatin1Char('.')))
        messages += QStringLiteral("<p>esd contains decimal point: ") + name + QLatin1Char(' ') + value +
                    QStringLiteral("</p>");
    if (colon < 0)
        return messages;
    const double x = toNumber(mantissa + exponent);
    const QString minimum = entry.enumerationRange.left(colon);
    const QString maximum = entry.enumerationRange.mid(colon + 1);
    const double su = suValue(suText, mantissa, exponent);
    if (!minimum.isEmpty()) {
        const double lower = toNumber(minimum) - 3 * su;
        if (x < lower)
            messages += QStringLiteral("<p>") + name + QStringLiteral(" value (") + value +
                        QStringLiteral(") below minimum (") + QString::number(lower, 'g', 6) + QStringLiteral(")</p>");
    }
    if (!maximum.isEmpty()) {
        const double upper = toNumber(maximum) + 3 * su;
        if (x > upper)
            messages += QStringLiteral("<p>") + name + QStringLiteral(" value (") + value +
                        QStringLiteral(") above maximum (") + QString::number(upper, 'g', 6) +
                        QStringLiteral(")</p>");
    }
    return messages;
}

QString typeMessage(TypeClass kind, const QString &name, const QString &value, const QString &delimiter,
                    const QString &rawDelimiter, const QString &type)
{
    // The message is made only for a value that needs one: most values of
    // a large loop need none.
    const auto message = [&](const char *text) {
        return QStringLiteral("<p>") + name + QLatin1Char(' ') + value + QLatin1String(text) + type +
               QStringLiteral(")</p>");
    };
    const QString trimmed = value.trimmed();
    switch (kind) {
    case TypeClass::Code: {
        // White space in the word, where blanks of a bare value count as
        // underscores.
        const bool blankCounts = !delimiter.isEmpty();
        if (std::any_of(trimmed.cbegin(), trimmed.cend(),
                        [blankCounts](QChar c) { return c.isSpace() && (blankCounts || c != QLatin1Char(' ')); }))
            return message(" should be single code word? (type: ");
        break;
    }
    case TypeClass::Line:
        if (trimmed.contains(QLatin1Char('\n')) || rawDelimiter == QLatin1String(";"))
            return message(" should be single line of text? (type: ");
        break;
    case TypeClass::Date: {
        static const QRegExp date(QStringLiteral("^[0-9][0-9][0-9][0-9]\\-[0-9][0-9]\\-[0-9][0-9]$"));
        if (!date.exactMatch(trimmed))
            return message(" should be a date (type: ");
        break;
    }
    case TypeClass::Char1:
    case TypeClass::Char3:
        if (value.size() != (kind == TypeClass::Char1 ? 1 : 3))
            return message(" should be a single character (type: ");
        break;
    case TypeClass::Symop: {
        static const QRegExp symmetryCode(
            QStringLiteral("^([1-9]|[1-9][0-9]|1[0-8][0-9]|19[0-2])([_\\s][1-9][1-9][1-9])?$"));
        if (!symmetryCode.exactMatch(trimmed))
            return message(" should be a symmetry code (type: ");
        break;
    }
    default:
        break;
    }
    return QString();
}

QString enumerationMessages(const dicDataItem &entry, const QString &name, const QString &value,
                            const QString &type)
{
    const QString &enumeration = entry.enumeration;
    if (enumeration == QLatin1String("null"))
        return QString();
    // The messages are made only for a value that needs one.
    const auto notPermitted = [&]() {
        return QStringLiteral("<p>") + name + QStringLiteral(" = ") + value +
               QStringLiteral(" not a permitted value (") + enumeration + QStringLiteral(")");
    };
    const auto caseMessage = [&]() {
        return notPermitted() + (name.toLower().right(10) == QLatin1String("_publ_flag")
                                     ? QStringLiteral("<br>(try using the table editor to fix this problem)</p>")
                                     : QStringLiteral("<br>(case-sensitive)</p>"));
    };
    const QString lower = name.toLower();
    if (lower == QLatin1String("_atom_site_refinement_flags") || lower == QLatin1String("_atom_site.refinement_flags")) {
        for (const QChar c : value) {
            if (!enumeration.contains(c))
                return notPermitted() + QStringLiteral("</p>");
        }
        return QString();
    }
    const QStringList permitted = enumeration.split(QStringLiteral(",\t"));
    const bool caseFree = type.startsWith(QLatin1Char('U'), Qt::CaseInsensitive);
    if (permitted.size() == 1) {
        QString candidate = value;
        if (candidate.toUpper() != enumeration.toUpper() && enumeration.contains(QLatin1Char('_')))
            candidate.replace(QLatin1Char(' '), QLatin1Char('_'));
        if (candidate.toUpper() != enumeration.toUpper())
            return notPermitted() + QStringLiteral("</p>");
        return candidate == enumeration ? QString() : caseMessage();
    }
    QString candidate = value;
    for (const QString &option : permitted) {
        const QString allowed = option.trimmed();
        if (candidate.toUpper() == allowed.toUpper())
            return candidate == allowed || caseFree ? QString() : caseMessage();
        if (allowed.contains(QLatin1Char('_'))) {
            candidate.replace(QLatin1Char(' '), QLatin1Char('_'));
            if (candidate.toUpper() == allowed.toUpper())
                return candidate != allowed && !caseFree ? caseMessage() : QString();
        }
    }
    return notPermitted() + QStringLiteral("</p>");
}

} // namespace

QString cifCore::checkDataTypeAndValue(const dicDataItem &entry, const CifDataItem &item)
{
    QString value = item.value;
    if (value.contains(QLatin1Char('<')))
        value.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    // Names are plain words; escaping every one would cost more than the check.
    const bool plainName = !item.dataname.contains(QLatin1Char('<')) && !item.dataname.contains(QLatin1Char('&'));
    const QString name = plainName ? item.dataname : item.dataname.toHtmlEscaped();
    const QString delimiter = item.delimiter.trimmed();
    const QString &type = entry.type;
    const TypeClass kind = typeClass(type);
    if (kind == TypeClass::Numeric)
        return numericMessages(entry, name, value, delimiter,
                               type.compare(QLatin1String("INT"), Qt::CaseInsensitive) == 0);

    if (value == QLatin1String("?")) {
        if (!delimiter.isEmpty())
            return QStringLiteral("<p>Warning: use of delimiters with a question mark (") + delimiter +
                   QLatin1Char('?') + delimiter + QStringLiteral(") indicates that the value of ") + name +
                   QStringLiteral(" is literally a question mark (i.e. do not use delimiters around a question "
                                  "mark as a place holder)</p>");
        if (entry.mandatory)
            return QStringLiteral("<p>Mandatory item (") + name + QStringLiteral(") with no value?</p>");
        return QString();
    }
    if (value == QLatin1String(".") || value == QLatin1String("NOT FOUND"))
        return QString();
    return typeMessage(kind, name, value, delimiter, item.delimiter, type) +
           enumerationMessages(entry, name, value, type);
}
