// The tidy that every piece of the word processor's HTML passes before the
// converter stores it: paragraph and table tags when asked for, the bare
// inline formats, the converter's own elements and coloured content.

#include "trovauthors/trovhtmldoc.h"

#include <QRegularExpression>
#include <QVector>

namespace {

// White space here includes the no-break space and the other separators.
QRegularExpression rx(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

// Works by text replacements whose order matters: formats lose their attributes, wanted block tags
// hide behind a prefix, the remaining tags are deleted, then blanks and format runs are put in
// order. The key "p" keeps paragraph tags, "table" keeps table, th, tr and td; without its key a
// tag goes and its text stays.
QString trovHtmlDoc::tidyHtml(const QString &html, const QStringList &keys)
{
    // Compiled once: the tidy runs for every paragraph, cell and footnote.
    static const QRegularExpression emptyParagraph = rx(QStringLiteral("<p\\s+>"));
    struct Rename {
        QRegularExpression pattern;
        QString replacement;
    };
    // White space is demanded after the name so that the pattern for "b" does not take "<br>", nor
    // the one for "i" an "<img ...>".
    static const QVector<Rename> formats = [] {
        QVector<Rename> renames;
        for (const QString tag : {"sub", "sup", "i", "b", "u"}) {
            const QString bare = QLatin1Char('<') + tag + QLatin1Char('>');
            renames.append({rx(QLatin1Char('<') + tag + QStringLiteral("\\s[^>]+>")), bare});
            renames.append({rx(QLatin1Char('<') + tag + QStringLiteral("\\s+>")), bare});
        }
        return renames;
    }();
    // Kept block tags are renamed for the deletion of all other tags.
    static const Rename tableTags[] = {
        {rx(QStringLiteral("<(table|th|tr|td)(\\s[^>]+>)")), QStringLiteral("<xtrov_\\1\\2")},
        {rx(QStringLiteral("<(table|th|tr|td)\\s*>")), QStringLiteral("<xtrov_\\1>")},
        {rx(QStringLiteral("</(table|th|tr|td)\\s*>")), QStringLiteral("</xtrov_\\1>")},
    };
    static const Rename paragraphTags[] = {
        {rx(QStringLiteral("<p(\\s[^>]+>)")), QStringLiteral("<xtrov_p\\1")},
        {rx(QStringLiteral("<p\\s*>")), QStringLiteral("<xtrov_p>")},
        {rx(QStringLiteral("</p\\s*>")), QStringLiteral("</xtrov_p>")},
    };
    // Formats are spared in their bare form only, so attributes must be gone before this runs: "<i
    // class=x>" would be deleted and its "</i>" left behind.
    static const QRegularExpression otherTags = rx(QStringLiteral(
        "<(?!(trov_[^>]+>|xtrov_[^>]+>|i>|b>|sub>|sup>|u>|/xtrov_[^>]+>|/trov_[^>]+>|/i>|/b>|/sub>|/sup>|/u>))[^>]+>"));
    static const QRegularExpression blanks = rx(QStringLiteral("\\s+"));
    static const QRegularExpression blanksAfterStart = rx(QStringLiteral("<(b|i|sub|sup)>\\s+"));
    static const QRegularExpression blanksBeforeEnd = rx(QStringLiteral("\\s+</(b|i|sub|sup)>"));
    static const QRegularExpression blankItalic = rx(QStringLiteral("<i>\\s+</i>"));
    // Trimmed with the same notion of white space.
    static const QRegularExpression ends = rx(QStringLiteral("^\\s+|\\s+$"));

    const bool paragraphs = keys.contains(QStringLiteral("p"));
    const bool tables = keys.contains(QStringLiteral("table"));
    QString text = html;
    // Without this, "<p  >" with two blanks would match the pattern for attributes and come out as
    // "<p >".
    if (paragraphs)
        text.replace(emptyParagraph, QStringLiteral("<p>"));
    for (const Rename &format : formats)
        text.replace(format.pattern, format.replacement);
    if (tables) {
        for (const Rename &tag : tableTags)
            text.replace(tag.pattern, tag.replacement);
    }
    if (paragraphs) {
        for (const Rename &tag : paragraphTags)
            text.replace(tag.pattern, tag.replacement);
    }
    // Has to run while the span tags still stand, since the next step deletes them.
    text = replaceColorSpans(text);
    text.remove(otherTags);
    text.replace(QStringLiteral("<xtrov_"), QStringLiteral("<"));
    text.replace(QStringLiteral("</xtrov_"), QStringLiteral("</"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // Blanks move out of a format instead of vanishing, so words stay parted: "a<i> b</i>" becomes
    // "a <i>b</i>".
    text.replace(blanksAfterStart, QStringLiteral(" <\\1>"));
    text.replace(blanksBeforeEnd, QStringLiteral("</\\1> "));
    text.replace(blanks, QStringLiteral(" "));
    // Runs parted by a blank become one: "<b>one </b><b>two</b>" is by now "<b>one</b> <b>two</b>"
    // and turns into "<b>one two</b>".
    text.replace(QStringLiteral("</b> <b>"), QStringLiteral(" "));
    text.replace(QStringLiteral("</i> <i>"), QStringLiteral(" "));
    for (const char *joint : {"</b><b>", "</i><i>", "</sup><sup>", "</sub><sub>"})
        text.remove(QLatin1String(joint));
    // Joining can double a blank: "<b>a</b> <b></b> <b>c</b>" has just become "<b>a  c</b>".
    text.replace(blanks, QStringLiteral(" "));
    for (const char *blank : {"<b> </b>", "<i> </i>", "<sup> </sup>", "<sub> </sub>"})
        text.replace(QLatin1String(blank), QStringLiteral(" "));
    text.replace(blankItalic, QStringLiteral(" "));
    // Nothing need replace these, as a blank they held was moved out before: "a<b> </b>c" is "a
    // <b></b>c" here and ends as "a c".
    for (const char *empty : {"<b></b>", "<i></i>", "<sup></sup>", "<sub></sub>"})
        text.remove(QLatin1String(empty));
    // An empty format taken out from between two blanks leaves both.
    text.replace(blanks, QStringLiteral(" "));
    return text.remove(ends);
}
