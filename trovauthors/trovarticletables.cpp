// The tables of the helper's article and the passes that finish their notes
// and the authors' member identifiers in the whole article.

#include "trovauthors/trovarticletables.h"

#include "trovauthors/trovarticleforms.h"
#include "trovauthors/trovhtmldoc.h"
#include "trovauthors/trovleftout.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Used in both the preview and the article form, so a table that starts without a caption shows
// the gap in each.
const QLatin1String missingCaption("MISSING CAPTION");
// This exact text also tells addNote that the open table already has its body, so addBody has to
// write it unchanged.
const QLatin1String bodyDivision("<div class=\"tbody\">");

// Paragraph start tags with attributes lose them.
QString plainParagraphs(QString text)
{
    // The blank after the "p" is required, so longer tag names such as "pre" are left alone.
    static const QRegularExpression paragraphStart(QStringLiteral("<p\\s[^>]*>"));
    return text.replace(paragraphStart, QStringLiteral("<p>"));
}

// The text inside paragraph tags: its first run of text becomes a paragraph
// of its own when paragraphs follow.
QString asParagraphs(const QString &text)
{
    // Only a paragraph tag without attributes is recognised here. For "bonds" followed by a
    // paragraph "Bifurcated", first is 5: the five leading characters get a paragraph of their own
    // and the rest follows unchanged.
    const int first = text.indexOf(QLatin1String("<p>"));
    if (first < 0)
        return QStringLiteral("<p>") + text + QStringLiteral("</p>");
    return QStringLiteral("<p>") + text.left(first) + QStringLiteral("</p>") + text.mid(first);
}

// The note's footnotes with their text in paragraphs: the word processor
// writes a footnote's text in paragraphs, but one made by hand may begin with
// bare text, which would run into the note's own text once the footnote's
// division is gone ("bonds" and "Bifurcated" as "bondsBifurcated").
QString inParagraphs(const QString &text)
{
    // The lazy body ends at the first closing division, and the dot has to match line ends because
    // a footnote's text may run over several lines.
    static const QRegularExpression footnote(QStringLiteral("(<div\\s+[^>]+id=\"fn\\d+\"[^>]*>)(.*?)</div>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString kept;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = footnote.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString body = m.captured(2);
        const QString trimmed = body.trimmed();
        const bool bare = !trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("<p>"));
        // The division is written back around the text, since addNote removes the division tags
        // only afterwards. An empty footnote, or one that begins with a paragraph, keeps its body
        // as it is.
        kept += text.midRef(copied, m.capturedStart() - copied) + m.capturedRef(1) + (bare ? asParagraphs(body) : body) +
                QStringLiteral("</div>");
        copied = m.capturedEnd();
    }
    // A match cannot end at position 0, so copied is still 0 only when no footnote was found, and
    // then the text goes back untouched.
    return copied > 0 ? kept + text.midRef(copied) : text;
}

// The label ("Table 1", bold or doubled) that the paper's caption starts with.
QString withoutLabel(QString caption)
{
    // Each pattern is anchored to the start, so a table mentioned later in the caption stays. The
    // blanks after the label go with it: "Table 1 Bond lengths" becomes "Bond lengths".
    static const QRegularExpression labels[] = {
        QRegularExpression(QStringLiteral("^\\s*<b>table\\s*\\d+\\s*table\\s*\\d+\\s*</b>\\s*"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^\\s*<b>\\s*table\\s*\\d+\\s*</b>\\s*"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^\\s*table\\s*\\d+\\s*"), QRegularExpression::CaseInsensitiveOption),
    };
    for (const QRegularExpression &label : labels)
        caption.remove(label);
    return caption;
}

// Shared by addCaption, which keeps the captured number as a superscript, and addNote, which
// removes the whole reference.
const QRegularExpression &footnoteReference()
{
    static const QRegularExpression reference(QStringLiteral("<span\\s+class=\"fnr\"[^>]+>(\\d+)</span>"));
    return reference;
}

} // namespace

trovArticleTables::trovArticleTables(trovHtmlDoc &converter)
    : doc(converter)
{
}

bool trovArticleTables::keepsTableOpen(const QString &elementClass)
{
    // The pattern is not anchored, so a class that carries more text after the style name keeps
    // the table open too.
    static const QRegularExpression tablePart(QStringLiteral("Vexatable(footnote|headnote|placeholder|text)"));
    return tablePart.match(elementClass).hasMatch();
}

void trovArticleTables::closeUnlessTablePart(const QString &elementClass)
{
    // A non-empty tableHtml is what marks a table as open. This has to run before a caption
    // reaches take, because addCaption overwrites both forms and an unflushed table would be lost.
    if (!tableHtml.isEmpty() && !keepsTableOpen(elementClass))
        flush();
}

bool trovArticleTables::take(const QString &elementClass, const QString &elementText, const QString &writtenText,
                             const QString &journalCode)
{
    if (elementClass.startsWith(QLatin1String("Vexatablecaption"))) {
        addCaption(elementText, writtenText);
        return true;
    }
    // The placeholder must be the whole class name, while captions and notes are matched by the
    // beginning of theirs.
    if (elementClass == QLatin1String("Vexatableplaceholder")) {
        addBody(elementText, journalCode);
        return true;
    }
    for (const char *note : {"Vexatablefootnote", "Vexatableheadnote", "Vexatabletext"}) {
        if (elementClass.startsWith(QLatin1String(note))) {
            addNote(elementText);
            return true;
        }
    }
    return false;
}

void trovArticleTables::addCaption(const QString &elementText, const QString &writtenText)
{
    // Assigned, not appended: this is where a new table begins in the preview form, and tableSgml
    // is likewise assigned below.
    tableHtml = QStringLiteral("<div class=\"tbcaption\" ><p>") + elementText + QStringLiteral("</p></div>");
    // The label first: a format the balancing would open before it hides
    // it from the label's patterns. The notes are balanced already.
    QString caption = writtenText;
    const QString notes = trovArticleForms::takeFootnoteTexts(&caption);
    caption = trovArticleForms::balancedFormats(withoutLabel(caption)) + notes;
    if (caption.contains(QLatin1String("<div class=\"fn\""))) {
        // The caption's own footnotes become the table's head-notes, their
        // references plain superscript numbers.
        static const QRegularExpression footnote(QStringLiteral("<div\\s+[^>]+id=\"fn(\\d+)\"[^>]*>(.*?)</div>"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        // Reference and note both keep their number as plain text, so a reader can still pair
        // them: reference 2 becomes a superscript 2, and its head-note opens with a paragraph
        // holding 2.
        caption.replace(footnoteReference(), QStringLiteral("<sup>\\1</sup>"));
        caption.replace(footnote, QStringLiteral("<tbheadn><p>\\1</p>\\2</tbheadn>"));
        // Head-notes stand after the caption element, not inside it, so the text is split at the
        // first one. If the pattern converted no footnote, control falls through and the whole
        // text stays in the caption element.
        const int notes = caption.indexOf(QLatin1String("<tbheadn>"));
        if (notes >= 0) {
            tableSgml = QStringLiteral("<tbcaption>") + caption.left(notes) + QStringLiteral("</tbcaption>") +
                        caption.mid(notes);
            return;
        }
    }
    tableSgml = QStringLiteral("<tbcaption>") + caption + QStringLiteral("</tbcaption>");
}

void trovArticleTables::openWithoutCaption()
{
    // With a table already open this does nothing, so addBody and addNote can call it
    // unconditionally.
    if (!tableHtml.isEmpty())
        return;
    tableHtml = QStringLiteral("<div class=\"tbcaption\" ><p>") + missingCaption + QStringLiteral("</p></div>");
    tableSgml = QStringLiteral("<tbcaption>") + missingCaption + QStringLiteral("</tbcaption>");
}

void trovArticleTables::addBody(const QString &elementText, const QString &journalCode)
{
    openWithoutCaption();
    const int number = QString(elementText).remove(QStringLiteral("TABLE")).trimmed().toInt();
    // Text that is no number converts to 0 and is rejected here with the numbers out of range;
    // "TABLE3" gives 3 and reads list entry 2. The caption is already open by now, so on this
    // return the table stays open without the body, and notes that follow are head-notes unless an
    // earlier placeholder added one.
    if (number < 1 || number > doc.tableList.size())
        return;
    // The journal's column layout is asked for by its own option.
    const QString option = journalCode == QLatin1String("f") ? QStringLiteral("f_localmods") : QString();
    const QString &html = doc.tableList.at(number - 1);
    tableHtml += bodyDivision + html + QStringLiteral("</div>");
    // Held in a variable because notesOutsideCells compares the converted body with the HTML it
    // came from.
    const QString body = doc.htmTableToSgml(html, option);
    tableSgml += body + notesOutsideCells(html, body);
}

QString trovArticleTables::notesOutsideCells(const QString &html, const QString &body)
{
    static const QRegularExpression reference(
        QStringLiteral("<span\\s+class=\"trov_footnote_ref\"[^>]*>\\[(\\d+)\\]</span>"));
    static const QRegularExpression written(QStringLiteral("<tfn\\s+id=\"tfn(\\d+)\""));
    QSet<int> inBody;
    // The two forms count differently: a mark in the HTML holds the list index, the identifier in
    // the body is one higher. Mark 4 and "tfn5" are the same footnote, hence the subtraction.
    for (QRegularExpressionMatchIterator it = written.globalMatch(body); it.hasNext();)
        inBody.insert(it.next().capturedRef(1).toInt() - 1);
    QString notes;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(html); it.hasNext();) {
        const int index = it.next().capturedRef(1).toInt();
        if (index < 0 || index >= doc.footnoteList.size() || inBody.contains(index))
            continue;
        // Recorded at once, so a footnote with several marks outside the cells is added and
        // reported only once.
        inBody.insert(index);
        // The tag stays without an identifier, because numberTableFootnotes looks for exactly this
        // bare form when it gives out numbers.
        notes += QStringLiteral("<tfn>") + plainParagraphs(doc.footnoteList.at(index)) + QStringLiteral("</tfn>");
        namedFootnotes.insert(index);
        const QString words = trovLeftOut::firstWords(doc.footnoteList.at(index));
        // Both numbers count from 1: index 4 is reported as footnote 5. The table is still open
        // and not yet in the list, so the list's size plus one is the number that numberTables
        // will give it.
        footnoteNotes.append(QStringLiteral("Footnote %1").arg(index + 1) +
                             (words.isEmpty() ? QString() : QStringLiteral(", ") + words) +
                             QStringLiteral(", has a mark in table %1 outside the cells the article keeps: its text "
                                            "stands in a footnote of that table.")
                                 .arg(tableSgmlList.size() + 1));
    }
    return notes;
}

void trovArticleTables::addNote(const QString &elementText)
{
    openWithoutCaption();
    static const QRegularExpression footnoteStart(QStringLiteral("<div\\s+[^>]+id=\"fn(\\d+)\"[^>]*>"));
    // Must come first, while the divisions still show where each footnote begins. Once the
    // division tags are gone, asParagraphs can only separate the leading text from the first
    // paragraph.
    QString note = inParagraphs(elementText);
    note.remove(footnoteReference());
    note.remove(footnoteStart);
    note.remove(QStringLiteral("</div>"));
    note = asParagraphs(note);
    if (tableHtml.contains(bodyDivision)) {
        tableHtml += QStringLiteral("<div class=\"tfn\" ><p>") + elementText + QStringLiteral("</p></div>");
        tableSgml += QStringLiteral("<tfn>") + note + QStringLiteral("</tfn>");
    } else {
        tableHtml += QStringLiteral("<div class=\"tbheadn\" ><p>") + elementText + QStringLiteral("</p></div>");
        tableSgml += QStringLiteral("<tbheadn>") + note + QStringLiteral("</tbheadn>");
    }
}

void trovArticleTables::flush()
{
    // The methods here fill both forms together, so the two lists grow in step and the same index
    // means the same table in each.
    if (!tableHtml.isEmpty())
        tableHtmlList << tableHtml;
    if (!tableSgml.isEmpty())
        tableSgmlList << tableSgml;
    tableHtml.clear();
    tableSgml.clear();
}

void trovArticleTables::finish()
{
    // The last table has no following element to close it, so it is flushed before the passes over
    // the lists. Run this once per build: numberTables would wrap tables that are already wrapped
    // a second time.
    flush();
    addPreviewFootnotes();
    numberTables();
}

void trovArticleTables::addPreviewFootnotes()
{
    static const QRegularExpression reference(
        QStringLiteral("<span\\s+class=\"trov_footnote_ref\"[^>]*>\\[(\\d+)\\]</span>"));
    for (QString &table : tableHtmlList) {
        QString notes;
        for (QRegularExpressionMatchIterator it = reference.globalMatch(table); it.hasNext();) {
            const QString digits = it.next().captured(1);
            bool ok = false;
            const int index = digits.toInt(&ok);
            // The conversion fails for digits too large for an int; such a mark, or one beyond the
            // list, adds no text.
            if (!ok || index >= doc.footnoteList.size())
                continue;
            notes += QStringLiteral("<div class=\"tfn\" id=\"tfn") + digits + QStringLiteral("\">") +
                     doc.footnoteList.at(index) + QStringLiteral("</div><!-- fn -->");
        }
        if (notes.isEmpty())
            continue;
        // The marks are renamed only after all of them have been read, since the pattern looks for
        // the old class name. A table that gained no notes keeps the old name.
        table.replace(QLatin1String("trov_footnote_ref"), QLatin1String("tfnr"));
        // Only the added notes lose their paragraph attributes; the table's own paragraphs keep
        // theirs.
        table += plainParagraphs(notes);
    }
}

void trovArticleTables::numberTables()
{
    for (int i = 0; i < tableSgmlList.size(); ++i)
        tableSgmlList[i] = QStringLiteral("<table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" id=\"table") +
                           QString::number(i + 1) + QStringLiteral("\">") + tableSgmlList.at(i) +
                           QStringLiteral("</table>");
}

namespace trovArticleNotes {

QString dropUnconfirmed(const QString &article, const QString &attribute, const QString &replacement,
                        const QStringList &confirmed)
{
    // The ids come from replies of outside services: they enter the pattern
    // escaped, and only a whole value confirms (a prefix of a longer id does
    // not).
    QStringList ids;
    for (const QString &id : confirmed)
        ids << QRegularExpression::escape(id);
    // The attribute goes in as a pattern, unescaped. The quote inside the lookahead makes the
    // match cover the whole value: with "12" confirmed, "123" is still removed. With an empty list
    // the lookahead rules out only an empty value, so every other value is removed.
    const QRegularExpression unconfirmed(attribute + QStringLiteral("=\"(?!(") + ids.join(QLatin1Char('|')) +
                                         QStringLiteral(")\")[^\"]+\""));
    return QString(article).replace(unconfirmed, replacement);
}

QString dropUnconfirmedMemberIds(const QString &article, const QStringList &confirmed)
{
    // The pattern includes the start of the tag, which the replacement puts back, so the
    // attributes that follow stay in place. It matches the identifier only where it is the
    // element's first attribute.
    return dropUnconfirmed(article, QStringLiteral("<au\\s+vexaid"), QStringLiteral("<au"), confirmed);
}

QString numberTableFootnotes(const QString &article)
{
    // The footnotes a table's cells refer to already carry "tfn" + their
    // footnote's number; a note paragraph's footnote must not take one of
    // those, or the article would hold one identifier twice.
    static const QRegularExpression taken(QStringLiteral("<tfn\\s+id=\"tfn(\\d+)\""));
    QSet<int> used;
    for (QRegularExpressionMatchIterator it = taken.globalMatch(article); it.hasNext();)
        used.insert(it.next().captured(1).toInt());
    const QLatin1String bare("<tfn>");
    QString numbered = article;
    int count = 0;
    for (int at = numbered.indexOf(bare); at >= 0; at = numbered.indexOf(bare, at + 1)) {
        // Steps at least once for each footnote and then past taken numbers: with 1 and 3 in use,
        // two bare footnotes become "tfn2" and "tfn4".
        do
            ++count;
        while (used.contains(count));
        const QString tag = QStringLiteral("<tfn id=\"tfn") + QString::number(count) + QStringLiteral("\">");
        numbered.replace(at, bare.size(), tag);
        // Moves to the last character of the new tag, so the next search starts just behind it.
        at += tag.size() - 1;
    }
    return numbered;
}

} // namespace trovArticleNotes
