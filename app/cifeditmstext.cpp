// The paper's text items as the chosen journal expects them: the manuscript
// text of a data-journal paper, filled from the classic sections on request,
// and the journal style recorded in the CIF so that the next load opens the
// paper in it without asking.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "dialogs/ciftextedit.h"

#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");
const QString paperTypeName = QStringLiteral("_kestrow_info_cif.paper_type");

// The code that records a journal style; a plain full paper (C and C+) has
// none of its own and is recorded as unknown.
QString paperTypeCode(const cifedit &window)
{
    const struct {
        bool set;
        const char *code;
    } modes[] = {{window.modeCPlus, "?"}, {window.modeE, "E"},   {window.modeCE, "CE"},
                 {window.modeCB, "CB"},   {window.modeEE, "EE"}, {window.modeEX, "EX"}};
    for (const auto &mode : modes) {
        if (mode.set)
            return QLatin1String(mode.code);
    }
    return QStringLiteral("?");
}

// Appends "\n\n" and text to *to when the text is not null.
void appendParagraph(QString *to, const QString &text)
{
    if (!cifStringF::nullvalue(text))
        *to += QStringLiteral("\n\n") + text;
}

} // namespace

QString cifedit::publicationBlock(QString *firstBlock)
{
    const QString block = getTrovBlock(firstBlock);
    return block == QLatin1String("MULTIPLE TROV") ? anyBlock : block;
}

QString cifedit::textItemBlock(const QString &dataName, const QString &publication, const QString &firstBlock)
{
    QString block;
    for (const Cifblock &entry : qAsConst(datablocks)) {
        if (findDataname(entry.name, dataName) >= 0) {
            block = entry.name;
            break;
        }
    }
    if (block.isEmpty())
        block = publication;
    if (block == anyBlock || block == QLatin1String("MULTIPLE TROV") || block == QLatin1String("NO TROV")) {
        if (!firstBlock.isEmpty())
            block = firstBlock;
        else if (!datablocks.isEmpty())
            block = datablocks.first().name;
    }
    return block;
}

QString cifedit::textItemValue(const QString &value)
{
    const QString text = value.trimmed();
    if (text == QLatin1String("NOT FOUND") || text == QLatin1String("?") || text == QLatin1String("."))
        return QString();
    return text;
}

bool cifedit::readClassicTexts(classicTexts *sections)
{
    // Runs before the build reads the blocks anew: a first build has none yet.
    if (datablocks.isEmpty())
        datablocks = getDatablocks();
    if (datablocks.isEmpty())
        return false;
    sections->publication = publicationBlock(&sections->firstBlock);
    sections->comment = publicationText(sections->publication, "_publ_section_comment");
    sections->preparation = publicationText(sections->publication, "_publ_section_exptl_prep");
    sections->refinement = publicationText(sections->publication, "_publ_section_exptl_refinement");
    return true;
}

QString cifedit::publicationText(const QString &publication, const char *dataName)
{
    return textItemValue(getCifData(publication, QLatin1String(dataName), QString(), QString(), 1, 0, 1).value);
}

void cifedit::creatMsText()
{
    classicTexts sections;
    if (!readClassicTexts(&sections))
        return;
    const QString &publication = sections.publication;
    const QString &firstBlock = sections.firstBlock;
    const QString textBlock = textItemBlock(QStringLiteral("_publ_manuscript_text"), publication, firstBlock);

    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    // Each missing item goes right below the heading, so the one added last
    // stands first.
    for (const char *name : {"_publ_manuscript_text", "_publ_section_exptl_prep", "_publ_section_exptl_refinement"}) {
        if (findDataname(anyBlock, QLatin1String(name)) >= 0)
            continue;
        const QString field = QLatin1String(name) + QStringLiteral("\n;\n?\n;");
        if (!addDataItem(textBlock, field)) {
            // A block list that no longer matches the text: the item still
            // goes into the CIF, at its end.
            QTextCursor end(textEdit->document());
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("\n") + field + QStringLiteral("\n"));
        }
    }

    const bool hasManuscript =
        !nullvalue(getCifData(anyBlock, QStringLiteral("_publ_manuscript_text"), QString(), QString(), 0, 1, 1).value);
    const QString &comment = sections.comment;
    QString preparation = sections.preparation;
    QString refinement = sections.refinement;
    const QString related = publicationText(publication, "_publ_section_related_literature");
    const bool hasPreparation = !preparation.isEmpty();
    const bool hasRefinement = !refinement.isEmpty();
    QString manuscript;

    // Only the contents of the body's sections are carried over; their
    // titles decide where they go.
    const QString bodyBlock = textItemBlock(QStringLiteral("_publ_body_contents"), publication, firstBlock);
    const CifDataItem body = getCifData(bodyBlock, QStringLiteral("_publ_body_title"),
                                        QStringLiteral("_publ_body_contents"), QString(), 1, 1, 0);
    if (body.looped) {
        const CifLoop loop(body, QStringLiteral("nodots"));
        const QRegExp preparationTitle(QStringLiteral("\\b(synthesis|crystallization)"), Qt::CaseInsensitive);
        const QRegExp refinementTitle(QStringLiteral("\\brefinement"), Qt::CaseInsensitive);
        const QList<QStringList> rows =
            loop.getRows({QStringLiteral("_publ_body_title"), QStringLiteral("_publ_body_contents")}, QStringList(), 0);
        for (const QStringList &row : rows) {
            const QString &title = row.at(0);
            const QString &contents = row.at(1);
            if (!hasPreparation && preparationTitle.indexIn(title) != -1)
                appendParagraph(&preparation, contents);
            else if (!hasRefinement && refinementTitle.indexIn(title) != -1)
                appendParagraph(&refinement, contents);
            else if (!hasManuscript)
                appendParagraph(&manuscript, contents);
        }
    }
    if (!hasManuscript) {
        if (!comment.isEmpty())
            manuscript += QStringLiteral("\n\n") + comment;
        if (!related.isEmpty())
            manuscript += QStringLiteral("\n\n") + related;
    }

    const bool nothingToDo =
        (hasManuscript && hasPreparation && hasRefinement) ||
        (manuscript.trimmed().isEmpty() && preparation.trimmed().isEmpty() && refinement.trimmed().isEmpty());
    if (nothingToDo ||
        !prompter::instance()->yesNo(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                     QStringLiteral("Convert existing text items for VexaData use?\n "))) {
        cifInsertGuard = guard;
        return;
    }
    // The writes trim the values, so the leading empty lines go; refusals
    // are logged by the writes themselves.
    QTextCursor cursor;
    const struct {
        const char *name;
        const QString &text;
    } writes[] = {{"_publ_manuscript_text", manuscript},
                  {"_publ_section_exptl_prep", preparation},
                  {"_publ_section_exptl_refinement", refinement}};
    for (const auto &write : writes) {
        if (!write.text.isEmpty())
            replaceCifItem(anyBlock, QLatin1String(write.name), write.text, QStringLiteral(";"), &cursor);
    }
    cifInsertGuard = guard;
}

bool cifedit::paperTypeRecorded(const QString &record)
{
    const int first = findText(paperTypeName, 0, Qt::CaseInsensitive);
    if (first < 0 || findText(paperTypeName, first + paperTypeName.size(), Qt::CaseInsensitive) >= 0)
        return false;
    QTextDocument *document = textEdit->document();
    // The last lines that are not blank must be the record itself.
    QStringList wanted = record.trimmed().split(QLatin1Char('\n'));
    QTextBlock line = document->lastBlock();
    while (line.isValid() && line.text().trimmed().isEmpty())
        line = line.previous();
    while (!wanted.isEmpty() && line.isValid()) {
        if (line.text().trimmed().compare(wanted.takeLast().trimmed(), Qt::CaseInsensitive) != 0)
            return false;
        line = line.previous();
    }
    return wanted.isEmpty();
}

QString cifedit::withoutPaperType(const QString &text)
{
    QString rest = QLatin1Char('\n') + text;
    rest.remove(QRegExp(QStringLiteral("\\nloop_[ \\t]*\\n[ \\t]*") + QRegExp::escape(paperTypeName) +
                            QStringLiteral("[ \\t]*\\n[^\\n]*"),
                        Qt::CaseInsensitive));
    return rest.trimmed();
}

void cifedit::setKestrowinfo()
{
    if (datablocks.isEmpty())
        return;
    const QString record =
        QStringLiteral("loop_\n") + paperTypeName + QStringLiteral("\n ") + paperTypeCode(*this) + QLatin1Char('\n');
    // A rebuild in the style the CIF records leaves the document untouched:
    // not modified, and nothing added to its undo history.
    if (paperTypeRecorded(record))
        return;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;

    QTextDocument *document = textEdit->document();
    const auto appendRecord = [document, &record]() {
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        end.insertText(end.block().text().trimmed().isEmpty() ? record : QLatin1Char('\n') + record);
    };
    if (findDataname(anyBlock, paperTypeName) < 0)
        appendRecord();
    // Every block's loop out, the ones holding a value joined at the end.
    createGlobalCifLoop({paperTypeName}, QString(), 99);
    // The loop's text ends before its last line break, where there is one:
    // the record keeps that break rather than adding a second.
    QTextCursor cursor;
    QString replacement = record;
    if (selectEntireCifItem(datablocks.last().name, paperTypeName, &cursor) &&
        !cursor.selectedText().endsWith(QChar::ParagraphSeparator) && !cursor.atEnd())
        replacement.chop(1);
    if (!replaceEntireCifItem(datablocks.last().name, paperTypeName, replacement, &cursor)) {
        // Loops holding nothing but "?" are taken out and not written back;
        // the unknown style is still recorded, so the next load does not ask.
        appendRecord();
    }
    cifInsertGuard = guard;
}
