/*
 * Holds the steps the section builders share: filling the entity map on demand, joining prefixed
 * lines into one text, linking that text for looped data and writing the result into the item.
 * sectionHtml is the separate last step that converts a finished table.
 */
#include "mmcif/cifmmmol.h"

#include "common/cifloop.h"

#include <algorithm>

cifMMmol::cifMMmol(QWidget *parent) : cifMMids(parent) {}

cifMMmol::~cifMMmol() = default;

void cifMMmol::ensureEntityDescriptions()
{
    // An entry without descriptions leaves the map empty, so each call then reads the CIF again.
    if (entityDescriptions.isEmpty())
        getEntityIds();
}

QString cifMMmol::shownHtml(const CifDataItem &item)
{
    return nullvalue(item.value) ? QString() : item.html;
}

QString cifMMmol::joinPrefixedLines(const QStringList &lines, const QString &separator)
{
    QString text;
    if (lines.size() == 1) {
        // Everything up to the end of the last marker, line ends included,
        // becomes one blank. Found from the end: a pattern that tries every
        // start in turn takes minutes on a long name without a marker.
        text = lines.first();
        // The marker is five characters long, hence last + 5: the single line "1#KJZ#Lysozyme"
        // ends as "Lysozyme". Two lines keep their prefixes, so "1#KJZ#A" and "2#KJZ#B" joined by
        // "; " give "1 A; 2 B".
        const int last = std::max(text.lastIndexOf(QLatin1String("#KJZ#")), text.lastIndexOf(QLatin1String("#kjz#")));
        if (last >= 0)
            text = QLatin1Char(' ') + text.mid(last + 5);
    } else {
        text = lines.join(separator);
    }
    text.replace(QLatin1String("#KJZ#"), QLatin1String(" "));
    text.replace(QLatin1String("#kjz#"), QLatin1String(" "));
    return text.trimmed();
}

QString cifMMmol::builderHtml(const CifDataItem &item, const QString &keyName, const QString &text) const
{
    return item.looped ? mmItemLink(firstBlockName(), keyName, text) : text;
}

void cifMMmol::fillItem(CifDataItem *item, const QString &value, const QString &html, const QString &keyName,
                        const QString &note) const
{
    // The loop flag and loop list of the item stay as they were.
    item->value = value;
    item->html = html;
    item->dataname = keyName;
    item->blockName = firstBlockName();
    item->note = note;
}

QStringList cifMMmol::formattedLoopList(const CifDataItem &item, const QStringList &columns) const
{
    return CifLoop(item, QStringLiteral("nodots"))
        .formatItems(columns, QStringLiteral("nodots"), &properNames, &genera, &italicNames, &ucAbbreviations)
        .listForm();
}

QString cifMMmol::sectionHtml(const QString &text, const QString &breakText)
{
    QString html = text;
    // Empty text skips the conversion, so an empty section stays empty.
    if (!html.isEmpty()) {
        bool ok = true;
        html = cifToHtmStr(html, QStringLiteral("fullformat"), &ok);
    }
    html.replace(QLatin1String("</p><p>"), breakText);
    return html;
}
