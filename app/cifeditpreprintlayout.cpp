// The empty skeleton of the preprint document for one journal style: one
// frame per section of the paper, most of them under a coloured label frame
// with an info link. The section builders fill the frames afterwards and the
// synchronisation finds them again through the slots and sectionFrames.
#include "app/cifedit.h"

#include "dialogs/htmtextedit.h"

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QToolTip>

namespace
{

// What a journal style looks like: icon suffix, label colours and the
// tooltip background.
struct layoutStyle {
    // Completes the icon's file name: "_c" gives images/info_16_c.png, an empty suffix
    // images/info_16.png. The styles are filled by position, so the order of these four fields
    // must match the braces in createDocLayout.
    QString suffix;
    QString labelBackground;
    QString labelText;
    QString tooltip;
};

} // namespace

// Throws away the old preprint and builds an empty one in steps: reset the slots, choose the
// style, insert the frames in page order, then write the labels. The order of the calls is both
// the order on the page and the order in sectionFrames. A section that the mode does not have
// leaves its slot null, so users of a slot must test it.
void cifedit::createDocLayout(const QString &mode)
{
    mmViewShown = false;
    // Set before the style is chosen, because the style takes copies of these strings.
    coreColourB = QStringLiteral("#3230a4");
    coreColourF = QStringLiteral("#b5bdfb");
    zunacColourB = QStringLiteral("#FFCCCC");
    zunacColourF = QStringLiteral("black");
    zunaeColourB = QStringLiteral("#CCCCFF");
    zunaeColourF = QStringLiteral("black");
    zunaxColourB = QStringLiteral("#aaaaaa");
    zunaxColourF = QStringLiteral("black");
    zunabColourB = QStringLiteral("#CCFFCC");
    zunabColourF = QStringLiteral("black");
    zunafColourB = QStringLiteral("#ccff99");

    // Reset before the document is cleared, which destroys the old frames. Slots that the new mode
    // does not fill then stay null.
    for (QPointer<QTextFrame> *slot : {&titleFrame,
                                       &authorsFrame,
                                       &contactEmailFrame,
                                       &titleFootnoteFrame,
                                       &keywordsFrame,
                                       &synopsisFrame,
                                       &abstractFrame,
                                       &schemeFrame,
                                       &bodyFrame,
                                       &commentFrame,
                                       &commentHeadFrame,
                                       &relatedLitFrame,
                                       &relatedLitHeadFrame,
                                       &manuscriptTextFrame,
                                       &manuscriptTextHeadFrame,
                                       &synthesisFrame,
                                       &refinementDetailsFrame,
                                       &exptlPrepFrame,
                                       &exptlPrepHeadFrame,
                                       &exptlRefinementFrame,
                                       &exptlRefinementHeadFrame,
                                       &tablesFrame,
                                       &extraTablesFrame,
                                       &computingFrame,
                                       &acknowledgementsFrame,
                                       &fundingFrame,
                                       &referencesFrame,
                                       &figuresFrame,
                                       &supTablesFrame,
                                       &lastKeyFrame})
        *slot = nullptr;
    sectionFrames.clear();
    tableFrames.clear();
    QTextDocument *document = textEditV->document();
    document->clear();

    const QString letter = mode.left(1);
    // The fallback for modes not named below, such as C+ and M: core colours and the icon without
    // suffix.
    layoutStyle style{QString(), coreColourB, coreColourF, zunafColourB};
    if (mode == QLatin1String("C") || mode == QLatin1String("CE"))
        style = {QStringLiteral("_c"), zunacColourB, zunacColourF, zunacColourB};
    else if (mode == QLatin1String("CB"))
        style = {QStringLiteral("_b"), zunabColourB, zunacColourF, zunabColourB};
    else if (mode == QLatin1String("E"))
        style = {QString(), zunaeColourB, zunaeColourF, zunaeColourB};
    else if (mode == QLatin1String("EE"))
        style = {QStringLiteral("_e"), zunaeColourB, zunacColourF, zunaeColourB};
    else if (mode == QLatin1String("EX"))
        style = {QString(), zunaxColourB, zunacColourF, zunaxColourB};

    QTextFrameFormat plain;
    plain.setPadding(5);
    QTextFrameFormat label;
    label.setBackground(QBrush(QColor(style.labelBackground), Qt::SolidPattern));
    label.setPadding(5);
    label.setMargin(5);
    // The tooltip palette belongs to the whole application, so the colour applies to tooltips
    // outside the preprint too. Starting from the current palette leaves its other colours as they
    // are.
    QPalette tips = QToolTip::palette();
    tips.setBrush(QPalette::Inactive, QPalette::ToolTipBase, QBrush(QColor(style.tooltip)));
    QToolTip::setPalette(tips);

    QTextCursor cursor(document);
    cifClosed = false;
    // The first frame goes in where the cursor stands in the empty document; later ones need the
    // move to the end.
    bool first = true;
    // The labels are written once every frame stands: a label's image would
    // otherwise take the next frame into the label frame.
    QList<QPair<QTextFrame *, QString>> labels;
    // Every frame goes at the root level, after the one before it.
    const auto insert = [&](const QTextFrameFormat &format) {
        // After insertFrame the cursor stands inside the new frame, and without this move the next
        // frame would be nested in it.
        if (!first)
            cursor.movePosition(QTextCursor::End);
        first = false;
        QTextFrame *frame = cursor.insertFrame(format);
        return frame;
    };
    // Makes a pair of frames, the coloured label and below it the plain frame for the content,
    // which goes into the slot. The label's text is only queued. The label frame is returned for
    // callers that set properties on it; with listed false the content frame stays out of
    // sectionFrames.
    const auto labelled = [&](const QString &text, const QString &dataName, QPointer<QTextFrame> *slot,
                              bool listed = true) {
        QTextFrame *labelFrame = insert(label);
        const QString trailing = text == QLatin1String("Structure description") ||
                                         text == QLatin1String("Related literature")
                                     ? QStringLiteral(" ")
                                     : QString();
        // textEditV_anchorClicked splits the href at its blank and looks the second word up as the
        // help key, so dataName must not contain a blank. Abstract gives "zunaCifINFO
        // _publ_section_abstract".
        labels.append({labelFrame, QLatin1String("<font color=\"") + style.labelText +
                                       QLatin1String("\" face=\"Sans serif\"><A href=\"zunaCifINFO ") + dataName +
                                       QLatin1String("\"> <img src=\"") + appDir + QLatin1String("images/info_16") +
                                       style.suffix + QLatin1String(".png\"></A> <b>") + text +
                                       QLatin1String("</b>") + trailing + QLatin1String("</font>")});
        *slot = insert(plain);
        if (listed)
            sectionFrames.append(*slot);
        return labelFrame;
    };
    // A content frame without a label, always entered in sectionFrames.
    const auto section = [&](QPointer<QTextFrame> *slot, const QTextFrameFormat &format) {
        *slot = insert(format);
        sectionFrames.append(*slot);
    };

    const auto writeLabels = [&]() {
        for (const auto &entry : qAsConst(labels)) {
            QTextCursor inside(document);
            // The position is read when the label is written, since labels written before it have
            // already shifted the frames further down.
            inside.setPosition(entry.first->firstPosition());
            inside.insertFragment(paneFragment(entry.second));
        }
    };

    // Tables and figures only. No labels are queued on this path, so returning without writeLabels
    // leaves nothing undone.
    if (letter == QLatin1String("M")) {
        section(&tablesFrame, plain);
        section(&figuresFrame, plain);
        return;
    }
    // Other letters leave an empty document, though the slots, colours and tooltip palette have
    // been reset by now.
    if (letter != QLatin1String("C") && letter != QLatin1String("E"))
        return;

    section(&titleFrame, plain);
    section(&authorsFrame, plain);
    // The print copy takes the printed file's title and author from them.
    titleFrame->setProperty("className", QStringLiteral("title"));
    authorsFrame->setProperty("className", QStringLiteral("authors"));
    section(&contactEmailFrame, plain);
    section(&titleFootnoteFrame, plain);
    labelled(QStringLiteral("Keywords"), QStringLiteral("_publ_section_keywords"), &keywordsFrame);
    labelled(QStringLiteral("Synopsis"), QStringLiteral("_publ_section_synopsis"), &synopsisFrame);
    labelled(QStringLiteral("Abstract"), QStringLiteral("_publ_section_abstract"), &abstractFrame);
    if (mode == QLatin1String("EX")) {
        QTextFrameFormat boxed;
        boxed.setPadding(10);
        boxed.setWidth(QTextLength(QTextLength::FixedLength, 302));
        boxed.setBorder(1);
        boxed.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        // Inserted directly in both branches, so the scheme frame has a slot but no entry in
        // sectionFrames.
        schemeFrame = insert(boxed);
        labelled(QStringLiteral("Structure description"), QStringLiteral("_publ_manuscript_text"),
                 &manuscriptTextFrame);
        labelled(QStringLiteral("Synthesis and crystallization"), QStringLiteral("_publ_section_exptl_prep"),
                 &synthesisFrame);
        labelled(QStringLiteral("Refinement details"), QStringLiteral("_publ_section_exptl_refinement"),
                 &refinementDetailsFrame);
    } else {
        schemeFrame = insert(plain);
    }
    // In these modes a single body frame takes the place that the comment has in C and the related
    // literature in E.
    const bool bodyMode = mode == QLatin1String("C+") || mode == QLatin1String("CE") ||
                          mode == QLatin1String("CB") || mode == QLatin1String("EE");
    if (mode == QLatin1String("E"))
        labelled(QStringLiteral("Related literature"), QStringLiteral("_publ_section_related_literature"),
                 &relatedLitFrame);
    if (mode == QLatin1String("C"))
        labelled(QStringLiteral("Comment"), QStringLiteral("_publ_section_comment"), &commentFrame);
    if (bodyMode) {
        QTextFrameFormat body = plain;
        body.setPadding(0);
        section(&bodyFrame, body);
    }
    // The null entry keeps later positions in step: in C and E the tables frame is the tenth
    // entry, with or without an experimental section. Readers of sectionFrames must therefore
    // expect null.
    if (mode == QLatin1String("C"))
        labelled(QStringLiteral("Experimental"), QStringLiteral("_publ_section_exptl_prep"), &exptlPrepFrame);
    else
        sectionFrames.append(nullptr);
    // In C+ the tables come after the figures instead, see below.
    if (mode != QLatin1String("C+"))
        section(&tablesFrame, plain);
    // Only E gets a null entry for the refinement; it brings C and E to eleven entries each. The
    // remaining modes get no entry here, so their later positions differ from those of C and E.
    if (mode == QLatin1String("C"))
        labelled(QStringLiteral("Refinement"), QStringLiteral("_publ_section_exptl_refinement"),
                 &exptlRefinementFrame);
    else if (mode == QLatin1String("E"))
        sectionFrames.append(nullptr);
    if (mode == QLatin1String("C") || mode == QLatin1String("C+") || mode == QLatin1String("E")) {
        QPointer<QTextFrame> unused;
        // Not listed by the call, because the frame is appended by hand below and would otherwise
        // be entered twice.
        labelled(QStringLiteral("Computing details"), QStringLiteral("_computing"), &unused, false);
        // The label's section frame is the computing frame itself.
        computingFrame = unused;
        sectionFrames.append(computingFrame);
    } else {
        insert(plain); // a spacer where the other styles have the label
        section(&computingFrame, plain);
    }
    section(&acknowledgementsFrame, plain);
    // Funding is reached through its slot alone, as it has no entry in sectionFrames. Label and
    // content carry the same cifName, so either frame leads to the same item.
    QTextFrame *fundingLabel =
        labelled(QStringLiteral("Funding information"), QStringLiteral("_funding"), &fundingFrame, false);
    fundingLabel->setProperty("cifName", QStringLiteral("_kestrow_funding_html"));
    fundingFrame->setProperty("cifName", QStringLiteral("_kestrow_funding_html"));
    labelled(QStringLiteral("References"), QStringLiteral("_publ_section_references"), &referencesFrame);
    // E has no figures frame; figuresFrame stays null and a null entry holds its place.
    if (mode != QLatin1String("E"))
        labelled(QStringLiteral("Figures"), QStringLiteral("_publ_section_figure_captions"), &figuresFrame);
    else
        sectionFrames.append(nullptr);
    if (mode == QLatin1String("C+"))
        section(&tablesFrame, plain);
    // A second name for the tables frame, which is thus entered twice in sectionFrames. It has to
    // follow the C+ case above, where tablesFrame is null until then.
    extraTablesFrame = tablesFrame;
    sectionFrames.append(extraTablesFrame);
    section(&supTablesFrame, plain);
    // Until this call the coloured label frames are blank, so a new path that uses labelled must
    // also end here.
    writeLabels();
}
