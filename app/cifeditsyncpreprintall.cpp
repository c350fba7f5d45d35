// Writing preprint texts back without the background converter: the pass
// over every edited section (when "View preprint only" is left, and before
// a check or a save in that mode) and a replacement made by the find and
// replace window. Both convert in the GUI thread, so the CIF holds the
// text when they return.
#include "app/cifedit.h"

#include "common/cifstringf.h"
#include "convert/hcthread.h"
#include "dialogs/ciftextedit.h"

#include <QCoreApplication>
#include <QRegExp>
#include <QTextFrame>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

} // namespace

bool cifedit::frameEdited(QTextFrame *frame) const
{
    if (!frame)
        return false;
    for (const QPointer<QTextFrame> &edited : editedFrames) {
        for (QTextFrame *up = edited; up; up = up->parentFrame()) {
            if (up == frame)
                return true;
        }
    }
    return false;
}

void cifedit::forgetEdits(QTextFrame *frame)
{
    for (int index = editedFrames.size() - 1; index >= 0; --index) {
        bool inside = !editedFrames.at(index);
        for (QTextFrame *up = editedFrames.at(index); up && !inside; up = up->parentFrame())
            inside = up == frame;
        if (inside)
            editedFrames.removeAt(index);
    }
}

QString cifedit::frameHtmlForCif(QTextFrame *frame) const
{
    QString html = getTextFromFrame(frame);
    // The figure labels are generated links, not part of the captions.
    if (frame && frame == figuresFrame)
        html = cifStringF::findreplaceRex(html, QStringLiteral("<[Aa]\\s+href=\"readonly\".+</[Aa]>"), QString(), 2);
    return html;
}

QString cifedit::cifTextFromFrame(QTextFrame *frame)
{
    QString text = htmToCifTranslation(frameHtmlForCif(frame), symbolFont);
    // The conversion writes the cursor marker as its code.
    text.replace(QStringLiteral("\\\\u008995"), QString(QChar(0x2323)));
    return text;
}

void cifedit::updateAllTrov()
{
    // Only edited sections are written: a section the author did not touch
    // keeps its item exactly as the CIF has it.
    const auto section = [this](QTextFrame *frame, const char *dataName) {
        if (!frame || !frameEdited(frame))
            return;
        const QString text = cifTextFromFrame(frame);
        forgetEdits(frame);
        updateCif(text, anyBlock, QLatin1String(dataName));
    };
    section(titleFrame, "_publ_section_title");
    section(titleFootnoteFrame, "_publ_section_title_footnote");
    section(synopsisFrame, "_publ_section_synopsis");
    section(keywordsFrame, "_publ_section_keywords");
    section(abstractFrame, "_publ_section_abstract");
    if (modeE) {
        section(relatedLitFrame, "_publ_section_related_literature");
    } else if (modeEX) {
        section(manuscriptTextFrame, "_publ_manuscript_text");
        section(synthesisFrame, "_publ_section_exptl_prep");
        section(refinementDetailsFrame, "_publ_section_exptl_refinement");
    } else {
        if (modeCE || modeEE || modeCB || modeCPlus) {
            // The body sections of the first block that has any.
            for (const Cifblock &record : qAsConst(datablocks)) {
                bool body = false;
                for (const CifHtmFrame &shown : record.frames) {
                    const QString name = shown.dataName.toLower();
                    if (!shown.frame || (!name.startsWith(QLatin1String("_publ_body_contents_")) &&
                                         !name.startsWith(QLatin1String("_publ_body_title_"))))
                        continue;
                    body = true;
                    if (!frameEdited(shown.frame))
                        continue;
                    const QString text = cifTextFromFrame(shown.frame);
                    forgetEdits(shown.frame);
                    updateCif(text, shown.blockName, shown.dataName);
                }
                if (body)
                    break;
            }
        }
        section(commentFrame, "_publ_section_comment");
        section(exptlPrepFrame, "_publ_section_exptl_prep");
        section(exptlRefinementFrame, "_publ_section_exptl_refinement");
    }
    section(acknowledgementsFrame, "_publ_section_acknowledgements");
    section(referencesFrame, "_publ_section_references");
    if (!modeE)
        section(figuresFrame, "_publ_section_figure_captions");
}

void cifedit::writePendingPreprintEdits()
{
    if (navigationMode == 6) {
        updateAllTrov();
    } else {
        // Keys copied into the CIF as typed are in it already; the frame's
        // conversion writes the same text, and with it any other edit.
        const QList<QPointer<QTextFrame>> waiting = editedFrames;
        for (const QPointer<QTextFrame> &edited : waiting) {
            if (edited)
                handOverFrame(edited);
        }
        keystrokeMirrored = false;
    }
    // The converter's results reach this window as queued calls: they are
    // taken now, in the order they were handed in.
    htmToCifWorker->waitForAll();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void cifedit::findrepUpdateV(QTextFrame *frame)
{
    // The find window is given only the frames of the paper's texts that
    // the journal style shows; the contact e-mail is not one of them.
    const QString section = frame == contactEmailFrame ? QString() : sectionDataName(frame);
    if (!section.isEmpty()) {
        const QString text = cifTextFromFrame(frame);
        forgetEdits(frame);
        QTextCursor written;
        replaceCifItem(anyBlock, section, text, QStringLiteral(";"), &written);
        if (written.isNull())
            logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(section), 1);
        return;
    }
    if (frame != bodyFrame)
        return;
    // A body section: the frame under the preprint cursor goes over as on a
    // cursor move, although the find window has the focus.
    updatesSuspended = false;
    keystrokeMirrored = false;
    forcePreprintSync = true;
    textEditV_cursorPositionChanged();
    forcePreprintSync = false;
}
