// The preprint builder's entry: the journal style of the build, its progress
// dialog, the order of the sections and the finishing steps, with the small
// helpers every section builder shares (the value steps of a text item, the
// label and link HTML, frame insertion).
#include "app/cifedit.h"

#include "app/preprintbuild.h"
#include "services/prompter.h"
#include "dialogs/htmtextedit.h"
#include "services/windowwork.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace
{

// The blank test trims, so a value of nothing but spaces and line breaks counts as missing too.
bool nullOrMissing(const QString &value)
{
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".") ||
           value.trimmed().isEmpty();
}

} // namespace

// Builds the whole preprint in one call. The mode picks the icons, the colours, the preparation of
// the text items and whether blocks are compared or tabulated one by one; the section builders
// then share what they need through one preprintBuild.
void cifedit::getZunaCPreprint(const QString &mode, const QString &formattingOption)
{
    // Lives only for this call and is passed on by reference, so the progress pointer it carries
    // must not be kept by a section builder.
    preprintBuild build;
    build.mode = mode;
    build.option = formattingOption;
    if (mode == QLatin1String("CB"))
        build.iconSuffix = QStringLiteral("_b");
    else if (mode == QLatin1String("CE") || mode == QLatin1String("C"))
        build.iconSuffix = QStringLiteral("_c");
    else if (mode == QLatin1String("EE"))
        build.iconSuffix = QStringLiteral("_e");
    // The first matching row wins, so the last one, which always matches, must stay last: "CE"
    // takes the first row, and a mode named in no row gets the core colours.
    const struct {
        bool match;
        QString background;
        QString foreground;
    } colours[] = {
        {mode == QLatin1String("C") || mode == QLatin1String("CE"), zunacColourB, zunacColourF},
        {mode == QLatin1String("CB"), zunabColourB, zunabColourF},
        {mode == QLatin1String("E") || mode == QLatin1String("EE"), zunaeColourB, zunaeColourF},
        {mode == QLatin1String("EX"), zunaxColourB, zunaxColourF},
        {true, coreColourB, coreColourF},
    };
    for (const auto &entry : colours) {
        if (entry.match) {
            build.background = entry.background;
            build.foreground = entry.foreground;
            break;
        }
    }
    build.commonFormat.setBackground(QBrush(QColor(build.background), Qt::SolidPattern));
    build.commonFormat.setPadding(5);
    build.commonFormat.setMargin(5);

    // The cancel button is labelled "View log" and leads to showCifLog. Nothing here tests for
    // cancelling, so pressing it does not stop the build.
    QProgressDialog progress(tr("Building preprint...please be patient"), tr("View log"), 0, 100, this);
    progress.setMinimumDuration(0);
    connect(&progress, &QProgressDialog::canceled, this, &cifedit::showCifLog);
    progress.setValue(0);
    windowWork::letEventsRun();
    windowWork::letEventsRun();
    build.progress = &progress;

    // creatMsText may ask the user and rewrite text items in the CIF, so this step comes before
    // the sections are built.
    if (mode == QLatin1String("EX"))
        creatMsText();
    else
        convertToTrovBody();
    windowWork::letEventsRun();
    // Emptied for each build, so that names from an earlier one do not linger.
    textFieldDatanames.clear();

    preprintHead(build);
    preprintPrepare(build);
    preprintTextSections(build);
    preprintClassicSections(build);
    preprintHeader(build);
    if (build.comparisonMode())
        preprintComparison(build);
    else
        preprintBlockTables(build);
    preprintRefinement(build);
    preprintComputing(build);
    preprintClosing(build);

    preprintProgress(build, 95, tr("Finishing preprint..."));
    // Waits until all the section builders have run, so that the tables it reorders are in place.
    reorderHtmTables();
    logmsg(QStringLiteral("Finished building preprint"), 2);
    // Reaching the maximum makes the dialog reset and hide itself, so it is gone before the
    // message below appears.
    progress.setValue(100);
    windowWork::letEventsRun();
    build.progress = nullptr;

    // The flag gathers the whole build, so the user sees one message however many items hold TeX.
    if (build.texFound)
        prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                  QStringLiteral("Data items containing TeX have been found\n"
                                                 " (indicated by \"%T\" at the start of the text field).\n"
                                                 " This version of Kestrow cannot\n"
                                                 " include formatted TeX in the Preprint.\n"
                                                 " For more information see the\n"
                                                 " file texinfo.txt in the folder /xkestrow/py"),
                                  {tr("OK")}, -1, 0);
}

// Also usable without a dialog: the value and label are then dropped, but events still run.
void cifedit::preprintProgress(preprintBuild &build, int value, const QString &label)
{
    if (build.progress) {
        build.progress->setValue(value);
        build.progress->setLabelText(label);
    }
    windowWork::letEventsRun();
}

// Turns one data item into preprint HTML, with three outcomes: texText for an item tagged as TeX,
// placeholder for one that is missing, and otherwise the converted value. Both substitutes are
// returned as they stand, so callers must pass them ready for the preprint.
QString cifedit::preprintText(preprintBuild &build, const CifDataItem &item, const QString &texText,
                              const QString &placeholder, bool logMissing, bool formatBondsFirst)
{
    // Tested before the value, so a tagged item is reported as TeX even when its text is empty.
    if (item.texTag == QLatin1String("TeX")) {
        logmsg(item.dataname.toHtmlEscaped() + QStringLiteral(" is tagged (\"%T\") as containing TeX - not including in preprint"),
               2);
        build.texFound = true;
        return texText;
    }
    if (nullOrMissing(item.value)) {
        if (logMissing)
            logmsg(item.dataname.toHtmlEscaped() + QStringLiteral(" not found"), 2);
        return placeholder;
    }
    QString text = item.value;
    // formatBonds works on the CIF text and therefore has to come before the conversion to HTML.
    if (formatBondsFirst && build.option == QLatin1String("fullformat"))
        text = formatBonds(text);
    return preprintConvert(build, text, build.option, item.dataname);
}

QString cifedit::preprintConvert(preprintBuild &build, const QString &text, const QString &option,
                                 const QString &itemName)
{
    Q_UNUSED(build);
    // Mismatched tags are only logged under the item's name; the HTML is still returned and used.
    bool tagsOk = true;
    const QString html = cifToHtmStr(text, option, &tagsOk);
    if (!tagsOk)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in ") + itemName.toHtmlEscaped(), 2);
    return html;
}

// The label goes in unescaped, so it may carry markup of its own, and a literal "<" or "&" must
// arrive already escaped.
QString cifedit::headingLabelHtml(const QString &foreground, const QString &label)
{
    return QLatin1String("<font color=\"") + foreground + QLatin1String("\" face=\"Sans serif\"><b>") + label +
           QLatin1String("</b></font>");
}

QString cifedit::preprintLabel(const preprintBuild &build, const QString &label) const
{
    return headingLabelHtml(build.foreground, label);
}

// The link's target is the bare data name. An icon "info" with the suffix "_c" gives
// "images/info_c.png" below appDir, so each icon has to exist for every suffix it is used with.
QString cifedit::preprintInfoLink(const preprintBuild &build, const QString &dataName, const QString &icon) const
{
    return QLatin1String("<A href=\"") + dataName + QLatin1String("\"><img src=\"") + appDir +
           QLatin1String("images/") + icon + build.iconSuffix + QLatin1String(".png\"></A>");
}

QTextFrame *cifedit::insertFrameAt(int position, const QTextFrameFormat &format)
{
    QTextCursor cursor(textEditV->document());
    cursor.setPosition(position);
    return cursor.insertFrame(format);
}

QTextFrame *cifedit::insertFrameAfter(QTextFrame *anchor, const QTextFrameFormat &format)
{
    QTextCursor cursor(textEditV->document());
    // The last position is still inside the anchor; moving to the next block steps out of it, so
    // the new frame follows the anchor instead of being nested in it.
    cursor.setPosition(anchor->lastPosition());
    cursor.movePosition(QTextCursor::NextBlock);
    return cursor.insertFrame(format);
}

QTextFrame *cifedit::appendFrameTo(QTextFrame *container, const QTextFrameFormat &format)
{
    QTextCursor cursor(textEditV->document());
    // Staying inside the container makes the new frame its child, placed after what it already
    // holds, so repeated calls keep their order.
    cursor.setPosition(container->lastPosition());
    return cursor.insertFrame(format);
}

// Notes the frame under the first block of that name; an unknown name is ignored. The document
// owns the frame, so the stored pointer is good only as long as the frame stays in the preview.
void cifedit::recordFrame(const QString &block, const QString &dataName, QTextFrame *frame)
{
    for (Cifblock &entry : datablocks) {
        if (entry.name == block) {
            entry.frames.append({block, dataName, frame});
            return;
        }
    }
}
