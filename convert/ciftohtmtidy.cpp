#include "convert/ciftohtm.h"

#include <QRegExp>

namespace {

// Both directions apply the rows in this order. No replacement holds a
// character or a reference of a later row, so the order never changes a name.
const char *const blockNameEscapes[][2] = {
    {"\"", "&#34;"}, {"'", "&#39;"}, {"<", "&#60;"}, {">", "&#62;"}, {"~", "&#126;"}, {"^", "&#94;"}, {"\\", "&#92;"},
};

} // namespace

void cifToHtm::cleanupHtml(QString *html)
{
    // A run of white space, line breaks included, ends up as one blank on the
    // outer side of the tag; a blank already standing there stays.
    html->replace(QRegExp(QStringLiteral("<i>\\s+")), QStringLiteral(" <i>"));
    html->replace(QRegExp(QStringLiteral("\\s+</i>")), QStringLiteral("</i> "));
    html->replace(QRegExp(QStringLiteral("<b>\\s+")), QStringLiteral(" <b>"));
    html->replace(QRegExp(QStringLiteral("\\s+</b>")), QStringLiteral("</b> "));

    // Word lists set words in italics wherever they stand, file names and
    // link targets included; take those tags out of the attribute values.
    QRegExp attribute(QStringLiteral("\\s+(src|href)=\"([^\"]+)\""), Qt::CaseInsensitive);
    const QRegExp formatTag(QStringLiteral("</?[ib]>"));
    int position = 0;
    while ((position = attribute.indexIn(*html, position)) >= 0) {
        const QString value = attribute.cap(2);
        const int valueStart = attribute.pos(2);
        if (formatTag.indexIn(value) < 0) {
            position += attribute.matchedLength();
            continue;
        }
        QString cleaned = value;
        cleaned.remove(formatTag);
        html->replace(valueStart, value.size(), cleaned);
        position = valueStart + cleaned.size();
    }
}

QString cifToHtm::datablockIdToHtm(const QString &name)
{
    QString html = name;
    for (const auto &row : blockNameEscapes)
        html.replace(QLatin1String(row[0]), QLatin1String(row[1]));
    return html;
}

QString cifToHtm::datablockIdFromHtm(const QString &html)
{
    QString name = html;
    for (const auto &row : blockNameEscapes)
        name.replace(QLatin1String(row[1]), QLatin1String(row[0]));
    return name;
}
