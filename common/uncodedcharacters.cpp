/*
 * Rewrites text between the characters a program holds and what a CIF can hold, and words the
 * notes that report it. Writing and reading share one pass, rewritten, which walks the UTF-16
 * units, asks the caller's passes about them and handles the rejected ones by an Uncoded mode. The
 * markup step for superscripts and subscripts is separate and not called from that pass, so a
 * caller who wants "^2^" rather than a numeric code must run it first. The three kinds of note are
 * built from the same phrases, and holdsNote recognises them by one of these.
 */
#include "common/uncodedcharacters.h"

#include "common/cifcodetables.h"
#include "common/cifencoding.h"

#include <algorithm>

#include <QSet>

namespace
{

// holdsNote searches for exactly this phrase, so a new kind of note has to contain it unchanged to
// be found.
const QLatin1String noCode(" has no CIF code, and a CIF 1.1 file may hold only ASCII: it is ");
const QLatin1String codedText("written as its numeric code ");
const QLatin1String unwrittenText("written as \"?\", for no numeric code holds it");
const QLatin1String readText("kept as the file has it");
const QLatin1String readLatin1Text("kept, and a file written holds it as the UTF-8 bytes %1 in place of this file's "
                                   "byte %2");
const QLatin1String otherWay("; write it another way, or make the file a CIF 2.0 file");

// The largest code point that the six digits of a numeric code hold.
const uint largestCoded = 999999;

// The ASCII character a superscript or subscript digit or sign stands for,
// or 0.
char scriptCharacter(ushort unit, bool *superscript)
{
    *superscript = true;
    // Superscript one, two and three lie in Latin-1, apart from the block of the other
    // superscripts, so they need cases of their own and the range below starts at four.
    switch (unit) {
    case 0x2070:
        return '0';
    case 0x00B9:
        return '1';
    case 0x00B2:
        return '2';
    case 0x00B3:
        return '3';
    case 0x207A:
        return '+';
    case 0x207B:
        return '-';
    case 0x207C:
        return '=';
    case 0x207D:
        return '(';
    case 0x207E:
        return ')';
    default:
        break;
    }
    if (unit >= 0x2074 && unit <= 0x2079)
        return char('4' + (unit - 0x2074));
    *superscript = false;
    // The flag is false here for subscripts and also for characters that are no script at all, so
    // a caller must test the returned character before it trusts the flag.
    if (unit >= 0x2080 && unit <= 0x2089)
        return char('0' + (unit - 0x2080));
    // In code point order, since the offset from 0x208A indexes it: 0x208C gives offset 2, "=".
    static const char subscriptSigns[] = "+-=()";
    if (unit >= 0x208A && unit <= 0x208E)
        return subscriptSigns[unit - 0x208A];
    return 0;
}

} // namespace

QString uncodedCharacters::scriptsAsMarkup(const QString &text)
{
    QString result;
    // Everything before this index is already in result; plain text is copied in one piece when
    // the next run starts.
    int copied = 0;
    for (int k = 0; k < text.size();) {
        bool superscript = false;
        if (!scriptCharacter(text.at(k).unicode(), &superscript)) {
            ++k;
            continue;
        }
        const QChar mark = superscript ? QLatin1Char('^') : QLatin1Char('~');
        result += text.midRef(copied, k - copied);
        result += mark;
        bool same = superscript;
        char c;
        // The call overwrites same, so a run ends at a plain character or where the kind changes:
        // "²₂" becomes "^2^~2~". The first pass always succeeds, because this character was tested
        // above, so k moves on and no empty pair of marks arises.
        while (k < text.size() && (c = scriptCharacter(text.at(k).unicode(), &same)) && same == superscript) {
            result += QLatin1Char(c);
            ++k;
        }
        result += mark;
        copied = k;
    }
    // A run leaves copied at 1 or more, so 0 means that none was found.
    if (copied == 0)
        return text;
    return result + text.midRef(copied);
}

namespace
{

// What happens to a rejected character: the first and last serve writing, the middle one reading,
// where even controls survive.
enum class Uncoded { kept, keptWithNote, codedWithNote };

QString rewritten(const QString &text, bool (*passes)(QChar), Uncoded what, QStringList *notes,
                  QList<int> *lines = nullptr, bool latin1File = false)
{
    // Text that passes throughout is returned as it stands, without building a copy.
    int first = 0;
    while (first < text.size() && passes(text.at(first)))
        ++first;
    if (first == text.size())
        return text;
    QString result;
    result.reserve(text.size());
    result.append(text.constData(), first);
    // Lives for one call, so a notes list passed to several calls can receive the same note again.
    QSet<uint> named;
    int line = 1 + int(std::count(text.cbegin(), text.cbegin() + first, QLatin1Char('\n')));
    for (int k = first; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (passes(c)) {
            if (c == QLatin1Char('\n'))
                ++line;
            result += c;
            continue;
        }
        uint codePoint = c.unicode();
        // The extra step of k consumes the low half, so a pair gives one code and one note. An
        // unpaired half keeps its surrogate value, which isCharacter refuses.
        if (c.isHighSurrogate() && k + 1 < text.size() && text.at(k + 1).isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, text.at(++k));
        // A control, an unpaired surrogate or a noncharacter is no text of
        // the author's, and no CIF holds it.
        if (!uncodedCharacters::isCharacter(codePoint) && what != Uncoded::keptWithNote) {
            result += QLatin1Char('?');
            continue;
        }
        if (what == Uncoded::codedWithNote) {
            // The code keeps the file ASCII and the character readable.
            const QString code = uncodedCharacters::numericCode(codePoint);
            result += code.isEmpty() ? QStringLiteral("?") : code;
            if (uncodedCharacters::known(codePoint))
                continue;
        } else {
            result += QString::fromUcs4(&codePoint, 1);
        }
        // A text of thousands of characters without a code (a CIF in a
        // script of its own) is named one note a character, each once.
        if (what != Uncoded::kept && notes && !named.contains(codePoint)) {
            named.insert(codePoint);
            notes->append(what == Uncoded::codedWithNote ? uncodedCharacters::note(codePoint)
                          : latin1File                   ? uncodedCharacters::keptFromLatin1Note(codePoint)
                                                         : uncodedCharacters::keptNote(codePoint));
            // Appended only together with a note, so when both lists start empty, entry n of one
            // belongs to entry n of the other.
            if (lines)
                lines->append(line);
        }
    }
    return result;
}

// How the note names a character: its code, and the character itself
// where it can be seen.
QString characterNamed(uint codePoint)
{
    // Padding never shortens: 0xBD gives "00BD", while five digits stay five.
    const QString hex = QString::number(codePoint, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    const QChar::Category category = QChar::category(codePoint);
    const bool visible = category != QChar::Other_Control && category != QChar::Other_Format &&
                         category != QChar::Other_Surrogate && category != QChar::Other_NotAssigned;
    QString shown;
    if (visible)
        shown = QStringLiteral(" \"") + QString::fromUcs4(&codePoint, 1) + QLatin1Char('"');
    return QStringLiteral("The character U+") + hex + shown;
}

} // namespace

QString uncodedCharacters::written(const QString &text, bool (*passes)(QChar), bool unicodeCif, QStringList *notes)
{
    return rewritten(text, passes, unicodeCif ? Uncoded::kept : Uncoded::codedWithNote, notes);
}

QString uncodedCharacters::asRead(const QString &text, bool (*passes)(QChar), QStringList *notes, QList<int> *lines,
                                  bool latin1File)
{
    return rewritten(text, passes, Uncoded::keptWithNote, notes, lines, latin1File);
}

QString uncodedCharacters::note(uint codePoint)
{
    const QString code = numericCode(codePoint);
    return characterNamed(codePoint) + noCode + (code.isEmpty() ? QString(unwrittenText) : codedText + code) +
           otherWay;
}

QString uncodedCharacters::numericCode(uint codePoint)
{
    if (codePoint > largestCoded)
        return QString();
    // Decimal, unlike the hexadecimal of the notes: U+00B5 gives 181, hence "000181".
    return QStringLiteral("\\\\u") + QString::number(codePoint).rightJustified(6, QLatin1Char('0'));
}

bool uncodedCharacters::known(uint codePoint)
{
    const cifCodes::CodePointRange *end = cifCodes::numericCodeRanges + cifCodes::numericCodeRangeCount;
    // Finds the first range that ends at or after the code point, which needs the table in
    // ascending order without overlaps. The code point may still lie in the gap before that range:
    // with ranges 10-20 and 30-40, 25 finds 30-40 and the test of first refuses it.
    const cifCodes::CodePointRange *range = std::lower_bound(
        cifCodes::numericCodeRanges, end, codePoint,
        [](const cifCodes::CodePointRange &r, uint c) { return uint(r.last) < c; });
    return range != end && uint(range->first) <= codePoint;
}

QString uncodedCharacters::keptNote(uint codePoint)
{
    return characterNamed(codePoint) + noCode + readText + otherWay;
}

QString uncodedCharacters::keptFromLatin1Note(uint codePoint)
{
    uint byte = codePoint;
    // A code point up to 0xFF is its own byte and skips the search. A larger one is looked up
    // among the bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1: the euro sign,
    // U+20AC, is found at 0x80, and its note sets "E2 82 AC" against "80".
    for (uint code = 0x80; byte > 0xFF && code <= 0x9F; ++code) {
        if (CifEncoding::windows1252Character(code) == codePoint)
            byte = code;
    }
    // No byte of the file stands for it: the file was not read as Latin-1.
    if (byte > 0xFF)
        return keptNote(codePoint);
    const QByteArray written = QString::fromUcs4(&codePoint, 1).toUtf8().toHex(' ').toUpper();
    const QString read = QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return characterNamed(codePoint) + noCode + QString(readLatin1Text).arg(QString::fromLatin1(written), read) +
           otherWay;
}

bool uncodedCharacters::isCharacter(uint codePoint)
{
    // These three are controls by category, so they must be accepted before the category test.
    if (codePoint == '\t' || codePoint == '\n' || codePoint == '\r')
        return true;
    if (codePoint > 0x10FFFF)
        return false;
    const QChar::Category category = QChar::category(codePoint);
    // Unassigned and private-use code points pass, as neither category is refused here.
    return category != QChar::Other_Control && category != QChar::Other_Surrogate && !QChar::isNonCharacter(codePoint);
}

bool uncodedCharacters::holdsNote(const QString &text)
{
    return text.contains(noCode);
}
