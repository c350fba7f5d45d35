// The check of one value against its dictionary definition: type, missing
// value, range and permitted values.
#include "core/cifvaluerules.h"

#include <QRegExp>

#include <algorithm>
#include <cmath>

namespace
{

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

// Equality with a short constant, the size compared first: most values
// are neither "?" nor "." nor "NOT FOUND".
bool is(const QString &value, QLatin1String text)
{
    return value.size() == text.size() && value == text;
}

bool holds(const QString &text, QChar c)
{
    return std::find(text.cbegin(), text.cend(), c) != text.cend();
}

// The text trimmed; the text itself (shared, not copied) when there is
// nothing to trim, as for nearly every value and delimiter.
QString trimmedText(const QString &text)
{
    if (text.isEmpty() || (!text.at(0).isSpace() && !text.at(text.size() - 1).isSpace()))
        return text;
    return text.trimmed();
}

} // namespace

// The class of a type code, in any case. Only the codes of the type's
// length are compared.
cifValueRules::TypeClass cifValueRules::typeClass(const QString &type)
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

cifValueRules::cifValueRules(const dicDataItem &entry, const QString &dataName)
    : type(entry.type), kind(typeClass(entry.type)), mandatory(entry.mandatory), enumeration(entry.enumeration)
{
    // Names are plain words; escaping every one would cost more than the check.
    name = holds(dataName, QLatin1Char('<')) || holds(dataName, QLatin1Char('&')) ? dataName.toHtmlEscaped()
                                                                                  : dataName;
    isInt = type.compare(QLatin1String("INT"), Qt::CaseInsensitive) == 0;
    colon = entry.enumerationRange.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        minimum = entry.enumerationRange.left(colon);
        maximum = entry.enumerationRange.mid(colon + 1);
    }
    enumerated = enumeration != QLatin1String("null");
    if (!enumerated)
        return;
    const QString lower = name.toLower();
    refinementFlags = lower == QLatin1String("_atom_site_refinement_flags") ||
                      lower == QLatin1String("_atom_site.refinement_flags");
    publicationFlag = lower.right(10) == QLatin1String("_publ_flag");
    caseFree = type.startsWith(QLatin1Char('U'), Qt::CaseInsensitive);
    permitted = enumeration.split(QStringLiteral(",\t"));
    // One permitted value is compared as the enumeration stands.
    if (permitted.size() > 1) {
        for (QString &option : permitted)
            option = option.trimmed();
    }
    for (const QString &option : qAsConst(permitted))
        permittedUpper.append(option.toUpper());
}

QString cifValueRules::messages(const QString &given, const QString &rawDelimiter) const
{
    // Nearly every value is used as it is, with no copy made.
    QString escaped;
    if (holds(given, QLatin1Char('<')))
        escaped = QString(given).replace(QLatin1Char('<'), QLatin1String("&lt;"));
    const QString &value = escaped.isNull() ? given : escaped;
    const bool delimited = std::any_of(rawDelimiter.cbegin(), rawDelimiter.cend(), [](QChar c) { return !c.isSpace(); });
    if (kind == TypeClass::Numeric)
        return numericMessages(value, delimited);

    if (is(value, QLatin1String("?"))) {
        if (delimited) {
            const QString delimiter = rawDelimiter.trimmed();
            return QStringLiteral("<p>Warning: use of delimiters with a question mark (") + delimiter +
                   QLatin1Char('?') + delimiter + QStringLiteral(") indicates that the value of ") + name +
                   QStringLiteral(" is literally a question mark (i.e. do not use delimiters around a question "
                                  "mark as a place holder)</p>");
        }
        if (mandatory)
            return QStringLiteral("<p>Mandatory item (") + name + QStringLiteral(") with no value?</p>");
        return QString();
    }
    if (is(value, QLatin1String(".")) || is(value, QLatin1String("NOT FOUND")))
        return QString();
    const QString typeFound = typeMessage(value, delimited, rawDelimiter);
    if (!enumerated)
        return typeFound;
    return typeFound + enumerationMessages(value);
}

QString cifValueRules::numericMessages(const QString &value, bool delimited) const
{
    if (delimited)
        return QStringLiteral("<p>") + name + QLatin1Char(' ') + value +
               QStringLiteral(" should be a number (with no delimiters)</p>");
    if (is(value, QLatin1String("?")) || is(value, QLatin1String("NOT FOUND"))) {
        if (mandatory)
            return QStringLiteral("<p>Mandatory item missing (") + name + QStringLiteral(") ?</p>");
        return QString();
    }
    if (is(value, QLatin1String(".")))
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
    if (isInt && holds(value, QLatin1Char('.')))
        messages += QStringLiteral("<p>") + name + QLatin1Char(' ') + value +
                    QStringLiteral(" should be an integer</p>");
    // Without an s.u. and without a range nothing more can be wrong; most
    // values of a large loop end here.
    if (colon < 0 && !holds(value, QLatin1Char('(')))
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

QString cifValueRules::typeMessage(const QString &value, bool delimited, const QString &rawDelimiter) const
{
    // The message is made only for a value that needs one: most values of
    // a large loop need none.
    const auto message = [&](const char *text) {
        return QStringLiteral("<p>") + name + QLatin1Char(' ') + value + QLatin1String(text) + type +
               QStringLiteral(")</p>");
    };
    switch (kind) {
    case TypeClass::Code: {
        // White space in the word, where blanks of a bare value count as
        // underscores.
        // Nearly every value holds no white space at all.
        if (std::none_of(value.cbegin(), value.cend(), [](QChar c) { return c.isSpace(); }))
            break;
        const QStringRef trimmed = QStringRef(&value).trimmed();
        const bool blankCounts = delimited;
        if (std::any_of(trimmed.cbegin(), trimmed.cend(),
                        [blankCounts](QChar c) { return c.isSpace() && (blankCounts || c != QLatin1Char(' ')); }))
            return message(" should be single code word? (type: ");
        break;
    }
    case TypeClass::Line:
        if (QStringRef(&value).trimmed().contains(QLatin1Char('\n')) || rawDelimiter == QLatin1String(";"))
            return message(" should be single line of text? (type: ");
        break;
    case TypeClass::Date: {
        static const QRegExp date(QStringLiteral("^[0-9][0-9][0-9][0-9]\\-[0-9][0-9]\\-[0-9][0-9]$"));
        if (!date.exactMatch(trimmedText(value)))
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
        if (!symmetryCode.exactMatch(trimmedText(value)))
            return message(" should be a symmetry code (type: ");
        break;
    }
    default:
        break;
    }
    return QString();
}

QString cifValueRules::enumerationMessages(const QString &value) const
{
    // The messages are made only for a value that needs one.
    const auto notPermitted = [&]() {
        return QStringLiteral("<p>") + name + QStringLiteral(" = ") + value +
               QStringLiteral(" not a permitted value (") + enumeration + QStringLiteral(")");
    };
    const auto caseMessage = [&]() {
        return notPermitted() + (publicationFlag ? QStringLiteral("<br>(try using the table editor to fix this problem)</p>")
                                                 : QStringLiteral("<br>(case-sensitive)</p>"));
    };
    if (refinementFlags) {
        for (const QChar c : value) {
            if (!enumeration.contains(c))
                return notPermitted() + QStringLiteral("</p>");
        }
        return QString();
    }
    QString candidate = value;
    QString upper = candidate.toUpper();
    // A blank of the value counts as the underscore of a permitted value
    // that has one; from then on for the values after it too.
    const auto blanksToUnderscores = [&]() {
        if (!holds(candidate, QLatin1Char(' ')))
            return;
        candidate.replace(QLatin1Char(' '), QLatin1Char('_'));
        upper = candidate.toUpper();
    };
    if (permitted.size() == 1) {
        if (upper != permittedUpper.first() && holds(enumeration, QLatin1Char('_')))
            blanksToUnderscores();
        if (upper != permittedUpper.first())
            return notPermitted() + QStringLiteral("</p>");
        return candidate == enumeration ? QString() : caseMessage();
    }
    for (int k = 0; k < permitted.size(); ++k) {
        const QString &allowed = permitted.at(k);
        if (upper == permittedUpper.at(k))
            return candidate == allowed || caseFree ? QString() : caseMessage();
        if (holds(allowed, QLatin1Char('_'))) {
            blanksToUnderscores();
            if (upper == permittedUpper.at(k))
                return candidate != allowed && !caseFree ? caseMessage() : QString();
        }
    }
    return notPermitted() + QStringLiteral("</p>");
}
