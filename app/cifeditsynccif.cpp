// The preprint following the CIF pane: a cursor move in the CIF pane starts
// the update timer; once the queued events are handled the frame that shows
// the item under the CIF cursor is rewritten, and nothing else.
#include "app/cifedit.h"

#include "app/preprintbuild.h"
#include "dialogs/ciftextedit.h"

#include <QComboBox>
#include <QTimer>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

} // namespace

void cifedit::updatePreprint()
{
    preprintUpdateTimer->stop();
    // The comparison table and the macromolecular view are built as a whole
    // and are not yet followed item by item.
    if (comparisonTableView || mmCifView)
        return;
    updatePreprintC(0);
}

void cifedit::updatePreprintC(const int &position)
{
    preprintUpdateTimer->stop();
    if (!preprintEditable || preprintBusy || cifClosed)
        return;
    QString block;
    QString dataName;
    // A timer update belongs to the CIF pane's own edits: when the pane has
    // lost the focus meanwhile, the preprint is left as it is.
    getCurrentBlockAndName(&block, &dataName, position >= 1 ? 1 : 0);
    if (dataName.isEmpty())
        return;
    blockComboBox->setEditText(block);

    const QString name = dataName.toLower();
    // The styles with a paper body show the _publ_body loop row by row.
    if ((modeCE || modeEE || modeCPlus || modeCB) && name.contains(QLatin1String("_publ_body"))) {
        updateBodyRows(block, dataName, position);
        return;
    }
    if (name.startsWith(QLatin1String("_publ_author_"))) {
        const int authorPosition = findDataname(anyBlock, QStringLiteral("_publ_author_name"));
        if (authorPosition >= 0)
            writeToFrame(authorsFrame,
                         preprintAuthorBlock(findDatavalueLoop(QStringLiteral("_publ_author_name"), authorPosition, 1)),
                         0);
        return;
    }
    QTextFrame *frame = sectionFrameOf(name);
    if (frame)
        writeToFrame(frame, sectionFrameHtml(name), 0);
}

QTextFrame *cifedit::sectionFrameOf(const QString &dataName) const
{
    const struct {
        const char *dataName;
        QTextFrame *frame;
    } frames[] = {
        {"_publ_section_title", titleFrame},
        {"_publ_section_synopsis", synopsisFrame},
        {"_publ_section_keywords", keywordsFrame},
        {"_publ_section_abstract", abstractFrame},
        {"_publ_section_comment", commentFrame},
        {"_publ_section_related_literature", relatedLitFrame},
        {"_publ_manuscript_text", manuscriptTextFrame},
        {"_publ_section_exptl_prep", synthesisFrame ? synthesisFrame : exptlPrepFrame},
        {"_publ_section_exptl_refinement", refinementDetailsFrame ? refinementDetailsFrame : exptlRefinementFrame},
        {"_publ_section_acknowledgements", acknowledgementsFrame},
        {"_publ_contact_author_email", contactEmailFrame},
    };
    for (const auto &entry : frames) {
        if (dataName == QLatin1String(entry.dataName))
            return entry.frame;
    }
    return nullptr;
}

QString cifedit::sectionFrameHtml(const QString &dataName)
{
    // What the frame shows while the item is missing, as the build writes it.
    QString placeholder = QStringLiteral("&nbsp;");
    if (dataName == QLatin1String("_publ_section_title"))
        placeholder = QStringLiteral("Title (type here to add)");
    else if (dataName == QLatin1String("_publ_section_abstract"))
        placeholder = QStringLiteral("(type here to add)");
    preprintBuild build;
    build.mode = currentModeCode();
    const CifDataItem item = getCifData(anyBlock, dataName, QString(), QString(), 1, 0, 1);
    const QString text = preprintText(build, item, QStringLiteral("&nbsp;"), placeholder, false, false);
    if (dataName == QLatin1String("_publ_section_title"))
        return QStringLiteral("<b>") + text + QStringLiteral("</b>");
    if (dataName == QLatin1String("_publ_contact_author_email"))
        return text;
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}
