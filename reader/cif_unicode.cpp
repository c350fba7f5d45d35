#include "reader/cif_unicode.h"

#include "common/charactertable.h"
#include "common/cifcodetables.h"
#include "common/cifencoding.h"
#include "common/uncodedcharacters.h"

#include <algorithm>
#include <iterator>

namespace {

bool deleted(ushort c)
{
    return c == 0xFEFF || c <= 0x0008 || c == 0x000B || c == 0x000C || (c >= 0x000E && c <= 0x001F)
           || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || (c >= 0xE000 && c <= 0xF8FF)
           || CIF_UNICODE::isFrameMark(c);
}

bool keptAsItIs(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 0x20 && u <= 0x7E) || (u >= 0x09 && u <= 0x0D))
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

// The rows that the shared code tables do not hold. Every backslash in
// these texts is one backslash of the code.
const CharacterText capitalRows[] = {
    {0x00A0, ""}, {0x00C6, "AE"}, {0x00D7, "\\\\times"}, {0x0132, "IJ"}, {0x0152, "OE"},
};
const CharacterText smallRows[] = {
    {0x22D6, "\\.l"}, {0x2299, "\\.o"}, {0x220A, "\\e"}, {0x00E6, "ae"}, {0x0133, "ij"}, {0x0153, "oe"},
};
const CharacterText greekRows[] = {
    {0x03D2, "\\U"},
    {0x2126, "\\W"},
};
// The middle dot is not here: a run of three of them is read first.
const CharacterText symbolRows[] = {
    {0x00B1, "+-"},          {0x00B5, "\\m"},           {0x00BA, "\\%"},          {0x2260, "\\\\neq"},
    {0x2261, "\\\\tb "},     {0x2264, "<="},            {0x2265, ">="},           {0x2009, ""},
    {0x2010, "--"},          {0x2013, "--"},            {0x2014, "---"},          {0x2020, "\\\\dagger"},
    {0x2026, "..."},         {0x2190, "\\\\leftarrow"}, {0x2192, "\\\\rightarrow"}, {0x2212, "-"},
    {0x2213, "-+"},          {0x221E, "\\\\infty"},     {0x223C, "\\\\sim "},     {0x2248, "\\\\simeq"},
    {0x2243, "\\\\simeq"},   {0x2329, "\\\\langle"},    {0x232A, "\\\\rangle"},   {0x02DA, "\\%"},
    {0xFF1D, "\\\\db "},     {0x2550, "\\\\db "},       {0x2250, "\\\\ddb "},
};

const ushort middleDot = 0x00B7;

QString code(char mark, char letter)
{
    QString text = QStringLiteral("\\") + QLatin1Char(mark);
    if (letter)
        text += QLatin1Char(letter);
    return text;
}

// The accented letters of the shared table go to the capitals' step, except
// the one capital with a caron that the small letters' step carries.
bool capitalStep(const cifCodes::AccentCode &row)
{
    return QChar(row.letter).isUpper() && row.character != 0x01CD;
}

CharacterTable accentRows(const CharacterText *own, int ownCount, bool capitals)
{
    CharacterTable table;
    table.insert(own, ownCount);
    for (int k = 0; k < cifCodes::accentCodeCount; ++k) {
        const cifCodes::AccentCode &row = cifCodes::accentCodes[k];
        if (capitalStep(row) == capitals)
            table.insert(row.character, code(row.mark, row.letter));
    }
    return table;
}

const CharacterTable &accentTable(bool capitals)
{
    static const CharacterTable capital = accentRows(capitalRows, int(std::size(capitalRows)), true);
    static const CharacterTable small = accentRows(smallRows, int(std::size(smallRows)), false);
    return capitals ? capital : small;
}

const CharacterTable &greekTable()
{
    static const CharacterTable table = [] {
        CharacterTable built;
        for (int k = 0; k < cifCodes::greekCodeCount; ++k)
            built.insert(cifCodes::greekCodes[k].character, code(cifCodes::greekCodes[k].letter, 0));
        built.insert(greekRows);
        return built;
    }();
    return table;
}

const CharacterTable &symbolTable()
{
    static const CharacterTable table = [] {
        CharacterTable built;
        for (int k = 0; k < cifCodes::spacingAccentCount; ++k)
            built.insert(cifCodes::spacingAccents[k].character, code(cifCodes::spacingAccents[k].mark, 0));
        built.insert(symbolRows);
        return built;
    }();
    return table;
}

// Every row replaces a character outside ASCII: runs of ASCII are copied
// as they are, and only the characters beyond are looked up.
QString applyBeyondAscii(const CharacterTable &table, const QString &text)
{
    QString result;
    int copied = 0;
    const QChar *characters = text.constData();
    for (int k = 0; k < text.size(); ++k) {
        if (characters[k].unicode() < 0x80)
            continue;
        // Room for the text and a few codes, so that a text with many
        // characters beyond ASCII is not copied once per character.
        if (copied == 0)
            result.reserve(text.size() + text.size() / 8 + 16);
        result += text.midRef(copied, k - copied);
        result += table.apply(QString(characters[k]));
        copied = k + 1;
    }
    if (copied == 0)
        return text;
    result += text.midRef(copied);
    return result;
}

} // namespace

QString CIF_UNICODE::windows1252Controls(const QString &text)
{
    QString result = text;
    QChar *characters = nullptr;
    for (int k = 0; k < text.size(); ++k) {
        const ushort character = CifEncoding::windows1252Character(text.at(k).unicode());
        if (!character)
            continue;
        if (!characters)
            characters = result.data();
        characters[k] = QChar(character);
    }
    return result;
}

QString CIF_UNICODE::uniToCifText(const QString &text, QStringList *notes, QList<int> *lines, bool latin1File)
{
    // Most CIF text is ASCII from its start: the steps change nothing there,
    // and a whole CIF written back need not pass through them.
    int plain = 0;
    const QChar *characters = text.constData();
    while (plain < text.size()) {
        const ushort c = characters[plain].unicode();
        if ((c < 0x20 || c > 0x7E) && c != '\t' && c != '\n' && c != '\r')
            break;
        ++plain;
    }
    if (plain == text.size())
        return text;
    return uniToCifUncoded(
        uniToCifSymbolsSpec(
            uniToCifSymbolsGrk(uniToCifAccentsLC(uniToCifAccentsUC(windows1252Controls(uniToCifClean(text)))))),
        notes, lines, latin1File);
}

QString CIF_UNICODE::uniToCifClean(const QString &text)
{
    QString result;
    int copied = 0;
    const QChar *characters = text.constData();
    for (int k = 0; k < text.size(); ++k) {
        // A character beyond U+FFFF is a pair of surrogates, and the
        // author's text (CIF 2.0 may hold it): only a surrogate without its
        // other half goes, such as a byte a CIF 2.0 file held that is not
        // UTF-8.
        if (characters[k].isHighSurrogate() && k + 1 < text.size() && characters[k + 1].isLowSurrogate()) {
            ++k;
            continue;
        }
        const ushort c = characters[k].unicode();
        const bool separator = CIF_UNICODE::isSeparator(c);
        if (!separator && !deleted(c))
            continue;
        result += text.midRef(copied, k - copied);
        if (separator)
            result += QLatin1Char(' ');
        copied = k + 1;
    }
    if (copied == 0)
        return text;
    result += text.midRef(copied);
    return result;
}

bool CIF_UNICODE::isDeleted(ushort c)
{
    return deleted(c);
}

bool CIF_UNICODE::holdsTextBreak(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return isFrameMark(c.unicode()) || isSeparator(c.unicode()); });
}

QString CIF_UNICODE::withoutTextBreaks(const QString &text)
{
    if (!holdsTextBreak(text))
        return text;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (isSeparator(c.unicode()))
            result += QLatin1Char(' ');
        else if (!isFrameMark(c.unicode()))
            result += c;
    }
    return result;
}

QString CIF_UNICODE::uniToCifAccentsUC(const QString &text)
{
    return applyBeyondAscii(accentTable(true), text);
}

QString CIF_UNICODE::uniToCifAccentsLC(const QString &text)
{
    return applyBeyondAscii(accentTable(false), text);
}

QString CIF_UNICODE::uniToCifSymbolsGrk(const QString &text)
{
    return applyBeyondAscii(greekTable(), text);
}

QString CIF_UNICODE::uniToCifSymbolsSpec(const QString &text)
{
    // Three middle dots in a row are an ellipsis, counted from the left;
    // a dot left over is a centred dot.
    if (!text.contains(QChar(middleDot)))
        return applyBeyondAscii(symbolTable(), text);
    QString dots;
    dots.reserve(text.size());
    for (int k = 0; k < text.size();) {
        if (text.at(k).unicode() != middleDot) {
            dots += text.at(k++);
            continue;
        }
        int run = 0;
        while (k < text.size() && text.at(k).unicode() == middleDot) {
            ++run;
            ++k;
        }
        for (int group = 0; group < run / 3; ++group)
            dots += QStringLiteral("...");
        for (int single = 0; single < run % 3; ++single)
            dots += QStringLiteral("\\\\cdot");
    }
    return applyBeyondAscii(symbolTable(), dots);
}

QString CIF_UNICODE::uniToCifUncoded(const QString &text, QStringList *notes, QList<int> *lines, bool latin1File)
{
    return uncodedCharacters::asRead(uncodedCharacters::scriptsAsMarkup(text), keptAsItIs, notes, lines, latin1File);
}
