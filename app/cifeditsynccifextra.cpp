// The preprint update after a CIF edit of an extra table: its heading, head
// note and footnote are replaced where their links stand, an edited cell
// rebuilds the whole table in the background.
#include "app/cifedit.h"

#include "app/cifupdate.h"
#include "convert/chthreadm.h"

#include <QTextFrame>
#include <QVariant>

namespace
{

const QString extraTableKey = QStringLiteral(" _extra_table");

} // namespace

QString cifedit::extraTableHtml(const QString &block, const QString &letter, const QString &formattingOption)
{
    QString html = getExtraTable(block, letter, formattingOption);
    html.replace(QLatin1String("<table>"), QLatin1String("<table cellpadding=5>"));
    return html;
}

QTextFrame *cifedit::extraTableFrame(const QString &name) const
{
    // The tables laid out, in layout order: block name, the key, the letter.
    for (QTextFrame *frame : qAsConst(tableFrames)) {
        if (frame && frame->property("cifName").toString() == name)
            return frame;
    }
    return nullptr;
}

bool cifedit::updateExtraTable(cifUpdate &update)
{
    const bool heading = update.name.startsWith(QLatin1String("_geom_extra_table_head"));
    const bool note = update.name.startsWith(QLatin1String("_geom_table_headnote")) ||
                      update.name.startsWith(QLatin1String("_geom_table_footnote"));
    const bool cells = !heading && update.name.startsWith(QLatin1String("_geom_extra_table"));
    if (!heading && !note && !cells)
        return false;
    const QString prefix = update.previewName + extraTableKey;
    const auto shown = [this](const QString &name) {
        for (const CifExtraTable &table : qAsConst(extraTables)) {
            if (table.blockName + extraTableKey + table.tableId == name)
                return true;
        }
        return false;
    };

    if (!cells) {
        const CifDataItem item = getCifData(update.block, update.dataName, QString(), QString(), 1, 0, 1);
        QString html = item.html;
        if (item.blockName != update.previewName)
            html = findreplace(html, QStringLiteral("<A href=\"") + item.blockName + QLatin1Char(' '),
                               QStringLiteral("<A href=\"") + update.previewName + QLatin1Char(' '));
        // Written even with unpaired tags: the table shows the fault itself.
        html = cifToHtmStr(html, QString(), &update.tagsOk);
        const QString name = prefix + update.dataName.right(1);
        if (!shown(name))
            return true;
        replaceInFrame(extraTableFrame(name), update.previewName + QLatin1Char(' ') + update.dataName, html);
        // The new heading lost its number and links.
        if (heading) {
            numberHtmTables();
            numberHtmTablesSup();
        }
        return true;
    }

    if (extraTables.isEmpty())
        return true;
    const QString letter = update.dataName.mid(17, 1);
    for (const CifExtraTable &table : qAsConst(extraTables)) {
        const QString name = table.blockName + extraTableKey + table.tableId;
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 1 ||
            name.right(1).compare(letter, Qt::CaseInsensitive) != 0)
            continue;
        QString html = extraTableHtml(update.block, letter, QString());
        QTextFrame *frame = extraTableFrame(name);
        if (html.isEmpty() || !isPreprintFrame(frame))
            return true;
        frameWorkers[0]->startrun(styleLinks(html, true, false), frame);
        return true;
    }
    return true;
}
