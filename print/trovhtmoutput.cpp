// The print-ready builder's output: the paper and its supporting information
// assembled in the journal's layout, exported through a hidden print preview
// as PDF and/or PostScript, and the PostScript rewritten so that the coloured
// links of the paper become live link annotations.
#include "common/filewrite.h"
#include "common/textescape.h"
#include "print/trovhtm.h"
#include "print/trovhtmjob.h"
#include "print/trovhtmx.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cctype>
#include <cmath>

using namespace trovHtmRx;

namespace
{

enum class Layout { Column, DataReport, Standard };

QString sectionsOf(const QMap<QString, QString> &sections, std::initializer_list<const char *> names)
{
    QString text;
    for (const char *name : names)
        text += sections.value(QLatin1String(name));
    return text;
}

QString shownTableNumbers(QString block)
{
    replace(block, "<!\\-\\-\\s+<span\\s+class=\"tablenum\"", QStringLiteral("<span class=\"tablenum\""));
    replace(block, "</span>\\s*<br\\s*/>\\s+\\-\\->", QStringLiteral("</span>"));
    return block;
}

// Title and authors without markers, links and title footnotes.
QString coverHeading(const QMap<QString, QString> &sections)
{
    QString title = sections.value(QStringLiteral("trovtitle"));
    QString authors = sections.value(QStringLiteral("trovauthors"));
    QRegExp rx = lazy(QStringLiteral("<span\\s+class=\"(fnmarker|affmarker)\"\\s*>.*</span>"));
    replace(title, rx, QString());
    replace(authors, rx, QString());
    replace(authors, "<a[^>]*>", QString());
    replace(authors, "</a[^>]*>", QString());
    replace(title, lazy(QStringLiteral("(<div\\s+[^>]*class=\"trovtitlefn\"[^>]*>.*<\\!\\-\\-\\s+endtrovtitlefndiv\\s+\\-\\->)")),
            QString());
    return title + authors;
}

// Waits for a PostScript file to settle: two sizes above 1000 bytes measured
// half a second apart, or 30 waits.
void waitForFile(const QString &path)
{
    qint64 lastSize = -1;
    for (int tries = 0; tries < 30;) {
        const QFileInfo info(path);
        if (info.exists()) {
            if (lastSize > 1000 && info.size() == lastSize)
                return;
            lastSize = info.size();
        }
        QThread::msleep(500);
        ++tries;
    }
}

QByteArray postScriptString(const QString &target)
{
    QByteArray text = target.toUtf8();
    text.replace('\\', "\\\\");
    text.replace('(', "\\(");
    text.replace(')', "\\)");
    return text;
}

// A fraction as the PostScript writes colour components: "0.", digits, or
// "1", and "0" too where zero is allowed.
bool colourComponent(const QByteArray &text, bool zeroAllowed, double *value)
{
    if (text == "1" || (zeroAllowed && text == "0")) {
        *value = text.toDouble();
        return true;
    }
    if (text.size() < 3 || !text.startsWith("0."))
        return false;
    for (int i = 2; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text.at(i))))
            return false;
    }
    *value = text.toDouble();
    return true;
}

// The link number of a fill colour line "[r g 0] sc": red (and, past 255,
// green) counted in 255ths; 0 for any other line.
int linkNumber(const QByteArray &line)
{
    if (!line.startsWith('[') || !line.endsWith(" 0] sc"))
        return 0;
    const QList<QByteArray> parts = line.mid(1, line.size() - 7).split(' ');
    double red = 0;
    double green = 0;
    if (parts.size() != 2 || !colourComponent(parts.at(0), false, &red) || !colourComponent(parts.at(1), true, &green))
        return 0;
    const int r = static_cast<int>(std::floor(red * 255 + 0.5));
    const int g = static_cast<int>(std::floor(green * 255 + 0.5));
    return r == 0 ? 0 : r + 255 * g;
}

// A number as the text positions are written: an optional minus, digits,
// and an optional point with digits after it.
bool positionNumber(const QByteArray &text)
{
    int i = text.startsWith('-') ? 1 : 0;
    const int digitsFrom = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text.at(i))))
        ++i;
    if (i == digitsFrom)
        return false;
    if (i < text.size() && text.at(i) == '.')
        ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text.at(i))))
        ++i;
    return i == text.size();
}

// "x y Td" that places text; "0 0 Td" only resets the text matrix.
bool textPosition(const QByteArray &line)
{
    if (!line.endsWith(" Td") || line == "0 0 Td")
        return false;
    const QList<QByteArray> parts = line.left(line.size() - 3).split(' ');
    return parts.size() == 2 && positionNumber(parts.at(0)) && positionNumber(parts.at(1));
}

} // namespace

// The PostScript comes from pdftops: a fill colour is a line "[r g b] sc",
// every run of text is painted between "q" and "Q", placed by lines "x y Td"
// after two "0 0 Td" lines that only reset the text matrix, and user space
// runs downwards (one unit is 0.06 pt). The file of a long paper runs to tens
// of megabytes: it is copied line by line and never held whole.
bool trovHtm::rewritePostScript(QIODevice &in, QIODevice &out, const QStringList &targets, const QString &journalCode)
{
    const QColor colour = journalLinkColour(journalCode);
    const auto component = [](int value) {
        return value == 0 ? QByteArray("0") : QByteArray::number(value / 255.0, 'f', 9);
    };
    const QByteArray colourLine = '[' + component(colour.red()) + ' ' + component(colour.green()) + ' ' +
                                  component(colour.blue()) + "] sc";

    const QByteArray pdfmark("/pdfmark where {pop} {userdict /pdfmark /cleartomark load put} ifelse %KJZ\n");
    bool pdfmarkDefined = false;
    int state = 0;
    int link = 0;
    QByteArray written;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.isEmpty() && in.atEnd())
            break;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        written.clear();
        int number = 0;
        if (line.startsWith("/BD{bind def}")) {
            written = pdfmark + line;
            pdfmarkDefined = true;
        } else if (line.startsWith("%%EndProlog")) {
            if (!pdfmarkDefined)
                written = pdfmark;
            pdfmarkDefined = true;
            written += line + "\n[/Creator (Qt 4.7.3) /DOCINFO pdfmark";
        } else if ((number = linkNumber(line)) != 0) {
            if (number <= targets.size()) {
                link = number - 1;
                written = colourLine;
                state = 1;
            } else {
                written = line;
            }
        } else if (state == 1 && textPosition(line)) {
            written = line + "\ncurrentpoint transform /y exch def /x exch def %KJZ";
            state = 2;
        } else if (state != 0 && line == "Q") {
            // A run whose text was never placed gets no annotation rather than
            // one placed at later text. The rectangle covers the run from its
            // start to its end and one line height (12 pt) above the baseline.
            if (state == 2)
                written = "%KJZ\ncurrentpoint transform /yy exch def /xx exch def\n"
                          "xx yy itransform /ey exch def /ex exch def\n"
                          "x y itransform /sy exch def /sx exch def\n"
                          "[ /Rect [sx sy 200 sub ex ey]\n/Border [0 0 0]\n"
                          "/Action << /Subtype /URI /URI (" +
                          postScriptString(targets.at(link)) + ") >>\n/Subtype /Link\n/ANN pdfmark\n\n";
            written += line;
            state = 0;
        } else {
            written = line;
        }
        written += '\n';
        if (out.write(written) != written.size())
            return false;
    }
    return true;
}

void trovHtm::writeDocuments(Job &job)
{
    const Layout layout = job.cJournal ? Layout::Column : job.xJournal ? Layout::DataReport : Layout::Standard;
    const QMap<QString, QString> &s = job.sections;
    const QString head = sectionsOf(s, {"trovtitle", "trovauthors", "trovaffiliations", "auemail", "trovaunote",
                                        "synopsis", "abstract", "keywords", "trovschemes"});
    const QString tail = sectionsOf(s, {"acknowledgements", "funding", "trovreferences"});
    QString paper = head;
    QString support = coverHeading(s);
    const QString extras = job.extraTablesText + job.dataFilesText;
    if (layout == Layout::Column) {
        paper += sectionsOf(s, {"trovbody", "comment", "experimental", "refinement", "trovfigs"});
        for (const QString &block : job.paperBlocks)
            paper += shownTableNumbers(block);
        paper += tail;
        support += s.value(QStringLiteral("computingdetails")) + job.supportBlocks.join(QString()) + extras;
    } else if (layout == Layout::DataReport) {
        if (!s.value(QStringLiteral("manuscripttext")).isEmpty())
            paper += sectionsOf(s, {"manuscripttext", "experimental", "refinement"});
        else
            paper += sectionsOf(s, {"trovbody", "comment", "experimental", "refinement", "relatedliterature"});
        replace(paper, "(<span[^>]+class=\"section_number\"[^>]+>)S?([\\d\\.\\s]*</span>)", QString());
        paper += s.value(QStringLiteral("trovfigs"));
        for (const QString &block : job.paperBlocks)
            paper += shownTableNumbers(block);
        paper += tail;
        support += job.supportBlocks.join(QString()) + extras;
    } else {
        paper += s.value(QStringLiteral("relatedliterature")) + job.paperBlocks.join(QString()) +
                 s.value(QStringLiteral("computingdetails")) + tail;
        support += sectionsOf(s, {"trovbody", "comment", "experimental", "refinement", "trovfigs"}) +
                   job.supportBlocks.join(QString()) + extras;
    }

    paper = tidyHtml(paper);
    support = tidyHtml(support);
    const QString foot = job.runningFoot.isEmpty()
                             ? QString()
                             : QLatin1String("\n<!-- vexarunfoot: ") + textEscape::htmlComment(job.runningFoot) +
                                   QLatin1String(" /vexarunfoot -->");
    paper += QLatin1String("\n<!-- vexadoctype:art -->");
    if (!job.runningHead.isEmpty())
        paper += QLatin1String("\n<!-- vexarunhead: ") + textEscape::htmlComment(job.runningHead) +
                 QLatin1String(" /vexarunhead -->");
    paper = QLatin1String("<html><body>") + paper + foot + job.styleSheetMarker + QLatin1String("</body></html>");
    support += layout == Layout::DataReport ? QLatin1String("\n<!-- vexadoctype:supx -->")
                                            : QLatin1String("\n<!-- vexadoctype:sup -->");
    support += foot + job.styleSheetMarker;
    if (layout == Layout::DataReport)
        support = QLatin1String("<html><body>\n<!-- vexarunhead: data reports /vexarunhead -->\n"
                                "<p style=\"font-family:Optima,Cosmetica;font-size:20pt;color:#666;\">"
                                "<b>full crystallographic data</b><br /></p>") +
                  support;
    else
        support = QLatin1String("<html><body><p style=\"font-family:Optima,Cosmetica;font-size:20pt;color:#aaaaaa;\">"
                                "<b>supporting information</b><br /></p>") +
                  support;
    support += QLatin1String("</body></html>");
    // The documents are complete: the pieces they were made of would only
    // add to the memory that the printed documents need.
    job.sections.clear();
    job.paperBlocks.clear();
    job.supportBlocks.clear();
    job.supportExtraTables.clear();
    job.extraTablesText.clear();
    job.dataFilesText.clear();
    const QString cover = QString(QStringLiteral("<br />")).repeated(15) +
                          QLatin1String("<p style=\"font-family:Optima,Cosmetica;font-size:20pt;\"><b>supporting "
                                        "information</b></p>");

    auto *preview = new trovHtmX({paper, cover, support}, job.baseName, QString(), this, job.inputFolder);
    jobNotes = preview->boundedNotes;
    connect(preview, &trovHtmX::printNote, this, [this](const QString &note) { jobNotes << note; });
    connect(preview, &trovHtmX::boundedNote, this, [this](const QString &note) { jobNotes << note; });
    // Only exported, on one printer: its documents need no clones.
    preview->printOriginals = true;
    // The files are named after the page beside the CIF, by the program.
    preview->namesOfTheProgram = true;
    preview->journalCode = job.journalCode;
    if (job.lineNumbers)
        preview->lineNumbering = 1;

    const QString base = job.inputFolder + QLatin1Char('/') + job.baseName;
    const bool wanted[3] = {job.makeCombined, job.makeArticle, job.makeSupplement};
    const QString names[3] = {job.combinedName, job.articleName, job.supplementName};
    const QStringList finals{QStringLiteral("_papsup"), QStringLiteral("_paper"), QStringLiteral("_sup")};
    const QStringList temporaries{QStringLiteral("_papsup_tmp"), QStringLiteral("_paper_tmp"), QStringLiteral("_sup_tmp")};
    QList<int> flags{0, 0, 0};
    QStringList outputNames = finals;
    QStringList finalPs;
    QList<fileWrite::Named> finalNamed;
    QStringList temporaryPs;
    for (int k = 0; k < 3; ++k) {
        if (!wanted[k])
            continue;
        if (names[k].isEmpty()) {
            flags[k] = 1;
            finalPs << base + finals.at(k) + QLatin1String(".ps");
            finalNamed << fileWrite::Named::ByProgram;
        } else {
            flags[k] = job.wantPostScript ? 1 : 2;
            outputNames[k] = names[k];
            finalPs << names[k];
            finalNamed << fileWrite::Named::ByUser;
        }
        temporaryPs << base + temporaries.at(k) + QLatin1String(".ps");
    }
    if (job.wantPdf && !preview->exportPdfFile(base, flags, outputNames))
        jobProblems << preview->error();
    if (!job.wantPostScript)
        return;
    if (!preview->exportPsFile(base, flags, temporaries))
        jobProblems << preview->error();
    for (int i = 0; i < temporaryPs.size(); ++i) {
        const QString &temporary = temporaryPs.at(i);
        waitForFile(temporary);
        QFile in(temporary);
        if (!in.open(QIODevice::ReadOnly)) {
            jobProblems << QStringLiteral("Cannot read file %1:\n%2.").arg(temporary, in.errorString());
            continue;
        }
        // The final file replaces an earlier one only once it is whole; one
        // that cannot be written keeps the temporary file, so the printed
        // paper is not lost.
        const QString error = fileWrite::produced(
            finalPs.at(i),
            [&](QIODevice *target) { return rewritePostScript(in, *target, job.linkTargets, job.journalCode); },
            finalNamed.at(i));
        if (!error.isEmpty()) {
            jobProblems << QStringLiteral("Cannot write file %1:\n%2.").arg(finalPs.at(i), error);
            continue;
        }
        in.close();
        QFile::remove(temporary);
    }
}
