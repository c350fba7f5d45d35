/*
 * Decides whether two references share their authors, and merges the author's reference with a
 * suggested one into a new text. Both entry points first compare the author parts with case and
 * spacing levelled, and look at single surnames only if those differ. The comparison takes its
 * strictness from the mode string and appends to it what a partial match rests on. The merge
 * changes the suggestion in place and returns the rebuilt text, or an empty string if nothing was
 * changed or surnames and initials cannot be paired.
 */
#include "refs/cifrefs.h"

#include "refs/refpatterns.h"

#include <QRegExp>

// Comparing the authors of two references, and completing the online
// check's suggestion from the author's fuller forms.

namespace
{

QString withoutAccentCodes(QString name)
{
    static const QRegExp code(QLatin1String(refpatterns::accentCode));
    return name.remove(code);
}

// The code and the letter it accents both go.
QString withoutAccentedLetters(QString name)
{
    static const QRegExp accented(QLatin1String(refpatterns::accentCode) + QLatin1String("[A-Za-z]"));
    return name.remove(accented);
}

// Runs of white space become one blank and case is dropped, so 'Smith,  J.' equals 'SMITH, J.'.
// Accent codes stay in, so parts that differ only in these go on to the comparison by surname.
QString normalisedAuthors(const CifReference &reference)
{
    return reference.preDate.simplified().toUpper();
}

bool namesMatch(const QString &one, const QString &two)
{
    return one.toUpper() == two.toUpper() || withoutAccentCodes(one).toUpper() == withoutAccentCodes(two).toUpper();
}

// The suggestion's name with "?" where the service lost a letter.
bool matchesWithLostLetters(const QString &parsed, const QString &suggested)
{
    if (parsed.length() != suggested.length() || !suggested.contains(QLatin1Char('?')))
        return false;
    for (int c = 0; c < parsed.length(); ++c) {
        if (suggested.at(c) != QLatin1Char('?') && parsed.at(c).toUpper() != suggested.at(c).toUpper())
            return false;
    }
    return true;
}

// The author's initials when the suggestion holds only the first of them:
// 'J.-P.' for 'J.'. Written-out names are left alone.
bool fullerInitials(QString parsed, QString suggested)
{
    // Two lower-case letters in a row mark a written-out name: 'Jean' is left alone, while 'Yu.'
    // still counts as an initial.
    static const QRegExp writtenOut(QStringLiteral("[a-z][a-z]"));
    if (parsed.contains(writtenOut) || suggested.contains(writtenOut) || parsed == suggested)
        return false;
    parsed.remove(QLatin1Char('-'));
    suggested.remove(QLatin1Char('-'));
    // With hyphens gone, 'J.-P.' splits into J and P, and 'J.' into J alone. Skipping empty parts
    // drops the piece after the last full stop, so that at(0) below has a character to read.
    const QStringList parsedParts = parsed.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList suggestedParts = suggested.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (suggestedParts.isEmpty() || suggestedParts.size() >= parsedParts.size())
        return false;
    for (int k = 0; k < suggestedParts.size(); ++k) {
        if (suggestedParts.at(k).at(0) != parsedParts.at(k).at(0))
            return false;
    }
    return true;
}

} // namespace

// Equal, non-empty author parts match in every mode and leave the mode string as it was. The
// argument order matters for VFUZZY, which looks for the second reference's surnames in the first
// one's text.
bool cifRefs::compareRefAuthors(CifReference *first, CifReference *second, QString *mode)
{
    const QString firstAuthors = normalisedAuthors(*first);
    if (!firstAuthors.isEmpty() && firstAuthors == normalisedAuthors(*second))
        return true;
    const QString modeText = mode != nullptr ? *mode : QString();

    if (modeText == QLatin1String("VFUZZY")) {
        if (second->surnames.isEmpty())
            return false;
        const QString text = withoutAccentCodes(first->text).toUpper();
        int found = 0;
        for (const QString &surname : second->surnames) {
            if (text.contains(withoutAccentCodes(surname).toUpper()))
                ++found;
        }
        // One surname found is enough for a match. The share is a whole number rounded down: 2 of
        // 3 gives 66%.
        if (found == 0)
            return false;
        *mode = modeText + QLatin1String(" Author match: ") + QString::number(found * 100 / second->surnames.size()) +
                QLatin1Char('%');
        return true;
    }

    // A null mode and an empty one both mean strict: equally many surnames, all matching in order.
    // The writes through mode further down are reached only with a non-empty text, hence with a
    // valid pointer.
    const bool strict = modeText.isEmpty();
    const QStringList *longer = &first->surnames;
    const QStringList *shorter = &second->surnames;
    if (strict) {
        if (first->surnames.size() != second->surnames.size() || first->surnames.isEmpty())
            return false;
    } else if (second->surnames.size() > first->surnames.size()) {
        std::swap(longer, shorter);
    }
    // Names are compared at the same place only.
    int matched = 0;
    bool firstMatched = false;
    for (int i = 0; i < longer->size() && i < shorter->size(); ++i) {
        if (namesMatch(longer->at(i), shorter->at(i))) {
            ++matched;
            firstMatched = firstMatched || i == 0;
        }
    }
    // Measured against the longer list, this holds only if no name is left over on either side; a
    // full match adds nothing to the mode.
    if (matched == longer->size())
        return true;
    if (strict)
        return false;
    // The first author takes precedence over the count: if the first and third names match, only
    // the first is reported.
    if (firstMatched) {
        *mode = modeText + QLatin1String("Matched on first author");
        return true;
    }
    if (matched > 0) {
        *mode = modeText + QLatin1String("Matched on ") + QString::number(matched) + QLatin1String(" authors");
        return true;
    }
    return false;
}

QString cifRefs::guessBestRef(CifReference *parsed, CifReference *suggestion, QString *marker)
{
    bool rebuild = false;
    QString details = suggestion->queryPostDate;
    details.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]*>")));
    details.remove(QRegExp(QStringLiteral("</[Aa]>")));
    // A difference here is enough for a new text, even if no name, initial or page changes.
    if (details != suggestion->markedPostDate) {
        suggestion->markedPostDate = details;
        rebuild = true;
    }

    const QString parsedAuthors = normalisedAuthors(*parsed);
    const QStringList parsedSurnames = parsed->surnames;
    const QStringList parsedInitials = parsed->initials;
    QStringList surnames = suggestion->surnames;
    QStringList initials = suggestion->initials;
    const QString newMarker = parsedSurnames.size() != surnames.size() ? QStringLiteral("PARTREBUILD") : QString();

    if (!parsedAuthors.isEmpty() && parsedAuthors != normalisedAuthors(*suggestion) && !parsedSurnames.isEmpty() &&
        !surnames.isEmpty()) {
        for (int i = 0; i < parsedSurnames.size() && i < surnames.size(); ++i) {
            const QString &mine = parsedSurnames.at(i);
            const QString theirs = surnames.at(i);
            bool same = mine.toUpper() == theirs.toUpper();
            if (!same && withoutAccentCodes(mine).toUpper() == withoutAccentCodes(theirs).toUpper()) {
                // The author's form with its accent codes is the fuller one.
                if (mine.length() > theirs.length()) {
                    surnames[i] = mine;
                    rebuild = true;
                }
                same = true;
            }
            if (!same) {
                const QString plain = withoutAccentedLetters(mine).toUpper();
                // Covers an accented letter that the suggestion dropped or turned into "?":
                // without it the author's name leaves 'MLLER', which equals both 'Mller' and
                // 'M?ller' with its "?" removed.
                if (plain == theirs.toUpper() || plain == QString(theirs).remove(QLatin1Char('?')).toUpper() ||
                    matchesWithLostLetters(withoutAccentCodes(mine), withoutAccentCodes(theirs))) {
                    surnames[i] = mine;
                    rebuild = true;
                    same = true;
                }
            }
            // Initials are considered only once the surnames at this place agree, so one person's
            // initials never go to another.
            if (!same || i >= parsedInitials.size() || i >= initials.size())
                continue;
            const QString mineInitials = QString(parsedInitials.at(i)).remove(QRegExp(QStringLiteral("\\s")));
            const QString theirInitials = QString(initials.at(i)).remove(QRegExp(QStringLiteral("\\s")));
            // The suggestion's initials stay in place here; the rebuilt text supplies what the
            // author left out.
            if (mineInitials.isEmpty() && !theirInitials.isEmpty()) {
                rebuild = true;
            } else if (fullerInitials(mineInitials, theirInitials)) {
                initials[i] = parsedInitials.at(i);
                rebuild = true;
            }
        }
    }

    // The author's page range completes the suggestion's first page.
    bool pagesCompleted = false;
    const QString mine = parsed->pages;
    const QString theirs = suggestion->pages;
    // For '12-19' against '12' the range replaces the single page, in the field and in the marked
    // text: ', pp. 12.' becomes ', pp. 12-19.'. The form with "pp." is tried first, so that the
    // same number elsewhere is left alone when it is found.
    if (mine != theirs && !theirs.contains(QLatin1Char('-')) && mine.indexOf(QLatin1Char('-')) > 0 &&
        mine.startsWith(theirs)) {
        suggestion->pages = mine;
        QRegExp afterPp(QLatin1String("([,\\.]\\s+pp\\.)\\s+") + theirs + QLatin1String("(\\.|$)"));
        const QString replacement = QLatin1String("\\1 ") + mine + QLatin1String("\\2");
        if (afterPp.indexIn(suggestion->markedPostDate) > 0)
            suggestion->markedPostDate.replace(afterPp, replacement);
        else
            suggestion->markedPostDate.replace(
                QRegExp(QLatin1String("([,\\.])\\s+") + theirs + QLatin1String("(\\.|$)")), replacement);
        pagesCompleted = true;
    }
    if (!pagesCompleted && !rebuild)
        return QString();

    // The merged lists are stored before the size check, so the suggestion keeps them even if no
    // text is returned. The marker is set only when there is a text.
    suggestion->surnames = surnames;
    suggestion->initials = initials;
    if (surnames.size() != initials.size() || surnames.isEmpty())
        return QString();
    // Three authors give 'Smith, J., Jones, A. & Brown, C.', two are joined by '&' alone. The year
    // that follows is the author's, not the suggestion's.
    QString authors = surnames.first() + QLatin1String(", ") + initials.first();
    for (int k = 1; k < surnames.size(); ++k)
        authors += (k == surnames.size() - 1 ? QLatin1String(" &") : QLatin1String(",")) + QLatin1Char(' ') +
                   surnames.at(k) + QLatin1String(", ") + initials.at(k);
    *marker = newMarker;
    return authors + QLatin1String(" (") + parsed->year + QLatin1String("). ") + suggestion->markedPostDate;
}
