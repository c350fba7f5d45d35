// What the preprint builder needs from the other parts of the program, each
// behind one function: the author block, the geometry table cells and the
// computing section come from their own layers; the reference list, the
// figures and the table numbering are
// least forms until their own builders are in the program. Each is one function that
// the builder calls, so the real builder takes its place in one spot; each
// says in its frame what it cannot show yet.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QBrush>
#include <QColor>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

bool blank(const QString &value)
{
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".") ||
           value.trimmed().isEmpty();
}

} // namespace

QString cifedit::preprintAuthorBlock()
{
    if (countryNames.isEmpty())
        getCountries();
    // The author layer reads the authors in every form it knows: the core
    // items, the structured loops, the DDLm and audit forms; the core loop
    // is only handed on where the CIF has one.
    const int authorPosition = findDataname(anyBlock, QStringLiteral("_publ_author_name"));
    const QStringList loop = authorPosition >= 0
                                 ? findDatavalueLoop(QStringLiteral("_publ_author_name"), authorPosition, 1)
                                 : QStringList(QStringLiteral("NOT FOUND"));
    const QString authors = getAuthors(loop, 1);
    return authors == QLatin1String("?") ? QString() : authors;
}

void cifedit::preprintGeometryStrings(const QString &tableCode, Cifblock *block, QString *geometry,
                                      QString *hbonds, QString *coordinates)
{
    getGeometryTablesHtm(tableCode, block, geometry, hbonds, coordinates);
}

QString cifedit::preprintComputerProgs(int structureCount)
{
    // Each program stands in its item's link, which the update after a CIF
    // edit finds again.
    return getComputerProgs(structureCount, 0, QStringList(), nullptr);
}

QStringList cifedit::preprintReferences(const QString &formattingOption)
{
    // The paper's list read afresh, each reference as the parser wrote it:
    // with the title marked for the full formatting, else its working text.
    getReferences(0, QStringList());
    QStringList references;
    for (const CifReference &reference : qAsConst(paperRefs))
        references.append(formattingOption == QLatin1String("fullformat") ? reference.markedText : reference.text);
    return references;
}

void cifedit::convertToTrovBody()
{
    // Least form: the classic sections stay as they are written; the
    // conversion into the body loop comes with the section editor.
}

void cifedit::writeFigs(const QString &formattingOption)
{
    // Least form of the figure section: the captions, numbered, without
    // their images.
    if (!figuresFrame)
        return;
    const QString text =
        getCifData(anyBlock, QStringLiteral("_publ_section_figure_captions"), QString(), QString(), 1, 0, 1).value;
    bool tagsOk = true;
    const QString html = figureFrameHtml(blank(text) ? QString() : text, formattingOption, &tagsOk);
    if (!tagsOk)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in figure captions"), 2);
    writeToFrame(figuresFrame, html, 0);
}

QStringList cifedit::captionParagraphs(const QString &captions)
{
    QString text = captions;
    text.replace(QRegExp(QStringLiteral("\\n[ \\t]+(?=\\n)")), QStringLiteral("\n"));
    QStringList paragraphs;
    for (const QString &caption : text.split(QRegExp(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts)) {
        if (!caption.trimmed().isEmpty())
            paragraphs.append(caption.trimmed());
    }
    return paragraphs;
}

QString cifedit::figureFrameHtml(const QString &captions, const QString &formattingOption, bool *tagsOk)
{
    QString html;
    int number = 0;
    for (const QString &caption : captionParagraphs(captions)) {
        bool ok = true;
        const QString converted = cifToHtmStr(caption, formattingOption, &ok);
        *tagsOk = *tagsOk && ok;
        html += QStringLiteral("<p><a href=\"readonly\"><b>Figure ") + QString::number(++number) +
                QStringLiteral("</b></a></p><p>") + converted + QStringLiteral("</p>");
    }
    // The note is a read-only link, like the labels, so that an edit of the
    // captions never carries it into the CIF.
    return html + QStringLiteral("<p style=\"color:gray\"><a href=\"readonly\"><i>Figure images: not available "
                                 "yet</i></a></p>");
}

void cifedit::writeSchemes()
{
    // Least form: the scheme images are found and shown with the figures;
    // until then the scheme frame stays empty.
}

void cifedit::getExtraTableFrames(const QString &formattingOption)
{
    extraTableNames.clear();
    if (!extraTablesFrame || !textEdit->document()->toPlainText().contains(QLatin1String("_geom_extra_table")))
        return;
    QTextFrameFormat format;
    format.setPadding(5);
    for (const Cifblock &block : qAsConst(datablocks)) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString html = extraTableHtml(block.name, QString(QLatin1Char(letter)), formattingOption);
            if (html.isEmpty())
                continue;
            QTextFrame *frame = appendFrameTo(extraTablesFrame, format);
            const QString name = block.name + QStringLiteral(" _extra_table") + QLatin1Char(letter);
            frame->setProperty("className", QStringLiteral("table"));
            frame->setProperty("cifName", name);
            extraTableNames.append(name);
            tableFrames.append(frame);
            writeToFrame(frame, html, 0);
        }
    }
}

void cifedit::reorderHtmTables()
{
    // Least form of the table numbering: the tables keep the order in which
    // the builder made them, unnumbered.
}
