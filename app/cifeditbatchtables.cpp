// The table jobs of the batch window for the table helper program: the
// experimental comparison table ("-htmbo" and every option of its family
// that names no other job), the printable geometry tables
// ("-htmboGeomPrint"), the geometry script data ("-htmboGeomEdit") and
// one loop for the loop-editing page ("-htmboLoopEdit").
#include "app/cifedit.h"

#include "app/batchrecords.h"

#include "common/cifloop.h"
#include "common/textescape.h"
#include "convert/pagetidy.h"
#include "core/ciffiletext.h"
#include "print/htmltortf.h"

#include <QCoreApplication>
#include <QRegExp>
#include <QTextCodec>
#include <QTextDocument>

namespace
{

// What the comparison table's sub-options ask for.
struct tableOptions {
    QStringList outputs;
    QStringList blocks;
    QStringList supItems;
    QString header;
    int columns = 6;
    QString htmlFile;
    QString rtfFile;
};

// Every keyword stays current until the next one; values met before the
// first keyword (the program, the option, the CIF) belong to none.
tableOptions readTableOptions(const QStringList &arguments)
{
    tableOptions options;
    QString current;
    const QStringList keywords = {"-output", "-blocks", "-supitems", "-header", "-maxcols"};
    for (const QString &argument : arguments) {
        if (keywords.contains(argument)) {
            current = argument;
        } else if (current == QLatin1String("-output")) {
            options.outputs.append(argument);
        } else if (current == QLatin1String("-blocks")) {
            options.blocks.append(argument);
        } else if (current == QLatin1String("-supitems")) {
            options.supItems.append(argument);
        } else if (current == QLatin1String("-header")) {
            options.header = argument;
        } else if (current == QLatin1String("-maxcols")) {
            bool ok = false;
            options.columns = argument.toInt(&ok, 10);
            if (!ok)
                options.columns = 0;
        }
    }
    for (const QString &name : qAsConst(options.outputs)) {
        if (name.right(4).toUpper() == QLatin1String("HTML"))
            options.htmlFile = name;
        else if (name.right(3).toUpper() == QLatin1String("RTF"))
            options.rtfFile = name;
    }
    return options;
}

QString replacedAll(QString text, const QString &pattern, const QString &replacement, bool minimal = false)
{
    QRegExp expression(pattern);
    expression.setMinimal(minimal);
    return text.replace(expression, replacement);
}

// Runs of blank lines become one empty line, but only between items: a
// text field keeps its lines exactly as the author wrote them.
QString withSingleBlankLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // After the last line feed nothing follows: no line of its own, so a
    // blank last line before it is kept as one.
    const bool endsWithLineFeed = lines.size() > 1 && lines.last().isEmpty();
    if (endsWithLineFeed)
        lines.removeLast();
    QStringList kept;
    bool inTextField = false;
    bool lastBlank = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char(';')))
            inTextField = !inTextField;
        if (!inTextField && line.trimmed().isEmpty() && !line.startsWith(QLatin1Char(';'))) {
            if (!lastBlank)
                kept.append(QString());
            lastBlank = true;
            continue;
        }
        lastBlank = false;
        kept.append(line);
    }
    if (endsWithLineFeed)
        kept.append(QString());
    return kept.join(QLatin1Char('\n'));
}

// The anchor of a CIF item of the table, which calls the page's cifitem
// with the block name and the data name. Both are CIF text: each is a
// script string inside the attribute, so that no quote of theirs ends the
// string or the attribute. (The quote's reference is the numeric one, which
// the page's clean-up below keeps as it is.) The title shows the block's
// name as the program's own links write it.
QString cifItemAnchor(const QString &block, const QString &blockId, const QString &dataName)
{
    const auto argument = [](const QString &text) {
        return textEscape::htmlAttribute(
                   textEscape::scriptString(text).replace(QLatin1Char('\''), QLatin1String("\\'")))
            .replace(QLatin1String("&quot;"), QLatin1String("&#34;"));
    };
    return QStringLiteral("<a class=\"cifitem\" name=\"cifitem\" onclick=\"cifitem('") + argument(block) +
           QStringLiteral("', '") + argument(dataName) + QStringLiteral("', this);return false;\" title=\"") + blockId +
           QLatin1Char(' ') + dataName + QStringLiteral("\">");
}

} // namespace

void cifedit::batchComparisonTable(const QString &option)
{
    const bool geometry = option == QLatin1String("-htmboGeomPrint");
    comparisonTableView = true;
    const tableOptions options = readTableOptions(QCoreApplication::arguments());

    QString html;
    if (geometry)
        html = getGeomCompareHtm(QStringLiteral("HTM"));
    else if (options.blocks.isEmpty())
        html = getDataCompareTable(1, QStringList(), QString(), QStringList(), 0, -1);
    else
        html = getDataCompareTable(1, options.blocks, options.header, options.supItems, options.columns, -1);

    html = replacedAll(html, QStringLiteral("<CIF( [^>]+>)"), QStringLiteral("<a\\1"));
    html.replace(QLatin1String("</CIF>"), QLatin1String("</a>"));
    html.replace(QLatin1String("<A "), QLatin1String("<a "));
    html.replace(QLatin1String("</A>"), QLatin1String("</a>"));
    for (const Cifblock &block : qAsConst(datablocks)) {
        QRegExp link(QStringLiteral("<a\\s+href=\"(") + datablockIdInLinks(block.name) +
                     QStringLiteral(")\\s+([^\"]+)\"[^>]*>"));
        link.setMinimal(true);
        const QString blockId = datablockIdToHtm(block.name);
        for (int at = link.indexIn(html); at >= 0; at = link.indexIn(html, at)) {
            const QString anchor = cifItemAnchor(block.name, blockId, link.cap(2));
            html.replace(at, link.matchedLength(), anchor);
            at += anchor.size();
        }
    }
    html = replacedAll(html, QStringLiteral("<tr[^>]+>"), QStringLiteral("<tr>"));
    html = pageTidy::withSymbolFont(html, QStringLiteral("font-family:'Nimbus Roman No9 L', 'Standard Symbols L', 'Standard Symbols l', Times"));
    html = tidyHtml(html);
    html = replacedAll(html, QStringLiteral("&(?!#\\d\\d|amp|lt;|gt;|quot;)"), QStringLiteral("&amp;"));

    const QString rtf = geometry
                            ? htmToRtf(html, QStringLiteral("equalcols"))
                            : htmToRtf(replacedAll(html, QStringLiteral("</table><table[^>]*>"), QString()), QString());

    if (!geometry) {
        // The options the table was built with are kept in the CIF, written
        // back in UTF-8 (batchReadCif). A CIF that cannot be written
        // keeps its old text, and the job says so and fails; the table's
        // outputs are still written.
        QTextCodec *codec = QTextCodec::codecForName(batchCifCodec);
        if (codec)
            batchWriteFile(batchCifPath, codec->fromUnicode(withSingleBlankLines(fileText(cifDocument))));
    }

    // A file that cannot be written fails the job, and its text goes to
    // standard output instead, so that the table is not lost.
    html = guardedPage(html, pageGuard::Exit::Page);
    QString toOutput;
    if (options.htmlFile.isEmpty()) {
        toOutput = html;
    } else {
        const QString page = batchRecords::previewPage(html, QStringLiteral("http://") + previewHost +
                                                                 QStringLiteral("/css/preview.css"));
        if (!batchWriteFile(options.htmlFile, page.toUtf8()))
            toOutput = page;
    }
    if (rtf.isEmpty() || options.rtfFile.isEmpty() || !batchWriteFile(options.rtfFile, rtf.toUtf8()))
        toOutput += htmlToRtf::forStream(rtf);
    batchWrite(toOutput);
}

QString cifedit::batchCifTextArea() const
{
    // The page shows the CIF as text: escaped, so that nothing in it can end
    // the text area and become part of the page.
    return QStringLiteral("\n<textarea name=\"cif\" class=\"mceNoEditor\" id=\"cif\" style=\"display:none\"  >") +
           textEscape::htmlText(cifFileText::of(cifDocument)) + QStringLiteral("</textarea>\n");
}

void cifedit::batchGeometryScript()
{
    comparisonTableView = true;
    const QString script = getGeomCompareHtm(QStringLiteral("JS"));
    batchWrite(guardedPage(QStringLiteral("<script type=\"text/javascript\">\n") + script + QStringLiteral("\n</script>\n") +
                               batchCifTextArea(),
                           pageGuard::Exit::Page));
}

void cifedit::batchLoopEdit()
{
    comparisonTableView = true;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        batchFail(QStringLiteral("-htmboLoopEdit needs the data name of the loop after the CIF"));
        return;
    }
    const QString dataName = arguments.at(3);
    QString block = arguments.size() > 4 ? arguments.at(4) : QString();
    const QString category = arguments.size() > 5 ? arguments.at(5) : QString();

    CifLoop loop;
    if (dataName.toLower() == QLatin1String("_kestrow_data_selection_info.id")) {
        QStringList names = {dataName};
        for (const char *suffix :
             {"datanames", "required_cif_crystal", "required_cif_crystal_conditions", "required_cif_powder",
              "required_cif_powder_conditions", "required_cif_modulated", "required_cif_modulated_conditions",
              "required_publ_crystal", "required_publ_crystal_conditions", "required_publ_powder",
              "required_publ_powder_conditions", "required_publ_modulated", "required_publ_modulated_conditions",
              "publ_format_list", "publ_format_table", "notes"})
            names.append(QStringLiteral("_kestrow_data_selection_info.") + QLatin1String(suffix));
        block = datablocks.isEmpty() ? QString() : datablocks.first().name;
        loop = createCifLoop(block, names, QString(), 3, QStringList());
    } else {
        loop = createCifLoop(block, {dataName}, category, 3, QStringList());
    }

    // The values are CIF text: the page reads them from the attribute as written.
    const QString value = textEscape::htmlAttribute(loop.listForm().join(QLatin1Char('\t')));
    const QString first = loop.listForm().value(1).toLower();
    batchWrite(guardedPage(QStringLiteral("\n<input type=\"hidden\" name=\"") + textEscape::htmlAttribute(first) +
                               QStringLiteral("\" id=\"") + textEscape::htmlAttribute(first) + QStringLiteral("\" class=\"") +
                               textEscape::htmlAttribute(block) + QStringLiteral("\"value=\"") + value +
                               QStringLiteral("\" />") + batchCifTextArea(),
                           pageGuard::Exit::Page));
}
