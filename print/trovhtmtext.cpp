// The print-ready builder's text stage: title and author headings, hyphenated
// and justified sections, journal headings, and every reference linked to the
// reference-check service's search page.
#include "print/trovhtm.h"
#include "print/trovhtmjob.h"

#include "services/cifeditsettings.h"

#include <QColor>
#include <QUrl>

using namespace trovHtmRx;

// The inverse of linkNumber, for numbers from 1 up. Link 255 becomes rgb(255,0,0) and link 256
// rgb(1,1,0), read back as 1 + 255 * 1. Red is never 0, which linkNumber takes as no link, and
// blue must stay 0 for the colour line to be recognised.
QString trovHtm::linkColour(int number)
{
    // The red value carries the link number back out of the PostScript. Red
    // ends at 255, so the 256th link counts on in green.
    const int red = (number - 1) % 255 + 1;
    const int green = (number - 1) / 255;
    return QStringLiteral("color:rgb(%1,%2,0);").arg(red).arg(green);
}

// Codes are compared in lower case as they stand; any other code gives black. rewritePostScript
// paints the links in this colour in place of their number colours.
QColor trovHtm::journalLinkColour(const QString &journalCode)
{
    if (journalCode == QLatin1String("c"))
        return QColor(195, 15, 0);
    if (journalCode == QLatin1String("e"))
        return QColor(164, 44, 120);
    if (journalCode == QLatin1String("x"))
        return QColor(153, 0, 0);
    return QColor(0, 0, 0);
}

QString trovHtm::pdfLinkStyle(const QString &journalCode)
{
    const QColor colour = journalLinkColour(journalCode);
    // Black counts as no journal colour and yields no attribute. Otherwise the text ends in a
    // blank, because href follows it directly.
    return colour == QColor(0, 0, 0) ? QString()
                                     : QLatin1String("style=\"color:") + colour.name() + QLatin1String(";\" ");
}

void trovHtm::formatText(Job &job) const
{
    QMap<QString, QString> &s = job.sections;
    // Needs the tables that prepareTables has collected; without them the supporting text has no
    // extra tables.
    job.extraTablesText = job.supportExtraTables.join(QLatin1Char('\n'));

    QString &title = s[QStringLiteral("trovtitle")];
    title.replace(QLatin1String("<h3>"), QLatin1String("<p class=\"heading1\">"));
    title.replace(QLatin1String("</h3>"), QLatin1String("</p>"));
    title = hyphenFormat(title, QString());

    QString &authors = s[QStringLiteral("trovauthors")];
    authors.replace(QLatin1String("<h3>"), QLatin1String("<p class=\"headingAu\">"));
    authors.replace(QLatin1String("</h3>"), QLatin1String("</p>"));
    replace(authors, "<a[^>]*>", QString());
    replace(authors, "</a[^>]*>", QString());
    // Looks for the exact paragraph tag written above, so it must follow that replacement.
    if (job.journalCode == QLatin1String("c"))
        authors.replace(QLatin1String("<p class=\"headingAu\">"), QLatin1String("<p class=\"headingAu\" style=\"color:#C30F00;\">"));
    else if (job.journalCode == QLatin1String("e"))
        authors.replace(QLatin1String("<p class=\"headingAu\">"), QLatin1String("<p class=\"headingAu\" style=\"color:#a42c78;\">"));

    static const struct {
        const char *name;
        const char *mode;
    } modes[] = {{"synopsis", "hy"},         {"abstract", "hy"},    {"comment", "full"},
                 {"trovbody", "full"},       {"relatedliterature", "full"}, {"manuscripttext", "full"},
                 {"experimental", "full"},   {"refinement", "full"}, {"computingdetails", ""},
                 {"acknowledgements", "hy"}, {"funding", "hy"},     {"trovfigs", "hy"}};
    const bool journal = job.cJournal || job.xJournal;
    for (const auto &row : modes) {
        QString &section = s[QLatin1String(row.name)];
        // Done before justifiedFormat, so the new heading words are formatted with the rest of the
        // section.
        if (journal && qstrcmp(row.name, "experimental") == 0)
            replace(section,
                    "(<div[^>]+class=\"heading[^>]*>\\s*<span[^>]+class=\"section_number\"[^>]+>[S\\d\\.\\s]*</span>)\\s*Experimental",
                    QStringLiteral("\\1Synthesis and crystallization"));
        section = justifiedFormat(section, job.xJournal, QLatin1String(row.mode));
    }

    QString &references = s[QStringLiteral("trovreferences")];
    references.replace(QLatin1String("<br /><br />"), QLatin1String("</p><p>"));
    // Empty paragraphs would otherwise each match below and use up a link number.
    references.remove(QLatin1String("<p></p>"));
    const QString search = cifeditSettings::refchecksite() + QLatin1String("/kestrowx/checkrefs.php?mode=srchlink&reflist=");
    QRegExp paragraph = lazy(QStringLiteral("<p>(.*)</p>"), Qt::CaseSensitive);
    int from = 0;
    int at;
    // A target's place in linkTargets is its number less one, which is how rewritePostScript looks
    // it up, so numbering continues after the targets already there. References beyond link 256
    // stay as plain text.
    for (int number = job.linkTargets.size() + 1; number <= 256 && (at = paragraph.indexIn(references, from)) >= 0;
         ++number) {
        const QString content = paragraph.cap(1);
        const QString address = search + QString::fromLatin1(QUrl::toPercentEncoding(content));
        job.linkTargets << address;
        // With PostScript wanted, the colour is the link's number until rewritePostScript swaps
        // it. Otherwise nothing is rewritten later and the journal's colour is set at once.
        const QString style = job.wantPostScript
                                  ? QLatin1String("style=\"") + linkColour(number) + QLatin1String("\" ")
                                  : pdfLinkStyle(job.journalCode);
        // The reference is percent-encoded, so no quote or tag of it reaches the attribute.
        const QString link = QLatin1String("<p><a ") + style + QLatin1String("href=\"") + address +
                             QLatin1String("\">") + content + QLatin1String("</a></p>");
        references.replace(at, paragraph.matchedLength(), link);
        // The new text is still a plain paragraph and would match again, so the search passes over
        // it.
        from = at + link.size();
    }

    // Section numbers lose their S prefix in the journals: "S2.1." becomes "2.1.".
    if (journal) {
        for (const char *name : {"trovbody", "comment", "experimental", "refinement"})
            replace(s[QLatin1String(name)], "(<span[^>]+class=\"section_number\"[^>]+>)S([\\d\\.\\s]*</span>)",
                    QStringLiteral("\\1\\2"));
    }
    // The heading stays in the abstract and is only coloured white.
    if (job.xJournal)
        replace(s[QStringLiteral("abstract")], "(<div[^>]+class=\"heading2\"[^>]*)>", QStringLiteral("\\1 style=\"color:#ffffff;\">"));
}
