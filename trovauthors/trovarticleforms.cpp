/*
 * Rewrites converter markup and article text in separate passes. balancedFormats cuts a text at
 * its paragraph tags and lets writeRun repair the formats of each run, while the footnote
 * functions share one written form of notes and references and take the note texts out before they
 * treat the references. The last passes work on the whole article: withoutRefusedCharacters has to
 * come before withCharacterNumbers, which would write a refused character beyond ASCII as a plain
 * number that can no longer be recognised. Apart from compiled patterns nothing is kept between
 * calls.
 */
#include "trovauthors/trovarticleforms.h"

#include "common/asciichars.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <algorithm>

namespace trovArticleForms
{

namespace
{

bool isFormat(QStringView name)
{
    for (const char *each : {"b", "i", "u", "sub", "sup", "styled-content"}) {
        // The comparison is exact in case, so a tag written "B" is no format and is copied as
        // ordinary text.
        if (name == QLatin1String(each))
            return true;
    }
    return false;
}

// A tag of the run: its place in the text, name, and whether it ends.
struct Tag {
    // Both offsets count from the start of the whole text, not of the run, and "to" lies just past
    // the closing ">".
    int from;
    int to;
    QString name;
    bool end;
};

// How many formats closed across another are opened again: as a browser
// does, a few, so that a run of crossings costs no more than its length.
constexpr int reopenedAtMost = 8;

// The formats of one paragraph's run, given the formats opened first.
// Appends the run as written anew to *out; the names closed while not open
// are appended to *unopened.
void writeRun(const QString &text, int from, int to, const QVector<Tag> &tags, const QStringList &opened,
              QString *out, QStringList *unopened)
{
    struct Open {
        QString name;
        QString start; // the start tag as written
    };
    // The formats open at this point, innermost last.
    QVector<Open> stack;
    // How often each name stands in the stack. It has to change with every push and pop: the
    // search for a format to close relies on it to know that the name is there, and would
    // otherwise run into an empty stack.
    QHash<QString, int> counts;
    // Formats closed by an end and not opened again: their own ends close
    // nothing more.
    QHash<QString, int> dropped;
    const auto open = [&](const QString &name, const QString &start) {
        stack.append({name, start});
        ++counts[name];
        out->append(start);
    };
    // These starts are made up, so they carry no attributes.
    for (const QString &name : opened)
        open(name, QLatin1Char('<') + name + QLatin1Char('>'));
    bool formula = false;
    int copied = from;
    for (const Tag &tag : tags) {
        out->append(text.midRef(copied, tag.from - copied));
        copied = tag.to;
        const QStringRef written = text.midRef(tag.from, tag.to - tag.from);
        if (tag.name == QLatin1String("fi")) {
            // A formula begins and ends once within the paragraph.
            if (formula == tag.end)
                out->append(written);
            // Also right after a tag that was left out: a second start leaves this true, a stray
            // end leaves it false.
            formula = !tag.end;
            continue;
        }
        if (!isFormat(tag.name)) {
            out->append(written);
            continue;
        }
        // Neither written nor counted. A "b" opened before the formula and ended inside it thus
        // stays open beyond the formula, until a later end or the end of the run.
        if (formula)
            continue;
        if (!tag.end) {
            open(tag.name, written.toString());
            continue;
        }
        // Nothing of this name is open. The end either belongs to a format dropped at an earlier
        // crossing, and uses up one of those, or is reported as unopened.
        if (counts.value(tag.name) == 0) {
            if (dropped.value(tag.name) > 0) {
                --dropped[tag.name];
                continue;
            }
            if (unopened)
                unopened->append(tag.name);
            continue;
        }
        QVector<Open> above; // innermost first
        // Closes what lies above the wanted format. With b opened, then i, and b ended first, this
        // writes the end of i; then follow the end of b and a new start of i, so that the later
        // end of i still has its partner.
        while (stack.last().name != tag.name) {
            above.append(stack.takeLast());
            --counts[above.last().name];
            out->append(QLatin1String("</") + above.last().name + QLatin1Char('>'));
        }
        stack.removeLast();
        --counts[tag.name];
        out->append(written);
        if (above.size() <= reopenedAtMost) {
            // Walked backwards because the list is innermost first: formats opened as i, u, sub
            // are opened again in that order and keep their nesting. The start tags are the ones
            // first written, with their attributes.
            for (auto each = above.crbegin(); each != above.crend(); ++each)
                open(each->name, each->start);
        } else {
            for (const Open &each : qAsConst(above))
                ++dropped[each.name];
        }
    }
    out->append(text.midRef(copied, to - copied));
    // The formula is closed before the formats, for none is opened inside it: whatever is on the
    // stack was opened around it.
    if (formula)
        out->append(QLatin1String("</fi>"));
    while (!stack.isEmpty())
        out->append(QLatin1String("</") + stack.takeLast().name + QLatin1Char('>'));
}

} // namespace

// Each run is written up to twice. The first pass goes to a probe and collects the ends that had
// no start; only if there are some does a second pass write the run again with those formats
// opened in front.
QString balancedFormats(const QString &text)
{
    // The name must be followed by a blank, "/" or ">", so it is read whole and "br" is not taken
    // for "b". Comments do not match, as "!" is no letter.
    static const QRegularExpression tagPattern(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9_:-]*)(?=[\\s/>])[^>]*>"));
    QString out;
    out.reserve(text.size() + 16);
    QVector<Tag> run;
    int runFrom = 0;
    const auto finishRun = [&](int to) {
        QStringList unopened;
        QString probe;
        writeRun(text, runFrom, to, run, QStringList(), &probe, &unopened);
        if (unopened.isEmpty()) {
            out += probe;
        } else {
            // Opened at the start, innermost last, so that each closes
            // where the document closed it.
            QStringList opened;
            // For text with a stray end of b and later one of i, the names come as b, i and are
            // turned to i, b: b is then innermost and closes first.
            for (const QString &name : qAsConst(unopened)) {
                // Left out here, its end finds nothing open in the second pass either and is
                // dropped there.
                if (name != QLatin1String("styled-content"))
                    opened.prepend(name);
            }
            writeRun(text, runFrom, to, run, opened, &out, nullptr);
        }
        run.clear();
    };
    for (QRegularExpressionMatchIterator it = tagPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        // Start and end tags of a paragraph both end a run. The run has to be written before
        // runFrom moves, since finishRun reads it.
        if (name == QLatin1String("p")) {
            finishRun(m.capturedStart());
            out += m.capturedRef(0);
            runFrom = m.capturedEnd();
            continue;
        }
        if (name == QLatin1String("fi") || isFormat(name))
            run.append({m.capturedStart(), m.capturedEnd(), name, !m.capturedRef(1).isEmpty()});
    }
    // The text after the last paragraph tag, or all of it when there is none.
    finishRun(text.size());
    return out;
}

QString closedParagraphs(const QString &text)
{
    static const QRegularExpression paragraphTag(QStringLiteral("<p(\\s[^>]*)?>|</p>"));
    QString out;
    int copied = 0;
    bool open = false;
    for (QRegularExpressionMatchIterator it = paragraphTag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(copied, m.capturedStart() - copied);
        copied = m.capturedEnd();
        const bool start = m.capturedRef(0).at(1) != QLatin1Char('/');
        // An end tag is not copied but written here, and only for an open paragraph. A start, "a",
        // a start, "b" gives two whole paragraphs; "a", an end, "b" gives just "ab".
        if (open)
            out += QLatin1String("</p>");
        if (start)
            out += m.capturedRef(0);
        open = start;
    }
    // A match ends beyond position 0, so this means that no paragraph tag was found.
    if (copied == 0)
        return text;
    out += text.midRef(copied);
    if (open)
        out += QLatin1String("</p>");
    return out;
}

QString takeFootnoteTexts(QString *text)
{
    // A note's own markup is inline and paragraphs only: its end is the
    // first division end after its start.
    static const QRegularExpression note(QStringLiteral("<div class=\"fn\" id=\"fn\\d+\" >.*?</div><!-- fn -->"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QString notes;
    QString kept;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = note.globalMatch(*text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        notes += m.capturedRef(0);
        kept += text->midRef(copied, m.capturedStart() - copied);
        copied = m.capturedEnd();
    }
    // Without a note the caller's text is left untouched.
    if (copied > 0)
        *text = kept + text->midRef(copied);
    return notes;
}

namespace
{

// A footnote reference as trovHtmlDoc::normalizeAndGetElementClass writes
// it; its number is the footnote's index in the list plus one.
const QRegularExpression &footnoteReference()
{
    // The blank before ">" belongs to the form and must be there. References are spans and note
    // texts are divisions, so the shared id "fn" with its number does not confuse the two.
    static const QRegularExpression reference(QStringLiteral("<span class=\"fnr\" id=\"fn(\\d+)\" >\\d+</span>"));
    return reference;
}

} // namespace

QString withoutFootnotes(const QString &text)
{
    QString kept = text;
    // Works on the copy; the returned note texts are not needed here.
    takeFootnoteTexts(&kept);
    return kept.remove(footnoteReference());
}

QList<int> attachedFootnotes(const QString &text)
{
    // Numbers in the markup count from 1 and indexes from 0: "fn3" gives 2.
    static const QRegularExpression start(QStringLiteral("<div class=\"fn\" id=\"fn(\\d+)\" >"));
    QList<int> indexes;
    for (QRegularExpressionMatchIterator it = start.globalMatch(text); it.hasNext();)
        indexes.append(it.next().capturedRef(1).toInt() - 1);
    return indexes;
}

QString footnotesInParentheses(const QString &text, const QStringList &footnotes, QList<int> *numbers)
{
    static const QRegularExpression paragraphs(QStringLiteral("\\s*</?p(\\s[^>]*)?>\\s*"));
    QString kept = text;
    // The attached texts go first, so that a reference standing inside one is not written out as
    // if it were in the paragraph.
    takeFootnoteTexts(&kept);
    QString written;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = footnoteReference().globalMatch(kept); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        written += kept.midRef(copied, m.capturedStart() - copied);
        copied = m.capturedEnd();
        const int index = m.capturedRef(1).toInt() - 1;
        // The reference has already been passed over, so a number outside the list, like an empty
        // note below, vanishes without parentheses.
        if (index < 0 || index >= footnotes.size())
            continue;
        const QString note = QString(footnotes.at(index)).replace(paragraphs, QStringLiteral(" ")).trimmed();
        if (note.isEmpty())
            continue;
        // With "Dried." as footnote 2, "salt", its reference and " was" become "salt (Dried.)
        // was", and 2 is added to the numbers. The inserted text is not searched for references.
        written += QStringLiteral(" (") + note + QLatin1Char(')');
        if (numbers)
            numbers->append(index + 1);
    }
    return copied == 0 ? kept : written + kept.midRef(copied);
}

namespace
{

// Takes whole code points. An unpaired surrogate is not caught here; withoutRefusedCharacters
// tests for it separately.
bool isRefused(uint c)
{
    if (c < 0x20)
        return c != '\t' && c != '\n' && c != '\r';
    if (c >= 0x7f && c <= 0x9f)
        return true;
    if (c >= 0xfdd0 && c <= 0xfdef)
        return true;
    // The last two code points of each plane: 0xFFFE and 0xFFFF, but also 0x1FFFF, since the mask
    // looks at the low 16 bits only.
    return (c & 0xfffe) == 0xfffe;
}

// A character of a name in the article's references.
bool isNameCharacter(QChar c)
{
    return asciiChars::isLetter(c) || asciiChars::isDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('-');
}

// The kept text, to which next is appended where a refused character (or
// a run of them) stood between: what the character parted, the parser
// reads apart still. An "&" that it read as a character stays one ("&amp;"
// where a name or number would follow); a reference that the character
// ended ends at a ";".
void appendApart(QString *kept, QChar next)
{
    // Steps back over the name or digits at the end of the kept text, to see whether an "&" or
    // "&#" stands before them.
    int name = kept->size();
    while (name > 0 && isNameCharacter(kept->at(name - 1)))
        --name;
    const bool number = name >= 2 && kept->at(name - 1) == QLatin1Char('#') && kept->at(name - 2) == QLatin1Char('&');
    // May be -1 when no "&" can precede; the next test allows for that.
    const int ampersand = number ? name - 2 : name - 1;
    if (ampersand >= 0 && kept->at(ampersand) == QLatin1Char('&')) {
        const QStringView written = QStringView(*kept).mid(name);
        const bool reference =
            number ? !written.isEmpty() && std::all_of(written.begin(), written.end(), asciiChars::isDigit)
                   : !written.isEmpty() && asciiChars::isLetter(written.at(0));
        // "&alpha" parted from "b" becomes "&alpha;b", and "&#12" parted from "3" becomes
        // "&#12;3". A ";" that follows gets another before it, so it stays text.
        if (reference && (isNameCharacter(next) || next == QLatin1Char(';')))
            kept->append(QLatin1Char(';'));
        else if (written.isEmpty() && (number ? asciiChars::isDigit(next) || asciiChars::isLetter(next)
                                              : asciiChars::isLetter(next) || next == QLatin1Char('#')))
            kept->insert(ampersand + 1, QLatin1String("amp;"));
    }
    kept->append(next);
}

} // namespace

QString withoutRefusedCharacters(const QString &article, QString *note)
{
    // Filled only from the first refused character on; an article without one is returned as it
    // came.
    QString kept;
    bool dropped = false;
    bool parted = false; // a refused character stands before the next kept one
    QStringList codes;
    int left = 0;
    const int size = article.size();
    for (int k = 0; k < size; ++k) {
        const QChar c = article.at(k);
        uint code = c.unicode();
        int width = 1;
        bool unpaired = false;
        if (c.isHighSurrogate() && k + 1 < size && article.at(k + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, article.at(k + 1));
            width = 2;
        } else if (c.isSurrogate()) {
            unpaired = true;
        }
        // A run of refused characters just keeps parted set, so appendApart is called once, for
        // the next kept character.
        if (unpaired || isRefused(code)) {
            if (!dropped)
                kept = article.left(k);
            dropped = true;
            parted = true;
            // Counts every character left out, while codes lists each kind once: two U+0001 and
            // one U+0002 are told as 3 characters with two codes.
            ++left;
            const QString name = QStringLiteral("U+") + QString::number(code, 16).rightJustified(4, QLatin1Char('0')).toUpper();
            if (!codes.contains(name))
                codes.append(name);
        } else if (parted) {
            appendApart(&kept, c);
            // The second half of a surrogate pair, or nothing for a single unit.
            kept += article.midRef(k + 1, width - 1);
            parted = false;
        } else if (dropped) {
            kept += article.midRef(k, width);
        }
        k += width - 1;
    }
    // Emptied before the early return, so no older message survives.
    if (note)
        note->clear();
    if (left == 0)
        return article;
    // The article holds no marked section: a "]]>" that the characters
    // parted is text.
    kept.replace(QLatin1String("]]>"), QLatin1String("]]&gt;"));
    if (note) {
        const int shown = 10;
        *note = QStringLiteral("The article leaves out %1 character%2 that its document type does not allow: %3%4.")
                    .arg(left)
                    .arg(left == 1 ? QString() : QStringLiteral("s"))
                    .arg(QStringList(codes.mid(0, shown)).join(QStringLiteral(", ")))
                    .arg(codes.size() > shown ? QStringLiteral(" and %1 more").arg(codes.size() - shown) : QString());
    }
    return kept;
}

QString withCharacterNumbers(const QString &article, QList<uint> *codes)
{
    const auto beyondAscii = [](QChar c) { return c.unicode() >= 0x80; };
    const auto first = std::find_if(article.cbegin(), article.cend(), beyondAscii);
    // A pure ASCII article is returned unchanged and adds nothing to codes.
    if (first == article.cend())
        return article;
    QSet<uint> met;
    QString written;
    written.reserve(article.size() + article.size() / 4);
    written.append(article.midRef(0, int(first - article.cbegin())));
    for (int k = int(first - article.cbegin()); k < article.size(); ++k) {
        const QChar c = article.at(k);
        if (!beyondAscii(c)) {
            written.append(c);
            continue;
        }
        uint code = c.unicode();
        // Steps k over the low half, so a pair gives one reference: the units D835 and DEFC are
        // written as "&#120572;".
        if (c.isHighSurrogate() && k + 1 < article.size() && article.at(k + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, article.at(++k));
        written.append(QLatin1String("&#") + QString::number(code) + QLatin1Char(';'));
        // The set answers the repeat test without a search through the list. It knows only this
        // call: what codes held before is neither cleared nor compared.
        if (codes && !met.contains(code)) {
            met.insert(code);
            codes->append(code);
        }
    }
    return written;
}

QString namedCharacters(const QList<uint> &codes)
{
    const int shown = 10;
    QStringList named;
    // A shorter list is simply used whole; twelve codes give ten names and " and 2 more".
    for (const uint code : codes.mid(0, shown))
        named.append(QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                     QStringLiteral(" \"") + QString::fromUcs4(&code, 1) + QLatin1Char('"'));
    return named.join(QStringLiteral(", ")) +
           (codes.size() > shown ? QStringLiteral(" and %1 more").arg(codes.size() - shown) : QString());
}

QString characterNumbersNote(const QList<uint> &codes)
{
    const QString list = namedCharacters(codes);
    // An empty list takes the plural text, with a count of 0.
    return codes.size() == 1
               ? QStringLiteral("The article has no entity name for a character and writes it as its character "
                                "number: %1 (ents.txt records it).")
                     .arg(list)
               : QStringLiteral("The article has no entity name for %1 characters and writes them as character "
                                "numbers: %2 (ents.txt records them).")
                     .arg(codes.size())
                     .arg(list);
}

} // namespace trovArticleForms
