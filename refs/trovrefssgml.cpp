/*
 * Writes the checked references as bb elements and delivers them either on their own or inside the
 * bibl element of an article. Each reference is built from its query text, with the title put in
 * after the year and, where asked for, the author's wording noted beside it; the joined list is
 * then tidied as a whole by ordered replacements. An article run also turns the verification tags
 * into processing instructions. Separately, the text files beside an article are read to find out
 * which kind of agreement came with it.
 */
#include "refs/trovrefs.h"

#include "common/fileread.h"
#include "common/refaddresses.h"

#include <QFileInfo>
#include <QRegExp>

// The checked list as the reference elements of the article markup, and the
// agreement files beside an article.

namespace
{

QString ampersandsAndDashes(QString text)
{
    // The ampersand goes first, so that the one in "&ndash;" is not escaped. For the same reason a
    // text must not be passed through here twice.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1String("--"), QLatin1String("&ndash;"));
    return text;
}

// The author's text that the author helper notes beside a corrected
// reference keeps its markup, as characters: the article's instruction made
// of the note would end at its first ">", and the rest would be markup.
QString notedMarkupAsCharacters(QString text)
{
    static const QRegExp note(QStringLiteral("\\[ORIG: [^\\]]*\\]"));
    // A QRegExp remembers its last match, so the search works on a copy of the shared pattern.
    QRegExp found = note;
    for (int at = found.indexIn(text); at != -1; at = found.indexIn(text, at)) {
        QString noted = found.cap(0);
        noted.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        noted.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        text.replace(at, found.matchedLength(), noted);
        // The search resumes behind the rewritten note, whose length has grown with the entities.
        at += noted.size();
    }
    return text;
}

// A reference brought to the form in which two versions count as the same
// wording: no tags, no blanks, plain dashes and ampersands, capitals.
QString comparisonForm(QString text)
{
    // Both sides may come with entities or with plain characters: "Zuna Cryst. 12--14" and the
    // same text with tags and "&ndash;" both end as "ZUNACRYST.12-14".
    text.remove(QRegExp(QStringLiteral("<(i|b|inf|sup|sub|article\\-title)>")));
    text.remove(QRegExp(QStringLiteral("</(i|b|inf|sup|sub|article\\-title)>")));
    text.remove(QRegExp(QStringLiteral("\\s+")));
    text.replace(QLatin1String("&ndash;"), QLatin1String("-"));
    text.replace(QLatin1String("--"), QLatin1String("-"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.remove(QRegExp(QStringLiteral("</?[A-Za-z]+>")));
    return text.toUpper();
}

// The online check's tags as processing instructions of the article markup.
QString articleForm(QString list)
{
    list.replace(QLatin1String("<i>"), QLatin1String("<it>"));
    list.replace(QLatin1String("</i>"), QLatin1String("</it>"));
    // The plain tag and the two shapes of code become instructions, and the blanks around them go,
    // so that they sit directly against the text.
    list.replace(QRegExp(QStringLiteral("\\s*\\[CNOR\\]\\s*")), QStringLiteral("<?[OK]>"));
    list.replace(QRegExp(QStringLiteral("\\s*\\[CNOR:\\s*([A-Za-z]\\d\\d\\d\\d\\d)\\]\\s*")), QStringLiteral("<?[OK \\1]>"));
    list.replace(QRegExp(QStringLiteral("\\s*\\[CNOR:\\s*([A-Za-z][A-Za-z]\\d\\d\\d\\d)\\]\\s*")),
                 QStringLiteral("<?[OK \\1]>"));
    trovRefs::replaceDoiTags(&list, QStringLiteral("\\s*\\[CDOI(.+)\\]\\s+"), QStringLiteral("<?[DOI: "),
                             QStringLiteral("]>"));
    list.replace(QRegExp(QStringLiteral("\\s*(\\[PMID[^\\]]+\\])\\s*")), QStringLiteral("<?\\1>"));
    list.replace(QRegExp(QStringLiteral("\\s*(\\[ORIG:[^\\]]+\\])\\s*")), QStringLiteral("<?\\1>"));
    // From here to the fifth replacement the end of the element is brought to one full stop.
    // "text" and "text." both end as "text.", while a closing instruction gets the stop in front
    // of it and none behind.
    list.replace(QRegExp(QStringLiteral("\\s+</bb>")), QStringLiteral("</bb>"));
    list.replace(QRegExp(QStringLiteral("([^\\.])(<\\?[^>]+></bb>)")), QStringLiteral("\\1.\\2"));
    // A stop is added everywhere, even where there is one already; the next two lines take it away
    // after an instruction and reduce repeated ones to one.
    list.replace(QLatin1String("</bb>"), QLatin1String(".</bb>"));
    list.replace(QRegExp(QStringLiteral("(<\\?[^>]+>)\\.</bb>")), QStringLiteral("\\1</bb>"));
    list.replace(QRegExp(QStringLiteral("[\\.\\s]+</bb>")), QStringLiteral(".</bb>"));
    list = trovRefs::xRaySpelled(list);
    list.replace(QRegExp(QStringLiteral("(\\d\\d\\d\\d\\d+)&ndash;(\\d&ndash;\\d)")), QStringLiteral("\\1-\\2"));
    list.replace(QRegExp(QStringLiteral("\\s+<\\?")), QStringLiteral("<?"));
    list.replace(QRegExp(QStringLiteral("\\s+<article\\-title>")), QStringLiteral(" <article-title>"));
    // Punctuation and blanks that follow the title are moved inside its element.
    list.replace(QRegExp(QStringLiteral("</article\\-title>([\\.,;:\\s]+)")), QStringLiteral("\\1</article-title>"));
    // With two instructions at the end, the step that puts a stop before the last one places it
    // between them; it is removed here.
    list.replace(QRegExp(QStringLiteral("(<\\?[^>]+>)\\.(<\\?[^>]+>)")), QStringLiteral("\\1\\2"));
    return list;
}

} // namespace

void trovRefs::logIncludedReferences(const QString &items)
{
    QString shown = items;
    // The opening and closing bb tags are shown as characters, each element in a paragraph of its
    // own, so that the log displays them instead of taking them as markup.
    shown.replace(QLatin1String("<bb"), QLatin1String("<p>&lt;bb"));
    shown.replace(QLatin1String("</bb>"), QLatin1String("&lt;/bb></p>"));
    reflogmsg(QStringLiteral("The following will be included in the SGML:"), 1);
    reflogmsg(shown, 1);
}

QString trovRefs::xRaySpelled(const QString &text)
{
    // Just the pieces that outside() hands to the lambda are respelled; what it holds back keeps
    // its capitals.
    return refAddresses::outside(text, [](QString piece) {
        return piece.replace(QLatin1String("X-Ray"), QLatin1String("X-ray"));
    });
}

// Builds the list in sgmlReferences and then ends in one of two ways. With -vexasgml the article
// in sgmlText is completed and passed to finished(); otherwise the list is sent by signal, and
// also to finished() if -stdout is set.
void trovRefs::formatReferencesSgml()
{
    const bool titles = options.contains(QStringLiteral("-rettitles"));
    const bool mainWindow = options.contains(QStringLiteral("-kestrow"));
    // Matches "(2004)", "(2004a)" and the form with an italic letter, with the full stop if one
    // follows, so that the title goes in behind the stop.
    static const QRegExp yearPattern(QStringLiteral("(\\((19|20)\\d\\d(<i>[a-z]</i>|[a-z])?\\)\\.?)"));
    static const QRegExp onlineTag(QStringLiteral("\\s*\\[(CNOR|CDOI|PMID|ORIG)"));
    QString list;
    for (CifReference &reference : references) {
        const QString suggestion = getPreferredReference(&reference);
        if (!suggestion.isEmpty())
            reflogmsg(QLatin1String("<b>SUGGEST</b>:<br /> ") + suggestion + QLatin1String(" <br /><b>instead of</b> ") +
                          reference.queryText,
                      1);
        QString text = reference.queryText;
        // Links belong to the display of the query text, so their tags are dropped and the words
        // between them kept.
        text.remove(QRegExp(QStringLiteral("<[Aa]\\s[^>]+>")));
        text.remove(QRegExp(QStringLiteral("</[Aa]>")));
        if (!reference.title.isEmpty()) {
            const QString title = titles ? QLatin1String("<article-title>") + reference.title.trimmed() +
                                               QLatin1String("</article-title>")
                                         : reference.title;
            QRegExp year = yearPattern;
            const int at = year.indexIn(text);
            // The title follows the first year found. Without a year it goes at the end, so that
            // it is not lost.
            if (at != -1)
                text.insert(at + year.matchedLength(), QLatin1Char(' ') + title);
            else
                text += title;
        }
        text = ampersandsAndDashes(text);
        // This needs the ampersands to be escaped already: done the other way round, the "&lt;"
        // made here would become "&amp;lt;".
        if (authorHelperRules)
            text = notedMarkupAsCharacters(text);
        // The author's wording matters for references without an online tag, in a run that marks
        // titles and does not serve the main window.
        if (titles && !mainWindow && !text.contains(onlineTag)) {
            // If the two differ just in tags, blanks, dashes or capitals, the author's own text is
            // used again in place of the rebuilt one.
            if (comparisonForm(text) == comparisonForm(reference.originalText)) {
                text = ampersandsAndDashes(reference.originalText);
            } else {
                QString original = reference.originalText;
                // The note is to hold characters and no markup: italic and bold tags are dropped,
                // and the other angle brackets become entities. Again the ampersand is escaped
                // before any entity is added.
                original.remove(QRegExp(QStringLiteral("</?[IBib]+>")));
                original.replace(QLatin1Char('&'), QLatin1String("&amp;"));
                original.replace(QLatin1Char('<'), QLatin1String("&lt;"));
                original.replace(QLatin1Char('>'), QLatin1String("&gt;"));
                original.replace(QLatin1String("--"), QLatin1String("&ndash;"));
                text += QLatin1String(" [ORIG: ") + original + QLatin1Char(']');
            }
        }
        // Added after the comparison, so that a suggestion does not count as a difference from the
        // author's text.
        if (!suggestion.isEmpty())
            text += QLatin1String(" <unl><b>") + suggestion + QLatin1String("</b></unl>");
        const QString start = reference.sourceId.isEmpty()
                                  ? QStringLiteral("<bb>")
                                  : QLatin1String("<bb id=\"") + reference.sourceId + QLatin1String("\">");
        list += start + text + QLatin1String("</bb>");
    }

    list = cifToUnicode(list, 0);
    // These three steps take the section letter out of the italics and set it against the bold
    // volume: an italic "Zuna Cryst. B", a comma and a bold 58 become an italic "Zuna Cryst.",
    // then B58 with just the number bold. The third step keeps the first of two letters in a row.
    list.replace(QRegExp(QStringLiteral("Zuna Cryst\\.\\s+([ABCDEF])</i>[\\.,\\s]*")), QStringLiteral("Zuna Cryst.</i> \\1"));
    list.replace(QRegExp(QStringLiteral("Zuna Cryst\\.</i>\\s([ABCDEF])\\s+<b>")), QStringLiteral("Zuna Cryst.</i> \\1<b>"));
    list.replace(QRegExp(QStringLiteral("Zuna Cryst\\.</i>\\s([ABCDEF])[ABCDEF]<b>")), QStringLiteral("Zuna Cryst.</i> \\1<b>"));
    sgmlReferences = list;

    reflogmsg(QStringLiteral("<p>Finished reference parsing</p>"), 1);
    // The author helper decides what its article takes of the list, and
    // lists that itself.
    if (!authorHelperRules)
        logIncludedReferences(list);
    reflogmsg(QStringLiteral("<p><b>Finished</b></p>"), 1);

    if (!options.contains(QStringLiteral("-vexasgml"))) {
        emit trovRefsDone(sgmlReferences);
        // A run from the command line prints its result and ends.
        if (options.contains(QStringLiteral("-stdout")))
            finished(sgmlReferences);
        return;
    }
    const QString article = articleForm(unicodeToSgmlEntities(list));
    // The match runs from the first opening bibl tag to the last closing one, and what lies
    // between is replaced. An article without the element is passed on unchanged.
    QRegExp bibl(QStringLiteral("<bibl>(.*)</bibl>"));
    const int at = bibl.indexIn(sgmlText);
    // Replacing by position inserts the list as it is. A replacement by pattern would read a
    // backslash with a digit in the references as a capture.
    if (at != -1)
        sgmlText.replace(at, bibl.matchedLength(), QLatin1String("<bibl>") + article + QLatin1String("</bibl>"));
    finished(sgmlText);
}

int trovRefs::checkCopyrightSgml(const QString &articlePath, QString *note)
{
    // Five characters, the length of ".sgml", are cut off, and the file names follow without a
    // separator: "a/xy.sgml" leads to "a/xycopyright.txt".
    const QString prefix = articlePath.left(articlePath.length() - 5);
    // The agreements lie beside the article, in a folder that may be a
    // received one: each is read only as a plain file inside it.
    const QString folder = QFileInfo(articlePath).absolutePath();
    const auto readAgreement = [this, &folder](const QString &path, QString *text) {
        const QString refused = fileRead::text(path, text, fileRead::recordLimit, folder);
        // A non-empty answer is the reason why the file was not read. It is logged, and the
        // agreement then counts as not there.
        if (!refused.isEmpty()) {
            reflogmsg(QLatin1String("Unable to open ") + path + QLatin1String(": ") + refused, 1);
            return false;
        }
        return true;
    };
    QString copyright;
    QString warranty;
    QString openAccess;
    const bool copyrightFound = readAgreement(prefix + QLatin1String("copyright.txt"), &copyright);
    const bool warrantyFound = readAgreement(prefix + QLatin1String("warranty.txt"), &warranty);
    if (readAgreement(prefix + QLatin1String("openaccess.txt"), &openAccess)) {
        reflogmsg(QStringLiteral("openaccess file found"), 1);
        // A file with nothing but blanks is no agreement, so the search goes on to the other two.
        // The same holds for them, and empty files alone lead to the note.
        if (!openAccess.trimmed().isEmpty())
            return 0;
        reflogmsg(QStringLiteral("openaccess file is empty"), 1);
    }
    if (copyrightFound || warrantyFound) {
        reflogmsg(QStringLiteral("copyright file found"), 1);
        if (!copyright.trimmed().isEmpty() || !warranty.trimmed().isEmpty())
            return 1;
        reflogmsg(QStringLiteral("copyright file is empty"), 1);
    }
    *note = QStringLiteral("<p>Note: no copyright or license agreement - \n Check that a request appears on the proof</p>");
    return 2;
}
