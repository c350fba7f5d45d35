// The cursor image, the characters that CIF markup uses (backslash, "~",
// "^"), links, and the small images with which the preview shows symbols
// and spaces.
#include "convert/ciffromhtm.h"

#include "convert/replacementrows.h"
#include "convert/writtentext.h"

#include <algorithm>
#include <vector>

namespace {

// An image name of the preview's symbol pictures and the CIF code it
// stands for. Order matters: a plain pattern also matches any longer file
// name that ends in the name, so "sime" comes before "sim" and "ddbnd"
// before "dbnd".
struct SymbolImage {
    const char *name;
    const char *code;
};

const SymbolImage symbolImages[] = {
    {"unitsp", " "},           {"esdsp", ""},            {"rarr", "\\\\rightarrow"}, {"larr", "\\\\leftarrow"},
    {"rang", "\\\\rangle"},    {"lang", "\\\\langle"},   {"sime", "\\\\simeq"},      {"sim", "\\\\sim"},
    {"tbnd", "\\\\tb "},       {"ddbnd", "\\\\ddb "},    {"dbnd", "\\\\db "},        {"plusmn", "+-"},
    {"mnplus", "-+"},          {"square", "\\\\square"}, {"ne", "\\\\neq"},          {"infin", "\\\\infty"},
    {"bar([0-9])", "\\=\\1"},
};

struct ImageRow {
    PatternRow pattern;
    QString replacement;
    // The part of the file name that every tag the row takes holds.
    QString needle;
};

std::vector<ImageRow> makeImageRows()
{
    std::vector<ImageRow> rows;
    const auto add = [&rows](const QString &pattern, const QString &replacement, const QString &needle) {
        rows.push_back({PatternRow(pattern, Qt::CaseSensitive, true), replacement, needle});
    };
    for (const SymbolImage &image : symbolImages) {
        const QString name = QString::fromLatin1(image.name);
        const QString code = QString::fromLatin1(image.code);
        const QString needle = name.section(QLatin1Char('('), 0, 0);
        add(QStringLiteral("<img [^>]+sub/") + name + QStringLiteral(".png[^>]+>"),
            QStringLiteral("<sub>") + code + QStringLiteral("</sub>"), needle);
        add(QStringLiteral("<img [^>]+sup/") + name + QStringLiteral(".png[^>]+>"),
            QStringLiteral("<sup>") + code + QStringLiteral("</sup>"), needle);
        add(QStringLiteral("<img [^>]+") + name + QStringLiteral(".png[^>]+>"), code, needle);
    }
    // The white space picture is a blank in every position.
    add(QStringLiteral("<img [^>]+whitespace.png[^>]+>"), QStringLiteral(" "), QStringLiteral("whitespace"));
    return rows;
}

} // namespace

QString cifFromHtm::repHtmTagsImg(const QString &text)
{
    using R = ReplacementRow;
    thread_local const ReplacementRows rows({
        // A marker character that stands in the text itself is not the
        // cursor: it becomes its numeric code (its backslash is doubled
        // by the next row but one), so that only the cursor image places
        // the cursor.
        {R::Text, "\u2323", "\\u008995"},
        {R::Minimal, "<img [^>]+cursor.png[^>]+>", "\u2323", "cursor.png"},
        // Doubled before the symbol codes are written, so that those keep
        // exactly their two backslashes.
        {R::Text, "\\", "\\\\"},
        // From here on every "~" and "^" is markup written by the format step.
        {R::Text, "~", "#TiLdE#"},
        {R::Text, "^", "#CiRcUmFlEx#"},
        {R::Minimal, "<[Aa] (href|name)=[^>]+>", "", " "},
    });
    thread_local const std::vector<ImageRow> imageRows = makeImageRows();

    // An address the page showed as written, its "~", "^" and backslashes
    // as they stand in the CIF, goes back into the CIF as it is.
    QString converted = writtenText::outside(text, [](const QString &held) { return rows.apply(held); });
    if (!converted.contains(QLatin1String("<img ")))
        return converted;
    // Every match of an image row is one whole tag, from "<img " to the first
    // ">" (no "[^>]" passes it), and begins at the first "<img " left: so
    // one pass over the tags, each given to the first row that takes it,
    // writes what the rows would write one after another.
    QString written;
    written.reserve(converted.size());
    int copied = 0;
    for (int at = converted.indexOf(QLatin1String("<img ")); at >= 0;
         at = converted.indexOf(QLatin1String("<img "), copied)) {
        const int end = converted.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            break;
        const QString tag = converted.mid(at, end + 1 - at);
        QString code;
        const auto row = std::find_if(imageRows.cbegin(), imageRows.cend(), [&](const ImageRow &candidate) {
            return tag.contains(candidate.needle) && candidate.pattern.replaceWhole(tag, candidate.replacement, &code);
        });
        written.append(converted.constData() + copied, at - copied);
        written += row == imageRows.cend() ? tag : code;
        copied = end + 1;
    }
    written.append(converted.constData() + copied, converted.size() - copied);
    return written;
}
