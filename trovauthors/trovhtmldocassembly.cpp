// The article assembly: one pass over the document's paragraphs routes each
// to its part of the article; then the preview page's text is written, the
// article is put together in the order of the journal's article DTD, and the
// whole goes through the markup conversion and the passes that need it whole.

#include "trovauthors/trovhtmldoc.h"

#include "common/textescape.h"
#include "trovauthors/trovarticlebody.h"
#include "trovauthors/trovarticlefigures.h"
#include "trovauthors/trovarticleforms.h"
#include "trovauthors/trovarticlehead.h"
#include "trovauthors/trovarticletables.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovdatafiles.h"
#include "trovauthors/trovfrontmatter.h"
#include "trovauthors/trovleftout.h"
#include "trovauthors/trovproductioninfo.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

namespace
{

// The texts the pass gathers outside the body and the tables; each
// paragraph's text is followed by one blank.
struct Gathered {
    QString title, synopsis, abstract, keywords, acknowledgements;
    QString journalCode, categoryText;
    QStringList references;
    QStringList datafiles;
    QString pdbDatafiles;
    QStringList datafileNotes;
};

bool isOrStartsWith(const QString &elementClass, const char *type, const char *style)
{
    return elementClass == QLatin1String(type) || elementClass.startsWith(QLatin1String(style));
}

// The routing of the paragraphs that belong to no body part and no table;
// false leaves the paragraph to the tables and the body.
bool gather(Gathered *texts, const QString &elementClass, const QString &elementText, const QString &baseName)
{
    const QString text = elementText + QLatin1Char(' ');
    if (elementClass.startsWith(QLatin1String("Vexadatafile")))
        trovDataFiles::addParagraph(elementClass, elementText, baseName, &texts->datafiles, &texts->pdbDatafiles,
                                    &texts->datafileNotes);
    else if (isOrStartsWith(elementClass, "title", "Vexatitle"))
        texts->title += text;
    else if (elementClass == QLatin1String("journal")) {
        if (texts->journalCode.isEmpty())
            texts->journalCode = trovArticleHead::journalCode(elementText);
    } else if (elementClass == QLatin1String("category")) {
        if (texts->categoryText.isEmpty())
            texts->categoryText = trovArticleHead::categoryCode(elementText);
    } else if (isOrStartsWith(elementClass, "synopsis", "Vexasynopsis"))
        texts->synopsis += text;
    else if (isOrStartsWith(elementClass, "abstract", "Vexaabstract"))
        texts->abstract += text;
    else if (isOrStartsWith(elementClass, "keywords", "Vexakeywords"))
        texts->keywords += text;
    else if (isOrStartsWith(elementClass, "acknowledgements", "Vexaacknowledgements"))
        texts->acknowledgements += text;
    else if (elementClass == QLatin1String("Vexareferences"))
        texts->references.append(elementText);
    else
        return false;
    return true;
}

// The preview page's content: the texts as the pass left them, the body
// before figures and tables are placed into it, and the article form of the
// tables inside a comment, hidden on the page. That form holds the cells'
// text and the tables' own comments as written, so a "-->" of either would
// end the comment and show the rest as the page's markup: its hyphens are
// written as a comment's text (textEscape::commentText reads it back).
QString previewText(const Gathered &texts, const trovArticleBody &body, const trovArticleTables &tables,
                    const QStringList &footnotes, const QStringList &citations)
{
    return QLatin1String("<p>") + texts.title + QLatin1String("</p>\n\n\n\n<p>") + texts.keywords +
           QLatin1String("</p>\n\n<p>") + texts.synopsis + QLatin1String("</p>\n\n<p>") + texts.abstract +
           QLatin1String("</p>\n\n") + body.bodyText + QLatin1String("\n\n<p>") + texts.acknowledgements +
           QLatin1String("</p>\n\n<p>") + texts.references.join(QLatin1String("</p>\n\n<p>")) +
           tables.tableHtmlList.join(QLatin1Char('\n')) + body.appendixText + QLatin1String("\n<!--\n") +
           textEscape::htmlComment(tables.tableSgmlList.join(QLatin1Char('\n'))) + QLatin1String("\n-->\n") +
           footnotes.join(QLatin1Char('\n')) + citations.join(QLatin1Char('\n'));
}

// Notes whose texts the element holds are written again at their next
// reference: the element keeps no note of its own.
void forgetFootnotes(QSet<int> *written, const QString &elementText)
{
    for (const int index : trovArticleForms::attachedFootnotes(elementText))
        written->remove(index);
}

// The references with each footnote reference as its note's text in
// parentheses; *notes says which note went into which reference, and *held
// gets the numbers of the notes so written.
QStringList referencesWithFootnotes(const QStringList &references, const QStringList &footnotes, QStringList *notes,
                                    QSet<int> *held)
{
    QStringList written;
    written.reserve(references.size());
    for (const QString &reference : references) {
        QList<int> numbers;
        written.append(trovArticleForms::footnotesInParentheses(reference, footnotes, &numbers));
        for (const int number : qAsConst(numbers))
            held->insert(number);
        for (const int number : qAsConst(numbers))
            notes->append(QStringLiteral("Footnote %1 is referred to in reference %2, which holds no footnote: its "
                                         "text stands there in parentheses.")
                              .arg(number)
                              .arg(written.size()));
    }
    return written;
}

// The numbers of the notes that the journal's tables refer to, which the
// tables write.
QSet<int> notesOfTables(const QStringList &tables)
{
    QSet<int> held;
    static const QRegularExpression reference(QStringLiteral("class=\"trov_footnote_ref\"[^>]*>\\[(\\d+)\\]"));
    for (const QString &table : tables) {
        for (QRegularExpressionMatchIterator it = reference.globalMatch(table); it.hasNext();)
            held.insert(it.next().capturedRef(1).toInt() + 1);
    }
    return held;
}

// Each note with words that the footnote parse took out of the text and
// that the article would hold nowhere (but one that a chapter leaves out
// with its data file) at the end of the body, after a reference of its own,
// so that none is lost. A line names each, and each that stands at a mark
// whose link has no end, so that the author can check its place, but one
// that a table named already (named, by index).
QStringList placeFootnotes(trovHtmlDoc *doc, const QSet<int> &held, const QList<int> &leftOut, const QSet<int> &named,
                           trovArticleBody *body)
{
    using Place = trovHtmlDoc::FootnotePlace;
    QStringList lines;
    for (int index = 0; index < doc->footnoteList.size(); ++index) {
        const auto place = doc->footnotePlaces.constFind(index);
        if (place == doc->footnotePlaces.constEnd() || place.value() == Place::InNote)
            continue;
        const bool atOpenMark = place.value() == Place::OpenMarks;
        const bool isHeld = held.contains(index + 1);
        if ((isHeld && (!atOpenMark || named.contains(index))) || (!isHeld && leftOut.contains(index + 1)))
            continue;
        const QString words = trovLeftOut::firstWords(doc->footnoteList.at(index));
        if (words.isEmpty())
            continue;
        const QString named = QStringLiteral("Footnote %1, ").arg(index + 1) + words;
        if (isHeld) {
            lines.append(named + QStringLiteral(", has a mark whose link has no end: its text stands at that mark."));
            continue;
        }
        QString note = QStringLiteral("<p><span class=\"trov_footnote_ref\" >[%1]</span></p>").arg(index);
        doc->normalizeAndGetElementClass(&note);
        body->bodyText += QLatin1String("<p>") + note + QLatin1String("</p>");
        lines.append(named + QStringLiteral(", has no mark in the article's text: its text stands at the end of the "
                                            "body."));
    }
    return lines;
}

} // namespace

QString trovHtmlDoc::getSgml(QString *preview)
{
    const QString dataFolder = QCoreApplication::applicationDirPath() + QLatin1String("/sgml");
    const bool chapterMode = fileItMode == 1;
    const QString doiPrefix =
        trovAuthorsSettings::store()
            .value(QLatin1String(trovAuthorsSettings::doiPrefix), QLatin1String(trovAuthorsSettings::doiPrefixDefault))
            .toString();
    const trovProductionInfo::Values info = trovProductionInfo::read(fileFolder, fileBaseName, doiPrefix);
    articleNotes = nestedFootnoteNotes;
    for (const QString &what : qAsConst(leftOut))
        articleNotes.append(trovLeftOut::note(what, chapterMode));
    articleNotes += readingNotes;
    footnotesWritten.clear();
    // The numbers of the notes whose texts the article holds, and of those
    // that a chapter's data-file paragraphs refer to.
    QSet<int> held = notesOfTables(tableList);
    QList<int> dataFileNotes;

    Gathered texts;
    texts.journalCode = info.journalCode;
    texts.categoryText = info.categoryText;
    trovArticleBody body;
    trovArticleTables tables(*this);
    QStringList figureCaptions;
    for (const QString &element : qAsConst(elementList)) {
        QString elementText = trovArticleForms::balancedFormats(element);
        const QString elementClass = normalizeAndGetElementClass(&elementText);
        // A data file's caption becomes an attribute, which holds no note:
        // its notes' texts stand in it in parentheses. A chapter holds no
        // data files, nor so the notes referred to only there. The journal
        // and category paragraphs yield a code only: their notes and
        // references go. A note first referred to in any of them is written
        // at its next reference too.
        if (elementClass.startsWith(QLatin1String("Vexadatafile"))) {
            forgetFootnotes(&footnotesWritten, elementText);
            const QString words =
                chapterMode ? trovLeftOut::firstWords(trovArticleForms::withoutFootnotes(elementText)) : QString();
            QList<int> numbers;
            elementText = trovArticleForms::footnotesInParentheses(elementText, footnoteList, &numbers);
            if (chapterMode) {
                if (!words.isEmpty())
                    articleNotes.append(trovLeftOut::note(QStringLiteral("the data-file paragraph ") + words +
                                                              QStringLiteral(", for a chapter holds no data files"),
                                                          true));
                dataFileNotes += numbers;
            } else {
                for (const int number : qAsConst(numbers)) {
                    held.insert(number);
                    articleNotes.append(QStringLiteral("Footnote %1 is referred to in the caption of a data file, "
                                                       "which holds no footnote: its text stands there in "
                                                       "parentheses.")
                                            .arg(number));
                }
            }
        } else if (elementClass == QLatin1String("journal") || elementClass == QLatin1String("category")) {
            forgetFootnotes(&footnotesWritten, elementText);
            elementText = trovArticleForms::withoutFootnotes(elementText);
        } else {
            for (const int index : trovArticleForms::attachedFootnotes(elementText))
                held.insert(index + 1);
        }
        if (elementText.isEmpty())
            continue;
        // A table's label is read from its caption as the document wrote
        // it: a format the balancing opens at the caption's start would
        // stand before it. The caption is read again for its notes alone.
        QString writtenCaption;
        if (elementClass.startsWith(QLatin1String("Vexatablecaption"))) {
            forgetFootnotes(&footnotesWritten, elementText);
            writtenCaption = element;
            normalizeAndGetElementClass(&writtenCaption);
        }
        body.listCheck(elementClass);
        tables.closeUnlessTablePart(elementClass);
        const int references = texts.references.size();
        const auto route = [&] {
            if (elementClass == QLatin1String("biblio_start"))
                body.inBibliography = true;
            else if (elementClass == QLatin1String("biblio_end"))
                body.inBibliography = false;
            else if (gather(&texts, elementClass, elementText, fileBaseName))
                return;
            else if (trovArticleFigures::isCaptionClass(elementClass))
                trovArticleFigures::addCaption(&figureCaptions, elementText);
            else if (tables.take(elementClass, elementText, writtenCaption, texts.journalCode))
                return;
            else if (trovArticleBody::isHeadingClass(elementClass))
                body.heading(elementClass, elementText);
            else
                body.paragraph(elementClass, elementText, &texts.references);
        };
        route();
        // A reference holds its notes' texts itself (see
        // referencesWithFootnotes): a note first referred to there is
        // written at its next reference elsewhere too.
        if (texts.references.size() > references)
            forgetFootnotes(&footnotesWritten, elementText);
    }
    body.finish();
    QStringList referenceNotes;
    const QStringList references = referencesWithFootnotes(texts.references, footnoteList, &referenceNotes, &held);
    const QStringList placedNotes = placeFootnotes(this, held, dataFileNotes, tables.namedFootnotes, &body);
    tables.finish();

    if (preview)
        *preview = previewText(texts, body, tables, footnoteList, citationList);

    // The keyword group and the reference list hold no footnote: a
    // keyword's notes end the abstract, a reference's stand in it.
    const QString keywordNotes = trovArticleForms::takeFootnoteTexts(&texts.keywords);
    for (const int index : trovArticleForms::attachedFootnotes(keywordNotes))
        articleNotes.append(QStringLiteral("Footnote %1 is referred to in the keywords, which hold no footnote: its "
                                           "text ends the abstract.")
                                .arg(index + 1));
    articleNotes += referenceNotes + tables.footnoteNotes + placedNotes;
    for (const int number : qAsConst(dataFileNotes)) {
        if (held.contains(number))
            continue;
        held.insert(number);
        const QString words = trovLeftOut::firstWords(footnoteList.value(number - 1));
        articleNotes.append(trovLeftOut::note(QStringLiteral("footnote %1").arg(number) +
                                                  (words.isEmpty() ? QString() : QStringLiteral(", ") + words) +
                                                  QStringLiteral(", referred to only in a data-file paragraph, which "
                                                                 "a chapter does not hold"),
                                              true));
    }

    trovFrontMatter::Texts front;
    front.editedBy = trovArticleHead::editedBy(dataFolder, info.paperCode);
    front.title = trovFrontMatter::cleanTitle(texts.title);
    // A chapter holds no data files: nothing is said of their captions or
    // of the files beside the document, which it does not list.
    if (!chapterMode) {
        const trovDataFiles::Elements data =
            trovDataFiles::collect(fileFolder, fileBaseName, texts.journalCode, texts.datafiles, texts.pdbDatafiles);
        articleNotes += texts.datafileNotes + data.notes;
        front.datafiles = data.datafiles;
        front.submissionPdb = data.submissionPdb;
    }
    front.synopsis = texts.synopsis;
    front.abstract = texts.abstract;
    front.abstractNotes = keywordNotes;
    front.authors = authorMarkup;
    front.received = info.received;
    front.accepted = info.accepted;

    QString article = trovFrontMatter::frontMatter(front, chapterMode);
    article += trovFrontMatter::keywordGroup(texts.keywords);
    trovArticleFigures::placeIntoBody(&body.bodyText, trovArticleFigures::figuresText(figureCaptions, fileBaseName),
                                      tables.tableSgmlList);
    article += body.bodyElement(chapterMode);
    article += body.appendixElement();
    article += trovFrontMatter::backMatterStart(texts.acknowledgements);
    article += trovArticleFigures::referenceList(this, references);
    article += QLatin1String(chapterMode ? "</ch>" : "</vexa-art>");

    QString headText;
    if (chapterMode) {
        headText = trovArticleHead::chapterHead(dataFolder, fileBaseName);
    } else {
        trovArticleHead::ArticleValues values;
        values.journalCode = texts.journalCode;
        values.categoryText = texts.categoryText;
        values.journalId = info.journalId;
        values.paperCode = info.paperCode;
        values.subjectArea = info.subjectArea;
        values.doiText = info.doiText;
        values.doiSuffix = info.doiSuffix;
        QString note;
        values.copyrightStatus =
            checkCopyrightSgml(QString(), fileFolder + QLatin1Char('/') + fileBaseName + QLatin1String(".sgml"), &note);
        headText = trovArticleHead::articleHead(dataFolder, values,
                                                articleDate.isValid() ? articleDate : QDate::currentDate());
    }
    return finishArticle(headText + article);
}

QString trovHtmlDoc::finishArticle(const QString &article)
{
    QString text = htmtosgml(article);
    // The article holds no marked section: a "]]>" is text of the document,
    // which the parser would read as the end of one.
    text.replace(QLatin1String("]]>"), QLatin1String("]]&gt;"));
    // The checks sent with the article's authors are mostly not answered
    // yet: those ids stay, unsaid; post-processing tells what became of them.
    text = withoutRefusedIdentifiers(text, true, &articleNotes, nullptr);
    text = trovArticleNotes::numberTableFootnotes(text);
    QString left;
    text = trovArticleForms::withoutRefusedCharacters(text, &left);
    if (!left.isEmpty())
        articleNotes.append(left);
    // Each character the entity table left as itself is written by number
    // and recorded once, in the order first met, for the production
    // office's entity log.
    QList<uint> numbered;
    text = trovArticleForms::withCharacterNumbers(text, &numbered);
    QSet<QString> recorded(charCodeList.cbegin(), charCodeList.cend());
    for (const uint each : qAsConst(numbered)) {
        const QString code = QString::number(each);
        if (!recorded.contains(code)) {
            recorded.insert(code);
            charCodeList.append(code);
        }
    }
    if (!numbered.isEmpty())
        articleNotes.append(trovArticleForms::characterNumbersNote(numbered));
    sgmlText = text;
    return sgmlText;
}
