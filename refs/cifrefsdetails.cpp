/*
 * Three tests each match the text after the year against one pattern anchored at its start and, on
 * a match, return true with the reference's journal, pages and both renderings filled in, plus the
 * volume where there is one. detailsText supplies the italicised text, checkJournalTitle judges
 * the title, and addTail closes both renderings. A failed test changes nothing but journalKnown,
 * so the tests can be tried in turn. A plain volume followed by pages also fits testItalicPp, so
 * testItalicVolPp has to be tried before it.
 */
#include "refs/cifrefs.h"

#include <QRegExp>

// The journal details at the start of the text after the year: journal,
// volume, issue and pages, or in-press words, rebuilt in the house style in
// a marked and a query rendering.

namespace
{

const char queryLink[] = "<a href=\"javascript:void()\" class=\"reflistquery\" title=\"";

// The anchor is left open and the caller appends the closing tag. The question goes into a quoted
// title attribute as it stands, so text taken from a reference has to be escaped first.
QString link(const QString &question)
{
    return QLatin1String(queryLink) + question + QLatin1String("\">");
}

// Where the recognised details end: at the terminator group, or after the
// last other group that took part.
int parsedEnd(const QRegExp &pattern, int terminator)
{
    // A group that took no part has position -1. Position 0 cannot be a terminator, since each
    // pattern here opens with the italic tag.
    if (pattern.pos(terminator) >= 1)
        return pattern.pos(terminator);
    for (int group = terminator - 1; group >= 1; --group) {
        if (pattern.pos(group) != -1)
            return pattern.pos(group) + pattern.cap(group).length();
    }
    return 0;
}

// A volume in bold, with "--" for ranges and no punctuation.
QString boldVolume(QString volume)
{
    // A volume that already carries a bold tag keeps it in place, so a section letter may stand in
    // front of it. The callers strip stops, commas and blanks afterwards.
    if (!volume.contains(QLatin1String("<b>")))
        volume = QLatin1String("<b>") + volume + QLatin1String("</b>");
    // The test keeps a range from ending up with four hyphens: 12-13 becomes 12--13, and 12--13
    // stays.
    if (!volume.contains(QLatin1String("--")))
        volume.replace(QLatin1String("-"), QLatin1String("--"));
    return volume;
}

QString doubleHyphens(QString pages)
{
    if (!pages.contains(QLatin1String("--")))
        pages.replace(QLatin1String("-"), QLatin1String("--"));
    return pages;
}

// Text after the recognised details: kept, and in the query rendering of a
// journal reference marked for checking.
void addTail(const CifReference &reference, const QString &terminator, const QString &rest, bool unparsed,
             QString *marked, QString *query)
{
    // With nothing left over, the terminator is dropped and both renderings end in a full stop,
    // whatever mark the reference ended with.
    if (!unparsed) {
        *marked += QLatin1Char('.');
        *query += QLatin1Char('.');
        return;
    }
    *marked += terminator + rest;
    *query += terminator;
    *query += reference.isJournal
                  ? link(QStringLiteral("Please check (excluded from parsing)")) + rest + QLatin1String("</a>")
                  : rest;
}

// A section letter of the journal family stands between the italic title
// and the bold volume number: '<i>Zuna Cryst.</i> E<b>65</b>'.
QString sectionLetterOut(QString text)
{
    // A bold E65 after "Cryst." matches up to the E, and the bold tag is put back behind the
    // letter, leaving a plain E and a bold 65.
    static const QRegExp letter(QStringLiteral("(ryst[\\.,;\\s]*)(</i>)?([\\.,;\\s]*)<b>([ABCDEF])"));
    return text.replace(letter, QStringLiteral("\\1\\2\\3\\4<b>"));
}

} // namespace

// The caller passes its own pattern because it reads the captured groups from it afterwards. A
// null string means that the pattern did not match at the very start.
QString cifRefs::detailsText(const CifReference &reference, QRegExp *pattern)
{
    QString text = reference.postDate;
    if (!text.contains(QLatin1String("<i>")))
        text = tagJournalName(text, 0);
    return pattern->indexIn(text) == 0 ? text : QString();
}

// isJournal must be true on entry, as it is only ever cleared here. The marked rendering shows the
// title that is stored, while the query rendering may show a suggested abbreviation and a note.
void cifRefs::checkJournalTitle(CifReference *reference, const QString &title, QString *marked, QString *query)
{
    int code = -1;
    QString note;
    QString journal = checkAbbrev(title, &code, &note);
    QString shown = journal;
    reference->journalKnown = code == 2;
    if (code != 2) {
        // Perhaps its abbreviation by rule is known.
        int abbreviatedCode = -1;
        QString abbreviatedNote;
        const QString abbreviated = checkAbbrev(ruleAbbreviation(journal), &abbreviatedCode, &abbreviatedNote);
        if (abbreviatedCode == 2) {
            // The title comes from the reference: escaped for its attribute.
            note = link(QLatin1String("Changed from ") + journal.toHtmlEscaped());
            journal = abbreviated;
            shown = abbreviated;
            code = 2;
        } else if (abbreviatedCode == 0 || abbreviatedCode > 70) {
            // Only the query rendering shows this abbreviation; the stored title stays as the
            // first check returned it. Code 99 lets the note of that check through below and keeps
            // isJournal set.
            shown = abbreviated;
            code = 99;
        }
        reference->journalKnown = abbreviatedCode == 2 || abbreviatedCode == 0;
    }
    reference->journal = journal;
    *marked = QLatin1String("<i>") + journal + QLatin1String("</i>") +
              (journal.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(","));
    *query = QLatin1String("<i>") + shown + QLatin1String("</i>") +
             (shown.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(","));
    // The note has to open an anchor, since its closing tag is added here.
    if (code == 0 || ((code == 2 || code >= 70) && !note.isEmpty()))
        *query = note + *query + QLatin1String("</a> ");
    else if (code == 1 || (code >= 3 && code < 70))
        reference->isJournal = false; // not taken for a journal title
}

// The code below depends on the group numbers: 1 title, 2 volume, 3 issue in brackets, 4 pages, 5
// further pages, 6 terminator. After the title, "12, 345-350." gives a bold 12 and pages 345--350;
// the stop is the last character, so nothing counts as left over.
bool cifRefs::testItalicVolPp(CifReference *reference)
{
    reference->journalKnown = false;
    // Compiled once; each call matches on its own copy.
    static const QRegExp compiled(QStringLiteral(
        "^<i>([^<]+)</i>[\\.,;:\\s]*([A-Za-z]?[0-9]+[-&/]*[A-Za-z]?[0-9]*|[A-Z]?<b>[A-Z]?[0-9]+[A-Z]?[-&/]*[A-Z]?"
        "[0-9]*[A-Z]?[\\.,;:\\s]*</b>)[\\.,;:\\s]*(\\((?:\\s*P?t?\\.?\\s*[0-9]+\\s*)+\\))?[\\.,;:\\s]+[Pp]{0,2}"
        "[\\.,;:\\s]*([A-Za-z]?[0-9]+[-]*[A-Za-z]?[0-9]*|[0-9]+-[0-9]+-[0-9]+)[,;:\\s]*([A-Za-z]?[0-9]+[-]*[A-Za-z]?"
        "[0-9]*)?([\\.,;:\\s\\?]|$)?"));
    QRegExp pattern = compiled;
    const QString text = detailsText(*reference, &pattern);
    if (text.isNull())
        return false;
    reference->isJournal = true;
    const int end = parsedEnd(pattern, 6);
    QString marked;
    QString query;
    checkJournalTitle(reference, pattern.cap(1), &marked, &query);

    const QString pages = pattern.cap(4);
    const QString morePages = pattern.cap(5);
    // A hyphen in either page group counts as a range. A single page such as 345 has none, and the
    // query rendering then asks for the final page.
    const bool range = pages.indexOf(QLatin1Char('-')) > 0 || morePages.indexOf(QLatin1Char('-')) > 0;
    QString volume = boldVolume(pattern.cap(2));
    // The pattern also allows an ampersand between two volume numbers, so 12&13 is stored as the
    // range 12--13.
    volume.replace(QRegExp(QStringLiteral("\\s*&\\s*")), QStringLiteral("--"));
    volume.remove(QRegExp(QStringLiteral("[\\.,;:\\s]")));
    reference->volume = volume;
    marked += QLatin1Char(' ') + volume + pattern.cap(3) + QLatin1String(", ");
    query += QLatin1Char(' ') + volume + pattern.cap(3) + QLatin1String(", ");
    QString p = pages;
    if (!morePages.isEmpty())
        p += QLatin1String(", ") + morePages;
    p = doubleHyphens(p);
    reference->pages = p;
    marked += p;
    query +=
        range ? p : link(QStringLiteral("Missing final page numbers?")) + QLatin1Char(' ') + p + QLatin1String("</a>");

    // The terminator itself comes from its group, not again from the rest.
    addTail(*reference, pattern.cap(6), text.mid(end + 1), end < text.length() - 1, &marked, &query);
    // Only the renderings have the section letter moved out; the stored volume keeps it where
    // boldVolume left it.
    reference->markedPostDate = sectionLetterOut(marked);
    reference->queryPostDate = sectionLetterOut(query);
    return true;
}

// Works like testItalicVolPp, but the volume is optional and in-press words stand where the pages
// would be. Those words are stored as the pages, so a reader of that field can't expect a number.
bool cifRefs::testItalicVolInpress(CifReference *reference)
{
    reference->journalKnown = false;
    // Compiled once; each call matches on its own copy.
    static const QRegExp compiled(QStringLiteral(
        "^<i>([^<]+)</i>[\\.,;:\\s]*([A-Za-z]?[0-9]+[-]*[A-Za-z]?[0-9]*|[A-Za-z]?<b>[A-Za-z]?[0-9]+[-]*[A-Za-z]?"
        "[0-9]*</b>)?[\\.,;:\\s]*([Ii]n\\s+[Pp]repa?r?a?t?i?o?n?|[Ii]n\\s+t?h?e?\\s*[Pp]ress|[Ss]ubmitted|"
        "[Ii]n\\s+[Pp]rint)([\\.,;:\\s\\?]|$)?"));
    QRegExp pattern = compiled;
    const QString text = detailsText(*reference, &pattern);
    if (text.isNull())
        return false;
    reference->isJournal = true;
    const int end = parsedEnd(pattern, 4);
    QString marked;
    QString query;
    checkJournalTitle(reference, pattern.cap(1), &marked, &query);

    // Without a volume the stored field is left untouched, and the in-press words follow the title
    // directly.
    if (!pattern.cap(2).isEmpty()) {
        QString volume = boldVolume(pattern.cap(2));
        volume.remove(QRegExp(QStringLiteral("[\\.,;:\\s]")));
        reference->volume = volume;
        marked += QLatin1Char(' ') + volume + QLatin1Char('.');
        query += QLatin1Char(' ') + volume + QLatin1Char('.');
    }
    reference->pages = pattern.cap(3);
    marked += QLatin1Char(' ') + pattern.cap(3);
    query += QLatin1Char(' ') + pattern.cap(3);

    addTail(*reference, pattern.cap(4), text.mid(end), end < text.length() - 1, &marked, &query);
    reference->markedPostDate = sectionLetterOut(marked);
    reference->queryPostDate = sectionLetterOut(query);
    return true;
}

// Here group 2 is the optional p or pp and group 3 the pages. The pattern has no place for bold
// text, so a bold volume after the title makes it fail.
bool cifRefs::testItalicPp(CifReference *reference)
{
    reference->journalKnown = false;
    // Compiled once; each call matches on its own copy.
    static const QRegExp compiled(QStringLiteral("^<i>([^<]+)</i>[\\.,;:\\s]*([Pp]{0,2})[\\.,;:\\s]*([A-Za-z]?[0-9]+[-]*[A-Za-z]?"
                                   "[0-9]*|[0-9]+-[0-9]+-[0-9]+)[\\.,;:\\s]*([A-Za-z]?[0-9]+[-]*[A-Za-z]?[0-9]*)?"
                                   "[\\.,;:\\s]*([\\.,;:\\?\\s]|$)?"));
    QRegExp pattern = compiled;
    const QString text = detailsText(*reference, &pattern);
    if (text.isNull())
        return false;
    reference->isJournal = true;
    const int end = parsedEnd(pattern, 5);
    QString marked;
    QString query;
    checkJournalTitle(reference, pattern.cap(1), &marked, &query);

    const bool withP = !pattern.cap(2).isEmpty();
    const QString pages = pattern.cap(3);
    // The stored pages carry the prefix only if the reference had one: "p. 12-15" is stored as
    // "pp. 12--15", and "12-15" as "12--15".
    QString p = withP ? QLatin1String("pp. ") + pages : pages;
    if (!pattern.cap(4).isEmpty())
        p += QLatin1String(", ") + pattern.cap(4);
    p = doubleHyphens(p);
    reference->pages = p;
    marked += QLatin1Char(' ') + p;
    // A title not taken for a journal gets no questions about its pages.
    if (!reference->isJournal) {
        query += QLatin1Char(' ') + p;
    } else if (pages.indexOf(QLatin1Char('-')) > 0) {
        query += QLatin1Char(' ') +
                 (withP ? QString()
                        : link(QStringLiteral("Please check - pp. added if no journal volume")) +
                              QLatin1String("pp.</a> ")) +
                 p;
    } else if (p.at(p.length() - 1).isLetter()) {
        // A last page that ends in a letter, such as 123A, is accepted without asking for a final
        // page.
        query += QLatin1Char(' ') + p;
    } else {
        query += QLatin1Char(' ') + link(QStringLiteral("Missing final page numbers?")) +
                 (withP ? QString() : QStringLiteral("pp. ")) + p + QLatin1String("</a>");
    }

    addTail(*reference, pattern.cap(5), text.mid(end), end < text.length() - 1, &marked, &query);
    reference->markedPostDate = marked;
    reference->queryPostDate = query;
    return true;
}
