/*
 * Rewrites a reference from the answer that an online index or the journal index gave for it. Both
 * update methods search the matched text for tags standing behind the reference, then build a
 * plain corrected text and a display line with bracketed identifiers. The display line may gain
 * the article title and, where needsAnnotation asks for it, the author's own text as a note.
 * authorHelperRules switches title placement, ampersand handling and the form of the note. The
 * reference's fields are set last, because the annotation test still reads the old ones.
 */
#include "refs/trovrefs.h"

#include <QRegExp>

// A reference that one online answer matched: the corrected text, the
// identifiers the answer gave, the article title, and the author's own
// text beside the correction where the match was not clean.

namespace
{

// Accepts 1900 to 2099 with an optional letter, plain or in italics: (1998) and (2001a). both
// match. A closing full stop is part of the match, so a title put behind it does not part the year
// from its stop.
QRegExp yearInParentheses()
{
    return QRegExp(QStringLiteral("(\\((19|20)\\d\\d(<i>[a-z]</i>|[a-z])?\\)\\.?)"));
}

QString titleElement(const QString &title)
{
    return QLatin1String("<article-title>") + title.trimmed() + QLatin1String("</article-title>");
}

QString insertTitle(const QString &line, const QString &title)
{
    QRegExp year = yearInParentheses();
    const QString element = titleElement(title);
    // Only the first year counts. In "Smith (2001). Acta 5" the match ends behind the full stop,
    // and the blank before "Acta" then separates the title from the journal.
    const int at = year.indexIn(line);
    if (at == -1)
        return line + element;
    const int end = at + year.matchedLength();
    return line.left(end) + QLatin1Char(' ') + element + line.mid(end);
}

// The author helper's form: the title follows every year in the line, and
// a line without one gets none. The title is copied as it stands.
QString titleAfterEveryYear(const QString &line, const QString &title)
{
    QRegExp year = yearInParentheses();
    const QString element = QLatin1Char(' ') + titleElement(title) + QLatin1Char(' ');
    QString result;
    int from = 0;
    // The pieces are joined by hand because a regular expression replace would read a backslash
    // and digit in the title as a captured group. A match is never empty, so from advances each
    // time and the loop ends.
    for (int at = year.indexIn(line); at != -1; at = year.indexIn(line, from)) {
        const int end = at + year.matchedLength();
        result += line.midRef(from, end - from);
        result += element;
        from = end;
    }
    return result + line.midRef(from);
}

QString withoutBoldAndItalics(QString text)
{
    for (const char *tag : {"<b>", "</b>", "<i>", "</i>"})
        text.remove(QLatin1String(tag));
    return text;
}

QString plainTitleText(QString text)
{
    text = withoutBoldAndItalics(text);
    text.replace(QLatin1String("--"), QLatin1String("-"));
    text.replace(QLatin1String("&ndash;"), QLatin1String("-"));
    return text;
}

// Whether the returned title stands in the author's text, blanks, case and
// full stops aside.
bool titleTyped(const QString &title, const QString &typed, const QString &dotRule)
{
    // Escaping has to come first, or the wildcards put in afterwards would be escaped too. With
    // the dot rule for an optional stop, "Phase X. Part 2" also finds "phase X  part 2" in the
    // typed text.
    QString pattern = QRegExp::escape(plainTitleText(title.trimmed()));
    pattern.replace(QRegExp(QStringLiteral("\\s+")), QStringLiteral("\\s+"));
    pattern.replace(QLatin1String("\\."), dotRule);
    return QRegExp(pattern, Qt::CaseInsensitive).indexIn(plainTitleText(typed)) != -1;
}

QString annotation(const QString &typed)
{
    QString text = typed;
    // Bold and italic tags go before the angle brackets are escaped; afterwards the expression
    // would no longer find them. Other tags, such as subscripts, stay visible as escaped text.
    text.remove(QRegExp(QStringLiteral("</?[IBib]+>")));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return QLatin1String("[ORIG: ") + text + QLatin1Char(']');
}

// The author helper keeps the author's markup but bold and italics, and
// writes brackets as parentheses, so that the note ends at its own bracket.
QString helperAnnotation(const QString &typed)
{
    QString text = withoutBoldAndItalics(typed);
    text.replace(QLatin1Char('['), QLatin1Char('('));
    text.replace(QLatin1Char(']'), QLatin1Char(')'));
    return QLatin1String("[ORIG: ") + text + QLatin1Char(']');
}

} // namespace

// The order of the tests matters: the author helper's journal case is decided before -kestrow can
// suppress the note. For the helper's online case rebuilt plays no part, while otherwise a rebuilt
// reference counts as much as an exact one.
bool trovRefs::needsAnnotation(const CifReference &reference, bool exact, bool rebuilt, const QString &title,
                               const QString &dotRule, bool journalIndex) const
{
    const bool titles = options.contains(QStringLiteral("-rettitles"));
    // The author helper notes the author's text wherever titles are asked
    // for, and from an online index also where the match was not exact.
    if (authorHelperRules && journalIndex)
        return titles;
    if (options.contains(QStringLiteral("-kestrow")))
        return false;
    if (authorHelperRules)
        return titles || !exact;
    if (!titles)
        return !(exact || rebuilt);
    if (!(exact || rebuilt))
        return true;
    // An empty title would make an empty pattern, which matches any text and would pass as typed
    // by the author.
    if (title.trimmed().isEmpty())
        return true;
    // A returned title that the author's text lacks calls for a note, except from the journal
    // index when the reference has no title of its own.
    return !titleTyped(title, reference.originalText, dotRule) &&
           (!journalIndex || !reference.title.isEmpty());
}

QString trovRefs::withTitle(const QString &line, const QString &title) const
{
    return authorHelperRules ? titleAfterEveryYear(line, title) : insertTitle(line, title);
}

QString trovRefs::serviceText(const QString &text) const
{
    return authorHelperRules ? QString(text).replace(QLatin1String("&amp;"), QLatin1String("&")) : text;
}

QString trovRefs::authorsText(const QString &typed) const
{
    return authorHelperRules ? helperAnnotation(typed) : annotation(typed);
}

void trovRefs::updateFromOnlineIndex(CifReference *reference, CifReference *match, bool exact, bool bothTags)
{
    QString note;
    const QString best = guessBestRef(reference, match, &note);
    QString line = match->text;
    // The last group runs to the end of the text, so the title may itself contain a hash sign.
    // With bothTags the CDOI tag must come directly before the PMID tag, otherwise nothing
    // matches.
    QRegExp tags(bothTags ? QStringLiteral("#(CDOI[^#]+)#(PMID[^#]+)#(.*)") : QStringLiteral("#((?:PMID|CDOI)[^#]+)#(.*)"));
    const int at = tags.indexIn(line);
    // Position 0 means there is no reference text before the tags; like a missing tag, it ends the
    // update before any field is set here.
    if (at <= 0)
        return;
    QString doi;
    QString pubmed;
    QString title;
    QString tagsShown;
    if (bothTags) {
        title = tags.cap(3);
        pubmed = QLatin1Char('[') + tags.cap(2) + QLatin1Char(']');
        doi = QLatin1Char('[') + tags.cap(1) + QLatin1Char(']');
        tagsShown = QLatin1String(" ") + doi + QLatin1Char(' ') + pubmed + QLatin1Char(' ');
    } else {
        title = tags.cap(2);
        (tags.cap(1).contains(QLatin1String("PMID")) ? pubmed : doi) = QLatin1Char('[') + tags.cap(1) + QLatin1Char(']');
        tagsShown = QLatin1String(" [") + tags.cap(1) + QLatin1String("] ");
    }
    QString corrected = line.left(at) + line.mid(at + tags.matchedLength());
    line = line.left(at) + tagsShown + line.mid(at + tags.matchedLength());
    // A rebuilt reference replaces the matched text in both forms, and the identifiers have to be
    // appended again for display.
    if (!best.isEmpty()) {
        corrected = best;
        line = best + tagsShown;
    }
    title.replace(QLatin1String("&hash;"), QLatin1String("#"));
    line = serviceText(line);
    title = serviceText(title);
    if (options.contains(QStringLiteral("-rettitles")))
        line = withTitle(line, title);
    // Here a rebuilt text counts as clean only if guessBestRef left the note empty; the journal
    // index update does not look at the note.
    if (needsAnnotation(*reference, exact, !best.isEmpty() && note.isEmpty(), title, QStringLiteral("[:\\.]?"), false))
        line += authorsText(reference->originalText);
    reference->doiTag = doi;
    reference->pubmedTag = pubmed;
    reference->correctedText = corrected;
    reference->text = corrected;
    reference->queryText = line;
    reference->title.clear();
    reference->surnames = match->surnames;
}

void trovRefs::updateFromJournalIndex(CifReference *reference, CifReference *match, bool exact)
{
    QString note;
    const QString best = guessBestRef(reference, match, &note);
    QString line = match->text;
    QRegExp titleTag(QStringLiteral("#ATL:(.+)#\\s*$"));
    const int at = titleTag.indexIn(line);
    // Without a title tag behind some text, the whole match replaces the reference, including its
    // original text.
    if (at <= 0) {
        *reference = *match;
        return;
    }
    QString title = titleTag.cap(1);
    QString paperCode = QStringLiteral(" [CNOR]");
    // The author helper knows only codes of two letters and four digits.
    QRegExp code(authorHelperRules
                     ? QStringLiteral("(\\[CNOR:\\s*[A-Za-z][A-Za-z]\\d\\d\\d\\d\\])$")
                     : QStringLiteral("(\\[CNOR:\\s*[A-Za-z][A-Za-z]\\d\\d\\d\\d\\]|\\[CNOR:\\s*[A-Za-z]\\d\\d\\d\\d\\d\\])$"));
    // The code must close the title: "Phase X[CNOR: ab1234]" gives the tag " [CNOR: ab1234]" and
    // the title "Phase X". Without one the bare [CNOR] tag remains.
    const int codeAt = code.indexIn(title);
    if (codeAt != -1) {
        paperCode = QLatin1Char(' ') + code.cap(1);
        title.truncate(codeAt);
    }
    // Sections 0 to 2 between slashes are the scheme, the empty part and the host, so any path in
    // serviceBase is dropped before the paper link is matched.
    title.remove(QRegExp(QLatin1String("\\.?") + QRegExp::escape(serviceBase.section(QLatin1Char('/'), 0, 2)) +
                         QLatin1String("/cgi-bin/paper\\?[A-Za-z0-9]+")));
    const QString corrected = line.left(at) + line.mid(at + titleTag.matchedLength());
    line = serviceText(line.left(at) + paperCode + line.mid(at + titleTag.matchedLength()));
    title = serviceText(title);
    if (options.contains(QStringLiteral("-rettitles")))
        line = withTitle(line, title);
    if (needsAnnotation(*reference, exact, !best.isEmpty(), title, QStringLiteral("\\.?"), true))
        line += authorsText(reference->originalText);
    reference->paperCodeTag = paperCode;
    reference->correctedText = corrected;
    reference->text = corrected;
    reference->queryText = line;
    // Cleared only after needsAnnotation has read it to see whether the reference had a title.
    reference->title.clear();
    reference->surnames = match->surnames;
}
