// RTF and HTML export of the print preview. The converter is no HTML parser:
// it is an ordered run of replacements tuned to the paper HTML our preview
// builders write, and later rows rely on what earlier rows produced, so the
// order of the rows is part of the behaviour.
#include "print/trovhtmx.h"

#include "services/prompter.h"

#include <QFileInfo>
#include <QRegExp>
#include <QSaveFile>
#include <QTextStream>

namespace
{

enum Kind { Literal, Pattern, Minimal, MinimalNoCase };

struct Row {
    Kind kind;
    const char *pattern;
    const char *replacement;
};

void apply(QString &text, const Row &row)
{
    const QString pattern = QString::fromUtf8(row.pattern);
    const QString replacement = QString::fromUtf8(row.replacement);
    if (row.kind == Literal) {
        text.replace(pattern, replacement);
        return;
    }
    QRegExp expression(pattern, row.kind == MinimalNoCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    expression.setMinimal(row.kind != Pattern);
    text.replace(expression, replacement);
}

void applyAll(QString &text, std::initializer_list<Row> rows)
{
    for (const Row &row : rows)
        apply(text, row);
}

// The paragraph that each closing body tag becomes.
const char *const originParagraph = "<p>Prepared with <b>Kestrow</b>, which turns a CIF into a journal paper.</p>";

const char *const rtfHeader = "{\\rtf1\\ansi \\uc1\\deff0\\deflang1024\n"
                              "{\\fonttbl\n"
                              "{\\f0\\froman Times New Roman;}\n"
                              "{\\f1\\froman Symbol;}\n"
                              "{\\f2\\fswiss Arial;}\n"
                              "{\\f3\\froman MS Serif;}\n"
                              "{\\f4\\fswiss MS Sans Serif;}\n"
                              "}\n"
                              "\\pard\\plain\\ql\\li0\\ri0\\sa140\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright"
                              "\\rin0\\lin0\\itap0 \\f0\\fs22\\lang2057\\langfe1033\\cgrid\\langnp2057\\langfenp1033 \\par\n";

// Greek letters and signs: the Symbol font's character for each reference.
const struct {
    const char *reference;
    const char *code;
} symbols[] = {
    {"&#945;", "61"}, {"&#946;", "62"}, {"&#967;", "63"}, {"&#948;", "64"}, {"&#949;", "65"}, {"&#981;", "66"},
    {"&#966;", "66"}, {"&#947;", "67"}, {"&#951;", "68"}, {"&#953;", "69"}, {"&#954;", "6B"}, {"&#955;", "6C"},
    {"&#181;", "6D"}, {"&#957;", "6E"}, {"&#959;", "6F"}, {"&#960;", "70"}, {"&#952;", "71"}, {"&#961;", nullptr},
    {"&#963;", "73"}, {"&#964;", "74"}, {"&#965;", "75"}, {"&#969;", "77"}, {"&#958;", "78"}, {"&#968;", "79"},
    {"&#950;", "7A"}, {"&#916;", "44"}, {"&#934;", "46"}, {"&#915;", "47"}, {"&#923;", "4C"}, {"&#928;", "50"},
    {"&#920;", "51"}, {"&#931;", "53"}, {"&#978;", "55"}, {"&#937;", "57"}, {"&#926;", "58"}, {"&#936;", "59"},
};

const struct {
    const char *reference;
    const char *replacement;
} otherSigns[] = {
    {"&Aring;", "{\\f0\\'c5}"},
    {"&deg;", "{\\f0\\'b0}"},
    {"&#177;", "{\\f0\\'b1}"},
    {"&#8800;", "{\\f1\\'b9}\\f0 "},
    {"&#9002;", "{\\f0 >}\\f0 "},
    {"&#9001;", "{\\f0 <}\\f0 "},
    {"&#8594;", "{\\f1\\'ae}\\f0 "},
    {"&#8734;", "{\\f1\\'a5}\\f0 "},
    {"&#8722;", "-"},
    {"&ndash;", "{\\endash}"},
    {"&amp;", "&"},
    {"&emsp14;", " "},
    {"&emsp;", " "},
    {"&#160;", " "},
    {"&#8805;", "{\\f1\\'b3}\\f0 "},
    {"&#8804;", "{\\f1\\'a3}\\f0 "},
    {"&#8723;", "{\\f0\\uc2\\u8723 -+}\\f0 "},
};

void symbolReferences(QString &text)
{
    for (const auto &symbol : symbols) {
        const QString replacement = symbol.code
                                        ? QStringLiteral("{\\f1\\'%1}\\f0 ").arg(QLatin1String(symbol.code))
                                        : QStringLiteral("{\\f1\\u961\\'72}\\f0 ");
        text.replace(QLatin1String(symbol.reference), replacement);
    }
    for (const auto &sign : otherSigns)
        text.replace(QLatin1String(sign.reference), QLatin1String(sign.replacement));
}

// Decimal references left over become Unicode escapes.
void numericReferences(QString &text)
{
    QRegExp reference(QStringLiteral("&#(\\d+);"));
    int position = 0;
    while ((position = reference.indexIn(text, position)) >= 0) {
        const QString escape = QStringLiteral("{\\f0\\u%1 ?}\\f0 ").arg(reference.cap(1));
        text.replace(position, reference.matchedLength(), escape);
        position += escape.length();
    }
}

// Every table row gets its row definition: one bordered cell per cell, of
// equal width within 8000 twips.
void rowDefinitions(QString &text, const QString &option)
{
    Q_UNUSED(option); // "equalcols" is the only rule there is
    QRegExp row(QStringLiteral("(<tr[^>]*>)(.*</tr>)"));
    row.setMinimal(true);
    int position = 0;
    while ((position = row.indexIn(text, position)) >= 0) {
        const QString cells = row.cap(2);
        const int count = qMax(1, cells.count(QLatin1String("</td>")));
        const int width = 8000 / count;
        QString definition = QStringLiteral("{\\trowd\\trgaph50");
        for (int i = 1; i <= count; ++i)
            definition += QStringLiteral("\\clbrdrt\\brdrs \\clbrdrl\\brdrs \\clbrdrb\\brdrs \\clbrdrr\\brdrs\\cellx%1 ")
                              .arg(i * width);
        definition += QLatin1Char('\n') + row.cap(1) + cells;
        text.replace(position, row.matchedLength(), definition);
        position += definition.length();
    }
}

// Returns to font 0 inside a heading return to the heading's Arial instead.
void headingFonts(QString &text)
{
    QRegExp heading(QStringLiteral("(<h[1234][^>]*>.*</h[1234]>)"));
    heading.setMinimal(true);
    int position = 0;
    while ((position = heading.indexIn(text, position)) >= 0) {
        QString changed = heading.cap(1);
        changed.replace(QLatin1String("\\f0"), QLatin1String("\\f2"));
        text.replace(position, heading.matchedLength(), changed);
        position += changed.length();
    }
}

} // namespace

QString trovHtmX::htmToRtf(const QString &html, const QString &option) const
{
    QString text = html;
    const QByteArray origin = QByteArray(originParagraph);
    applyAll(text, {
                       // RTF's own special characters
                       {Literal, "\\", "\\\\"},
                       {Literal, "{", "\\{"},
                       {Literal, "}", "\\}"},
                       // headings and section blocks
                       {Pattern, "<span\\s+class=\"heading2\">", "<h2>"},
                       {Pattern, "</span><!--\\s+endheading2span\\s+-->", "</h2>"},
                       {Pattern, "<div\\s+class=\"heading2\">", "<h2>"},
                       {Pattern, "</div>\\s*<!-- endheading2div -->", "</h2>"},
                       {Pattern, "<span\\s+class=\"heading3\">", "<h3>"},
                       {Pattern, "</span><!--\\s+endheading3span\\s+-->", "</h3>"},
                       {Pattern, "<span\\s+class=\"heading3b\">", "<h3>"},
                       {Minimal, "<p\\s+[^>]*class=\"heading([1234])[^>]*>(.*)</p>", "<h\\1>\\2</h\\1>"},
                       {Minimal, "<p\\s+[^>]*class=\"figureheading[^>]*>(.*)</p>", "<h3>\\1</h3>"},
                       {Minimal, "<p\\s+[^>]*class=\"tablehead[^>]*>(.*)</p>", "<h4>\\1</h4>"},
                       {Pattern, "<div\\s+class=\"trovaffiliations\">\\s*<p[^>]*>", "<h4>"},
                       {Pattern, "</p>\\s*</div>\\s*<!-- endtrovaffiliationsdiv -->", "</h4>"},
                       {Pattern, "<div\\s+class=\"auemail\">\\s*<p[^>]*>", "<h4>"},
                       {Pattern, "</p>\\s*</div>\\s*<!-- endauemaildiv -->", "</h4>"},
                       {Pattern, "<div\\s+class=\"trovaunote\">\\s*<p[^>]*>", "<h4>"},
                       {Pattern, "</p>\\s*</div>\\s*<!-- endtrovaunotediv -->", "</h4>"},
                       // table repairs and overlined digits
                       {Literal, "</td><tr", "</td></tr><tr"},
                       {Pattern, "<tr><![^>]+><td", "<tr><td"},
                       {Pattern, "</tr>\\s+<tr", "</tr><tr"},
                       {Pattern, "</td>\\s+<td", "</td><td"},
                       {Pattern, "<span\\s+style=\"text-decoration:overline\">(\\d)</span>", "&#175;\\1"},
                       // line breaks of the source
                       {Pattern, "\n+", "\n"},
                       {Literal, "\n", " \n"},
                       // page breaks
                       {Pattern, "<!--\\s+nopagebreak\\s+-->\\s*<div\\s+class=\"tablehead\"\\s*>", "<div>"},
                       {Literal, "<div class=\"tablehead\">", "\\page\\pard<p> </p>\n"},
                       {Literal, "<!-- pagebreak -->", "\\page\\pard<p> </p>\n"},
                       // what the RTF does not carry
                       {Minimal, "<!--\\s+NOT\\s+RTF\\s+-->.*<!--\\s+/NOT\\s+RTF\\s+-->", ""},
                       {Minimal, "<div\\s+class=\"contentslist\">.*</div>", ""},
                       {Minimal, "<!--.*-->", ""},
                       {Minimal, "<colgroup[^>]*>.*</colgroup>", ""},
                       {Minimal, "<span\\s+class=\"toplink\">.*</span>", ""},
                       // containers and inline wrappers
                       {Pattern, "<div[^>]*>", ""},
                       {Literal, "</div>", ""},
                       {Pattern, "<tbody[^>]*>", ""},
                       {Literal, "</tbody>", ""},
                       {Pattern, "<font[^>]+>", ""},
                       {Literal, "<font>", ""},
                       {Literal, "</font>", ""},
                       {Pattern, "<span[^>]+>", ""},
                       {Literal, "<span>", ""},
                       {Literal, "</span>", ""},
                       {Pattern, "<[Aa]>", ""},
                       {Pattern, "<[Aa][^>]+>", ""},
                       {Pattern, "</[Aa]>", ""},
                       // the document wrapper
                       {MinimalNoCase, "<html[^>]*>", ""},
                       {MinimalNoCase, "</html[^>]*>", ""},
                       {MinimalNoCase, "<!doctype[^>]*>", ""},
                       {MinimalNoCase, "<body[^>]*>", ""},
                       {MinimalNoCase, "</body[^>]*>", origin.constData()},
                       {MinimalNoCase, "<head[^>]*>.*</head>", ""},
                   });
    symbolReferences(text);
    numericReferences(text);
    rowDefinitions(text, option);
    applyAll(text, {
                       // tables
                       {Pattern, "<table[^>]*>", "\n{\\pard\n"},
                       {Pattern, "<tr[^>]+>", ""},
                       {Literal, "<tr>", ""},
                       {Literal, "</tr>", "\\row}\n"},
                       {Literal, "</td>", "\\cell "},
                       {Pattern, "<td[^>]+>", "\\intbl\\sb50\\sa50\\fs20 "},
                       {Literal, "<td>", "\\intbl\\sb50\\sa50\\fs20 "},
                       {Literal, "\\intbl\\sb50\\sa50\\fs20  ", "\\intbl\\sb50\\sa50\\fs20 "},
                       {Literal, "</table>", "}\\par\n"},
                       // images are linked by their path
                       {Minimal, "<img\\s+[^>]*class=\"figurelink\"[^>]+src=(\"[^\"]+\")[^>]+>",
                        "\\page{\\pard\n{\\field\\fldedit{\\*\\fldinst { INCLUDEPICTURE \\1 \\\\d \\* "
                        "MERGEFORMATINET }}{\\fldrslt {}}}\n\\par}{\n\\par}\n"},
                       {Minimal, "<img\\s+[^>]*src=(\"[^\"]+\")[^>]+class=\"equationobject\"[^>]+>",
                        " {\\field\\fldedit{\\*\\fldinst { INCLUDEPICTURE \\1 \\\\d \\* MERGEFORMATINET "
                        "}}{\\fldrslt {}}} "},
                       {Pattern, "<img[^>]+>", ""},
                       // inline markup
                       {Literal, "<sub>", "{\\sub "},
                       {Literal, "</sub>", "}"},
                       {Literal, "<sup>", "{\\super "},
                       {Literal, "</sup>", "}"},
                       {Literal, "<i>", "{\\i "},
                       {Literal, "</i>", "}"},
                       {Literal, "<b>", "{\\b "},
                       {Literal, "</b>", "}"},
                       // paragraphs
                       {Pattern, "<p\\s+class=\"trovreferencesp\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                       {Pattern, "<p\\s+class=\"tableheadnotep\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs20\n"},
                       {Pattern, "<p\\s+class=\"tablefootnotep\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs20\n"},
                       {Pattern, "<p\\s+class=\"figurecaptionp\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                       {Pattern, "<p\\s+class=\"noindentp\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                       {Pattern, "<p\\s+[^>]+>", "<p>"},
                       {Literal, "<p>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                       {Literal, "</p>", "\\par}\n"},
                   });
    headingFonts(text);
    applyAll(text, {
                       {Pattern, "<h1[^>]*>", "{\\pard\\sa140\\fi0{\\f2\\fs30\\b\n"},
                       {Literal, "</h1>", "}\\par}\n"},
                       {Pattern, "<h2[^>]*>", "{\\pard\\sa140\\fi0{\\f2\\fs22\\b\n"},
                       {Literal, "</h2>", "}\\par}\n"},
                       {Pattern, "<h3[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0{\\f2\\fs22\\b\n"},
                       {Literal, "</h3>", "}\\par}\n"},
                       {Pattern, "<h4[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0{\\f2\\fs22\\i\n"},
                       {Literal, "</h4>", "}\\par}\n"},
                       {Literal, "<br>", "\\line\n"},
                       {Literal, "<br />", "\\line\n"},
                       {Pattern, "  [ ]+", " "},
                   });
    text = QLatin1String(rtfHeader) + text + QLatin1String("}\n");
    applyAll(text, {
                       {Pattern, "\\\\par\\}\\s+\\{", "\\par}\n{"},
                       {Pattern, "\\\\par\\s+\\{", "\\par\n{"},
                       {Pattern, "\\\\line\\s+\\{", "\\line\n{"},
                       {Pattern, "\\s*\\\\page\\s*", "\n\\page\n"},
                       {Literal, "&lt;", "<"},
                       {Literal, "&minus;", "-"},
                       {Pattern, "\n+", "\n"},
                       {Pattern, "( \n)+", " \n"},
                   });
    return text;
}

QString trovHtmX::askFileName(const QString &title, const QString &suffix)
{
    const QString name = prompter::instance()->saveFileName(this, title, basePath + suffix,
                                                            QLatin1Char('*') + suffix);
    if (name.isEmpty())
        return name;
    return QFileInfo(name).suffix().isEmpty() ? name + suffix : name;
}

bool trovHtmX::writeTextFile(const QString &fileName, const QString &text)
{
    // Written beside the target and renamed over it when complete: a full
    // disk leaves an earlier file as it was.
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << text;
        out.flush();
        ok = out.status() == QTextStream::Ok && file.commit();
    }
    if (!ok) {
        lastError = QStringLiteral("Cannot write file %1:\n%2.").arg(fileName, file.errorString());
        prompter::instance()->warning(this, QStringLiteral("Kestrow"), lastError);
    }
    return ok;
}

void trovHtmX::exportRtf()
{
    const QString name = askFileName(QStringLiteral("Export RTF"), QStringLiteral(".rtf"));
    if (!name.isEmpty())
        writeTextFile(name, htmToRtf(htmlTexts.join(QLatin1String("<!-- pagebreak -->")), QStringLiteral("equalcols")));
}

void trovHtmX::exportHtm()
{
    const QString name = askFileName(QStringLiteral("Export HTML"), QStringLiteral(".htm"));
    if (!name.isEmpty())
        writeTextFile(name, htmlExportText);
}
