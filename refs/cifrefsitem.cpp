/*
 * Takes the text of one item through citation linking, marks the years left without a link, and
 * returns it with display anchors while a summary goes into the report. tagRefs and tagRefsA put
 * in coloured links to the references, green for confident and blue for doubtful matches. Years
 * still unlinked are then marked red and filtered by plausibility. The order matters: green and
 * blue links are counted before linksToAnchors removes their font tags, and red marks after
 * plausibleDates has dropped the unlikely ones.
 */
#include "refs/cifrefs.h"

#include "common/qtpattern.h"

#include <QDate>
#include <QRegExp>

// The citation report of one text item of the paper.

namespace
{

// The decimal pattern and plausibleDates spell this mark out again with its brackets escaped, and
// tagItem counts its class name. A change here has to be made in those places too.
const char yearQuery[] =
    "<a href=\"javascript:void()\" title=\"Please check (looks like a year)\" class=\"citationqueryred\">";

// Every replacement of the citation report is made in one pass over the
// text: a replacement with groups through QString::replace moves the rest of
// the text at every match, and a text of many citations took time that grew
// with the square of its length.

// Years that follow a separator or bracket and stand alone, or before a
// letter without a link, or after lettered links and before one without.
void markYearLikeNumbers(QString *text)
{
    // The lookahead belongs to the letter alternative alone. In "(1998a)" the year is marked and
    // the a stays behind the mark. A year directly followed by its link is passed over, because
    // the opening angle bracket of a link fits none of the alternatives.
    static const QString alone(
        QStringLiteral("([,;\\.\\s\\(\\[\\{])(18|19|20)([0-9][0-9])([,;\\.\\s\\(\\[\\)\\]\\}]|$|(<i>[a-z]</i>|[a-z])"
                       "(?!<[Aa]\\s+href=\"bbr[0-9][0-9][0-9]))"));
    // Covers a year such as 1998 in "1998a, b" where a is linked and b is not. Up to ten linked
    // letters may come between the year and the unlinked one.
    static const QString afterLinkedLetters(QStringLiteral(
        "([,;\\.\\s\\(\\[\\{])(18|19|20)([0-9][0-9])(((<i>[a-z]</i>|[a-z])<[Aa]\\s+href=\"bbr[0-9][0-9][0-9]\"\\s*>"
        "<font\\s+color=[^>]+>bbr\\d\\d\\d</font></[Aa]>\\s*,?\\s*){1,10}(<i>[a-z]</i>|[a-z])\\b"
        "(?!<[Aa]\\s+href=\"bbr[0-9][0-9][0-9]))"));
    // A full stop counts as a separator above, so the decimals of 0.1998 get marked as a year.
    // This takes the mark off again and therefore has to run last.
    static const QString decimal(
        QStringLiteral("(\\d\\.)<a href=\"javascript:void\\(\\)\" title=\"Please check \\(looks like a year\\)\" "
                       "class=\"citationqueryred\">(\\d\\d\\d\\d)</a>"));
    const QString marked = QLatin1String("\\1") + QLatin1String(yearQuery) + QLatin1String("\\2\\3</a>\\4");
    qtPattern::replaceAll(*text, alone, marked);
    // A year marked by the first pass now follows the end of a tag instead of a separator, so this
    // pass cannot mark it twice.
    qtPattern::replaceAll(*text, afterLinkedLetters, marked);
    qtPattern::replaceAll(*text, decimal, QStringLiteral("\\1\\2"));
}

// Keeps the marks of plausible years (1880 to next year) and lists them.
QStringList plausibleDates(QString *text)
{
    static const QString marked(QStringLiteral("<a href=\"javascript:void\\(\\)\" title=\"Please check \\(looks like a "
                                               "year\\)\" class=\"citationqueryred\">(\\d\\d\\d\\d)</a>"));
    // The upper limit follows the system clock, so the same text can give another result in a
    // later year.
    const int nextYear = QDate::currentDate().year() + 1;
    QStringList dates;
    qtPattern::replaceEach(*text, marked, [&](const QRegularExpressionMatch &match, QString &result) {
        const QString digits = match.captured(1);
        const int year = digits.toInt();
        // 1879 loses its mark and becomes plain digits, while 1880 keeps it. Dates are listed in
        // text order, and repeated ones are listed again.
        if (year > nextYear || year <= 1879) {
            result += digits;
        } else {
            dates.append(digits);
            result += match.capturedRef(0);
        }
    });
    return dates;
}

// Links become the query anchors of the reference-check display; two
// neighbouring blue links share one anchor.
void linksToAnchors(QString *text)
{
    qtPattern::replaceAll(
        *text,
        QStringLiteral("<[Aa]\\s+href=\"(bbr[0-9][0-9][0-9])\"><font\\s+color=green>bbr[0-9][0-9]"
                       "[0-9]</font></[Aa]>"),
        QStringLiteral("<a href=\"javascript:void()\" title=\"\\1\"  class=\"citationquerygreen\"></a>"));
    // Blue links first become placeholders, which makes neighbours easy to join: 001 and 002 turn
    // into one placeholder holding "001 002". The start marker then becomes the opening of the
    // anchor up to its title, and the end marker closes title and anchor. Swapping these steps
    // would leave nothing to join.
    qtPattern::replaceAll(*text,
                          QStringLiteral("<[Aa]\\s+href=\"bbr([0-9][0-9][0-9])\"><font\\s+color=blue>bbr[0-9][0-9]"
                                         "[0-9]</font></[Aa]>"),
                          QStringLiteral("#bluestart\\1blueend#"));
    qtPattern::replaceAll(*text, QStringLiteral("([0-9][0-9][0-9])blueend#\\s*#bluestart([0-9][0-9][0-9])"),
                          QStringLiteral("\\1 \\2"));
    qtPattern::replaceAll(*text, QStringLiteral("#bluestart([0-9][0-9][0-9])"),
                          QStringLiteral("<a href=\"javascript:void()\" title=\"\\1"));
    qtPattern::replaceAll(*text, QStringLiteral("blueend#"), QStringLiteral("\" class=\"citationqueryblue\"></a>"));
}

} // namespace

QString cifRefs::tagItem(const QString &itemName, const QString &itemText, QList<CifReference> *references,
                         QString *report)
{
    static const QRegExp etAl(QStringLiteral("\\bet[\\.\\s]+al\\b"));
    static const QRegExp year(QStringLiteral("(18|19|20)[0-9][0-9]"));
    static const QRegExp anchorStart(QStringLiteral("<[Aa]\\s+href\\s+=\\s+\""));
    report->clear();
    QString result = itemText;
    // Spellings such as "et. al" are evened out before the search for citations, and the returned
    // text keeps the change.
    result.replace(etAl, QStringLiteral("et al"));
    const QString noCitations = QLatin1String("<p>No citations identified in ") + itemName + QLatin1String(" </p>");
    // A text without any four digits from 1800 to 2099 is returned at once, and the references
    // stay untouched.
    if (!result.contains(year)) {
        *report = noCitations;
        return result;
    }

    result = tagRefsA(tagRefs(result, references), references);
    if (!itemName.isEmpty()) {
        // Runs while the links still hold the full ids; linksToAnchors later cuts blue ones down
        // to their digits. An item without a name is not recorded, and a second call with the same
        // name adds it again.
        for (CifReference &reference : *references) {
            if (!reference.id.isEmpty() && result.contains(reference.id))
                reference.citedIn.append(itemName);
        }
    }
    const int confident = result.count(QLatin1String("<font color=green>"));
    if (confident > 0)
        *report += QLatin1String("<p>") + QString::number(confident) +
                   QLatin1String(" citation(s) confidently identified in ") + itemName + QLatin1String(" </p>");
    const int doubtful = result.count(QLatin1String("<font color=blue>"));
    if (doubtful > 0)
        *report += QLatin1String("<p><font color=green>") + QString::number(doubtful) +
                   QLatin1String(" reference(s)  in ") + itemName +
                   QLatin1String(" should be checked as possibly cited ambiguously (or simply identified with less "
                                 "confidence)</font></p>");

    markYearLikeNumbers(&result);
    const QStringList dates = plausibleDates(&result);
    linksToAnchors(&result);

    // Taken after the filtering, so years outside the plausible range are not reported.
    const int unmatched = result.count(QLatin1String("citationqueryred"));
    if (unmatched == 1)
        *report += QLatin1String("<p><font color=red>1 date found in ") + itemName +
                   QLatin1String(" that could be part of a citation but not found in reference list: ") +
                   dates.join(QLatin1String(", ")) + QLatin1String("</font></p>");
    else if (unmatched > 1)
        *report += QLatin1String("<p><font color=red>") + QString::number(unmatched) +
                   QLatin1String(" dates found in ") + itemName +
                   QLatin1String(" that could be part of a citation but not found in reference list: ") +
                   dates.join(QLatin1String(", ")) + QLatin1String("</font></p>");
    if (confident == 0 && doubtful == 0 && unmatched == 0)
        *report = noCitations;
    // Anchors written with blanks on both sides of the equals sign are brought to the plain form.
    return result.replace(anchorStart, QStringLiteral("<a href=\""));
}
