// The members of cifRefUtil that convert between CIF markup codes and Unicode.
#include "common/cifrefutil.h"

#include "common/charactertable.h"
#include "common/cifcodetables.h"
#include "common/uncodedcharacters.h"

#include <QChar>
#include <QLatin1String>
#include <QList>
#include <QRegExp>
#include <QVector>

#include <algorithm>

namespace
{

// Letters written as codes or plain letters that no code reads back.
const CharacterText lettersWrittenOnly[] = {
    {0x22D6, "\\.l"}, {0x2299, "\\.o"}, {0x00C6, "AE"}, {0x0132, "IJ"},  {0x0152, "OE"},
    {0x00E6, "ae"},   {0x0133, "ij"},   {0x0153, "oe"}, {0x220A, "\\e"},
};

// Symbols that share the code of a Greek letter.
const CharacterText greekWrittenOnly[] = {{0x03D2, "\\U"}, {0x2126, "\\W"}};

// Spaces and dashes become plain ASCII (an em dash too: "---" is never
// written); two more ring-like characters share the degree sign's code.
const CharacterText spacesAndDashes[] = {
    {0x00A0, " "},  {0x2002, " "},  {0x2003, " "}, {0x2004, " "},   {0x2005, " "},
    {0x2007, " "},  {0x2008, " "},  {0x2009, " "}, {0x200A, " "},   {0x2010, "--"},
    {0x2013, "--"}, {0x2014, "--"}, {0x00B7, "."}, {0x00BA, "\\%"}, {0x02DA, "\\%"},
};

// Symbols of the full conversion; codes with a doubled backslash are the
// symbol codes of CIF text.
const CharacterText mathematicalSymbols[] = {
    {0x00B5, "\\m"},
    {0x00B1, "+-"},
    {0x2260, "\\\\neq"},
    {0x2261, "\\\\tb "},
    {0x2264, "<="},
    {0x2265, ">="},
    {0x2020, "\\\\dagger"},
    {0x2026, "..."},
    {0x2190, "\\\\leftarrow"},
    {0x2192, "\\\\rightarrow"},
    {0x2212, "-"},
    {0x2213, "-+"},
    {0x221E, "\\\\infty"},
    {0x223C, "\\\\sim "},
    {0x2248, "\\\\simeq"},
    {0x2243, "\\\\simeq"},
    {0x2329, "\\\\langle"},
    {0x232A, "\\\\rangle"},
    {0xFF1D, "\\\\db "},
    {0x2550, "\\\\db "},
    {0x2250, "\\\\ddb "},
};

// Single angle quotation marks, beside the typographic characters that the
// article markup writes as ASCII too.
const CharacterText quotesWrittenOnly[] = {{0x203A, "'"}, {0x2039, "'"}};

// Marks the author's cursor in the texts of the preview; it stays in place.
const ushort cursorTag = 0x2323;

// A CIF markup code: a backslash and one or two characters.
QString code(char first, char second = '\0')
{
    QString text(QLatin1Char('\\'));
    text += QLatin1Char(first);
    if (second != '\0')
        text += QLatin1Char(second);
    return text;
}

// The one-character rows of the conversion, one table per step.
struct WritingTables {
    CharacterTable latinLetters;
    CharacterTable greekLetters;
    CharacterTable spacesDashesAndAccents;
    CharacterTable symbols;
    CharacterTable quotationMarks;
};

const WritingTables &writingTables()
{
    static const WritingTables tables = [] {
        WritingTables built;
        for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
            const cifCodes::AccentCode &row = cifCodes::accentCodes[i];
            built.latinLetters.insert(row.character, code(row.mark, row.letter));
        }
        built.latinLetters.insert(lettersWrittenOnly);
        for (int i = 0; i < cifCodes::greekCodeCount; ++i)
            built.greekLetters.insert(cifCodes::greekCodes[i].character, code(cifCodes::greekCodes[i].letter));
        built.greekLetters.insert(greekWrittenOnly);
        built.spacesDashesAndAccents.insert(spacesAndDashes);
        for (int i = 0; i < cifCodes::spacingAccentCount; ++i)
            built.spacesDashesAndAccents.insert(cifCodes::spacingAccents[i].character,
                                                code(cifCodes::spacingAccents[i].mark));
        built.symbols.insert(mathematicalSymbols);
        built.quotationMarks.insert(cifCodes::plainTypography, cifCodes::plainTypographyCount);
        built.quotationMarks.insert(quotesWrittenOnly);
        return built;
    }();
    return tables;
}

// Replaces every match of pattern, left to right, by what write makes of it;
// the search goes on behind the inserted text.
template <typename Write> void replaceMatches(QString *text, const QRegExp &pattern, Write write)
{
    QRegExp expression = pattern;
    int position = 0;
    while ((position = expression.indexIn(*text, position)) != -1) {
        const QString replacement = write(expression);
        text->replace(position, expression.matchedLength(), replacement);
        position += replacement.length();
    }
}

// An ASCII letter followed by a combining mark, one expression per mark, in
// the order of the marks: a letter followed by two marks keeps the second.
const QVector<QRegExp> &combiningMarkPatterns()
{
    static const QVector<QRegExp> patterns = [] {
        QVector<QRegExp> expressions;
        for (int i = 0; i < cifCodes::combiningMarkCount; ++i)
            expressions.append(
                QRegExp(QStringLiteral("([A-Za-z])(\\x%1)").arg(uint(cifCodes::combiningMarks[i].mark), 0, 16)));
        return expressions;
    }();
    return patterns;
}

void writeCombiningMarks(QString *text)
{
    const auto hasMark = std::any_of(text->cbegin(), text->cend(), [](QChar c) {
        return c.unicode() >= cifCodes::combiningMarks[0].mark &&
               c.unicode() <= cifCodes::combiningMarks[cifCodes::combiningMarkCount - 1].mark;
    });
    if (!hasMark)
        return;
    const QVector<QRegExp> &patterns = combiningMarkPatterns();
    for (int i = 0; i < cifCodes::combiningMarkCount; ++i) {
        const cifCodes::CombiningMark &row = cifCodes::combiningMarks[i];
        replaceMatches(text, patterns.at(i), [&row](const QRegExp &match) {
            return QLatin1String(row.before) + match.cap(1) + QLatin1String(row.after);
        });
    }
}

// Escaped italic and bold tags become angle-bracket codes (with the cursor
// tag kept where it stands), then the escapes of "<", "&" and '"' are undone.
void unescapeTags(QString *text)
{
    static const struct {
        const char *pattern;
        const char *replacement; // %1 and %2: the captured texts
    } cursorTags[] = {
        {"&lt;(\\x2323)([ib])>", "\\\\langle%1%2\\\\rangle"},   {"&lt;([ib])(\\x2323)>", "\\\\langle%1%2\\\\rangle"},
        {"&lt;(\\x2323)/([ib])>", "\\\\langle%1/%2\\\\rangle"}, {"&lt;/(\\x2323)([ib])>", "\\\\langle/%1%2\\\\rangle"},
        {"&lt;/([ib])(\\x2323)>", "\\\\langle/%1%2\\\\rangle"},
    };
    for (const auto &row : cursorTags) {
        replaceMatches(text, QRegExp(QLatin1String(row.pattern)), [&row](const QRegExp &match) {
            return QLatin1String(row.replacement).arg(match.cap(1), match.cap(2));
        });
    }
    text->replace(QLatin1String("&lt;b>"), QLatin1String("\\\\langleb\\\\rangle"));
    text->replace(QLatin1String("&lt;i>"), QLatin1String("\\\\langlei\\\\rangle"));
    text->replace(QLatin1String("&lt;/b>"), QLatin1String("\\\\langle/b\\\\rangle"));
    text->replace(QLatin1String("&lt;/i>"), QLatin1String("\\\\langle/i\\\\rangle"));
    text->replace(QLatin1String("&lt;"), QLatin1String("<"));
    text->replace(QLatin1String("&amp;"), QLatin1String("&"));
    text->replace(QLatin1String("&quot;"), QLatin1String("\""));
}

} // namespace

QString cifRefUtil::cifToUnicode(const QString &text, const int &mode) const
{
    // An escaped backslash is set aside first, so that no code can begin at
    // it, and comes back as one backslash at the end.
    const QLatin1String escapedBackslash("&#92;&#92;");
    const QLatin1String backslashReference("&#92;");
    const QString backslash(QLatin1Char('\\'));

    QString result = text;
    result.replace(QLatin1String("\\\\"), escapedBackslash);
    for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
        const cifCodes::AccentCode &row = cifCodes::accentCodes[i];
        result.replace(code(row.mark, row.letter), QString(QChar(row.character)));
    }
    if (mode == 1) {
        for (int i = 0; i < cifCodes::greekCodeCount; ++i) {
            const cifCodes::GreekCode &row = cifCodes::greekCodes[i];
            result.replace(code(row.letter), QString(QChar(row.character)));
        }
    }
    // The em dash before the en dash; the two-character spacing accents
    // after the letters, whose codes begin with the same two characters.
    result.replace(QLatin1String("---"), QString(QChar(0x2014)));
    result.replace(QLatin1String("--"), QString(QChar(0x2013)));
    for (int i = 0; i < cifCodes::spacingAccentCount; ++i) {
        const cifCodes::SpacingAccent &row = cifCodes::spacingAccents[i];
        result.replace(code(row.mark), QString(QChar(row.character)));
    }
    result.replace(escapedBackslash, backslash);
    result.replace(backslashReference, backslash);
    return result;
}

QString cifRefUtil::unicodeToCif(const QString &text, const int &mode)
{
    const bool full = mode == 1;
    QString result = text;
    // A backslash of the text must not be read as the start of a code.
    result.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    if (full)
        result.remove(QChar(0x00A0));
    const WritingTables &tables = writingTables();
    result = tables.latinLetters.apply(result);
    if (full)
        result = tables.greekLetters.apply(result);
    result = tables.spacesDashesAndAccents.apply(result);
    writeCombiningMarks(&result);
    if (full)
        result = tables.symbols.apply(result);
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    if (full) {
        // Twice, for text that was escaped twice over ("&amp;lt;i>").
        unescapeTags(&result);
        result.replace(QLatin1String("&gt;"), QLatin1String(">"));
        unescapeTags(&result);
    }
    result = tables.quotationMarks.apply(result);
    // A Greek letter or symbol that the reduced conversion left has a CIF
    // code all the same: any code is better than a character CIF 1.1 text
    // cannot hold.
    if (!full)
        result = tables.symbols.apply(tables.greekLetters.apply(result));
    result = uncodedCharacters::scriptsAsMarkup(result);

    // Every character still outside printable ASCII and white space (as
    // QChar::isSpace, and so "\s" of a regular expression, sees it) is
    // written for the CIF's version, with a log line for each that CIF 1.1
    // text cannot hold.
    QStringList notes;
    result = uncodedCharacters::written(
        result,
        [](QChar c) {
            const ushort unit = c.unicode();
            return (unit >= 0x20 && unit <= 0x7E) || c.isSpace() || unit == cursorTag;
        },
        unicodeCif, &notes);
    for (const QString &note : qAsConst(notes))
        reflogmsg(note, 1);
    return result;
}
