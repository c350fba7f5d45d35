// Special symbols, dashes and spacing accents to CIF codes, the HTML
// escapes decoded, superscripts and subscripts as CIF markup, the last
// characters outside printable ASCII written for the CIF's version, and the
// typographic spaces as SGML entities.
#include "convert/ciffromhtm.h"

#include "common/uncodedcharacters.h"
#include "convert/replacementrows.h"

namespace {

const ushort cursorMarker = 0x2323;

// Three middle dots are taken before one; the escaped ">" is decoded before
// the escaped tags, which expect it plain; a bold or italic tag that the
// author typed comes out in angle-bracket codes, so that it is not read as
// CIF markup; every other escaped "<" is decoded last.
const ReplacementRows &symbolRows()
{
    using R = ReplacementRow;
    thread_local const ReplacementRows rows({
        {R::Text, "\u00B0", "\\%"},
        {R::Text, "\u00B1", "+-"},
        {R::Text, "\u00B5", "\\m"},
        {R::Text, "\u00B7\u00B7\u00B7", "..."},
        {R::Text, "\u00B7", "\\\\cdot"},
        {R::Text, "\u00BA", "\\%"},
        // The angstrom sign is the letter A with ring above to every CIF
        // reader; its own number would reach none of them.
        {R::Text, "\u212B", "\\%A"},
        {R::Text, "\u2260", "\\\\neq"},
        {R::Text, "\u2261", "\\\\tb "},
        {R::Text, "\u2264", "<="},
        {R::Text, "\u2265", ">="},
        {R::Text, "\u2009", ""},
        {R::Text, "\u2010", "--"},
        {R::Text, "\u2013", "--"},
        {R::Text, "\u2014", "---"},
        {R::Text, "\u2020", "\\\\dagger"},
        {R::Text, "\u2026", "..."},
        {R::Text, "\u2190", "\\\\leftarrow"},
        {R::Text, "\u2192", "\\\\rightarrow"},
        {R::Text, "\u2212", "-"},
        {R::Text, "\u2213", "-+"},
        {R::Text, "\u221E", "\\\\infty"},
        {R::Text, "\u223C", "\\\\sim"},
        {R::Text, "\u2248", "\\\\simeq"},
        {R::Text, "\u2243", "\\\\simeq"},
        {R::Text, "\u2329", "\\\\langle"},
        {R::Text, "\u232A", "\\\\rangle"},
        {R::Text, "\u00A8", "\\\""},
        {R::Text, "\u00AF", "\\="},
        {R::Text, "\u00B8", "\\,"},
        {R::Text, "\u02C7", "\\<"},
        {R::Text, "\u02D8", "\\("},
        {R::Text, "\u02D9", "\\."},
        {R::Text, "\u02DA", "\\%"},
        {R::Text, "\u02DB", "\\;"},
        {R::Text, "\uFF1D", "\\\\db "},
        {R::Text, "\u2550", "\\\\db "},
        {R::Text, "\u2250", "\\\\ddb "},
        {R::Text, "&gt;", ">"},
        {R::Greedy, R"(&lt;(\x2323)([ib])>)", R"(\\langle\1\2\\rangle)", "&lt;"},
        {R::Greedy, R"(&lt;([ib])(\x2323)>)", R"(\\langle\1\2\\rangle)", "&lt;"},
        {R::Greedy, R"(&lt;(\x2323)/([ib])>)", R"(\\langle\1/\2\\rangle)", "&lt;"},
        {R::Greedy, R"(&lt;/(\x2323)([ib])>)", R"(\\langle/\1\2\\rangle)", "&lt;"},
        {R::Greedy, R"(&lt;/([ib])(\x2323)>)", R"(\\langle/\1\2\\rangle)", "&lt;"},
        {R::Text, "&lt;b>", R"(\\langleb\\rangle)"},
        {R::Text, "&lt;i>", R"(\\langlei\\rangle)"},
        {R::Text, "&lt;/b>", R"(\\langle/b\\rangle)"},
        {R::Text, "&lt;/i>", R"(\\langle/i\\rangle)"},
        {R::Text, "&lt;", "<"},
        {R::Text, "&amp;", "&"},
        {R::Text, "&quot;", "\""},
    });
    return rows;
}

// White space is the ASCII controls tab to carriage return and the space,
// line and paragraph separators; not the next-line control U+0085, which
// QChar::isSpace counts too.
bool printableOrSpace(QChar c)
{
    const ushort unit = c.unicode();
    if ((unit >= 0x20 && unit <= 0x7E) || (unit >= 0x09 && unit <= 0x0D))
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

bool writtenAsItIs(QChar c)
{
    return printableOrSpace(c) || c.unicode() == cursorMarker;
}

} // namespace

QString cifFromHtm::repCifSymbolsSpec(const QString &text)
{
    const QString coded = uncodedCharacters::scriptsAsMarkup(symbolRows().apply(text));
    QStringList notes;
    const QString written = uncodedCharacters::written(coded, writtenAsItIs, unicodeCif, &notes);
    if (unwrittenCharacter) {
        for (const QString &note : qAsConst(notes))
            unwrittenCharacter(note);
    }
    return written;
}

QString cifFromHtm::repSgmlEntites(const QString &text)
{
    static const struct {
        ushort space;
        const char *entity;
    } entities[] = {
        {0x2002, "&ensp;"},   {0x2003, "&emsp;"},    {0x2004, "&emsp13;"}, {0x2005, "&emsp14;"},
        {0x2007, "&numsp;"},  {0x2008, "&puncsp;"},  {0x200A, "&hairsp;"},
    };
    QString written = text;
    for (const auto &row : entities) {
        if (written.contains(QChar(row.space)))
            written.replace(QChar(row.space), QLatin1String(row.entity));
    }
    return written;
}
