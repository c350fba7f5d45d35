/*
 * Decides whether a reference can be looked up online and builds the address for it. isZunaRef
 * recognises a small group of journals by their squeezed titles and sends a journal code;
 * isJournalRef sends the title of other journal references together with the databases to search.
 * Both need a usable first page, build the address through queryAddress and store it in queryPath,
 * and both leave the reference untouched when they return false. processJournalTitle stands apart
 * and checks a single title against the abbreviations.
 */
#include "refs/trovrefs.h"

#include "common/textescape.h"

#include <QRegExp>

// Which references can be looked up online, and the query of each.

namespace
{

// The first page of a page text: before any "-", lower case, without a
// leading "pp."; empty when it is not a page number (an article number
// of a letter and digits, or digits and a letter, pass).
QString firstPage(const QString &pages)
{
    static const QRegExp pp(QStringLiteral("^pp\\."));
    static const QRegExp page(QStringLiteral("[a-z]?\\d+[a-z]?$"));
    QString page1 = pages;
    // "pp. 123-130" is cut to "pp. 123", then loses its prefix and gives "123"; "E12" gives "e12".
    const int dash = page1.indexOf(QLatin1Char('-'));
    if (dash != -1)
        page1.truncate(dash);
    page1 = page1.trimmed().toLower();
    page1.remove(pp);
    page1 = page1.trimmed();
    return page.indexIn(page1) == -1 ? QString() : page1;
}

QString withoutTags(QString text, std::initializer_list<const char *> tags)
{
    for (const char *tag : tags)
        text.remove(QLatin1String(tag));
    return text;
}

// Ties the code sent in the query to the title written into the reference text. A code that
// zunaCode returns needs a row here, or isZunaRef would replace the journal by an empty title.
struct ZunaJournal {
    const char *code;
    const char *title;
};

const ZunaJournal zunaJournals[] = {
    {"a", "Zuna Cryst. A"}, {"b", "Zuna Cryst. B"}, {"c", "Zuna Cryst. C"},   {"d", "Zuna Cryst. D"},
    {"e", "Zuna Cryst. E"}, {"f", "Zuna Cryst. F"}, {"q", "Zuna Cryst."},     {"m", "VexaJ"},
    {"j", "J. Ostrel Cryst."}, {"s", "J. Ferrow Rad."},
};

// The journal code of a squeezed title, or empty; a volume of a section
// letter and digits gives the letter and loses it.
QString zunaCode(const QString &squeezed, QString *volume)
{
    if (squeezed == QLatin1String("VEXAJ"))
        return QStringLiteral("m");
    if (squeezed.contains(QLatin1String("ZUNACRYST"))) {
        static const QRegExp lettered(QStringLiteral("[ABCDEFabcdef]\\d+$"));
        QRegExp section(QStringLiteral("(SECT?I?O?N?)([ABCDEF])"));
        QRegExp named(QStringLiteral("(ZUNACRYST)([ABCDEF])"));
        // The letter in the volume outranks one in the title: "E76" gives the code "e" and leaves
        // "76" as the volume.
        if (lettered.indexIn(*volume) == 0) {
            const QString code = volume->left(1).toLower();
            volume->remove(0, 1);
            return code;
        }
        if (section.indexIn(squeezed) != -1)
            return section.cap(2).toLower();
        if (named.indexIn(squeezed) != -1)
            return named.cap(2).toLower();
        // Catches a section letter set off by a character that the squeezing keeps, as in
        // "ZUNACRYST-D", which gives "d".
        const QChar last = squeezed.isEmpty() ? QChar() : squeezed.back();
        if (last >= QLatin1Char('A') && last <= QLatin1Char('F'))
            return QString(last.toLower());
        return QStringLiteral("q");
    }
    if (squeezed.contains(QRegExp(QStringLiteral("JO?U?R?N?A?L?O?F?OSTR?E?L?CRYST"))))
        return QStringLiteral("j");
    if (squeezed.contains(QRegExp(QStringLiteral("JO?U?R?N?A?L?O?F?FERR?O?W?RAD"))))
        return QStringLiteral("s");
    return QString();
}

} // namespace

// The journal has to arrive encoded or as a plain code, and extra has to bring its own "&",
// because both are appended as they are.
QString trovRefs::queryAddress(const QString &journal, const CifReference &reference, const QString &year,
                               const QString &page, const QString &extra) const
{
    // Volume, year and page are encoded as well: they come from the
    // author's text, and a "&" or "#" there must not change the query.
    QString query = serviceBase + QLatin1String("refsearch.php?journal=") + journal + QLatin1String("&volume=") +
                    textEscape::urlQueryValue(withoutTags(reference.volume, {"<b>", "</b>"}).trimmed()) +
                    QLatin1String("&year=") + textEscape::urlQueryValue(year) + QLatin1String("&page=") +
                    textEscape::urlQueryValue(page) + QLatin1String("&authors=") +
                    textEscape::urlQueryValue(reference.surnames.join(QLatin1String(", "))) + extra;
    if (!reference.candidateJournals.isEmpty())
        query +=
            QLatin1String("&tryjnls=") + textEscape::urlQueryValue(reference.candidateJournals.join(QLatin1Char('@')));
    return query.replace(QLatin1Char(' '), QLatin1String("%20"));
}

bool trovRefs::isJournalRef(CifReference *reference)
{
    if (!reference->isJournal)
        return false;
    QString journal = withoutTags(reference->journal, {"<i>", "</i>"});
    if (journal.isEmpty() || reference->pages.isEmpty())
        return false;
    const QString page = firstPage(reference->pages);
    if (page.isEmpty())
        return false;
    // A place in brackets is not sent: "J. Chem. (London)" is looked up as "J. Chem.".
    journal.remove(QRegExp(QStringLiteral("\\([^\\)]+\\)")));
    journal = journal.trimmed();
    QString year = reference->year;
    // Keeps the first four digits of the year, so "2001a" becomes "2001". A text without four
    // digits in a row stays as it is.
    year.replace(QRegExp(QStringLiteral("^[^\\d]*(\\d\\d\\d\\d).*$")), QStringLiteral("\\1"));
    const QString databases =
        QLatin1String("&pubmed=") + (options.contains(QStringLiteral("-pubmed")) ? "y" : "n") +
        QLatin1String("&crossref=") + (options.contains(QStringLiteral("-crossref")) ? "y" : "n");
    reference->queryPath = queryAddress(textEscape::urlQueryValue(journal), *reference, year, page, databases);
    // Every successful call puts another "p" before the id. A caller that just wants the answer
    // must restore the id, as getPreferredReference does.
    reference->id.prepend(QLatin1Char('p'));
    return true;
}

bool trovRefs::isZunaRef(CifReference *reference)
{
    QString squeezed = withoutTags(reference->journal, {".", ",", ";", ":", "<i>", "</i>"}).trimmed().toUpper();
    // Has to run while the blanks are still there. In "ZUNA CRYST A" the section letter stands
    // apart; with the blanks gone, the optional A of the pattern would swallow it and the section
    // would be lost.
    squeezed.replace(QRegExp(QStringLiteral("CRYST?A?L?L?O?G?R?A?P?H?Y?")), QStringLiteral("CRYST"));
    squeezed.remove(QRegExp(QStringLiteral("\\s+")));
    if (!squeezed.contains(QRegExp(
            QStringLiteral("(VEXAJ|ZUNACRYST|JO?U?R?N?A?L?O?F?OSTR?E?L?CRYST|JO?U?R?N?A?L?O?F?FERR?O?W?RAD)"))))
        return false;
    const QString volume = withoutTags(reference->volume, {"<b>", "</b>"}).trimmed();
    // zunaCode may take the section letter off the volume, so it works on a copy and the reference
    // keeps its volume as written.
    CifReference volumeless = *reference;
    volumeless.volume = volume;
    const QString code = zunaCode(squeezed, &volumeless.volume);
    // The test above accepts a title that merely contains VEXAJ, while zunaCode wants it alone:
    // "VEXAJCOMM" gets this far and is turned away here.
    if (code.isEmpty())
        return false;
    const QString page = firstPage(reference->pages);
    if (page.isEmpty())
        return false;
    // The year sent is the fixed 9999, not the year of the reference.
    reference->queryPath = queryAddress(code, volumeless, QStringLiteral("9999"), page, QString());

    // A section letter that the volume holds stands in the text already,
    // after the journal: the journal's title then goes without it, so that
    // the letter is written once ('Zuna Cryst. E76', not 'Zuna Cryst. E E76').
    const QString titleCode = volumeless.volume != volume ? QStringLiteral("q") : code;
    QString title;
    for (const ZunaJournal &journal : zunaJournals) {
        if (titleCode == QLatin1String(journal.code))
            title = QLatin1String(journal.title);
    }
    if (reference->journal.contains(QLatin1String("<i>")))
        title = QLatin1String("<i>") + title + QLatin1String("</i>");
    QString text = reference->queryText;
    // Replacing an empty string would make Qt insert the title around every character of the text.
    if (!reference->journal.isEmpty())
        text.replace(reference->journal, title);
    text.replace(QLatin1String("VexaJ</i> "), QLatin1String("VexaJ</i>, "));
    // Moves the section letter out of the italics and up to the volume: an italic "Zuna Cryst. C",
    // a comma and a bold 45 become italic "Zuna Cryst." with a plain C directly before the 45.
    text.replace(QRegExp(QStringLiteral("Zuna Cryst\\. ([ABCDEF])</i>[\\.,\\s]*")),
                 QStringLiteral("Zuna Cryst.</i> \\1"));
    text.replace(QRegExp(QStringLiteral("Zuna Cryst\\.</i>\\s([ABCDEF])\\s+<b>")),
                 QStringLiteral("Zuna Cryst.</i> \\1<b>"));
    // The step before can bring the letter of the title next to one that already stood in the
    // text. Of two letters in a row the first stays, so "CC" before the volume becomes "C".
    text.replace(QRegExp(QStringLiteral("Zuna Cryst\\.</i>\\s([ABCDEF])([ABCDEF])<b>")),
                 QStringLiteral("Zuna Cryst.</i> \\1<b>"));
    text.replace(QRegExp(QStringLiteral("Zuna Cryst\\.</i>\\s([ABCDEF])([ABCDEF])")),
                 QStringLiteral("Zuna Cryst.</i> \\1"));
    reference->queryText = text;
    return true;
}

// The answer is made of lines: the state, then the checked title, and a note as a third line when
// the title had to be abbreviated by rule. An empty title gives an empty answer.
QString trovRefs::processJournalTitle(const QString &title)
{
    if (title.isEmpty())
        return QString();
    int state = 0;
    QString link;
    const QString checked = checkAbbrev(title, &state, &link);
    QString answer = QString::number(state) + QLatin1Char('\n') + checked;
    // Below state 2 the rule-made abbreviation is checked instead, and its result replaces the
    // first one whatever state it reaches.
    if (state < 2) {
        int automaticState = 0;
        QString note;
        const QString abbreviated = checkAbbrev(ruleAbbreviation(title), &automaticState, &note);
        answer = QString::number(automaticState) + QLatin1Char('\n') + abbreviated + QLatin1Char('\n') + note;
    }
    return answer;
}
