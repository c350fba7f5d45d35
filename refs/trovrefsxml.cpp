/*
 * Writes one reference as XML and hands it to finished(), which is called exactly once on either
 * path. References with the year 9999 are passed over, and the loop returns after the first other
 * one.
 */
#include "refs/trovrefs.h"

#include <QRegExp>

// The first dated reference of the list as a small XML element tree.

void trovRefs::formatReferencesXml()
{
    for (const CifReference &reference : references) {
        if (reference.year == QLatin1String("9999"))
            continue;
        QString xml = QLatin1String("<reference>\n<listformat>") + xmlSpecialChars(reference.markedText) +
                      QLatin1String("</listformat>\n<authorgroup>") + xmlSpecialChars(reference.markedPreDate) +
                      QLatin1String("</authorgroup>\n");
        if (reference.authorsIdentified) {
            for (int a = 0; a < reference.surnames.size(); ++a) {
                // value() gives an empty string where there are fewer initials than surnames, so
                // such an author still gets an element; at() would need both lists to be equally
                // long.
                xml += QLatin1String("<author><initials>") + xmlSpecialChars(reference.initials.value(a)) +
                       QLatin1String("</initials><surname>") + xmlSpecialChars(reference.surnames.at(a)) +
                       QLatin1String("</surname></author>\n");
            }
        }
        const QString publication = reference.queryPostDate.contains(QLatin1String("reflistquery"))
                                        ? reference.postDate
                                        : reference.markedPostDate;
        // Letters go, digits and hyphens stay: "2001a" becomes "2001" and "1999-2000" is kept.
        // What remains needs no escaping. Bold tags in the volume must likewise go before
        // escaping, which would turn them into visible text.
        xml += QLatin1String("<year>") + QString(reference.year).remove(QRegExp(QStringLiteral("[^\\d\\-]"))) +
               QLatin1String("</year>\n<publicationgroup>") + xmlSpecialChars(publication) +
               QLatin1String("</publicationgroup>\n<journal>") + xmlSpecialChars(reference.journal) +
               QLatin1String("</journal>\n<volume>") +
               xmlSpecialChars(QString(reference.volume).remove(QRegExp(QStringLiteral("(<b>|</b>)")))) +
               QLatin1String("</volume>\n<pages>") + xmlSpecialChars(reference.pages) +
               QLatin1String("</pages>\n</reference>\n");
        finished(xml);
        return;
    }
    // No reference has a year: there is nothing to write, and the run says so
    // rather than pass for a success.
    finished(QStringLiteral("<p><b>No dated reference found</b></p>"), 1);
}
