/*
 * Builds the front matter and the start of the back matter as strings, from paragraph texts
 * collected beforehand. The results depend on their order: frontMatter opens "<fm>" and
 * keywordGroup closes it, so the keyword group has to follow directly in the output, while the
 * "<bm>" of backMatterStart stays open for what comes after. No state is kept between the calls.
 * Labels typed in the document, such as a bold "Synopsis:", are stripped because the elements
 * written here take their place.
 */
#include "trovauthors/trovfrontmatter.h"

#include "trovauthors/trovarticleforms.h"

#include <QRegularExpression>
#include <QStringList>

namespace trovFrontMatter
{

QString cleanTitle(const QString &title)
{
    QString cleaned = title;
    // Each match is lazy and ends at the first "&gt;", so text after the pasted tag survives; the
    // dot also matches line breaks, as such a tag may span several lines.
    for (const char *pattern : {"&lt;!DOCTYPE.+?&gt;", "&lt;vexa-art.+?&gt;", "&lt;jnlinfo.+?&gt;"})
        cleaned.remove(QRegularExpression(QLatin1String(pattern), QRegularExpression::DotMatchesEverythingOption));
    for (const char *tag : {"&lt;fm&gt;", "&lt;atl&gt;", "&lt;/atl&gt;", "<b>", "</b>"})
        cleaned.remove(QLatin1String(tag));
    return cleaned;
}

QString frontMatter(const Texts &texts, bool chapterMode)
{
    QString synopsis = texts.synopsis;
    // Only a bold run made up wholly of the label goes: "<b>Synopsis: </b>" is removed,
    // "<b>Synopsis of results</b>" stays.
    synopsis.remove(QRegularExpression(QLatin1String("<b>(\\s*synopsis\\s*)+[\\s\\.:]*</b>"),
                                       QRegularExpression::CaseInsensitiveOption));
    if (synopsis.trimmed().isEmpty())
        synopsis = QLatin1String("<query>Please provide a synopsis (of not more than two sentences) to appear in the "
                                 "<it>Contents</it> listing of the journal.</query>");
    QString abstract = texts.abstract;
    abstract.remove(QRegularExpression(QLatin1String("<b>(\\s*abstract\\s*)+[\\s\\.:]*</b>"),
                                       QRegularExpression::CaseInsensitiveOption));
    // The notes go inside the abstract's paragraph, and the element is written even when both are
    // empty.
    const QString abstractElement =
        QLatin1String("<abs><p>") + abstract.trimmed() + texts.abstractNotes + QLatin1String("</p></abs>");
    // A chapter carries no synopsis, dates, editor or data files, so those texts, and the query
    // for an empty synopsis, are dropped here.
    if (chapterMode)
        return QLatin1String("<fm><ch-title>") + texts.title +
               QLatin1String("</ch-title><shortch-title></shortch-title><shortpart-title></shortpart-title>") +
               texts.authors + abstractElement;
    // The title holds its footnotes; the short title, where the type allows
    // none, is the title's text alone.
    return QLatin1String("<fm><atl>") + texts.title + QLatin1String("</atl><shortatl>") +
           trovArticleForms::withoutFootnotes(texts.title) +
           QLatin1String("</shortatl>") + texts.authors + texts.received + texts.accepted + texts.editedBy +
           texts.datafiles + texts.submissionPdb + QLatin1String("<synopsis><p>") + synopsis.trimmed() +
           QLatin1String("</p></synopsis>") + abstractElement;
}

namespace
{

// The keywords between the separators ",", ";" and ":" of the text; one
// inside a tag (the colour of coloured content) or ending a character
// reference ("&alpha;", "&#946;") separates nothing.
QStringList keywordParts(const QString &keywords)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);"));
    QStringList parts;
    bool inTag = false;
    int from = 0;
    for (int k = 0; k < keywords.size(); ++k) {
        const QChar c = keywords.at(k);
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        else if (!inTag && c == QLatin1Char('&')) {
            const QRegularExpressionMatch m =
                reference.match(keywords, k, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
            // Stops on the reference's ";" so that the loop's own step passes it: "&alpha;-helix;
            // DNA" gives "&alpha;-helix" and " DNA".
            if (m.hasMatch())
                k = m.capturedEnd() - 1;
        } else if (!inTag && (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':'))) {
            // Adjacent separators yield no empty part.
            if (k > from)
                parts.append(keywords.mid(from, k - from));
            from = k + 1;
        }
    }
    if (keywords.size() > from)
        parts.append(keywords.mid(from));
    return parts;
}

} // namespace

QString keywordGroup(const QString &keywords)
{
    QString group;
    const QStringList parts = keywordParts(keywords);
    // The colon of a label separates too: "<b>Keywords:</b> DNA; RNA" comes as "<b>Keywords",
    // "</b> DNA" and " RNA". The bold pair may thus be split over two parts, so its tags are
    // removed singly, and the label's part becomes empty and is skipped.
    for (QString part : parts) {
        part.remove(QLatin1String("<b>"));
        part.remove(QLatin1String("</b>"));
        part.remove(QLatin1String("keywords"), Qt::CaseInsensitive);
        part = part.trimmed();
        // A format over several keywords stands whole in each.
        if (!part.isEmpty())
            group += QLatin1String("<kwd>") + trovArticleForms::balancedFormats(part) + QLatin1String("</kwd>");
    }
    // The group holds at least one keyword element, though an empty one.
    if (group.trimmed().isEmpty())
        group = QLatin1String("<kwd></kwd>");
    return QLatin1String("<kwdg>") + group + QLatin1String("</kwdg></fm>");
}

QString backMatterStart(const QString &acknowledgements)
{
    QString text = acknowledgements;
    // The heading is matched up to the next tag, so any ending of the word, and a colon inside the
    // bold, go with it.
    text.remove(QRegularExpression(QLatin1String("<b>\\s*Acknowl[^<]+</b>"), QRegularExpression::CaseInsensitiveOption));
    text = text.trimmed();
    if (text.isEmpty())
        return QLatin1String("<bm>");
    return QLatin1String("<bm><ack><p>") + text + QLatin1String("</p></ack>");
}

} // namespace trovFrontMatter
