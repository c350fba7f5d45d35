/*
 * Makes a second attempt at a reference whose journal is still unknown. The text is tagged again
 * to collect candidate titles; a candidate of the publisher's family settles the matter at once,
 * and otherwise the first italic passage is tried as a title, as it stands and then abbreviated by
 * rule. Year, volume and first page are picked out by patterns tried from the most explicit to the
 * loosest. The year has to be cut out of the text first, as the number patterns would take it for
 * a volume. A reference that was parsed anew gets an id beginning with x.
 */
#include "refs/trovrefs.h"

#include <QDate>
#include <QRegExp>

// A second look at a reference whose journal the first parse did not find,
// in a run that searches every database: the publisher's journal family
// among the candidate titles, or an italic title, with year, volume and
// pages found again around it.

namespace
{

QString withoutMarkup(QString text)
{
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text.remove(QLatin1String(tag));
    return text;
}

// The first year in brackets (or of a bracketed range, or alone) that is
// not later than this year; its match is cut out of the text.
QString takeYear(QString *text)
{
    const int latest = QDate::currentDate().year();
    // The number with each pattern says which capture holds the century; the next capture holds
    // the last two digits. For "(2004a)" captures 2 and 3 give 20 and 04.
    const struct {
        const char *pattern;
        int first;
    } forms[] = {{"(\\()\\s*(19|20)([0-9][0-9])([a-z])?(\\))", 2},
                 {"(\\()\\s*(19|20)([0-9][0-9])\\s*-+\\s*(19|20)([0-9][0-9])\\s*(\\))", 2},
                 {"\\b(19|20)([0-9][0-9])\\b(?!\\s*-+\\s*\\d)", 1}};
    for (const auto &form : forms) {
        QRegExp year(QLatin1String(form.pattern));
        int at = 0;
        while ((at = year.indexIn(*text, at)) != -1) {
            const QString digits = year.cap(form.first) + year.cap(form.first + 1);
            if (digits.toInt() < latest + 1) {
                text->remove(at, year.matchedLength());
                return digits;
            }
            // A number later than this year is stepped over and the search goes on behind it. If
            // no pattern yields a year the result is empty and the text unchanged.
            at += qMax(1, year.matchedLength());
        }
    }
    return QString();
}

// Volume and first page after from; the family variant allows the
// section letters of article numbers (i, m, o).
void takeVolumeAndPages(QString text, int from, bool family, QString *volume, QString *pages)
{
    // The text is a copy, so the rewriting below does not reach the caller. After the two explicit
    // words, each later step fills in just what is still empty.
    const QString page = family ? QStringLiteral("[imo]?\\d+") : QStringLiteral("\\d+");
    QRegExp volumeWord(family ? QStringLiteral("\\bvol[\\s\\.;:,]*(\\d+)") : QStringLiteral("\\bvol[\\s\\.;:,]+(\\d+)"),
                       Qt::CaseInsensitive);
    if (volumeWord.indexIn(text, from) != -1)
        *volume = volumeWord.cap(1);
    QRegExp pageWord(QLatin1String("\\b(?:p{1,2}|pg|pages?)[\\s\\.;:,]+(") + page + QLatin1String(")(\\s*-+\\s*") +
                         page + QLatin1String(")?"),
                     Qt::CaseInsensitive);
    if (pageWord.indexIn(text, from) != -1) {
        *pages = pageWord.cap(1);
        // Taking out the page word lets the volume be found beside the number: "12 pp. 345-350"
        // becomes "12 , 345-350", in which volumePage sees 12 and 345.
        text.replace(pageWord, QStringLiteral(", \\1\\2"));
    }
    if (!volume->isEmpty() && !pages->isEmpty())
        return;
    // Volume, issue in brackets, page: "45(3), 210" gives volume 45 and page 210. This comes
    // before the plain pair, which does not expect the bracket.
    QRegExp issue(QLatin1String("\\b(\\d+)\\([^\\)]*\\)[\\s\\.;:,]+(") + page + QLatin1String(")\\b"));
    if (issue.indexIn(text, from) != -1) {
        if (volume->isEmpty())
            *volume = issue.cap(1);
        if (pages->isEmpty())
            *pages = issue.cap(2);
    }
    if (!volume->isEmpty() && !pages->isEmpty())
        return;
    QRegExp volumePage(QLatin1String("\\b(\\d+)[\\s\\.;:,]+(") + page + QLatin1String(")\\b"));
    if (volumePage.indexIn(text, from) != -1) {
        if (volume->isEmpty())
            *volume = volumePage.cap(1);
        if (pages->isEmpty())
            *pages = volumePage.cap(2);
    }
    if (!pages->isEmpty())
        return;
    // From here on just the page is sought: the first number of a range, or failing that the first
    // number that stands alone. The volume may remain empty.
    QRegExp range(QLatin1String("\\b(") + page + QLatin1String(")\\s*-+\\s*") + page);
    if (range.indexIn(text, from) != -1)
        *pages = range.cap(1);
    QRegExp number(QStringLiteral("\\b(\\d+)\\b"));
    if (pages->isEmpty() && number.indexIn(text, from) != -1)
        *pages = number.cap(1);
}

} // namespace

void trovRefs::renameReparsed(CifReference *reference, int index) const
{
    // The id bbr000 is shared by references without a number of their own, so a new one is made
    // from the list size and the index: 12 references and index 2 give xbbr014. Other ids just get
    // the x, as in xbbr005.
    if (reference->id == QLatin1String("bbr000"))
        reference->id = QStringLiteral("xbbr%1").arg(references.size() + index, 3, 10, QLatin1Char('0'));
    else
        reference->id.prepend(QLatin1Char('x'));
}

// The reference is left as it was if neither a family title nor an italic passage is found; in
// that case its id does not change either.
void trovRefs::parseAgain(CifReference *reference, int index)
{
    reflogmsg(QStringLiteral("Journal not found in first parse"), 2);
    QStringList candidates;
    const QString tagged = tagJournalName(withoutMarkup(reference->text), 1, &candidates);
    reflogmsg(QLatin1String("posjnls= ") + candidates.join(QLatin1Char(' ')), 1);

    // The publisher's journal family among the candidates.
    const QRegExp family(QStringLiteral("Zuna\\s+Crysta?l?l?o?g?r?a?p?h?i?c?a?\\.?"), Qt::CaseInsensitive);
    QRegExp section(QStringLiteral("(Sect?i?o?n?\\.?)\\s*([ABCDEF])(?:[\\s,:;]*)(\\d+)?(?:[\\b\\s,:;]*)([imo]?\\d+)?"),
                    Qt::CaseInsensitive);
    QRegExp named(QStringLiteral("(Zuna\\s+Cryst)\\s*([ABCDEF])(?:[\\s,:;]*)(\\d+)?(?:[\\b\\s,:;]*)([imo]?\\d+)?"));
    for (const QString &candidate : candidates) {
        if (!candidate.contains(family))
            continue;
        QString copy = withoutMarkup(tagged);
        const int at = family.indexIn(copy);
        if (at == -1)
            continue;
        // What precedes the journal name is cut off, so that the section pattern cannot match in
        // the authors or the title.
        copy = copy.mid(at);
        // The many spellings and the optional full stop are reduced to one form, on which the
        // pattern in named relies.
        copy.replace(family, QStringLiteral("Zuna Cryst"));
        // The letter q lies outside A to F and so marks that no section was found; it is cleared
        // before the journal name is built.
        QString letter = QStringLiteral("q");
        QString volume;
        QString pages;
        QString year = reference->year;
        // An explicit section word is preferred to a letter straight after the name. "Sect. B 58,
        // 123" gives the letter B, volume 58 and page 123.
        QRegExp *found = section.indexIn(copy) != -1 ? &section : named.indexIn(copy) != -1 ? &named : nullptr;
        if (found) {
            letter = found->cap(2);
            volume = found->cap(3);
            pages = found->cap(4);
        }
        // A year from the first parse is kept; the text is searched just when there was none.
        if (year.isEmpty())
            year = takeYear(&copy);
        if (volume.isEmpty())
            takeVolumeAndPages(copy, 0, true, &volume, &pages);
        if (letter == QLatin1String("q"))
            letter.clear();
        reference->journal = QLatin1String("Zuna Cryst. ") + letter.toUpper();
        reference->year = year;
        reference->volume = volume;
        reference->pages = pages;
        renameReparsed(reference, index);
        reference->isJournal = true;
        return;
    }

    // An italic title after the authors.
    QRegExp italic(QStringLiteral("<i>(.*)</i>"));
    // Position 0 is refused along with no match, because a title needs the authors in front of it.
    if (italic.indexIn(tagged) <= 0)
        return;
    reference->candidateJournals = candidates;
    const int titleAt = italic.pos(1);
    int state = 0;
    QString link;
    QString title = checkAbbrev(italic.cap(1), &state, &link);
    // State 2 is what this method accepts as a recognised title. Any other state leads to a second
    // check, on the abbreviation made by rule.
    if (state == 2) {
        reference->isJournal = true;
    } else {
        int automaticState = 0;
        const QString abbreviation = checkAbbrev(ruleAbbreviation(title), &automaticState, &link);
        if (automaticState == 2) {
            title = abbreviation;
            reference->isJournal = true;
        } else {
            // Neither form was recognised. The title is still stored below, but isJournal is not
            // set here.
            reflogmsg(QLatin1String("Testing ") + title + QLatin1String(" ret=") + QString::number(state) +
                          QLatin1Char('%'),
                      2);
            reflogmsg(QLatin1String("posjnls= ") + candidates.join(QLatin1Char(' ')), 1);
        }
    }
    QString text = tagged;
    QString volume;
    QString pages;
    // The year goes before the numbers are read: in "2004, 58, 123" the pair pattern would
    // otherwise take 2004 as the volume and 58 as the page.
    const QString year = takeYear(&text);
    takeVolumeAndPages(text, titleAt, false, &volume, &pages);
    reference->journal = title;
    reference->year = year;
    reference->volume = volume;
    reference->pages = pages;
    renameReparsed(reference, index);
}
