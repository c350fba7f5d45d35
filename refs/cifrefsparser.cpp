/*
 * Turns one typed reference into a record that carries its text in three versions: plain, marked,
 * and with query links around doubtful parts. Program names are settled first, then the text is
 * cut at its bracketed year into an author part and a rest. The authors are handled next and the
 * journal details last, because that step joins the pieces again. Without a year these later steps
 * are skipped, and the record keeps the whole text under the year 9999, which the citation taggers
 * pass over.
 */
#include "refs/cifrefs.h"

#include <QRegExp>

// One reference as typed, parsed stage by stage into a record.

namespace
{

// Gives only the opening tag: the caller appends the doubtful text and the closing tag. The
// question goes into a quoted attribute as it is, so it must hold no double quote.
QString queryLink(const QString &question)
{
    return QLatin1String("<a href=\"javascript:void()\" class=\"reflistquery\" title=\"") + question +
           QLatin1String("\">");
}

// The authors before the year at 'at', without the blanks that part them
// from it: the reference is rebuilt with a blank of its own before the
// year, and one kept here would be added at every check.
QString authorsBefore(const QString &text, int at)
{
    int end = at;
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

CifReference cifRefs::parseRef(const QString &referenceText)
{
    CifReference reference;
    reference.originalText = referenceText;
    reference.text = referenceText;
    reference.markedText = referenceText;
    reference.queryText = referenceText;
    QString working = referenceText;

    const QStringList programs = programRef(referenceText);
    // The list starts with the rewritten text and the names found follow it, so two entries mean
    // at least one program.
    if (programs.size() >= 2) {
        working = programs.first();
        reference.text = working;
        reference.markedText = working;
        reference.queryText = working;
        reference.isProgram = true;
    }
    static const QRegExp editors(QStringLiteral("([Ee]ditor|[Ee]dited by)"));
    if (working.contains(editors))
        reference.hasEditors = true;

    if (splitAtYear(&reference)) {
        processPredate(&reference);
        prepareREs(&reference);
        processPostdate(&reference);
    }
    return reference;
}

bool cifRefs::splitAtYear(CifReference *reference)
{
    // The leftmost bracketed single year wins, and a range is tried only when there is none. The
    // brackets are required, so a bare 1998 in a title or page range does not split the text.
    const QString text = reference->text;
    static const QRegExp year(QStringLiteral("(\\()(18|19|20)([0-9][0-9])(?:<i>)?([a-z])?(?:</i>)?(\\))"));
    const int at = year.indexIn(text);
    if (at != -1) {
        const QString digits = year.cap(2) + year.cap(3);
        const QString letter = year.cap(4);
        // A letter typed plain or in italics gives the same year, with the letter in italics. The
        // lookahead that ends the pattern keeps the first b of a mark such as bbr001, which
        // tagging puts right behind a citation, from being read as the year's letter b.
        if (!letter.isEmpty()) {
            reference->year = digits + QLatin1String("<i>") + letter + QLatin1String("</i>");
            // Other years and letters of the same citation may stand before
            // this reference's letter: 'Smith (2005a,b)'.
            reference->yearPattern =
                digits + QLatin1String("(?:(?:<i>)?[a-z]?(?:</i>)?(?:bbr[0-9][0-9][0-9])?,){0,25}(?:<i>)?") + letter +
                QLatin1String("(?:</i>)?(?!br[0-9])");
        } else {
            // Without a letter the pattern refuses a year followed by an italic letter, so a
            // citation of 2005 with an italic a is not taken for this reference.
            reference->year = digits;
            reference->yearPattern = digits + QLatin1String("(?!<i>[a-z]</i>)");
        }
        reference->preDate = authorsBefore(text, at);
        // Group 5 is the closing bracket, so the rest starts just behind it and still has its
        // leading punctuation.
        reference->postDate = text.mid(year.pos(5) + 1);
        return true;
    }

    static const QRegExp range(QStringLiteral("\\((18|19|20)([0-9][0-9])-{1,2}(18|19|20)([0-9][0-9])\\)"));
    const int rangeAt = range.indexIn(text);
    if (rangeAt != -1) {
        // Both (1998-2001) and (1998--2001) are stored as 1998--2001, while the pattern accepts
        // one or two hyphens in a citation.
        reference->year = range.cap(1) + range.cap(2) + QLatin1String("--") + range.cap(3) + range.cap(4);
        reference->yearPattern = range.cap(1) + range.cap(2) + QLatin1String("-{1,2}") + range.cap(3) + range.cap(4);
        reference->preDate = authorsBefore(text, rangeAt);
        reference->postDate = text.mid(rangeAt + range.matchedLength());
        return true;
    }

    reference->year = QStringLiteral("9999");
    reference->yearPattern = QStringLiteral("9999");
    reference->queryText = queryLink(QStringLiteral("No date?")) + text + QLatin1String("</a>");
    return false;
}

// Works on two copies of the author part: one stripped of tags and extras for extractAuthors, and
// one as typed for display. The result is true on every path; whether names were recognised is
// told by authorsIdentified.
bool cifRefs::processPredate(CifReference *reference)
{
    // The fixed patterns of parsing are compiled once: Qt's own cache of
    // compiled patterns is small, and the long patterns made from each
    // list's titles and authors pushed these out of it, so that they were
    // compiled again for every reference.
    static const QRegExp company(QStringLiteral("\\bCo\\."));
    static const QRegExp limited(QStringLiteral("\\bLtd"));
    static const QRegExp incorporated(QStringLiteral("\\bInc\\."));
    static const QRegExp compagnie(QStringLiteral("&\\s+Cie"));
    static const QRegExp initialsWord(QStringLiteral("<b>initials?</b>"));
    static const QRegExp etAl(QStringLiteral("\\bet\\s+al\\b"));
    static const QRegExp editorMarkPattern(QStringLiteral("\\W(Ed\\.|[Ee]ds\\.|[Ee]ditors?)\\W*$"));
    static const QRegExp collaborative(QStringLiteral("Collab.+Comput.*4"), Qt::CaseInsensitive);
    static const QRegExp spacedAnd(QStringLiteral("\\sand\\s"));
    QString authors = reference->preDate.trimmed();
    // A web address or a company word marks a corporate author, which has no surnames and initials
    // to separate and so never reaches extractAuthors.
    const bool corporate = authors.contains(QLatin1String("http:")) || authors.contains(QLatin1String("www.")) ||
                           authors.contains(company) || authors.contains(limited) || authors.contains(incorporated) ||
                           authors.contains(compagnie);
    // This has to go before the tags do: the pattern includes the bold tags, and without them the
    // bare word would stay among the names.
    authors.remove(initialsWord);
    for (const char *tag : {"<b>", "</b>", "<i>", "</i>"})
        authors.remove(QLatin1String(tag));
    const bool withEtAl = authors.contains(etAl);
    authors.remove(etAl);
    bool withEditors = false;
    const int editorMark = editorMarkPattern.indexIn(authors);
    // The match starts at the character before the mark, so a bracket or blank there is cut too. A
    // match at 0 is ignored, as cutting there would leave no authors.
    if (editorMark > 0) {
        authors.truncate(editorMark);
        withEditors = true;
    }
    reference->authorsIdentified = false;

    // The author part as typed.
    QString typed = reference->preDate;
    if (corporate) {
        if (typed.contains(collaborative))
            typed = QStringLiteral("Collaborative Computational Project, Number 4");
        reference->markedPreDate = typed;
        reference->queryPreDate = typed;
        return true;
    }

    QString extraction = authors;
    extraction.replace(spacedAnd, QStringLiteral(" & "));
    QStringList surnames;
    QStringList initials;
    QString rebuilt;
    // On success rebuilt holds the author list in standard form. On failure it can begin with a
    // capitalised word that tells the reason, which the branches at the end of this method test.
    const bool accepted = extractAuthors(extraction, &surnames, &initials, &rebuilt);
    reference->surnames = surnames;
    reference->initials = initials;
    const QString unidentified =
        queryLink(QStringLiteral("Please check - unable to identify author names")) + typed + QLatin1String("</a>");
    if (accepted) {
        reference->authorsIdentified = true;
        // The last ampersand makes no sense before "et al.", so "Smith, J. & Jones, K." becomes
        // "Smith, J., Jones, K., et al." With five surnames or fewer the query text also asks for
        // more authors; from six on it does not.
        if (withEtAl) {
            QString list = rebuilt;
            list.replace(QLatin1String(" &"), QLatin1String(","));
            const QString etAlText = QStringLiteral("<i>et al.</i>");
            reference->preDate = list + QLatin1String(", ") + etAlText;
            reference->markedPreDate = reference->preDate;
            reference->queryPreDate = surnames.size() > 5
                                          ? reference->preDate
                                          : list + QLatin1String(", ") +
                                                queryLink(QStringLiteral("At least six authors should be given")) +
                                                etAlText + QLatin1String("</a>");
        } else {
            reference->preDate = rebuilt;
            reference->markedPreDate = rebuilt;
            reference->queryPreDate = rebuilt;
        }
        if (withEditors) {
            // The editor mark cut from the authors comes back after the year, singular or plural
            // by the number of surnames. Its leading point is stripped again by postdatePreFormat.
            QString post = reference->postDate;
            const QString trimmed = post.trimmed();
            if (!trimmed.isEmpty() && QStringLiteral(".,;:").contains(trimmed.at(0)))
                post.remove(0, 1);
            if (surnames.size() == 1)
                post = QLatin1String(". Editor. ") + post;
            else if (surnames.size() > 1)
                post = QLatin1String(". Editors. ") + post;
            reference->postDate = post;
        }
        return true;
    }

    reference->markedPreDate = typed;
    // This text is counted in rebuilt, so it has to agree character for character with the link
    // written there.
    const QString noInitials = QStringLiteral(
        "<a href=\"javascript:void()\" class=\"reflistquery\" title=\"Author surname with no initials?\">");
    if (rebuilt.left(9) == QLatin1String("AMPERSAND")) {
        reference->authorsIdentified = true;
        reference->queryPreDate = QString(typed).replace(QLatin1String("&"), queryLink(QStringLiteral("Please check")) +
                                                                                 QLatin1String("&</a>"));
    } else if (rebuilt.startsWith(QLatin1String("INITIALS"))) {
        reference->authorsIdentified = true;
        // With three surnames and one such link, only that name is queried, and mid(8) drops the
        // word INITIALS. With three links, or a single surname, the whole author part is queried
        // instead.
        if (surnames.size() > 1 && rebuilt.count(noInitials) < surnames.size()) {
            reference->markedPreDate = authors;
            reference->queryPreDate = rebuilt.mid(8);
        } else {
            reference->queryPreDate = unidentified;
        }
    } else if (rebuilt.startsWith(QLatin1String("STARTSWITHINITIAL"))) {
        reference->queryPreDate = surnames.size() > 1
                                      ? queryLink(QStringLiteral("Please check - initials preceding forenames?")) +
                                            typed + QLatin1String("</a>")
                                      : typed;
    } else {
        reference->queryPreDate = unidentified;
    }
    return true;
}
