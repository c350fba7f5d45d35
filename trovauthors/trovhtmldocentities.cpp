#include "trovauthors/trovhtmldoc.h"
#include "trovauthors/application.h"
#include "trovauthors/trovhtmldocentitytable.h"

#include "common/articleentities.h"
#include "convert/htmltokens.h"

#include <QHash>
#include <QLatin1String>
#include <QSet>
#include <QVector>

#include <algorithm>

#include <limits>

namespace
{

// The helper's own rows by character; a null replacement keeps the character.
const QHash<ushort, QLatin1String> &ownReplacements()
{
    static const QHash<ushort, QLatin1String> table = [] {
        QHash<ushort, QLatin1String> byCharacter;
        byCharacter.reserve(trovEntityRowCount);
        for (int i = 0; i < trovEntityRowCount; ++i)
            byCharacter.insert(trovEntityRows[i].character, QLatin1String(trovEntityRows[i].replacement));
        return byCharacter;
    }();
    return table;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The value of a digit of the base, or -1.
int digitValue(QChar c, bool hexadecimal)
{
    if (isAsciiDigit(c))
        return c.unicode() - '0';
    const ushort lower = c.unicode() | 0x20;
    return hexadecimal && lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A numeric character reference: "&#", decimal digits or "x" (or "X") and
// hexadecimal digits, and ";".
struct NumericReference {
    int end = -1; // the index of its ";", or -1 where none stands
    bool hexadecimal = false;
    bool tooLong = false; // a number beyond what an int holds
    qlonglong number = 0;
};

NumericReference numericReference(const QString &text, int at)
{
    NumericReference reference;
    int first = at + 2;
    reference.hexadecimal = first < text.size() && (text.at(first).unicode() | 0x20) == 'x';
    if (reference.hexadecimal)
        ++first;
    int i = first;
    for (int digit; i < text.size() && (digit = digitValue(text.at(i), reference.hexadecimal)) >= 0; ++i) {
        if (reference.tooLong)
            continue;
        reference.number = reference.number * (reference.hexadecimal ? 16 : 10) + digit;
        reference.tooLong = reference.number > std::numeric_limits<int>::max();
    }
    if (i > first && i < text.size() && text.at(i) == QLatin1Char(';'))
        reference.end = i;
    return reference;
}

// Every numeric reference above 62 as its character, each examined once
// from the left; decimal references up to ">" stay, and hexadecimal ones
// become them, so markup characters never appear.
QString decodeReferences(const QString &text)
{
    QString result;
    result.reserve(text.size());
    int copied = 0;
    for (int at = text.indexOf(QLatin1String("&#")); at >= 0; at = text.indexOf(QLatin1String("&#"), at + 1)) {
        const NumericReference reference = numericReference(text, at);
        // One too long to be a number stays as written.
        if (reference.end < 0 || reference.tooLong || (reference.number <= 62 && !reference.hexadecimal))
            continue;
        result.append(text.midRef(copied, at - copied));
        if (reference.number <= 62) {
            result.append(QLatin1String("&#") + QString::number(reference.number) + QLatin1Char(';'));
        } else {
            // Beyond the last code point no character is named: U+FFFD stands in.
            const uint code = reference.number > 0x10FFFF ? 0xFFFD : uint(reference.number);
            if (code > 0xFFFF) {
                result.append(QChar(QChar::highSurrogate(code)));
                result.append(QChar(QChar::lowSurrogate(code)));
            } else {
                result.append(QChar(ushort(code)));
            }
        }
        copied = reference.end + 1;
        // The search goes on after the reference's ampersand; what the
        // reference became is never read again.
        at = reference.end;
    }
    result.append(text.midRef(copied));
    return result;
}

// The entity names the helper's article may hold: those of the main
// program's name table, those the helper's own character table writes, and
// "Quot", in which the data-file captions write a double quote. The article's
// document type declares them all.
bool isDeclaredName(const QString &name)
{
    static const QSet<QString> own = [] {
        QSet<QString> names{QStringLiteral("Quot")};
        for (int i = 0; i < trovEntityRowCount; ++i) {
            const QString replacement = QString::fromLatin1(trovEntityRows[i].replacement);
            for (int at = replacement.indexOf(QLatin1Char('&')); at >= 0;
                 at = replacement.indexOf(QLatin1Char('&'), at + 1)) {
                const int end = replacement.indexOf(QLatin1Char(';'), at);
                if (end > at + 1)
                    names.insert(replacement.mid(at + 1, end - at - 1));
            }
        }
        return names;
    }();
    return articleEntities::isArticleName(name) || own.contains(name);
}

// A character of an entity name as the article's parser reads it.
bool isNameCharacter(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('-');
}

// A quoted attribute value of a start tag: its range, quotes left out, and
// its quote.
struct Value {
    int from;
    int to;
    QChar quote;
};

// Whether the table's form of the character would end a value or put a
// tag in it.
bool differsInValue(QChar c)
{
    if (c.unicode() < 0xA0)
        return false;
    switch (c.unicode()) {
    case 0xFF02: // the fullwidth forms of the quotes and of "<"
    case 0xFF07:
    case 0xFF1C:
        return true;
    default:
        break;
    }
    const auto found = ownReplacements().constFind(c.unicode());
    if (found == ownReplacements().constEnd() || found.value().data() == nullptr)
        return false;
    const QLatin1String replacement = found.value();
    for (int i = 0; i < replacement.size(); ++i) {
        const char each = replacement.at(i).toLatin1();
        if (each == '"' || each == '\'' || each == '<')
            return true;
    }
    return false;
}

// The quoted values of the markup's start tags, in text order; only a
// text that holds a character whose form differs inside a value is read
// for them.
QVector<Value> quotedValues(const QString &markup)
{
    QVector<Value> values;
    if (std::none_of(markup.cbegin(), markup.cend(), differsInValue))
        return values;
    for (const htmlTokens::Token &token : htmlTokens::read(markup)) {
        if (token.kind != htmlTokens::Token::StartTag)
            continue;
        for (const htmlTokens::Attribute &attribute : token.attributes) {
            if (!attribute.quote.isNull() && attribute.valueTo > attribute.valueFrom)
                values.append({attribute.valueFrom, attribute.valueTo, attribute.quote});
        }
    }
    return values;
}

// What the table writes for a character inside a value ended by quote: the
// same, but that quote as its reference, and a character the table writes
// as markup as itself, so that no quote ends the value early and no tag
// stands in it.
void appendInValue(QString *result, QChar c, const QLatin1String &replacement, QChar quote)
{
    if (replacement.data() == nullptr || QString(replacement).contains(QLatin1Char('<'))) {
        result->append(c);
        return;
    }
    for (int i = 0; i < replacement.size(); ++i) {
        const QChar each = replacement.at(i);
        if (each == quote)
            result->append(QLatin1String("&#") + QString::number(quote.unicode()) + QLatin1Char(';'));
        else
            result->append(each);
    }
}

} // namespace

QString trovHtmlDoc::htmtosgmlEnts(const QString &text)
{
    const QString decoded = decodeReferences(text);
    const QHash<ushort, QLatin1String> &own = ownReplacements();
    const QVector<Value> values = quotedValues(decoded);
    int nextValue = 0;
    QString result;
    result.reserve(decoded.size() + decoded.size() / 8);
    for (int at = 0; at < decoded.size(); ++at) {
        const QChar c = decoded.at(at);
        while (nextValue < values.size() && values.at(nextValue).to <= at)
            ++nextValue;
        const QChar quote =
            nextValue < values.size() && values.at(nextValue).from <= at ? values.at(nextValue).quote : QChar();
        const ushort code = c.unicode();
        if (code >= 0xFF01 && code <= 0xFF5E) {
            // Fullwidth forms of printable ASCII fold to ASCII; a "<" so
            // made is a character of the text, never the start of a tag.
            const QChar folded(ushort(code - 0xFF01 + 0x21));
            if (folded == QLatin1Char('<') || folded == quote)
                result.append(QLatin1String("&#") + QString::number(folded.unicode()) + QLatin1Char(';'));
            else
                result.append(folded);
            continue;
        }
        if (code < 0xA0) {
            result.append(c);
            continue;
        }
        const auto found = own.constFind(code);
        const QLatin1String replacement =
            found == own.constEnd() ? articleEntities::referenceName(code) : found.value();
        if (!quote.isNull())
            appendInValue(&result, c, replacement, quote);
        else if (replacement.data() == nullptr)
            result.append(c);
        else
            result.append(replacement);
    }
    // Last, so that a name that only the folding above completed counts too.
    result.replace(QLatin1String("&degrees;"), QLatin1String("&deg;"));
    return result;
}

QString trovHtmlDoc::undeclaredNamesAsReferences(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    int copied = 0;
    bool formula = false;
    const int size = text.size();
    for (int at = 0; at < size; ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('<')) {
            const QStringRef tag = text.midRef(at, 5);
            if (tag.startsWith(QLatin1String("<fi>")) || tag.startsWith(QLatin1String("<fd>")))
                formula = true;
            else if (tag == QLatin1String("</fi>") || tag == QLatin1String("</fd>"))
                formula = false;
            continue;
        }
        if (c != QLatin1Char('&') || formula || at + 1 >= size || !isAsciiLetter(text.at(at + 1)))
            continue;
        int end = at + 2;
        while (end < size && (isAsciiLetter(text.at(end)) || isAsciiDigit(text.at(end))))
            ++end;
        if (end >= size || text.at(end) != QLatin1Char(';') || isDeclaredName(text.mid(at + 1, end - at - 1)))
            continue;
        const QString reference = text.mid(at, end + 1 - at);
        const QString numbers = Application::mathmlToUnicode(reference);
        if (numbers == reference)
            continue;
        result += text.midRef(copied, at - copied) + numbers;
        copied = end + 1;
        at = end;
    }
    return copied == 0 ? text : result + text.midRef(copied);
}

QString trovHtmlDoc::undeclaredReferencesAsText(const QString &text)
{
    // The parser reads "&" and a letter as a reference to the name that
    // follows, with or without its ";", "&#" and a digit as a character
    // number, "&#" and a letter as a function name; any other "&" is a
    // character of the text.
    return articleEntities::ampersandsAsText(text, [](const QString &markup, int at) {
        const QChar next = at + 1 < markup.size() ? markup.at(at + 1) : QChar();
        if (isAsciiLetter(next)) {
            int end = at + 2;
            while (end < markup.size() && isNameCharacter(markup.at(end)))
                ++end;
            return isDeclaredName(markup.mid(at + 1, end - at - 1));
        }
        if (next != QLatin1Char('#') || at + 2 >= markup.size())
            return true;
        if (!isAsciiDigit(markup.at(at + 2)))
            return !isAsciiLetter(markup.at(at + 2));
        const NumericReference reference = numericReference(markup, at);
        return !reference.tooLong && reference.number <= 0x10FFFF;
    });
}
