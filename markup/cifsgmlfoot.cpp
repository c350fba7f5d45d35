/*
 * Writes the back matter of the article: the acknowledgements, then the reference list, both taken
 * from the BRELK block. getSgmlFoot cuts the raw reference text into paragraphs at blank lines,
 * passes each to suspectReference, converts it and wraps it as a numbered bb element. A suspect
 * paragraph is still printed; the finding goes to the caller through messages. The result also
 * closes vexa-art, so it has to be the last piece of the article.
 */
#include "markup/cifsgml.h"

#include "common/textescape.h"
#include "common/cifdataitem.h"

#include <QRegExp>

namespace
{

// A reference paragraph whose formatting suggests two references run
// together or a missing full stop.
bool suspectReference(const QString &paragraph)
{
    static const QStringList patterns{
        QStringLiteral("<b>\\d+</b>"),
        QStringLiteral("(<i>[^<]+</i>).*(\\1)"),
        QStringLiteral("(\\b\\d+\\-+\\d+\\b).+(\\1)"),
        QStringLiteral("[^\\.]$"),
    };
    // The first pattern has to match twice, say for bold volumes 55 and 56, since one bold number
    // is normal in a reference. One match is enough for the others: an italic text or a number
    // range that comes back, or a last character other than a full stop.
    for (int i = 0; i < patterns.size(); ++i) {
        QRegExp rx(patterns.at(i));
        rx.setMinimal(true);
        if (i == 0) {
            const int first = rx.indexIn(paragraph);
            if (first != -1 && rx.indexIn(paragraph, first + rx.matchedLength()) != -1)
                return true;
        } else if (rx.indexIn(paragraph) != -1) {
            return true;
        }
    }
    return false;
}

} // namespace

QString cifSgml::getSgmlFoot(const QString &journal, const QString &, const QString &, QString *messages,
                             const QString &)
{
    QString notes;
    CifDataItem item;
    QString acknowledgements = getCifDataSgml(&item, QStringLiteral("BRELK"),
                                              QStringLiteral("_publ_section_acknowledgements"), QString(),
                                              QString(), QString(), true, true);
    if (acknowledgements == QLatin1String("&nbsp;"))
        acknowledgements = journal == QLatin1String("e")
                               ? QStringLiteral("<ack><p><b><unl>Any acknowledgements?</unl></b></p></ack>")
                               : QString();
    else
        acknowledgements = QLatin1String("<ack>") + acknowledgements + QLatin1String("</ack>");

    QString references = getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_references"),
                                    QStringLiteral("_publ.section_references"), QString(), 0, 0, 1)
                             .value;
    // A missing or null list is no reference: without this, "?" or
    // "NOT FOUND" would be printed as the paper's only reference.
    if (nullvalue(references))
        references.clear();
    // The two steps leave exactly one empty line between paragraphs, even where there were several
    // or they held blanks, so the split below yields one entry per reference. A single line break
    // inside a reference stays.
    references.replace(QRegExp(QStringLiteral("\\n\\s+\\n")), QStringLiteral("\n\n"));
    references.replace(QRegExp(QStringLiteral("\\n\\n+")), QStringLiteral("\n\n"));
    references = references.trimmed();

    QString bibliography;
    if (!references.isEmpty()) {
        const QStringList paragraphs = references.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
        const QRegExp openingBlank(QStringLiteral("(<bb id=\"bb\\d{1,3}\">)\\s+"));
        QString list;
        for (int n = 0; n < paragraphs.size(); ++n) {
            const QString &paragraph = paragraphs.at(n);
            if (suspectReference(paragraph))
                // The paragraph is shown as written, tags and all.
                notes += QLatin1String("<p><font color=red>Suspect formatting:<br />") + textEscape::htmlText(paragraph)
                         + QLatin1String("</font></p>");
            bool paired = true;
            QString converted = ciftosgml(paragraph, &paired, false, true);
            if (converted.startsWith(QLatin1String("\\\\bb"))) {
                // The order runs from most zeros to none: bb007 gives bb7, bb042 gives bb42 and
                // bb123 stays. With the three-digit pattern first, the ids would keep their zeros
                // and no longer agree with the citations that globalSgmlFormat writes.
                converted.replace(QRegExp(QStringLiteral("\\\\\\\\bb00([0-9])")), QStringLiteral("<bb id=\"bb\\1\">"));
                converted.replace(QRegExp(QStringLiteral("\\\\\\\\bb0([0-9][0-9])")), QStringLiteral("<bb id=\"bb\\1\">"));
                converted.replace(QRegExp(QStringLiteral("\\\\\\\\bb([0-9][0-9][0-9])")),
                                  QStringLiteral("<bb id=\"bb\\1\">"));
                converted.replace(QRegExp(QStringLiteral("(<bb id=\"bb\\d+\">)\\s+")), QStringLiteral("\\1"));
            }
            // A paragraph without a number of its own is numbered by its place in the list: the
            // third becomes bb3.
            if (!converted.startsWith(QLatin1String("<bb id=")))
                converted.prepend(QStringLiteral("<bb id=\"bb%1\">").arg(n + 1));
            converted.append(QLatin1String("</bb>"));
            // Covers the tag just put in front as well, whose paragraph may begin with an indent.
            converted.replace(openingBlank, QStringLiteral("\\1"));
            list += converted;
        }
        list.replace(QLatin1String("&prime;"), QLatin1String("'"));
        bibliography = QLatin1String("<bibl>") + list + QLatin1String("</bibl>");
    }
    *messages = notes;
    return QLatin1String("<bm>") + acknowledgements + bibliography + QLatin1String("</bm></vexa-art>");
}
