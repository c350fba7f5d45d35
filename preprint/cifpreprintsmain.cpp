// The main text of the static HTML preprint: title, authors, abstract,
// keywords, the contents placeholder, the numbered body sections, the
// classic sections, the structure description and the computing details.
#include "preprint/cifpreprints.h"
#include "preprint/preprinthtml.h"

#include "common/cifdataitem.h"
#include "common/textescape.h"
#include "convert/pageedit.h"

#include <QCoreApplication>
#include <QRegExp>

using namespace preprintHtml;

namespace
{

// The item lookups below give this non-breaking space for an item without a value, so each
// optional part is tested against it and not against an empty string.
const QString absent = QStringLiteral("&#160;");

// The element is the body loop's CIF text.
QString sectionSpan(const QString &element, const QString &number)
{
    // The style hides the span on the page; the level and the number are there to be read from the
    // markup. The number "2.1. " gives the text "S2.1. ", with its trailing space. The element is
    // escaped because it ends up inside a quoted attribute.
    return QStringLiteral("<span style=\"display:none;\" class=\"section_number\" data-section-level=\"") +
           textEscape::htmlAttribute(element) +
           QStringLiteral("\" >S") + number + QStringLiteral("</span>");
}

// A classic section's division: its key names the class, the anchor and
// the end comment.
QString classicSection(const QString &key, const QString &heading, const QString &span, const QString &text)
{
    // Key, heading and text are written as they are, so callers pass literals or finished HTML.
    // The text sits in a single paragraph that is opened and closed here; a paragraph break inside
    // it closes and reopens that paragraph, which keeps the tags balanced.
    return QStringLiteral("<div class=\"") + key + QStringLiteral("\"><a name=\"") + key +
           QStringLiteral("\"></a><div class=\"heading2\">") + span + heading + topLink +
           QStringLiteral("</div><!-- endheading2div --><p>") + text + QStringLiteral("</p></div><!-- end") + key +
           QStringLiteral("div -->\n\n");
}

// The link target is the key behind a hash, so the key has to be the one given to classicSection
// for the same section. The title is also put in a quoted attribute and must therefore hold no
// quotation mark.
QString contentsLine(const QString &key, const QString &title, const QString &span)
{
    return QStringLiteral("<li class=\"") + key + QStringLiteral("\"><a title=\"") + title + QStringLiteral("\" href=\"#") +
           key + QStringLiteral("\">") + span + title + QStringLiteral("</a></li>");
}

} // namespace

// Builds the page from top to bottom in one string and returns it. On the way it refreshes
// datablocks, appends to contentsList and logs alerts. The mode matters in one place, for body
// sections without text; the format is handed on to the conversions.
QString cifPreprints::getPreprintHtmlMain(const QString &mode, const QString &format, const QString &stem)
{
    Q_UNUSED(stem);
    CifDataItem item;
    // The same item is handed to each lookup and overwritten by the next; what is used here is the
    // returned HTML.
    auto itemHtml = [&](const QString &name, const QString &alternative = QString()) {
        return getCifDataHtml(&item, QStringLiteral("BRELK"), name, alternative, QString(), format);
    };
    QString result;
    datablocks = getDatablocks();

    // Title and its footnote.
    const QString footnote = itemHtml(QStringLiteral("_publ_section_title_footnote"));
    // Stays empty without a footnote. The heading tests the same string for its dagger, so marker
    // and note appear together or not at all.
    QString footnoteDivision;
    if (footnote != absent)
        footnoteDivision = QStringLiteral("<div class=\"trovtitlefn\"><p class=\"trovtitlefn\">&#8224; ") + footnote +
                           QStringLiteral("</p></div><!-- endtrovtitlefndiv -->");
    QString title = itemHtml(QStringLiteral("_publ_section_title"));
    title.replace(QLatin1String("<i>"), QLatin1String("<span class=\"it\"><i>"));
    title.replace(QLatin1String("</i>"), QLatin1String("</i></span>"));
    // Each numeric character reference gets a span whose class carries its number, so 945 becomes
    // class symbol945. This runs before the gaps are removed: a numeric gap such as 8201 is then
    // taken out of its span and the empty span stays. A missing title likewise ends as an empty
    // span of class symbol160.
    replacePattern(title, QStringLiteral("&#(\\d{2,5});"), QStringLiteral("<span class=\"symbol\\1\">&#\\1;</span>"));
    // The title is one heading, which cannot hold paragraphs, so they are joined with nothing put
    // between them.
    title.remove(QLatin1String("</p><p>"));
    // Gaps can also be written as pictures; these are known by esdsp or thinsp in the image
    // source. The character classes stop at the closing bracket, so a match stays within one image
    // tag.
    replacePattern(title, QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|thinsp)[^>]+>"), QString());
    for (const char *gap : {"&esdsp;", "&thinsp;", "&#8201;", "&#160;"})
        title.remove(QLatin1String(gap));
    result += QStringLiteral("<div class=\"trovtitle\"><h3>") + title +
              (footnoteDivision.isEmpty() ? QString() : QStringLiteral(" <span class=\"fnmarker\">&#8224;</span>")) +
              QStringLiteral("</h3>") + footnoteDivision + QStringLiteral("</div><!-- endtrovtitlediv -->\n");

    // Authors.
    QStringList addresses;
    QStringList notes;
    // Fills addresses and notes as well as returning the authors, so it has to come before
    // printAuthors, which takes all three.
    const QList<Cifauthor> authors = getAuthorsVexa(&addresses, &notes, 0, QString());
    QString authorBlock = printAuthors(authors, addresses, notes, 0);
    // The author block is brought to the heading level of the title. Only headings without
    // attributes match.
    authorBlock.replace(QLatin1String("<h2>"), QLatin1String("<h3>"));
    authorBlock.replace(QLatin1String("</h2>"), QLatin1String("</h3>"));
    result += authorBlock + QStringLiteral("\n<!-- ENDOFHEADER -->\n");

    // Abstract and keywords.
    QString abstract = itemHtml(QStringLiteral("_publ_section_abstract"));
    // The abstract's division is written even when the item has no value, and then shows the
    // non-breaking space. The keywords below are left out in that case. Neither gets a line in the
    // contents.
    abstract.remove(QLatin1String("</p><p>"));
    result += QStringLiteral("<div class=\"abstract\"><a name=\"abstract\"></a><div class=\"heading2\">Abstract") + topLink +
              QStringLiteral("</div><!-- endheading2div --><p>") + abstract +
              QStringLiteral("</p></div><!-- endabstractdiv -->\n\n");
    QString keywords = itemHtml(QStringLiteral("_publ_section_keywords"));
    if (keywords != absent) {
        keywords.remove(QLatin1String("</p><p>"));
        result += QStringLiteral("<div class=\"keywords\"><a name=\"keywords\"></a><span class=\"heading2\">Keywords: ") +
                  keywords + QStringLiteral("</span><!-- endheading2span --></div><!-- endkeywordsdiv -->\n\n");
    }

    // Opens the list that the entries below join in page order. This method does not close it, and
    // the division written to the page next is left empty as the place for the contents.
    contentsList << QStringLiteral("<ul>");
    result += QStringLiteral("\n<div id=\"contentslist\">\n</div>\n");

    // Body rows.
    const CifDataItem bodyItem = getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_body_title"),
                                            QStringLiteral("_publ_body_contents"), QString(), 1, 1, 0);
    CifLoop body;
    if (bodyItem.looped) {
        body = CifLoop(bodyItem, QStringLiteral("nodots"));
    } else {
        // Without a loop, the two items are made into a loop of one row, so that the code below
        // has one way to read the body. The list holds the number of columns, the names, then the
        // values: "2", two names, title, contents.
        const QStringList names{QStringLiteral("_publ_body_title"), QStringLiteral("_publ_body_contents")};
        QStringList list = QStringList{QStringLiteral("2")} + names;
        for (const QString &name : names) {
            const QString value = getCifData(QStringLiteral("BRELK"), name, QString(), QString(), 1, 0, 1).value;
            // The marks for a missing value become an empty cell here, so that NOT FOUND is not
            // printed as a title or a text.
            const bool missing = value.trimmed().isEmpty() || value == QLatin1String("?") ||
                                 value == QLatin1String(".") || value == QLatin1String("NOT FOUND");
            list << (missing ? QString() : value);
        }
        body.setLoop(list, QString());
    }
    // The order fixes the cell indexes used below: 0 is the title, 1 the contents, and 2 the
    // element when that column is asked for.
    QStringList columns{QStringLiteral("_publ_body_title"), QStringLiteral("_publ_body_contents")};
    // The element column counts only under its name exactly as written.
    const bool hasElement =
        bodyItem.looped &&
        bodyItem.loopList.mid(1, bodyItem.loopList.value(0).toInt()).contains(QStringLiteral("_publ_body_element"));
    if (hasElement)
        columns << QStringLiteral("_publ_body_element");

    // Turns one CIF cell into page HTML. Links are taken out after several of the steps and once
    // more at the end, because a title is also set inside the link of its contents entry, and
    // links cannot be nested. When the conversion reports a failure, italic and bold are dropped
    // from the whole cell.
    auto convert = [&](const QString &cell, bool *converted) {
        QString text = cell;
        text = formatBonds(pageEdit::ampersandsOfText(text));
        removeLinks(text);
        bool ok = true;
        text = cifToHtmStr(text, format, &ok);
        // The list is loaded when the first cell needs it and kept in the member for later cells.
        if (hyphenationList.isEmpty())
            getHyphenationList(QCoreApplication::applicationDirPath() + QLatin1String("/py/hyphen.map"));
        text = hyphenFormat(text);
        removeLinks(text);
        if (!ok) {
            dropItalicBold(text);
        }
        removeLinks(text);
        *converted = ok;
        return text;
    };

    // These three lists run in parallel: index k means the same row in each. A skipped row is left
    // before the first append and each kept row appends to all three, even an empty title or text,
    // so they stay the same length.
    QStringList elements;
    QStringList titles;
    QStringList texts;
    // The body texts are gathered a second time, sorted by title, for the structure description
    // near the end of the page.
    QString description;
    QString synthesis;
    QString refinement;
    // The word boundary stands at the front only: "Crystallizations" matches, "Recrystallization"
    // does not.
    const QRegExp synthesisTitle(QStringLiteral("\\b(synthesis|crystallization)"), Qt::CaseInsensitive);
    const QRegExp refinementTitle(QStringLiteral("\\brefinement"), Qt::CaseInsensitive);
    for (const QStringList &row : body.getRows(columns, QStringList(), 0)) {
        QString element = QStringLiteral("section");
        if (hasElement && !nullvalue(row.value(2))) {
            // The test is for a part of the name and minds case, so "subsection" and
            // "subsubsection" pass with "section". A row with another element is dropped whole,
            // its text included.
            if (!row.value(2).contains(QLatin1String("section")))
                continue;
            element = row.value(2).trimmed();
        }
        elements << element;
        bool ok = true;
        const QString titleCell = row.value(0);
        const QString trimmedTitle = titleCell.trimmed();
        // The prompts of an unfilled form count as no title, just as a null value does.
        titles << ((nullvalue(titleCell) || trimmedTitle == QLatin1String("(type here to add)") ||
                    trimmedTitle == QLatin1String("(section title)"))
                       ? QString()
                       : convert(titleCell, &ok));
        const QString textCell = row.value(1);
        QString text;
        if (!nullvalue(textCell) && textCell.trimmed() != QLatin1String("(type here to add)")) {
            text = convert(textCell, &ok);
            // The first paragraph is opened by the code around the text and keeps no class; each
            // later one gets the indent.
            text.replace(QLatin1String("</p><p>"), QLatin1String("</p><p class=\"firstlineindent\">"));
            const QString paragraph = QStringLiteral("<p>") + text + QStringLiteral("</p>");
            // The title is tested as the CIF has it, before conversion. Synthesis is tried first,
            // so "Synthesis and refinement" goes there; a title that matches neither adds its text
            // to the description.
            if (synthesisTitle.indexIn(titleCell) >= 0)
                synthesis += paragraph;
            else if (refinementTitle.indexIn(titleCell) >= 0)
                refinement += paragraph;
            else
                description += paragraph;
        }
        texts << text;
    }

    // Body sections.
    int section = 0;
    // The section counter above outlives the loop, since the classic sections go on counting with
    // it; these two start again under each new parent.
    int subsection = 0;
    int subsubsection = 0;
    QString bodyText;
    const QRegExp emptyParagraph(QStringLiteral("^\\s*<p>\\s*</p>\\s*$"));
    for (int k = 0; k < texts.size(); ++k) {
        // Left before any counter moves, so an empty row uses up no number.
        if (titles.at(k).isEmpty() && texts.at(k).isEmpty())
            continue;
        if (titles.at(k).isEmpty())
            logmsg(QStringLiteral("<p><font color=red>ALERT: missing section title</font></p>"), 1);
        // A heading may lack text when the next row has another element, as a section followed
        // directly by its first subsection. Between two rows of the same element the gap is
        // reported; the last row is not tested.
        if (k < texts.size() - 1 && (texts.at(k).isEmpty() || emptyParagraph.exactMatch(texts.at(k))) &&
            elements.at(k) == elements.at(k + 1)) {
            logmsg(QStringLiteral("<p><font color=red>ALERT: missing section text</font></p>"), 1);
            // In this mode the row is left out, again before counting, so the numbers that follow
            // close up.
            if (mode == QLatin1String("C-"))
                continue;
        }
        const QString &element = elements.at(k);
        QString number;
        QString headingClass = QStringLiteral("heading2");
        if (element == QLatin1String("section")) {
            ++section;
            subsection = subsubsection = 0;
            number = QStringLiteral("%1. ").arg(section);
        } else if (element == QLatin1String("subsection")) {
            ++subsection;
            subsubsection = 0;
            number = QStringLiteral("%1.%2. ").arg(section).arg(subsection);
            headingClass = QStringLiteral("heading3");
        } else if (element == QLatin1String("subsubsection")) {
            ++subsubsection;
            number = QStringLiteral("%1.%2.%3. ").arg(section).arg(subsection).arg(subsubsection);
            headingClass = QStringLiteral("heading4");
        }
        // A level without its parent shows as a zero: a subsection before any section gives "0.1.
        // ", and a subsubsection directly under section 2 gives "2.0.1. ". The section is still
        // written with that number.
        if (number.contains(QLatin1String(".0")) || number.contains(QLatin1Char('?')) ||
            number.startsWith(QLatin1String("0.")))
            logmsg(QStringLiteral("<p><font color=red>ALERT: erroneous section numbering</font></p>"), 1);
        const QString span = sectionSpan(element, number);
        // The anchor comes from the row index and not from the number, so it stays unique when a
        // number is empty. The contents entry below must use the same anchor.
        const QString anchor = QStringLiteral("_publ_body_contents_") + QString::number(k);
        bodyText += QStringLiteral("<div class=\"bodysection\"><a name=\"") + anchor + QStringLiteral("\"></a><div class=\"") +
                    headingClass + QStringLiteral("\">") + span + titles.at(k) + topLink +
                    QStringLiteral("</div><!-- endheading2div --><p>") + texts.at(k) +
                    QStringLiteral("</p></div><!-- endbodysectiondiv -->\n\n");
        contentsList << QStringLiteral("<li class=\"bodysection\"><a href=\"#") + anchor + QStringLiteral("\">") + span +
                            titles.at(k) + QStringLiteral("</a></li>");
    }
    if (!bodyText.isEmpty())
        result += QStringLiteral("<div class=\"trovbody\">") + bodyText + QStringLiteral("</div><!-- endtrovbodydiv -->\n\n");

    // Classic sections; the numbered ones go on from the body's count.
    auto numbered = [&](const QString &key, const QString &heading, const QString &text) {
        // After three body sections the first section added here is "4. ". Page and contents get
        // the same span, so they cannot disagree on the number.
        ++section;
        const QString span = sectionSpan(QStringLiteral("section"), QStringLiteral("%1. ").arg(section));
        result += classicSection(key, heading, span, text);
        contentsList << contentsLine(key, heading, span);
    };
    const QString comment = itemHtml(QStringLiteral("_publ_section_comment"));
    if (comment != absent) {
        description += QStringLiteral("<p>") + comment + QStringLiteral("</p>");
        numbered(QStringLiteral("comment"), QStringLiteral("Comment"), comment);
    }
    const QString related = itemHtml(QStringLiteral("_publ_section_related_literature"));
    // Related literature adds to the description like the comment, but takes no number and no line
    // in the contents.
    if (related != absent) {
        description += QStringLiteral("<p>") + related + QStringLiteral("</p>");
        result += classicSection(QStringLiteral("relatedliterature"), QStringLiteral("Related literature"), QString(),
                                 related);
    }
    const QString experimental =
        itemHtml(QStringLiteral("_publ_section_exptl_prep"), QStringLiteral("_publ_section_experimental"));
    // The item's own text takes the place of the synthesis paragraphs from the body, which would
    // otherwise be repeated under the structure description. The body sections already written are
    // not changed.
    if (experimental != absent) {
        synthesis.clear();
        numbered(QStringLiteral("experimental"), QStringLiteral("Experimental"), experimental);
    }
    const QString refinementText = itemHtml(QStringLiteral("_publ_section_exptl_refinement"));
    // The same holds for the refinement paragraphs from the body.
    if (refinementText != absent) {
        refinement.clear();
        numbered(QStringLiteral("refinement"), QStringLiteral("Refinement"), refinementText);
    }

    // Structure description.
    const QString manuscript = itemHtml(QStringLiteral("_publ_manuscript_text"));
    QString descriptionText;
    // A manuscript text replaces all the gathered description; synthesis and refinement paragraphs
    // still left are added after it all the same.
    if (manuscript != absent)
        descriptionText = QStringLiteral("<p>") + manuscript + QStringLiteral("</p>");
    else
        descriptionText = description;
    // Synthesis and refinement are extras to a description. With no description the division is
    // not written, and those paragraphs stand in the body sections alone.
    if (!descriptionText.isEmpty()) {
        if (!synthesis.isEmpty())
            descriptionText += QStringLiteral("<div class=\"heading2\">Synthesis and crystallization") + topLink +
                               QStringLiteral("</div>") + synthesis;
        if (!refinement.isEmpty())
            descriptionText += QStringLiteral("<div class=\"heading2\">Refinement details") + topLink +
                               QStringLiteral("</div>") + refinement;
        result += QStringLiteral("<div class=\"manuscripttext\"><a name=\"manuscripttext\"></a><div class=\"heading2\">"
                                 "Structure description") +
                  topLink + QStringLiteral("</div><!-- endheading2div -->") + descriptionText +
                  QStringLiteral("</div><!-- endmanuscripttextdiv -->\n\n");
    }

    // Computing details.
    QString computing = getComputerProgs(0, 1, QStringList(), nullptr);
    removeLinks(computing);
    // Written for every paper, whatever the text holds, and with a line in the contents but no
    // number.
    result += classicSection(QStringLiteral("computingdetails"), QStringLiteral("Computing details"), QString(),
                             computing);
    contentsList << contentsLine(QStringLiteral("computingdetails"), QStringLiteral("Computing details"), QString());
    return result;
}
