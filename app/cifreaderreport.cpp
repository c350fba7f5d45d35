#include "app/cifreaderreport.h"

#include "convert/ciftohtm.h"

#include <QRegExp>
#include <QStringList>

namespace
{

QString findingLine(const zCifReport &report)
{
    const QChar quote = QLatin1Char('"');
    QString line = report.message;
    if (!report.dataName.isEmpty() && !report.blockName.isEmpty()) {
        if (report.dataName == report.blockName) {
            const QString block = cifToHtm::datablockIdToHtm(report.blockName);
            line += QLatin1String(" (<a href=") + quote + QLatin1String("block ") + block + quote +
                    QLatin1Char('>') + block + QLatin1String("</a>)");
        } else {
            const QString item =
                cifToHtm::datablockIdToHtm(report.blockName.mid(5) + QLatin1Char(' ') + report.dataName);
            line += QLatin1String(" (<a href=") + quote + QLatin1String("item ") + item + quote + QLatin1Char('>') +
                    item + QLatin1String("</a>)");
        }
    }
    if (report.line >= 0) {
        const QString number = QString::number(report.line);
        line += QLatin1String(" (<a href=") + quote + QLatin1String("line ") + number + quote +
                QLatin1String(">line ") + number + QLatin1String("</a>)");
    }
    return line + QLatin1Char('\n');
}

// The finding texts shown as text: a lone ampersand and every "<" are
// escaped, character references that the links carry survive.
QString escaped(QString text)
{
    static const QRegExp ampersand(QStringLiteral("&(?!#\\d\\d|amp|lt;|gt;)"));
    if (text.contains(QLatin1Char('&')))
        text.replace(ampersand, QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return text;
}

// The links and line breaks of the report, brought back after escaping.
QString restored(QString text)
{
    text.replace(QLatin1String("&lt;a href="), QLatin1String("<a href="));
    text.replace(QLatin1String("&lt;/a>"), QLatin1String("</a>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br />"));
    return text;
}

// A section of the report: its heading and its findings, one a line. Each
// finding is escaped on its own: a replacement that lengthens the text moves
// all of the text after it, which over a report of a finding for each of
// many thousand values would take minutes. No replacement reaches across the
// line break that ends a finding, so the result is that of the whole.
QString section(const QString &heading, const QStringList &findings)
{
    QString text = restored(heading + QLatin1Char('\n'));
    for (const QString &finding : findings)
        text += restored(escaped(finding));
    return text + QLatin1String("<br />");
}

} // namespace

QString cifReaderReport::build(const QList<zCifReport> &reports, QString *errorsText, bool *show)
{
    QStringList errors;
    QStringList warnings;
    QStringList corrections;
    for (const zCifReport &report : reports) {
        if (report.level == QLatin1String("ERROR"))
            errors.append(findingLine(report));
        else if (report.level == QLatin1String("WARNING"))
            warnings.append(findingLine(report));
        else if (report.level == QLatin1String("REPLACED"))
            corrections.append(findingLine(report));
    }
    QString text;
    errorsText->clear();
    *show = false;
    if (!errors.isEmpty()) {
        *errorsText = section(QStringLiteral("<b>Errors</b>:"), errors);
        text += *errorsText;
        *show = true;
    }
    if (!warnings.isEmpty()) {
        text += section(QStringLiteral("<b>Warnings</b> (issues that may require attention):"), warnings);
        *show = true;
    }
    if (!corrections.isEmpty()) {
        text += section(QStringLiteral("<b>Auto-corrections</b> (minor errors that have been fixed - to disable "
                                       "autocorrection see Preferences...):"),
                        corrections);
        *show = true;
    }
    if (text.isEmpty())
        text = QStringLiteral("<b>No errors or warnings</b><br />");
    return QLatin1String("<p><b>LEXVETF output</b><br />") + text + QLatin1String("</p>\n");
}
