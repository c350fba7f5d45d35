#include "refs/cifrefs.h"

#include <QRegExp>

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

// Calls step for every match of every usable pattern, reference by
// reference in list order; step returns where the next search for that
// reference starts. compile gives the compiled pattern of a text, kept by
// the caller: matching with it, not with a copy, spares a copy's match
// state, which for a long citation pattern is most of the cost of a search.
// step may search with the same pattern again, since every search here
// starts afresh.
template <typename Compile, typename Step>
void forEachCitation(QList<CifReference> *references, QString CifReference::*patternText, const QString &working,
                     const Compile &compile, Step step)
{
    for (int r = 0; r < references->size(); ++r) {
        const CifReference reference = references->at(r);
        const QRegExp *pattern = taggingPattern(reference, reference.*patternText, compile);
        if (!pattern)
            continue;
        int position = 0;
        int found;
        while ((found = pattern->indexIn(working, position)) != -1)
            position = step(r, reference, *pattern, found);
    }
}

// Turns the marks left in the text (the identifier, after prefix) into
// links, and notes which references are cited.
void linkMarks(QString *working, QList<CifReference> *references, const QString &prefix, const char *colour)
{
    for (CifReference &reference : *references) {
        if (!reference.id.isEmpty() && working->contains(reference.id)) {
            working->replace(prefix + reference.id, citationLink(reference.id, colour));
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
        references, &CifReference::citationPattern, working, compile,
        [&](int r, const CifReference &reference, const QRegExp &pattern, int found) {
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
            if (working.midRef(end, 3) == QLatin1String("bbr")) {
                const QString placed = working.mid(end, 6);
                const int other = referenceWithId(*references, placed);
                if (other != -1) {
                    const int at = compile(references->at(other).citationPattern).indexIn(citation);
                    if (at > 0) {
                        // Its own citation is only a part of this one.
                        working.remove(end, 6);
                    } else if (at == 0 && etAlAllowed) {
                        reflogmsg(QLatin1String("Warning: ambiguous? ") + citation, 2);
                    } else {
                        return end;
                    }
                }
            }

            if (!etAlAllowed) {
                reflogmsg(QLatin1String("Warning: <i>et al.</i> used incorrectly: ") + citation, 2);
                working.insert(end, reference.id);
                return end;
            } else if (reference.shortCitationOk && notShortened.indexIn(citation) == -1) {
                // The short form: first author, "et al." and the year.
                const QString shortForm = reference.firstAuthor +
                                          (bracketedYear.indexIn(citation) != -1 ? QLatin1String(" <i>et al.</i> (")
                                                                                 : QLatin1String(" <i>et al.</i>,  ")) +
                                          reference.year;
                working.replace(found, length, shortForm + reference.id);
                return found + shortForm.length();
            }
            working.insert(end, reference.id);
            return end;
        });

    linkMarks(&working, references, QString(), "green");
    // Two references placed on one citation: both links blue.
    working.replace(QRegExp(QStringLiteral("(<a href=\"bbr[0-9][0-9][0-9]\"><font color=)green(>bbr[0-9][0-9][0-9]"
                                           "</font></a><a href=\"bbr[0-9][0-9][0-9]\">)")),
                    QStringLiteral("\\1blue\\2"));
    working.replace(QRegExp(QStringLiteral("(bbr[0-9][0-9][0-9]</font></a><a href=\"bbr[0-9][0-9][0-9]\"><font "
                                           "color=)green(>bbr[0-9][0-9][0-9]</font></a>)")),
                    QStringLiteral("\\1blue\\2"));
    return working;
}

QString cifRefs::tagRefsA(const QString &text, QList<CifReference> *references)
{
    QString working = text;
    if (references->isEmpty())
        return working;
    const auto compile = [this](const QString &pattern) -> const QRegExp & { return compiledRule(pattern); };
    forEachCitation(references, &CifReference::looseCitationPattern, working, compile,
                    [&](int r, const CifReference &reference, const QRegExp &pattern, int found) {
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
                        if (working.midRef(end, 4) == QLatin1String("xbbr")) {
                            const int other = referenceWithId(*references, working.mid(end + 1, 6));
                            if (other != -1) {
                                const int at = compile(references->at(other).looseCitationPattern).indexIn(citation);
                                if (at > 0) {
                                    working.remove(end, 7);
                                } else if (at != 0) {
                                    return end;
                                }
                            }
                        }
                        working.insert(end, QLatin1Char('x') + reference.id);
                        return end;
                    });
    linkMarks(&working, references, QStringLiteral("x"), "blue");
    return working;
}
