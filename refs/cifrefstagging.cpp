#include "refs/cifrefs.h"

#include "common/qtpattern.h"

#include <QRegExp>
#include <QVector>

// Author-year citations in the paper's text, marked with the identifier of
// the reference cited and finally linked to it.

namespace
{

QString citationLink(const QString &id, const char *colour)
{
    return QLatin1String("<a href=\"") + id + QLatin1String("\"><font color=") + QLatin1String(colour) +
           QLatin1Char('>') + id + QLatin1String("</font></a>");
}

// The co-authors a strict match names, in order: group k holds the k-th
// co-author. False when a named co-author follows an omitted one or differs
// from the reference's citation name.
bool namedCoauthors(const QRegExp &match, const QStringList &citeForms, int *named)
{
    *named = 0;
    bool gap = false;
    for (int k = 1; k <= match.captureCount(); ++k) {
        const QString name = match.cap(k);
        if (name.isEmpty()) {
            gap = true;
            continue;
        }
        if (gap)
            return false;
        if (k < citeForms.size()) {
            if (name != citeForms.at(k))
                return false;
            ++*named;
        }
    }
    return true;
}

int filledGroups(const QRegExp &match)
{
    int count = 0;
    for (int k = 1; k <= match.captureCount(); ++k) {
        if (!match.cap(k).isEmpty())
            ++count;
    }
    return count;
}

// A quick test of the places where a citation pattern can match, so that
// the pattern's costly search runs only where one can. It holds for a
// pattern that begins with a word boundary and a plain word, holds the
// reference's four year digits outside any group, has no top-level
// alternative and matches only characters it names (no "." or "\\W"
// wildcard, no negated or other class than these of the patterns made here).
// Every match then begins with the word and lies in one stretch of such
// characters that also holds the year.
class citationPlaces
{
public:
    citationPlaces(const QString &pattern, const QString &year)
    {
        static const QRegExp plainStart(QStringLiteral("^\\\\b(\\w+)\\\\b"));
        const int yearAt = pattern.lastIndexOf(QLatin1String("\\(?") + year.left(4));
        if (plainStart.indexIn(pattern) != 0 || !QRegExp(QStringLiteral("^[0-9]{4}$")).exactMatch(year.left(4)) ||
            yearAt == -1)
            return;
        static const QStringList knownClasses{QStringLiteral("\\s,;"), QStringLiteral("\\s\\.,;"),
                                              QStringLiteral("0-9"), QStringLiteral("a-z")};
        int depth = 0;
        for (int i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            if (i == yearAt && depth != 0)
                return; // the year is in an optional part
            if (c == QLatin1Char('\\')) {
                // Of the escapes that stand for other characters than
                // themselves, only white space and the word boundary.
                if (++i >= pattern.size() ||
                    (pattern.at(i).isLetterOrNumber() && pattern.at(i) != QLatin1Char('s') &&
                     pattern.at(i) != QLatin1Char('b')))
                    return;
                allow(pattern.at(i)); // an escaped character matches itself
            } else if (c == QLatin1Char('[')) {
                const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
                if (close == -1 || !knownClasses.contains(pattern.mid(i + 1, close - i - 1)))
                    return;
                for (int k = i + 1; k < close; ++k)
                    allow(pattern.at(k));
                i = close;
            } else if (c == QLatin1Char('.') || (c == QLatin1Char('|') && depth == 0)) {
                return;
            } else if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                --depth;
            }
            allow(c);
        }
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            allowed[int(c)] = true;
        for (char c = 'a'; c <= 'z'; ++c)
            allowed[int(c)] = true;
        for (char c = '0'; c <= '9'; ++c)
            allowed[int(c)] = true;
        word = plainStart.cap(1);
        digits = year.left(4);
    }

    // The first place at or after from where a match can begin; -1 when
    // there is none. Without a quick test, from itself. A stretch is
    // measured once, however often the word stands in it, so that a text
    // of the word again and again takes time linear in its length.
    int next(const QString &text, int from) const
    {
        if (word.isEmpty())
            return from;
        int at = text.indexOf(word, from);
        while (at != -1) {
            int end = at;
            // Characters beyond ASCII are let through: the test stays sound.
            while (end < text.size() && (text.at(end).unicode() >= 128 || allowed[text.at(end).unicode()]))
                ++end;
            if (text.midRef(at + word.size(), end - at - word.size()).contains(digits))
                return at;
            // No later place of the word in this stretch has the year after it.
            at = text.indexOf(word, end);
        }
        return -1;
    }

private:
    void allow(QChar c)
    {
        if (c.unicode() < 128)
            allowed[c.unicode()] = true;
    }

    QString word;
    QString digits;
    bool allowed[128] = {};
};

// The pattern a tagger applies for a reference; null when the reference is
// passed over (no year, no pattern, or a pattern that is not valid).
template <typename Compile>
const QRegExp *taggingPattern(const CifReference &reference, const QString &text, const Compile &compile)
{
    if (reference.year == QLatin1String("9999") || text.trimmed().isEmpty())
        return nullptr;
    const QRegExp &pattern = compile(text);
    return pattern.isValid() ? &pattern : nullptr;
}

// What the tagger does at one citation: the characters from at on, length
// of them, become text. length is 0 for a mark put behind the citation.
struct Edit {
    int at = -1;
    int length = 0;
    QString text;
};

// Calls step for every match of every usable pattern, reference by
// reference in list order, and then makes the edits step gives for the
// reference's citations (none for a match it does not tag). step returns
// where the next search for that reference starts, past the citation and
// any mark it replaces, so that no citation is tagged twice and no mark is
// read as a citation. A reference's matches are found in one pass over the
// text as it was before its own edits, and those are made in one pass
// after it: the check takes time linear in the text however many
// citations it tags. compile gives the compiled pattern of a text, kept by
// the caller: matching with it, not with a copy, spares a copy's match
// state, which for a long citation pattern is most of the cost of a
// search. step may search with the same pattern again, since every search
// here starts afresh.
template <typename Compile, typename Step>
void forEachCitation(QList<CifReference> *references, QString CifReference::*patternText, QString *working,
                     const Compile &compile, Step step)
{
    for (int r = 0; r < references->size(); ++r) {
        const CifReference reference = references->at(r);
        // A pattern that the quick test shows cannot match is not compiled:
        // most references are not cited in a given text.
        const citationPlaces places(reference.*patternText, reference.year);
        if (places.next(*working, 0) == -1)
            continue;
        const QRegExp *pattern = taggingPattern(reference, reference.*patternText, compile);
        if (!pattern)
            continue;
        QVector<Edit> edits;
        int position = 0;
        int found;
        while ((position = places.next(*working, position)) != -1 &&
               (found = pattern->indexIn(*working, position)) != -1) {
            // A match of nothing is no citation.
            if (pattern->matchedLength() == 0) {
                position = found + 1;
                continue;
            }
            Edit edit;
            position = qMax(step(r, reference, *pattern, found, &edit), found + 1);
            if (edit.at != -1)
                edits.append(edit);
        }
        if (edits.isEmpty())
            continue;
        // The edits stand in the order of the text and do not overlap.
        QString edited;
        int from = 0;
        for (const Edit &edit : qAsConst(edits)) {
            edited += working->midRef(from, edit.at - from);
            edited += edit.text;
            from = edit.at + edit.length;
        }
        edited += working->midRef(from);
        *working = edited;
    }
}

// Turns the marks left in the text (the identifier, after prefix) into
// links, each reference's in one pass over the text, and notes which
// references are cited.
void linkMarks(QString *working, QList<CifReference> *references, const QString &prefix, const char *colour)
{
    for (CifReference &reference : *references) {
        if (!reference.id.isEmpty() && working->contains(reference.id)) {
            qtPattern::replaceAll(*working, QRegExp::escape(prefix + reference.id), citationLink(reference.id, colour));
            reference.cited = true;
        }
    }
}

int referenceWithId(const QList<CifReference> &references, const QString &id)
{
    for (int i = 0; i < references.size(); ++i) {
        if (references.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

QString cifRefs::tagRefs(const QString &text, QList<CifReference> *references)
{
    QString working = text;
    if (references->isEmpty())
        return working;
    static const QRegExp etAl(QStringLiteral("\\bet\\s+al\\b"));
    // A citation that already carries a second year, an identifier, an
    // italic "et al", two italic letters or a lettered year and a comma.
    static const QRegExp notShortened(
        QStringLiteral("([0-9][0-9][0-9][0-9].*[0-9][0-9]|bbr[0-9][0-9][0-9]|<i>et\\s+al|<i>[a-z]</i>.*<i>[a-z]</i>|"
                       "[0-9][0-9][0-9][0-9][a-z],)"));
    static const QRegExp bracketedYear(QStringLiteral("\\([0-9][0-9][0-9][0-9]"));

    // Citation patterns are long and each is compiled once: compiling them
    // for every text item took most of the tagging time.
    const auto compile = [this](const QString &pattern) -> const QRegExp & { return compiledRule(pattern); };
    forEachCitation(
        references, &CifReference::citationPattern, &working, compile,
        [&](int r, const CifReference &reference, const QRegExp &pattern, int found, Edit *edit) {
            const int length = pattern.matchedLength();
            const QString citation = pattern.cap(0);
            const int end = found + length;
            const bool usesEtAl = etAl.indexIn(citation, 1) != -1;
            const bool etAlAllowed = !usesEtAl || reference.citeForms.size() >= 3;
            int named = 0;
            bool valid = namedCoauthors(pattern, reference.citeForms, &named);
            if (usesEtAl && reference.citeForms.size() == 1) {
                reflogmsg(QLatin1String("Warning (possible syntax error, or inappropriate <i>et al</i>.): ") + citation,
                          2);
                reflogmsg(reference.text, 2);
            } else if (!usesEtAl && named != reference.citeForms.size() - 1) {
                // Not all co-authors named.
                if (reference.firstAuthorUnique) {
                    reflogmsg(
                        QLatin1String("Warning (possible syntax error, or inappropriate/missing <i>et al</i>.): ") +
                            citation,
                        2);
                    reflogmsg(reference.text, 2);
                }
                valid = false;
            }
            if (!valid)
                return end;

            // A later reference of the same first author and year may fit better.
            bool tag = true;
            if (!reference.firstAuthorUnique) {
                for (int r2 = r + 1; r2 < references->size(); ++r2) {
                    const CifReference &other = references->at(r2);
                    if (other.firstAuthor != reference.firstAuthor || other.year != reference.year)
                        continue;
                    const QRegExp &otherPattern = compile(other.citationPattern);
                    int otherNamed = 0;
                    if (otherPattern.indexIn(citation) != 0 ||
                        !namedCoauthors(otherPattern, other.citeForms, &otherNamed))
                        continue;
                    if (named < otherNamed) {
                        tag = false;
                        break;
                    }
                    if (named == otherNamed) {
                        reflogmsg(QLatin1String("Warning: ambiguous? ") + citation, 2);
                        if (!etAlAllowed)
                            tag = false;
                    }
                }
            }
            if (!tag)
                return end;

            // Another reference was placed on this citation before.
            int replaced = 0;
            if (working.midRef(end, 3) == QLatin1String("bbr")) {
                const QString placed = working.mid(end, 6);
                const int other = referenceWithId(*references, placed);
                if (other != -1) {
                    const int at = compile(references->at(other).citationPattern).indexIn(citation);
                    if (at > 0) {
                        // Its own citation is only a part of this one: its
                        // mark gives way.
                        replaced = 6;
                    } else if (at == 0 && etAlAllowed) {
                        reflogmsg(QLatin1String("Warning: ambiguous? ") + citation, 2);
                    } else {
                        return end;
                    }
                }
            }

            if (!etAlAllowed) {
                reflogmsg(QLatin1String("Warning: <i>et al.</i> used incorrectly: ") + citation, 2);
            } else if (reference.shortCitationOk && notShortened.indexIn(citation) == -1) {
                // The short form: first author, "et al." and the year.
                const QString shortForm = reference.firstAuthor +
                                          (bracketedYear.indexIn(citation) != -1 ? QLatin1String(" <i>et al.</i> (")
                                                                                 : QLatin1String(" <i>et al.</i>,  ")) +
                                          reference.year;
                *edit = {found, length + replaced, shortForm + reference.id};
                return end + replaced;
            }
            *edit = {end, replaced, reference.id};
            return end + replaced;
        });

    linkMarks(&working, references, QString(), "green");
    // Two references placed on one citation: both links blue (each in one
    // pass over the text, however many there are).
    qtPattern::replaceAll(working,
                          QStringLiteral("(<a href=\"bbr[0-9][0-9][0-9]\"><font color=)green(>bbr[0-9][0-9][0-9]"
                                         "</font></a><a href=\"bbr[0-9][0-9][0-9]\">)"),
                          QStringLiteral("\\1blue\\2"));
    qtPattern::replaceAll(working,
                          QStringLiteral("(bbr[0-9][0-9][0-9]</font></a><a href=\"bbr[0-9][0-9][0-9]\"><font "
                                         "color=)green(>bbr[0-9][0-9][0-9]</font></a>)"),
                          QStringLiteral("\\1blue\\2"));
    return working;
}

QString cifRefs::tagRefsA(const QString &text, QList<CifReference> *references)
{
    QString working = text;
    if (references->isEmpty())
        return working;
    const auto compile = [this](const QString &pattern) -> const QRegExp & { return compiledRule(pattern); };
    forEachCitation(references, &CifReference::looseCitationPattern, &working, compile,
                    [&](int r, const CifReference &reference, const QRegExp &pattern, int found, Edit *edit) {
                        const int length = pattern.matchedLength();
                        const QString citation = pattern.cap(0);
                        const int end = found + length;
                        const int named = filledGroups(pattern);
                        bool tag = true;
                        if (!reference.firstAuthorUnique) {
                            for (int r2 = r + 1; r2 < references->size() && tag; ++r2) {
                                const CifReference &other = references->at(r2);
                                if (other.firstAuthor != reference.firstAuthor || other.year != reference.year)
                                    continue;
                                const QRegExp &otherPattern = compile(other.citationPattern);
                                if (otherPattern.indexIn(citation) == 0 && named < filledGroups(otherPattern))
                                    tag = false;
                            }
                        }
                        if (!tag)
                            return end;
                        int replaced = 0;
                        if (working.midRef(end, 4) == QLatin1String("xbbr")) {
                            const int other = referenceWithId(*references, working.mid(end + 1, 6));
                            if (other != -1) {
                                const int at = compile(references->at(other).looseCitationPattern).indexIn(citation);
                                if (at > 0) {
                                    replaced = 7;
                                } else if (at != 0) {
                                    return end;
                                }
                            }
                        }
                        *edit = {end, replaced, QLatin1Char('x') + reference.id};
                        return end + replaced;
                    });
    linkMarks(&working, references, QStringLiteral("x"), "blue");
    return working;
}
