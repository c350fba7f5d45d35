// Sentence case for the texts that macromolecular CIFs carry in capitals,
// and organism names in italics, for the macromolecular preprint.

#include "convert/ciftohtm.h"
#include "common/cifloop.h"
#include "convert/writtentext.h"

#include <QRegExp>

QString cifToHtm::upperToLower(const QString &text, const QString &option)
{
    // The loop values' sentence case does the work; only the remark records
    // differ here: in HTML each later record starts a new line.
    QString prepared = text;
    // An address keeps its letters' case.
    const writtenText::aside written(&prepared);
    prepared.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]+>"), Qt::CaseSensitive, QRegExp::RegExp));
    prepared.remove(QRegExp(QStringLiteral("</[Aa]>"), Qt::CaseSensitive, QRegExp::RegExp));
    prepared.replace(QRegExp(QStringLiteral("\\nREMARK\\s+\\d+"), Qt::CaseSensitive, QRegExp::RegExp),
                     QStringLiteral("<br>"));
    QString result = CifLoop().upperToLower(prepared, option, &properNames, &genera, &italicNames, &ucAbbreviations);
    cleanupHtml(&result);
    return written.back(result);
}

QString cifToHtm::formatOrganisms(const QString &text)
{
    QString result = text;
    const writtenText::aside written(&result);
    result = CifLoop().formatOrganisms(result, &genera);
    cleanupHtml(&result);
    return written.back(result);
}
