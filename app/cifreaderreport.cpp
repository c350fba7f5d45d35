#include "app/cifreaderreport.h"

#include "convert/ciftohtm.h"

#include <QHash>

#include <limits>

namespace
{

// The link of a finding to its data item or block; one per item of the
// report, kept in *links: a report may hold a finding for every value of a
// loop.
QString itemLink(const zCifReport &report, QHash<QString, QString> *links)
{
    if (report.dataName.isEmpty() || report.blockName.isEmpty())
        return QString();
    const QString key = report.blockName + QLatin1Char('\n') + report.dataName;
    const auto known = links->constFind(key);
    if (known != links->constEnd())
        return known.value();
    const QChar quote = QLatin1Char('"');
    QString link;
    if (report.dataName == report.blockName) {
        const QString block = cifToHtm::datablockIdToHtm(report.blockName);
        link = QLatin1String(" (<a href=") + quote + QLatin1String("block ") + block + quote + QLatin1Char('>') +
               block + QLatin1String("</a>)");
    } else {
        const QString item = cifToHtm::datablockIdToHtm(report.blockName.mid(5) + QLatin1Char(' ') + report.dataName);
        link = QLatin1String(" (<a href=") + quote + QLatin1String("item ") + item + quote + QLatin1Char('>') + item +
               QLatin1String("</a>)");
    }
    links->insert(key, link);
    return link;
}

QString findingLine(const zCifReport &report, QHash<QString, QString> *links)
{
    QString line = report.message + itemLink(report, links);
    if (report.line >= 0) {
        const QString number = QString::number(report.line);
        line += QLatin1String(" (<a href=\"line ") + number + QLatin1String("\">line ") + number +
                QLatin1String("</a>)");
    }
    return line + QLatin1Char('\n');
}

// Appends text as the report shows it: a lone ampersand and every "<" are
// escaped, so that a finding's own text is shown as text, while the links
// ("<a href=", "</a>", also when written "&lt;a href=" or "&lt;/a>") and
// character references ("&#" and two digits, "&amp", "&lt;", "&gt;") that
// the lines carry survive; line ends become line break tags. One pass over
// the text: replacements that lengthen a text of megabytes in place would
// move all of it after each one.
void appendShown(QString *out, const QString &text)
{
    const auto followedBy = [&text](int at, const char *what) {
        return text.midRef(at + 1).startsWith(QLatin1String(what));
    };
    int plain = 0; // start of the characters not yet appended that stay as they are
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != QLatin1Char('&') && c != QLatin1Char('<') && c != QLatin1Char('\n'))
            continue;
        out->append(text.constData() + plain, at - plain);
        plain = at + 1;
        if (c == QLatin1Char('&')) {
            if (followedBy(at, "lt;a href=") || followedBy(at, "lt;/a>")) {
                *out += QLatin1Char('<');
                at += 3;
                plain = at + 1;
            } else if (followedBy(at, "amp") || followedBy(at, "lt;") || followedBy(at, "gt;") ||
                       (at + 3 < text.size() && text.at(at + 1) == QLatin1Char('#') && text.at(at + 2).isDigit() &&
                        text.at(at + 3).isDigit())) {
                *out += c;
            } else {
                *out += QLatin1String("&amp;");
            }
        } else if (c == QLatin1Char('<')) {
            if (followedBy(at, "a href=") || followedBy(at, "/a>"))
                *out += c;
            else
                *out += QLatin1String("&lt;");
        } else {
            *out += QLatin1String("<br />");
        }
    }
    out->append(text.constData() + plain, text.size() - plain);
}

} // namespace

QString cifReaderReport::build(const QList<zCifReport> &reports, QString *errorsText, bool *show)
{
    static const struct {
        const char *level;
        const char *heading; // markup, not escaped
    } sections[] = {{"ERROR", "<b>Errors</b>:"},
                    {"WARNING", "<b>Warnings</b> (issues that may require attention):"},
                    {"REPLACED", "<b>Auto-corrections</b> (minor errors that have been fixed - to disable "
                                 "autocorrection see Preferences...):"}};
    // A CIF with a finding on every row of a long loop has a report of tens
    // of MB: it is written once, finding by finding, into one text made
    // about as large as it will be, not gathered in pieces and copied
    // together.
    qint64 room = 64;
    for (const zCifReport &report : reports)
        room += report.message.size() + 2 * (report.blockName.size() + report.dataName.size()) + 64;
    QString text = QStringLiteral("<p><b>LEXVETF output</b><br />");
    text.reserve(int(qMin<qint64>(room, std::numeric_limits<int>::max() / 2)));
    errorsText->clear();
    *show = false;
    QHash<QString, QString> links;
    for (const auto &section : sections) {
        const QLatin1String level(section.level);
        const int start = text.size();
        for (const zCifReport &report : reports) {
            if (report.level != level)
                continue;
            if (text.size() == start)
                text += QLatin1String(section.heading) + QLatin1String("<br />");
            appendShown(&text, findingLine(report, &links));
        }
        if (text.size() == start)
            continue;
        text += QLatin1String("<br />");
        *show = true;
        if (level == QLatin1String("ERROR"))
            *errorsText = text.mid(start);
    }
    if (!*show)
        text += QLatin1String("<b>No errors or warnings</b><br />");
    text += QLatin1String("</p>\n");
    return text;
}
