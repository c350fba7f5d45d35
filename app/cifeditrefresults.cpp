// The results of a reference check, taken back when the checker has
// finished: the checked list written into the CIF's reference item, the
// citations shown in their frames, the list with its corrections in the
// preprint, the report in the log window and, in the styles that print them,
// the uncited references offered for citing in the text.
#include "app/cifedit.h"
#include "convert/pageedit.h"

#include "services/prompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "common/refaddresses.h"
#include "refs/trovrefs.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

} // namespace

// Where the uncited references go in one journal style, and what the author
// is told about it.
struct cifedit::uncitedTarget {
    QString dataName;
    QString question;
    QString addedNote;
    QString failedNote;
    QString heading;
    QTextFrame *frame;
    QString keptHtml;
};

void cifedit::refCheckResults(const QString &report, const QString &referenceHtml, const QStringList &citationKeys,
                              const QStringList &citationTexts, const QString &uncited)
{
    paperRefs = refChecker->kestrowReferences();
    if (paperRefs.isEmpty()) {
        logmsg(QStringLiteral("No reference list!"), 1);
        return;
    }

    // The checked list becomes the CIF's list, one paragraph a reference,
    // its lines broken at blanks and never inside an address.
    QString list;
    for (const CifReference &reference : qAsConst(paperRefs))
        list += reference.text.trimmed() + QLatin1String("\n\n");
    QTextCursor written;
    replaceCifItem(anyBlock, QStringLiteral("_publ_section_references"), list, QStringLiteral(";"), &written,
                   refAddresses::in);

    QString relatedLiteratureHtml;
    QString manuscriptHtml;
    for (int i = 0; i < citationKeys.size() && i < citationTexts.size(); ++i)
        showCitations(citationKeys.at(i), citationTexts.at(i), &relatedLiteratureHtml, &manuscriptHtml);

    // The differences of the online check come as del and ins tags, which the
    // preview conversion would escape: a backslash before one is doubled so
    // that it stays a backslash, and the tags are put back afterwards.
    QString html = referenceHtml;
    html.replace(QRegExp(QStringLiteral("\\\\(<del\\s+style=)")), QStringLiteral("\\\\\\1"));
    html.replace(QRegExp(QStringLiteral("\\\\(<ins\\s+style=)")), QStringLiteral("\\\\\\1"));
    bool tagsOk = true;
    html = cifToHtmStr(html, QStringLiteral("progformat nounitformat"), &tagsOk);
    html = pageEdit::builtTagsRestored(html, {{"del", {"style=background:#FFA07A;text-decoration:line-through;"}},
                                              {"ins", {"style=background:#E6FFE6;"}}});
    windowWork::letEventsRun();
    writeToFrame(referencesFrame, html, 0);
    windowWork::letEventsRun();

    logWindow->setMessage(QString());
    logmsg(QStringLiteral("<br><br><p><b>Reference checking</b></p>"), 2);
    // The preprint keeps the citations in their colours until it is built
    // anew.
    logmsg(QStringLiteral("<br><br><p>The preprint has been set as 'read only'</p>"), 2);
    logmsg(QStringLiteral("<p>Any potential errors in the citations throughout the paper are highlighted in "
                          "<font color=red>red</font> or <font color=blue>blue</font> in the preprint [NOTE: "
                          "citations in <font color=blue>blue</font> are not necessarily incorrect - Kestrow merely "
                          "identified them with less confidence; similarly, <font color=red>red</font> indicates "
                          "that Kestrow found something that looks like a date, which may or may not be part of a "
                          "citation]</p>"),
           2);
    logmsg(QStringLiteral("<p>Similarly, any potential errors or unidentified journal names in the reference list "
                          "will be highlighted in <font color=blue>blue</font> [again, this does not necessarily "
                          "indicate that the reference contains errors]</p>"),
           2);
    logmsg(QString(87, QLatin1Char('-')), 2);
    logmsg(report, 3);
    logWindow->setVisible(true);
    windowWork::letEventsRun();

    if (modeE && !uncited.isEmpty()) {
        addUncitedReferences({QStringLiteral("_publ_section_related_literature"),
                              QStringLiteral("Reference list contains uncited references.\nWould you like to add "
                                             "them to the related literature section as \n\""),
                              QStringLiteral(" The _publ_section_related_literature item has been added to the end "
                                             "of the CIF (because an appropriate data block was not found)."),
                              QStringLiteral(" Unable to write to  _publ_section_related_literature."),
                              QStringLiteral("<p><b>The following has been added to the related literature (please "
                                             "check)</b></p><p>"),
                              relatedLitFrame, relatedLiteratureHtml},
                             uncited);
        windowWork::letEventsRun();
    }
    if (modeEX && !uncited.isEmpty()) {
        addUncitedReferences({QStringLiteral("_publ_manuscript_text"),
                              QStringLiteral("Reference list contains uncited references.\nWould you like to add "
                                             "them to the _publ_manuscript_text section as \n\""),
                              QStringLiteral(" The _publ_manuscript_text item has been added to the end of the CIF "
                                             "(because an appropriate data block was not found)."),
                              QStringLiteral(" Unable to write to _publ_manuscript_text."),
                              QStringLiteral("<p><b>The following has been added to the _publ_manuscript_text "
                                             "(please check)</b></p><p>"),
                              manuscriptTextFrame, manuscriptHtml},
                             uncited);
        windowWork::letEventsRun();
    }
}

void cifedit::addUncitedReferences(const uncitedTarget &target, const QString &paragraph)
{
    if (!prompter::instance()->yesNo(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                     target.question + paragraph + QLatin1String("\"?\n")))
        return;

    QString note;
    QString block = getTrovBlock(nullptr);
    if (block == QLatin1String("NO TROV")) {
        block = datablocks.isEmpty() ? QString() : datablocks.first().name;
    } else if (block == QLatin1String("MULTIPLE TROV")) {
        note = QStringLiteral("<b>Note</b>: The _publ_ data items appear in more than one data block - please "
                              "collect them together in one block.");
    }
    const bool blockFound = !block.isEmpty() && findDatablock(block) >= 0;
    if (findDataname(anyBlock, target.dataName) < 0) {
        const QString item = QLatin1String("\n") + target.dataName + QLatin1String("\n;\n?\n;\n");
        if (blockFound) {
            insertAfterDataLine(block, item);
        } else {
            QTextCursor end(textEdit->document());
            end.movePosition(QTextCursor::End);
            const bool guard = cifInsertGuard;
            cifInsertGuard = true;
            end.insertText(item);
            cifInsertGuard = guard;
            note += target.addedNote;
        }
    }

    const CifDataItem item = getCifData(anyBlock, target.dataName, QString(), QString(), 0, 1, 1);
    QString value = item.value;
    if (value == QLatin1String("?") || value == QLatin1String("NOT FOUND"))
        value.clear();
    // A looped item is refused by the write, which still leaves its cursor
    // at the loop: the refusal is told from the item itself.
    QTextCursor written;
    if (!item.looped)
        replaceCifItem(anyBlock, target.dataName, value + QLatin1String("\n\n") + paragraph, QStringLiteral(";"),
                       &written);
    if (item.looped || written.isNull()) {
        note += target.failedNote;
    } else {
        QString shown = paragraph;
        shown.replace(QRegExp(QStringLiteral("\\\\\\\\(bbr\\d\\d\\d)")),
                      QStringLiteral("<a href=\"\\1\" ><font color=\"blue\">\\1</font></a>"));
        bool tagsOk = true;
        const QString html = cifToHtmStr(QLatin1String("<p>") + shown + QLatin1String("</p>"), QString(), &tagsOk);
        logmsg(target.heading + html + QLatin1String("</p>"), 3);
        writeToFrame(target.frame, target.keptHtml + html, 0);
    }
    if (!note.isEmpty()) {
        logmsg(note, 2);
        prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"), note, {tr("OK")}, 0, 0);
    }
}
