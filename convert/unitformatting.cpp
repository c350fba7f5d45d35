// Unit spacing: the narrow unbreakable space "&unitsp;" between a number and
// its unit and between the parts of a compound unit. The text has already
// been through the markup conversion: the angstrom sign is "&#197;" and
// exponents are superscript elements.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"

#include <QLatin1String>
#include <QRegExp>
#include <QSet>
#include <QStringList>
#include <QStringView>

#include <bitset>

namespace {

const QString number = QStringLiteral("(\\b\\d+[\\.\\]\\)\\}]?)");
const QStringList prefixList{"d", "c", "m", "n", "p", "f", "da", "k", "M", "G"};
const QString prefixes = QLatin1Char('(') + prefixList.join(QLatin1Char('|')) + QLatin1Char(')');
const QString angstrom = QStringLiteral("&#197;");
const QString exponent = QStringLiteral("<sup>[-0-9]+</sup>\\s*");

// The units in the order of the expressions; H (henry) is not read as a
// unit directly behind a number, where it is far more often hydrogen.
QStringList units(bool withHenry, bool withAtomicMass)
{
    QStringList list = QStringList{"Da", "min", "mol", "sr", "m", "g", "s", "A", "K", "cd", "Hz", "N", "Pa",
                                   "J", "W", "C", "V", "F", "T", "Wb", "H", "lm", "lx", "Bq", "Gy", "Sv",
                                   "rad", "h", "d", "b", "l", "L", "t", "bar", "Torr", "eV", "u", "G", "e"};
    if (!withHenry)
        list.removeOne(QStringLiteral("H"));
    if (!withAtomicMass)
        list.removeOne(QStringLiteral("u"));
    return list;
}

// The generous form: a unit ends where the look-ahead allows.
QString looseUnits(bool withHenry, const QString &electron = QStringLiteral("e"))
{
    QStringList list = units(withHenry, false);
    list.last() = electron;
    return QLatin1Char('(') + list.join(QLatin1Char('|')) + QLatin1Char('|') + angstrom + QLatin1Char(')');
}

// The strict form: every letter unit ends at a word boundary.
QString strictUnits(bool withHenry)
{
    return QLatin1Char('(') + units(withHenry, true).join(QStringLiteral("\\b|")) + QStringLiteral("\\b|") + angstrom
           + QLatin1Char(')');
}

const QString looseFollower = QStringLiteral(
    "(?=Da|min|mol|sr|m|g|s|A|cd|Hz|Pa|J|T|Wb|lm|lx|Bq|Gy|Sv|rad|h|d|b|l|L|t|bar|Torr|eV|G|K|k|c|n|p|M|\\s+|$|"
    "[&,\\./<>\\?;:\\[\\]\\(\\)\\-\\+=\\d]+)");
const QString strictFollower = QStringLiteral("(?![-&])");

QRegExp regExp(const QString &pattern)
{
    return QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
}

// QRegExp's word characters: "\b" holds between one and any other character.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || (c.unicode() >= 128 && c.isMark());
}

// The characters that begin a prefix or a unit.
const std::bitset<128> &unitInitials()
{
    static const std::bitset<128> initials = [] {
        std::bitset<128> set;
        for (const QString &start : prefixList + units(true, true) + QStringList{angstrom})
            set.set(start.at(0).unicode());
        return set;
    }();
    return initials;
}

// The units, with and without a prefix, as whole words: where every unit
// ends at a word boundary and follows a blank or an exponent, a unit word
// is the whole run of word characters behind the blanks.
QSet<QString> strictUnitWords()
{
    QSet<QString> words;
    for (const QString &unit : units(true, true)) {
        words.insert(unit);
        for (const QString &prefix : prefixList)
            words.insert(prefix + unit);
    }
    return words;
}

// Whether a unit may begin at next, behind a number or a unit: any blanks,
// then an exponent or the first character of a prefix or unit; with unit
// words, an exponent, or blanks and then the angstrom sign or one of the
// words.
bool unitMayStart(const QChar *data, int size, int next, const QSet<QString> &unitWords)
{
    const int blanks = next;
    while (next < size && data[next].isSpace())
        ++next;
    if (next >= size)
        return false;
    const QStringView rest(data + next, size - next);
    const QLatin1String exponentStart("<sup>");
    if (data[next] == QLatin1Char('<') && rest.startsWith(exponentStart))
        return true;
    if (unitWords.isEmpty()) {
        const ushort c = data[next].unicode();
        return c < 128 && unitInitials().test(c);
    }
    if (next == blanks)
        return false;
    int end = next;
    while (end < size && isWordCharacter(data[end]))
        ++end;
    if (data[next] == QLatin1Char('&') && rest.startsWith(angstrom))
        return true;
    // No unit word is empty.
    return end > next && unitWords.contains(QString(data + next, end - next));
}

// Where number matches and may be followed by a unit: a digit that starts a
// word, and behind its digits and the one of ".])}" that may close them a
// place where a unit may begin. Returns the place behind the digits.
int skipNumberWithoutUnit(const QChar *data, int size, int at, const QSet<QString> &unitWords, bool *mayLead)
{
    *mayLead = false;
    const bool starts = at == 0 || !isWordCharacter(data[at - 1]);
    int behind = at + 1;
    while (behind < size && data[behind].isDigit())
        ++behind;
    if (!starts)
        return behind;
    int next = behind;
    if (next < size && QStringLiteral(".])}").contains(data[next]))
        ++next;
    *mayLead = unitMayStart(data, size, next, unitWords);
    return behind;
}

// An expression that begins with number and goes on with spacing and units,
// searched as QRegExp searches it but tried only where a number may lead a
// unit: QRegExp's own search runs the long alternations at nearly every
// place of a long text. Like any QRegExp it keeps the state of its last
// match.
class NumberExpression
{
public:
    NumberExpression() = default;
    // unitWords, for an expression whose spacing is at least one blank or an
    // exponent and whose units end at a word boundary: the words its prefix
    // and unit make.
    explicit NumberExpression(const QString &pattern, const QSet<QString> &unitWords = {})
        : anchored(regExp(QLatin1Char('^') + pattern)), unitWords(unitWords)
    {
    }

    bool isEmpty() const { return anchored.isEmpty(); }
    const QSet<QString> &words() const { return unitWords; }
    // As QRegExp::indexIn(text, from), except that no match starts inside a
    // tag: a link to the block "1A8O" must not become "1&unitsp;A8O".
    int indexIn(const QString &text, int from) const
    {
        const QChar *data = text.constData();
        const int size = text.size();
        for (int at = from; at < size; ++at) {
            if (data[at] == QLatin1Char('<')) {
                const int close = text.indexOf(QLatin1Char('>'), at);
                if (close > at)
                    at = close;
                continue;
            }
            if (!data[at].isDigit())
                continue;
            bool mayLead = false;
            const int behind = skipNumberWithoutUnit(data, size, at, unitWords, &mayLead);
            if (mayLead && anchored.indexIn(text, at, QRegExp::CaretAtOffset) == at)
                return at;
            at = behind - 1;
        }
        return -1;
    }
    int matchedLength() const { return anchored.matchedLength(); }
    QString cap(int nth) const { return anchored.cap(nth); }

private:
    QRegExp anchored;
    QSet<QString> unitWords;
};

// One pass over the text: numbers with their first unit, then the units
// that follow directly.
struct UnitPass {
    NumberExpression finder;  // empty: the first expression searches alone
    NumberExpression first;   // number, spacing, [prefix,] unit
    bool prefixed;            // the first expression captures a prefix
    QRegExp followPrefixed;   // spacing, prefix, unit, anchored
    QRegExp followPlain;      // spacing, unit, anchored
    QRegExp symbolInFilled;   // chemical symbols, words and years that are no units
    QRegExp symbolInText;     // the same in the match and the two characters after it
    bool sentenceEnd = false; // a number ending in "." ends a sentence
    bool ordinals = false;    // 5th, 1st, and an infrared band marked sh
    bool followAfterSymbol = false;
};

// The text with replacements written from the left: the expressions keep
// searching the text as it came, since none of them looks further back
// than the character before its start, and every replacement ends in the
// character its match ended in. So no replacement moves the rest of a long
// text.
class Rewriter
{
public:
    explicit Rewriter(const QString &text) : text(text) {}

    void replace(int position, int length, const QString &filled)
    {
        out.append(text.midRef(copied, position - copied));
        out.append(filled);
        copied = position + length;
    }

    QString result()
    {
        if (copied == 0)
            return text;
        out.append(text.midRef(copied));
        return out;
    }

private:
    const QString &text;
    QString out;
    int copied = 0;
};

// Spaces the units that follow at position, returns the position after them.
int spaceFollowingUnits(const QString &text, int position, UnitPass &pass, Rewriter &rewriter)
{
    for (;;) {
        // Both expressions begin with spacing and a prefix or unit.
        if (!unitMayStart(text.constData(), text.size(), position, pass.first.words()))
            return position;
        if (pass.followPrefixed.indexIn(text, position, QRegExp::CaretAtOffset) == position) {
            const QString filled = pass.followPrefixed.cap(1) + QLatin1String("&unitsp;")
                                   + pass.followPrefixed.cap(2) + pass.followPrefixed.cap(3);
            rewriter.replace(position, pass.followPrefixed.matchedLength(), filled);
            position += pass.followPrefixed.matchedLength();
        } else if (pass.followPlain.indexIn(text, position, QRegExp::CaretAtOffset) == position) {
            const QString filled = pass.followPlain.cap(1) + QLatin1String("&unitsp;") + pass.followPlain.cap(2);
            rewriter.replace(position, pass.followPlain.matchedLength(), filled);
            position += pass.followPlain.matchedLength();
        } else {
            return position;
        }
    }
}

QString runPass(const QString &text, UnitPass &pass)
{
    static const QStringList ordinalEnds{"th", "st", "sh", "bu", "et"};
    Rewriter rewriter(text);
    int search = 0;
    for (;;) {
        int start = search;
        if (!pass.finder.isEmpty()) {
            start = pass.finder.indexIn(text, search);
            if (start < 0)
                break;
        }
        const int position = pass.first.indexIn(text, start);
        if (position < 0)
            break;
        const int end = position + pass.first.matchedLength();
        // A unit glued to its number with a digit right behind it is part of
        // a code such as the entry "1A8O", not a quantity.
        if (pass.first.cap(2).isEmpty() && end < text.size() && text.at(end).isDigit()) {
            search = end;
            continue;
        }
        const QString numberText = pass.first.cap(1);
        const QString unit = pass.first.cap(pass.prefixed ? 4 : 3);
        const QString filled = pass.prefixed ? numberText + pass.first.cap(2) + QLatin1String("&unitsp;")
                                                   + pass.first.cap(3) + unit
                                             : numberText + QLatin1String("&unitsp;") + pass.first.cap(2) + unit;

        const bool symbol = pass.symbolInFilled.indexIn(filled) >= 0
                            || (!pass.symbolInText.isEmpty()
                                && pass.symbolInText.indexIn(text.mid(position, end - position + 2)) >= 0);
        if (symbol) {
            if (!pass.followAfterSymbol) {
                search = end;
                continue;
            }
        } else if (pass.ordinals && ordinalEnds.contains(unit + text.mid(end, 1))) {
            search = end;
            continue;
        } else if (text.midRef(end, 4) != QLatin1String("<sub")
                   && !(pass.sentenceEnd && numberText.endsWith(QLatin1Char('.')))) {
            rewriter.replace(position, end - position, filled);
        }
        search = spaceFollowingUnits(text, end, pass, rewriter);
    }
    return rewriter.result();
}

// Blanks around the spacer go; after a full stop a plain blank stands. As
// "\s*&unitsp;\s*" replaced by the spacer, then ".&unitsp;" by ". ", in one
// pass: a spacer never overlaps another, so each one written is one the
// second replacement sees.
QString tidySpacers(const QString &text)
{
    const QLatin1String spacer("&unitsp;");
    int at = text.indexOf(spacer);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    int copied = 0;
    for (; at >= 0; at = text.indexOf(spacer, copied)) {
        int start = at;
        while (start > copied && text.at(start - 1).isSpace())
            --start;
        int end = at + spacer.size();
        while (end < text.size() && text.at(end).isSpace())
            ++end;
        out.append(text.midRef(copied, start - copied));
        if (out.endsWith(QLatin1Char('.')))
            out.append(QLatin1Char(' '));
        else
            out.append(spacer);
        copied = end;
    }
    out.append(text.midRef(copied));
    return out;
}

// The passes of each formatting, compiled once per thread: compiling the
// long unit alternations costs far more than matching a short value, and a
// QRegExp keeps the state of its last match, so threads never share one.
struct UnitPasses {
    UnitPass prefixed;
    UnitPass plain;
};

UnitPasses previewPasses()
{
    const QString spacing = QLatin1Char('(') + QStringLiteral("\\s*|") + exponent + QLatin1Char(')');
    const QString followSpacing = QLatin1Char('(') + exponent + QStringLiteral("|\\s*)");
    const NumberExpression finder(number + QLatin1Char('(') + spacing + prefixes + QLatin1Char('?')
                                     + looseUnits(true) + QStringLiteral(")+(\\s|\\b|$|[&,\\./<>\\?;:\\[\\]\\(\\)\\{\\}\\-\\+=\\d])"));
    const QRegExp symbols =
        regExp(QStringLiteral("(Cs|Cl|Mb|Md|Mg|Gd|Ge|As|Me|<sub|nd|ne|et|[12][09][0-9][0-9]\\))"));

    UnitPass prefixedPass{finder,
                          NumberExpression(number + spacing + prefixes + looseUnits(true, QStringLiteral("e\\b"))
                                              + looseFollower),
                          true,
                          regExp(QLatin1Char('^') + followSpacing + prefixes + looseUnits(true) + looseFollower),
                          regExp(QLatin1Char('^') + followSpacing + looseUnits(true) + looseFollower),
                          symbols,
                          regExp(QStringLiteral("(Cl|As|Mb|Md|Mg|Gd|Ge|Me|Cs)"))};
    prefixedPass.sentenceEnd = true;

    UnitPass plainPass = prefixedPass;
    plainPass.first = NumberExpression(number + spacing + looseUnits(false) + looseFollower);
    plainPass.prefixed = false;
    plainPass.ordinals = true;
    return {prefixedPass, plainPass};
}

UnitPasses articlePasses()
{
    const QString spacing = QLatin1Char('(') + QStringLiteral("\\s+|") + exponent + QLatin1Char(')');
    const QString followSpacing = QLatin1Char('(') + exponent + QStringLiteral("|\\s+)");

    const QSet<QString> unitWords = strictUnitWords();
    UnitPass prefixedPass{NumberExpression(),
                          NumberExpression(number + spacing + prefixes + strictUnits(true) + strictFollower, unitWords),
                          true,
                          regExp(QLatin1Char('^') + followSpacing + prefixes + strictUnits(true) + strictFollower),
                          regExp(QLatin1Char('^') + followSpacing + strictUnits(true) + strictFollower),
                          regExp(QStringLiteral("Mb|Md|Mg|Gd|As|Ge|Me|<sub|nd|ne|et|[12][09][0-9][0-9]\\)")),
                          QRegExp()};
    prefixedPass.followAfterSymbol = true;

    UnitPass plainPass = prefixedPass;
    plainPass.first = NumberExpression(number + spacing + strictUnits(false) + strictFollower, unitWords);
    plainPass.prefixed = false;
    plainPass.symbolInFilled = regExp(QStringLiteral("[12][09][0-9][0-9]\\)"));
    return {prefixedPass, plainPass};
}

} // namespace

QString cifToHtm::unitFormat(const QString &text)
{
    // No unit of an address gets a spacer or another spelling.
    QString result = text;
    const writtenText::aside written(&result);
    result = journalStyle::replaceRegExp(result, QStringLiteral("\\bmL\\b"), QStringLiteral("ml"));
    result = journalStyle::replaceRegExp(result, QStringLiteral("\\bmg/ml\\b"), QStringLiteral("mg ml<sup>-1</sup>"));

    thread_local UnitPasses passes = previewPasses();
    result = tidySpacers(runPass(runPass(result, passes.prefixed), passes.plain));
    // Milligram split into metre and gram by the plain pass is one unit again.
    return written.back(journalStyle::replaceRegExp(result, QStringLiteral("\\bm&unitsp;g\\b"), QStringLiteral("mg")));
}

QString cifToHtm::findreplaceUnits(const QString &text)
{
    thread_local UnitPasses passes = articlePasses();
    return writtenText::outside(
        text, [](const QString &held) { return tidySpacers(runPass(runPass(held, passes.prefixed), passes.plain)); });
}
