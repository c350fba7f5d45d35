// The cursor image, the characters that CIF markup uses (backslash, "~",
// "^"), links, and the small images with which the preview shows symbols
// and spaces.
#include "convert/ciffromhtm.h"

#include "convert/replacementrows.h"

#include <QRegExp>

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
    QRegExp pattern;
    QString replacement;
};

std::vector<ImageRow> makeImageRows()
{
    std::vector<ImageRow> rows;
    const auto add = [&rows](const QString &pattern, const QString &replacement) {
        QRegExp rx(pattern, Qt::CaseSensitive, QRegExp::RegExp);
        rx.setMinimal(true);
        rows.push_back({rx, replacement});
    };
    for (const SymbolImage &image : symbolImages) {
        const QString name = QString::fromLatin1(image.name);
        const QString code = QString::fromLatin1(image.code);
        add(QStringLiteral("<img [^>]+sub/") + name + QStringLiteral(".png[^>]+>"),
            QStringLiteral("<sub>") + code + QStringLiteral("</sub>"));
        add(QStringLiteral("<img [^>]+sup/") + name + QStringLiteral(".png[^>]+>"),
            QStringLiteral("<sup>") + code + QStringLiteral("</sup>"));
        add(QStringLiteral("<img [^>]+") + name + QStringLiteral(".png[^>]+>"), code);
    }
    // The white space picture is a blank in every position.
    add(QStringLiteral("<img [^>]+whitespace.png[^>]+>"), QStringLiteral(" "));
    return rows;
}

} // namespace

QString cifFromHtm::repHtmTagsImg(const QString &text)
{
    using R = ReplacementRow;
    thread_local const ReplacementRows rows({
        {R::Minimal, "<img [^>]+cursor.png[^>]+>", "\u2323", "<img "},
        // Doubled before the symbol codes are written, so that those keep
        // exactly their two backslashes.
        {R::Text, "\\", "\\\\"},
        // From here on every "~" and "^" is markup written by the format step.
        {R::Text, "~", "#TiLdE#"},
        {R::Text, "^", "#CiRcUmFlEx#"},
        {R::Minimal, "<[Aa] (href|name)=[^>]+>", "", " "},
    });
    thread_local const std::vector<ImageRow> imageRows = makeImageRows();

    QString converted = rows.apply(text);
    if (!converted.contains(QLatin1String("<img ")))
        return converted;
    for (const ImageRow &row : imageRows)
        ReplacementRows::replacePattern(converted, row.pattern, row.replacement);
    return converted;
}
