// The static HTML preprint of a paper: one XHTML page of the page head, the
// main text, the figures, the structure tables, acknowledgements, funding,
// references and a contents list, with the TeX equations as images beside
// the page.
#include "preprint/cifpreprints.h"
#include "preprint/preprinthtml.h"

#include "common/textescape.h"
#include "convert/safehtml.h"
#include "convert/pagetidy.h"
#include "common/cifdataitem.h"
#include "services/cifeditsettings.h"

#include <QDate>
#include <QFileInfo>
#include <QTextCursor>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>

#include <memory>

using namespace preprintHtml;

namespace
{

const QString formattedNote = QStringLiteral("# Formatted by Vexa Kestrow system");

QString heading2(const QString &title)
{
    return QStringLiteral("<div class=\"heading2\">") + title + topLink + QStringLiteral("</div><!-- endheading2div -->");
}

} // namespace

cifPreprints::cifPreprints(QWidget *parent)
    : cifFigs(parent), cifFromHtm(parent), texBudget(cifeditSettings::texequationtime())
{
}

cifPreprints::~cifPreprints() = default;

QString cifPreprints::getZunaCPreprintHtml(const QString &mode, const QString &outputName, const QString &stylesheet)
{
    contentsList.clear();
    const QString savedSymbolFont = symbolFont;
    symbolFont = QStringLiteral("Times");
    stylesheetAddress = stylesheet.trimmed();
    // The page is an export: symbols as characters, not as pictures of the
    // program's folder, which a page stored elsewhere cannot show.
    const bool savedExportMode = exportMode;
    exportMode = true;
    // Building a page is looking at the paper: the journal form, the audit
    // record, the corrections and the reference list that the build writes
    // go into a copy of the CIF text, which the page is built from, so the
    // CIF pane and what the user saves stay as they were. The copy is plain
    // text; its undo history starts empty and lets the steps that try an
    // edit and take it back (the comparison table's options) undo a few
    // small edits instead of setting the whole text again. A plain-text
    // layout makes the document report the range of every edit, so the
    // lookups' copy of the text follows edits line by line instead of
    // reading the whole text again.
    QTextDocument *pane = cifDocument;
    const std::unique_ptr<QTextDocument> copy(pane ? new QTextDocument : nullptr);
    if (copy) {
        copy->setDocumentLayout(new QPlainTextDocumentLayout(copy.get()));
        copy->setUndoRedoEnabled(false);
        copy->setPlainText(fileText(pane));
        copy->setUndoRedoEnabled(true);
    }
    cifDocument = copy.get();
    QString page = buildZunaCPreprintHtml(mode, outputName);
    cifDocument = pane;
    page = tidyHtml(page);
    page = pageTidy::withSymbolFont(page, QStringLiteral("font-family:Times"));
    symbolFont = savedSymbolFont;
    exportMode = savedExportMode;
    return texEquationImages(page, QFileInfo(outputName).path());
}

QString cifPreprints::paperFunding()
{
    QString funding;
    for (const Cifblock &block : qAsConst(datablocks)) {
        const QString value =
            getCifData(block.name, QStringLiteral("_kestrow_funding_html"), QString(), QString(), 1, 1, 1).value;
        if (!nullvalue(value))
            funding = value;
    }
    // HTML from the CIF, placed into pages as it is: it keeps the markup of
    // its text and the funding form's spans, and no other.
    return safeHtml::withTextMarkupOnly(funding.isEmpty() ? fundingHtml : funding);
}

bool cifPreprints::addAuditRecord()
{
    // The plain text shows the note wherever find() would: a line of its
    // own, no-break spaces read as spaces. One pass over it is much cheaper
    // than find()'s walk line by line.
    if (cifDocument && cifDocument->toPlainText().contains(formattedNote))
        return false;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    if (datablocks.isEmpty())
        datablocks = getDatablocks();
    int blockPosition = findDatablock(getTrovBlock(nullptr));
    if (blockPosition < 0 && !datablocks.isEmpty())
        blockPosition = findDatablock(datablocks.first().name);
    if (findDataname(QStringLiteral("BRELK"), QStringLiteral("_audit_update_record")) < 0) {
        if (cifDocument) {
            QTextCursor cursor(cifDocument);
            if (blockPosition < 0) {
                cursor.movePosition(QTextCursor::End);
            } else {
                cursor.setPosition(blockPosition);
                cursor.movePosition(QTextCursor::NextBlock);
            }
            cursor.insertText(QStringLiteral("\n_audit_update_record\n;\n") + today + QLatin1Char(' ') + formattedNote +
                              QStringLiteral("\n;\n"));
        }
    } else {
        const QString value =
            getCifData(QStringLiteral("BRELK"), QStringLiteral("_audit_update_record"), QString(), QString(), 0, 1, 1).value;
        QTextCursor none;
        replaceCifItem(QStringLiteral("BRELK"), QStringLiteral("_audit_update_record"),
                       value + QStringLiteral("\n\n") + today + QLatin1Char(' ') + formattedNote + QLatin1Char('\n'),
                       QStringLiteral(";"), &none);
    }
    return true;
}

QString cifPreprints::buildZunaCPreprintHtml(const QString &mode, const QString &outputName)
{
    const bool production = mode == QLatin1String("C-");
    QString format = QStringLiteral("fullformat");
    if (production || !addAuditRecord())
        format.clear();
    if (!production)
        autocorrectDataitems();

    const QList<Cifblock> savedBlocks = datablocks;
    const QFileInfo output(outputName);
    const QString stem = output.fileName().left(output.fileName().size() - 4);
    const QString folder = output.path();

    const QString head = getPreprintHtmlHeader(mode, stem);
    const QString mainText = getPreprintHtmlMain(mode, format, stem);
    const QString figures = getPreprintHtmlFigs(mode, format, stem, folder);
    const QString structures = getPreprintHtmlStructures(mode, format, stem);

    QString acknowledgements;
    QString funding;
    if (!production) {
        CifDataItem item;
        const QString text = getCifDataHtml(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_acknowledgements"),
                                            QString(), QString(), format);
        if (text != QLatin1String("&#160;")) {
            acknowledgements = QStringLiteral("<div class=\"acknowledgements\"><a name=\"acknowledgements\"></a>") +
                               heading2(QStringLiteral("Acknowledgements")) + QStringLiteral("<p>") + text +
                               QStringLiteral("</p></div><!-- endacknowledgementsdiv -->\n\n");
            contentsList << QStringLiteral("<li class=\"acknowledgements\"><a title=\"Acknowledgements\" "
                                           "href=\"#acknowledgements\">Acknowledgements</a></li>");
        }
        funding = paperFunding();
        if (!funding.isEmpty())
            funding = QStringLiteral("<div class=\"funding\"><a name=\"funding\"></a>") +
                      heading2(QStringLiteral("Funding information")) +
                      QStringLiteral("<p>Funding for this research was provided by: ") + funding +
                      QStringLiteral("</p></div><!-- endfundingdiv -->\n\n");
    }
    const QString references = referencesSection(mode, format);

    contentsList << QStringLiteral("</ul>");
    QString main = mainText;
    main.replace(QLatin1String("<div id=\"contentslist\">\n</div>"),
                 QStringLiteral("<div class=\"contentslist\">") + contentsList.join(QLatin1Char('\n')) +
                     QStringLiteral("</div><!-- endcontentslistdiv -->"));
    datablocks = savedBlocks;
    return head + main + figures + structures + acknowledgements + funding +
           QStringLiteral("<div class=\"references\"></div><!-- endreferencesdiv -->") + references +
           QStringLiteral("<br/>").repeated(45) + QStringLiteral("<!-- ENDOFBODY --></div></body>\n</html>");
}

QString cifPreprints::referencesSection(const QString &mode, const QString &format)
{
    const bool production = mode == QLatin1String("C-");
    if (!production)
        getReferences(0, QStringList());
    QString text;
    for (const CifReference &reference : qAsConst(paperRefs))
        text += (format == QLatin1String("fullformat") ? reference.markedText : reference.text) + QStringLiteral("<br><br>");
    if (text.isEmpty() || text == QLatin1String("NOT FOUND<br><br>"))
        return QString();
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    if (production)
        text.remove(QLatin1String("--?"));
    bool ok = true;
    text = cifToHtmStr(text, QStringLiteral("progformat"), &ok);
    if (!ok) {
        dropItalicBold(text);
    }
    formatCifItem(QStringLiteral("BRELK"), QStringLiteral("_publ_section_references"), text);
    contentsList << QStringLiteral("<li class=\"trovreferences\"><a title=\"References\" "
                                   "href=\"#trovreferences\">References</a></li>");
    return QStringLiteral("<div class=\"trovreferences\"><a name=\"trovreferences\"></a>") +
           heading2(QStringLiteral("References")) + QStringLiteral("<p>") + text +
           QStringLiteral("</p></div><!-- endtrovreferencesdiv -->\n");
}

QString cifPreprints::getPreprintHtmlHeader(const QString &mode, const QString &stem)
{
    Q_UNUSED(stem);
    // Only the paper's own journal is named: the line of another section
    // would stand beside it wherever no stylesheet hides it (the RTF made
    // from the page, a page read without its stylesheet).
    const QString section = paperSection();
    QString catchLine;
    if (!section.isEmpty()) {
        const QString name = QStringLiteral("catchline") + section.toLower();
        catchLine = QStringLiteral("<div class=\"") + name + QStringLiteral("\"><p>Submitted to <i>Zuna Cryst. ") + section +
                    QStringLiteral("</i></p></div><!-- end") + name + QStringLiteral("div -->\n");
    }
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title> </title>\n"
                          "<meta name=\"copyright\" content=\"") +
           textEscape::htmlAttribute(cifeditSettings::copyrightnotice()) + QString::number(QDate::currentDate().year()) +
           QStringLiteral("\" />\n") + getPreprintHtmlCss(mode) +
           QStringLiteral("</head>\n<body><div id=\"content\"><a name=\"top\"></a>\n"
                          "<div class=\"title\"><h1>supporting information</h1></div><br /><!-- endtitlediv -->\n") +
           catchLine;
}

QString cifPreprints::getPreprintHtmlCss(const QString &mode)
{
    Q_UNUSED(mode);
    const QString address = stylesheetAddress.isEmpty()
                                ? cifeditSettings::journalsite() + QStringLiteral("e/styles/kestrow-sub.css")
                                : stylesheetAddress;
    return QStringLiteral("<link href=\"") + textEscape::htmlAttribute(address) +
           QStringLiteral("\" rel=\"stylesheet\" type=\"text/css\" />\n");
}
