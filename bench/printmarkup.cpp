// bench_printmarkup: the printed paper of the sample CIF with a shape of
// nested markup put into its abstract, as the batch jobs make it, each a
// whole process: "kestrow -htmcoPdf CIF C" (the paper with its supporting
// information and the paper alone) and "kestrow -acceptedpdf".
//
//   bench_printmarkup
//
// The shapes, each at two sizes: tables nested in the cells of tables (125
// and 250 deep), bold and italics nested in each other (500 and 1 000 of
// each) and pictures in one paragraph (5 000 and 10 000). Qt's reader and
// layout take the cube of such a nest's depth (tables: twice the time for
// each level), and for pictures the square of the paragraph: a print that
// handed them on took 2.6 s for 16 tables, 34 s for 20, 45 s for 1 000
// pairs of bold and italics and 11 s for 5 000 pictures. The filter of CIF
// text shows what lies beyond its bounds as the characters written.
//
// Then the shapes that Qt's layout took more than linear time on past the
// print's own bounds (markupBounds::forPrint, tallLayout): column spans of
// 10 000 in tables of two rows (16 and 32 tables), "x<br>" in one
// paragraph (20 000 and 40 000 times), a pre of 30 000 and 60 000 lines,
// one paragraph of words of 1 and 2 MB, and "a^b~c~^" in CIF codes (a
// superscript holding a subscript, 20 000 and 40 000 times), and a row of
// 2 000 and 4 000 cells over 300 and 600 rows of one cell, 250 and 500
// rows of a cell spanning as many rows (Qt places each row's cell after
// those above that span down into it), and 5 000 and 10 000 pictures in
// paragraphs of 100 that the journal's abstract joins. Handed on,
// 32 tables took 147 s, 38 000 line breaks, 80 000 lines of a pre and 4 MB
// of words over 300 s, 40 000 of the codes 210 s, and the row of 4 000
// cells 273 s and 3 GB (the layout pads every row to the widest), the 250
// rows of row spans 31 s and 500 more than 200 s, 10 000 pictures 12 s.
// Then where the print's paragraphs and Qt's differed: 32 000 and 64 000
// "x<br>" in groups of 4 000 each followed by "<col>" (a tag Qt's reader
// goes on past in the same paragraph: 36 491 of the 64 000 lines printed),
// 10 000 and 20 000 pictures with an "</td>" that closes nothing after
// every 100 (25 s for 20 000: the reader puts each picture into its
// paragraph in time in proportion to it), and a cell of 20 words a row
// spanning 1 000 and 2 000 rows (23 and 106 s: the layout lays the cell
// out again for each row it spans), whose every word must print once
// (660 and 1 276 of them printed twice, on two pages).
// Targets: the larger size in at most 2.6 times the smaller one's time,
// and each within 10 times the print of the sample in the same run. Last, abstracts of 250 kB
// to 4 MB from a seeded generator that mixes these shapes with the markup
// the filter of CIF text keeps (long, ragged and wide tables, paragraphs
// and a pre in cells among them): each twice as long as the one before in at
// most 2.6 times its time, a print that grows in proportion to its text
// (a shape that grows faster shows there first). Besides, a table of 50 000
// rows, past 2^23 device units of the layout, whose last row the PDF must
// show (rows from some 780 pages on were lost).
//
// And comments of the form of the print's own markers, 10 000 of one
// without its end, in the abstract ("<!-- vexastylesheet: a -->",
// "<!-- vexarunfoot: a -->"): the print looked for each one's end on to
// the end of the page, 64 and 70 s. Target: within 10 times the print of
// the sample in the same run.
//
// And a long word in a column of 1 %, which holds a letter a line: 50 000
// letters in one row and 30 000 in each of two, printed by both jobs
// ("-htmcoPdf" and "-acceptedpdf"). The print's bound of the document's
// height measured the cell's text at the page's width, so the layout,
// without a page height, never ended; on a page of its own Qt's layout
// took the square of the word's length (14 s, 34 times the sample).
// Target: within 30 times the print of the sample by the same job in the
// same run.
//
// And tall cells of a column of 1 %: a word of 20 000 letters cut into
// format runs ("<font color="red">q</font>q" and "<b>q</b><i>q</i>")
// beside the plain word of as many letters, the word as spans, which CIF
// text shows as written (16 times the characters: 5 168 pages at 20 000),
// at 10 000 and 20 000 letters, and a word of 2 500 and 5 000 letters in a
// cell spanning 200 rows beside them. The print walked every line of a
// tall cell again for each page: the spans took 62 s at 20 000 and the
// spanning cell 3.7 and 26 s, where 80 and 160 of its letters printed
// twice. Targets: the runs within 3 times the plain word, the larger size
// in at most 2.6 times the smaller one's time, and every letter printed
// once.
//
// And flows past the reach of the layout's positions (2^25 device units,
// some 3 000 pages of a column), printed by both jobs: a word of 200 000
// letters in a column of 1 %, 40 000 letters joined by "&nbsp;" and
// written "&#113;" there (both shown as written: 280 000 and 240 000
// characters), 500 rows of a word of 800 letters there, and 240 000 line
// breaks in the abstract. Past that reach the print lost the rest of the
// flow (all of the cell, from page 3 078 on, the last 94 000 lines).
// Checks: every character of the shape printed, once, and no note of text
// left out; the accepted article (journal C) also prints the body of its
// experimental table, whose head cells span its columns (it printed none
// of it past some 780 pages, where Qt's draw of such a table paints
// nothing). Target: within 40 times the print of the sample by the same
// job in the same run (one run each; some 6 700 pages for the line
// breaks, 17 to 26 times).
//
// And a cell of 40 000 and 50 000 line breaks beside the word of as many
// letters in a column of 1 % (a letter a line): Qt measures a table's
// columns with each cell laid out on a page of 2^23 device units, whose
// work never ended once the cell's lines reached past it (50 000 lines: no
// end; 40 000 lines 3.0 s, 2.9 times the word). Targets: each within 3
// times the word of its length, the larger at most 1.5 times the smaller
// (1.25 times the lines), every letter printed once.
//
// And a cell of 60 000 and 120 000 line breaks in a table in a cell of a
// table beside a cell "x", printed by both jobs (the accepted article of
// journal C): the cells of tables in cells were not cut before Qt measured
// their columns, and 60 000 never ended. Checks: every letter printed once.
// Target: the larger in at most 2 times the smaller's time by each job, the
// best of three runs of each, in turn (a job that lays the whole out before
// its pieces, lays a piece out again when it cuts it where it began, or
// walks every line of the row for each page, takes more: 2.1 to 2.3 times).
//
// And rows tied together by a cell spanning them, which the bound of a
// piece of a long flow takes for taller than a piece, printed by both jobs
// (the accepted article of journal C):
// 10 rows of 20 000 one-letter words beside the cell (200 000 letters, some
// 50 pages) and 50 rows of a word of 2 000 letters in a column of 1 % beside
// it (100 000 letters, some 1 600 pages). Cut between the rows the cell ties
// together, the first lost 10 082 of its letters (rows of other such words
// crashed the print) and the second set the paper around the table a
// letter or two a line on 2 038 pages, 16 872 letters lost. Checks: every
// letter printed once, and as for the long flows, no note of text left out
// and the accepted article's experimental table. Target: within 3 times
// the plain word of as many letters in a column of 1 % by the same job.
//
// Prints the best of three runs of each, in turn (of two for the large
// shapes and the generated abstracts), with the sample alone for
// comparison. Targets: every run of the print-ready job under 1.5 s,
// about three times the sample's own 0.41-0.47 s on a quiet machine and
// far below the seconds that one more level of a nest cost (a run past
// 4.5 s is stopped); the larger size of each shape in at most 2 times the
// smaller one's time (a linear job takes no more than twice, and with the
// sample's own work about 1.1 times); the accepted-article PDF of the
// sample with 18 nested tables under 1.5 s (the sample's 0.56 s; 6.2 s
// when the tables were handed on). Each PDF must read back a sentence of
// the sample's abstract and the markup beyond the bounds as written.

#include "benchfiles.h"
#include "benchprocess.h"
#include "benchreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace
{

const double ceilingSeconds = 1.5;
const double stopSeconds = 4.5;
const double sizeRatio = 2.0;
// The shapes beyond the print's own bounds, and the generated abstracts.
const double largeStopSeconds = 60;
const double largeSizeRatio = 2.6;
const double timesTheSample = 10;
const char *const abstractWords = "dihedral angle";

struct Shape {
    const char *name;
    const char *open;
    const char *close;
    int sizes[2];
    const char *shown; // what the PDF shows of the markup beyond the bounds
};

const Shape shapes[] = {
    {"nested tables", "<table><tr><td>", "</td></tr></table>", {125, 250}, "<table><tr><td>"},
    {"nested bold and italics", "<b><i>", "</i></b>", {500, 1000}, "<b><i>"},
    {"pictures in one paragraph", "<img src=\"f0.png\">", "", {5000, 10000}, "src=\"f0.png\">"},
};

// Written n times over, each on a line of its own.
struct LargeShape {
    const char *name;
    const char *text;
    int sizes[2];
    const char *shown = nullptr; // what the PDF must show besides the abstract
};

const LargeShape largeShapes[] = {
    {"column spans of 10000", "<table><tr><td colspan=\"10000\">x</td></tr><tr><td>y</td></tr></table>", {16, 32}},
    {"line breaks in one paragraph", "x<br>", {20000, 40000}},
    {"lines of a pre", nullptr, {30000, 60000}},
    {"a paragraph of words (kB)", nullptr, {1024, 2048}},
    {"superscripts holding subscripts", "a^b~c~^", {20000, 40000}},
    {"a row of many cells over short rows", nullptr, {2000, 4000}},
    {"rows pushed on by row spans", nullptr, {250, 500}},
    {"pictures of paragraphs the abstract joins", nullptr, {5000, 10000}},
    {"line breaks in groups past col", nullptr, {32000, 64000}},
    {"pictures past cell ends that close nothing", nullptr, {10000, 20000}},
    {"a cell spanning rows", nullptr, {1000, 2000}, "SPANEND"},
};

// A table of one row of cells cells over rows rows of one cell, in lines of
// CIF text.
QByteArray raggedTable(int cells, int rows)
{
    QByteArray text = "<table><tr>";
    for (int i = 0; i < cells; ++i)
        text += QByteArray("<td>x</td>") + (i % 8 == 7 ? "\n" : "");
    text += "</tr>\n";
    for (int i = 0; i < rows; ++i)
        text += QByteArray("<tr><td>y</td></tr>") + (i % 4 == 3 ? "\n" : "");
    return text + "</table>";
}

// A table of rows rows of one cell, "r0" to the last.
QByteArray longTable(int rows)
{
    QByteArray text = "<table>\n";
    for (int i = 0; i < rows; ++i)
        text += "<tr><td>r" + QByteArray::number(i) + "</td></tr>" + (i % 4 == 3 ? "\n" : "");
    return text + "</table>";
}

// The text of a large shape at size n, in lines of CIF text.
QByteArray largeShapeText(const LargeShape &shape, int n)
{
    if (QByteArray(shape.name) == "lines of a pre")
        return "<pre>\n" + QByteArray("x\n").repeated(n) + "</pre>";
    if (QByteArray(shape.name) == "a row of many cells over short rows") // n cells, 3n/20 rows
        return raggedTable(n, 3 * n / 20);
    if (QByteArray(shape.name) == "rows pushed on by row spans") // n rows of one cell spanning n rows
        return "<table>\n" + ("<tr><td rowspan=\"" + QByteArray::number(n) + "\">x</td></tr>\n").repeated(n) + "</table>";
    if (QByteArray(shape.name) == "pictures of paragraphs the abstract joins") { // paragraphs of 100
        const QByteArray paragraph = (QByteArray("<img src=\"f0.png\">").repeated(4) + "\n").repeated(25);
        return (paragraph + "\n").repeated(n / 100);
    }
    if (QByteArray(shape.name) == "line breaks in groups past col") // groups of 4 000
        return ((QByteArray("x<br>").repeated(16) + "\n").repeated(250) + "<col>\n").repeated(n / 4000);
    if (QByteArray(shape.name) == "pictures past cell ends that close nothing") // groups of 100
        return ((QByteArray("<img src=\"f0.png\">").repeated(4) + "\n").repeated(25) + "</td>\n").repeated(n / 100);
    if (QByteArray(shape.name) == "a cell spanning rows") // n rows, 20 words a row
        return "<table border=\"1\"><tr><td rowspan=\"" + QByteArray::number(n) + "\">SPANTOP\n" +
               (QByteArray("word ").repeated(16) + "\n").repeated(n * 20 / 16) + "SPANEND</td><td>ZR0</td></tr>\n" +
               (QByteArray("<tr><td>y</td></tr>").repeated(4) + "\n").repeated((n - 1) / 4) +
               QByteArray("<tr><td>y</td></tr>").repeated((n - 1) % 4) + "</table>";
    if (!shape.text) // words, n kB, in lines of 80 characters
        return (QByteArray("word ").repeated(16) + "\n").repeated(n * 1024 / 81);
    const QByteArray each(shape.text);
    const int perLine = qMax(1, 80 / each.size());
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += each + ((i + 1) % perLine == 0 ? "\n" : "");
    return text;
}

// An abstract of about bytes bytes, the same for the same seed: the large
// shapes in pieces far below their sizes above, mixed with the markup the
// filter of CIF text keeps (bold, italics, sub- and superscripts, fonts,
// spans, links, pictures, typewriter text, tables within the bounds of
// nesting, line breaks, CIF codes), and words. It ends with a word the
// print must show.
QByteArray generatedAbstract(int bytes, unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int below) { return int(random() % unsigned(below)); };
    const char *const words[] = {"dihedral", "angle", "ring", "bond", "molecule", "crystal", "chain", "plane"};
    QByteArray text;
    while (text.size() < bytes) {
        const int count = 1 + pick(200);
        QByteArray piece;
        switch (pick(16)) {
        case 0:
            piece = largeShapeText(largeShapes[0], 1 + pick(4));
            break;
        case 1:
            piece = QByteArray("x<br>").repeated(count * 5);
            break;
        case 2:
            piece = largeShapeText(largeShapes[2], count * 5);
            break;
        case 3:
            piece = QByteArray("a^b~c~^").repeated(count * 2);
            break;
        case 4:
            piece = QByteArray("<b>bold <i>italic</i></b> H~2~O <sub>2</sub><sup>3</sup> ").repeated(count);
            break;
        case 5:
            piece = QByteArray("<font color=\"red\" size=\"2\">font</font> <span style=\"font-style:italic\">span</span> ")
                        .repeated(count);
            break;
        case 6:
            piece = QByteArray("<a href=\"https://example.org/x\">link</a> <tt>code</tt> ").repeated(count);
            break;
        case 7:
            piece = QByteArray("<img src=\"f0.png\"> ").repeated(1 + count / 4);
            break;
        case 8:
            piece = QByteArray("<table><tr><td>a</td><td colspan=\"2\"><table><tr><td>b</td></tr></table></td></tr>"
                               "<tr><td>c</td><td>d</td><td>e</td></tr></table>")
                        .repeated(1 + count / 20);
            break;
        case 9:
            piece = QByteArray("<b>x</b>").repeated(count);
            break;
        case 10: // rows of many cells over short rows, now and then past the bound
            piece = raggedTable(count * 2, count / 4);
            break;
        case 11:
            piece = longTable(count * 10);
            break;
        case 12: // many columns and paragraphs in cells
            piece = "<table>" +
                    ("<tr>" + QByteArray("<td><p>a</p><p>b</p></td>").repeated(1 + count / 10) + "</tr>\n")
                        .repeated(1 + count / 20) +
                    "</table>";
            break;
        case 13:
            piece = "<table><tr><td><pre>\n" + QByteArray("x y\n").repeated(count) + "</pre></td><td>z</td></tr></table>";
            break;
        default:
            for (int w = 0; w < count * 4; ++w)
                piece += QByteArray(words[pick(8)]) + (w % 12 == 11 ? "\n" : " ");
        }
        text += piece + "\n";
    }
    return text + "kqabstractend\n";
}

// The sample with text at the start of its abstract.
QByteArray sampleWithText(const QByteArray &inserted)
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (inserted.isEmpty())
        return text;
    const QByteArray start = "In the title compound,";
    const int at = text.indexOf(start);
    return at < 0 ? QByteArray() : text.insert(at, inserted + " ");
}

// Comments of the form of the print's markers, each without its end.
const char *const unclosedMarkers[] = {"<!-- vexastylesheet: a -->", "<!-- vexarunfoot: a -->"};
const int unclosedMarkerCount = 10000;

// The marker n times over, three to a line of CIF text.
QByteArray unclosedMarkerText(const char *marker, int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += QByteArray(marker) + (i % 3 == 2 ? "\n" : " ");
    return text;
}

// The sample with the shape, n times over, at the start of its abstract.
QByteArray sampleWith(const Shape *shape, int n)
{
    if (!shape)
        return sampleWithText(QByteArray());
    return sampleWithText(QByteArray(shape->open).repeated(n) + "x" + QByteArray(shape->close).repeated(n));
}

// One job: a CIF in a folder of its own, run again and again.
struct Job {
    QString label;
    QString folder;
    QStringList arguments;
    QString pdf;
    QString shown;
    double best = -1;
    QString failure;
    // The standard error of the last run.
    QString errors;
    double stop = stopSeconds;
    // Stopped at stop seconds without an end: it missed its target.
    bool stopped = false;
    int rounds = 3;
};

void runOnce(Job &job, const QProcessEnvironment &environment)
{
    // What an earlier run left beside the CIF goes: a job that finds its
    // copy of the CIF does less.
    for (const QString &name : QDir(job.folder).entryList({QStringLiteral("*.pdf"), QStringLiteral("test.cif")}))
        QFile::remove(job.folder + QLatin1Char('/') + name);
    QProcess kestrow;
    kestrow.setProcessEnvironment(environment);
    kestrow.setWorkingDirectory(job.folder);
    kestrow.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    kestrow.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrow"), job.arguments);
    if (!kestrow.waitForFinished(int(job.stop * 1000))) {
        kestrow.kill();
        kestrow.waitForFinished(-1);
        job.failure = QStringLiteral("stopped after %1 s").arg(job.stop);
        job.stopped = true;
        return;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (kestrow.exitStatus() != QProcess::NormalExit || kestrow.exitCode() != 0) {
        job.failure = QStringLiteral("status %1: %2")
                          .arg(kestrow.exitCode())
                          .arg(QString::fromLocal8Bit(kestrow.readAllStandardError()).trimmed());
        return;
    }
    job.errors = QString::fromLocal8Bit(kestrow.readAllStandardError());
    if (job.best < 0 || seconds < job.best)
        job.best = seconds;
}

QString unclosedMarkerLabel(const char *marker)
{
    return QStringLiteral("kestrow -htmcoPdf, the sample with %1 of \"%2\" without an end")
        .arg(unclosedMarkerCount)
        .arg(QLatin1String(marker));
}

// A job of each unclosed marker, through the adder of large shapes.
template <typename AddLarge>
void addUnclosedMarkerJobs(const AddLarge &addLarge)
{
    for (const char *marker : unclosedMarkers)
        addLarge(unclosedMarkerLabel(marker), sampleWithText(unclosedMarkerText(marker, unclosedMarkerCount)),
                 QString());
}

// Each within timesTheSample of the sample's print; the jobs from first on.
void reportUnclosedMarkers(BenchReport &report, const QList<Job> &jobs, int first)
{
    for (int k = first; k < first + int(sizeof unclosedMarkers / sizeof unclosedMarkers[0]); ++k) {
        if (jobs.at(k).failure.isEmpty() && jobs.at(0).failure.isEmpty())
            report.atMost(jobs.at(k).label + QStringLiteral(" (best of 2), times the sample's print"),
                          jobs.at(k).best / jobs.at(0).best, timesTheSample, "times");
    }
}

// A long word in a column of 1 %, in rows rows.
struct NarrowColumn {
    const char *name;
    int rows;
    int letters;
};

const NarrowColumn narrowColumns[] = {
    {"a word of 50000 letters in a narrow column", 1, 50000},
    {"two rows of words of 30000 letters in a narrow column", 2, 30000},
};
const double narrowColumnTimesTheSample = 30;

// A flow past the layout's reach, and the character of it the PDF must
// show count times besides those of the sample's own print.
const double longFlowTimesTheSample = 40;

struct LongFlow {
    const char *name;
    char counted;
    int count;
};

const LongFlow longFlows[] = {
    {"a word of 200000 letters in a narrow column", 'q', 200000},
    {"40000 letters joined by &nbsp; in a narrow column", 'q', 40000},
    {"40000 letters written &#113; in a narrow column", '#', 40000},
    {"500 rows of words of 800 letters in a narrow column", 'q', 400000},
    {"240000 line breaks", 'q', 240000},
};

QByteArray longFlowText(int shape)
{
    const auto narrow = [](const QByteArray &word, int rows) {
        return "<table border=\"1\">" +
               ("<tr><td width=\"1%\">" + word + "</td><td width=\"99%\">x</td></tr>\n").repeated(rows) + "</table>";
    };
    switch (shape) {
    case 0:
        return narrow(QByteArray(200000, 'q'), 1);
    case 1:
        return narrow(QByteArray("q&nbsp;").repeated(39999) + "q", 1);
    case 2:
        return narrow(QByteArray("&#113;").repeated(40000), 1);
    case 3:
        return narrow(QByteArray(800, 'q'), 500);
    default:
        return (QByteArray("q<br>").repeated(16) + "\n").repeated(15000);
    }
}

QByteArray narrowColumnText(const NarrowColumn &shape)
{
    const QByteArray row = "<tr><td width=\"1%\">" + QByteArray(shape.letters, 'w') + "</td><td width=\"99%\">x</td></tr>";
    return "<table border=\"1\">" + row.repeated(shape.rows) + "</table>";
}

// A word of letters letters "q" in a column of 1 %, written as pairs of
// them in pair, in a cell spanning rowSpan rows beside as many (none: a row
// of its own).
struct TallCell {
    const char *name;
    const char *pair;
    int letters;
    int rowSpan;
};

const TallCell tallCells[] = {
    {"a word of 20000 letters in a narrow column", "qq", 20000, 0},
    {"a word of 20000 letters in colour runs in a narrow column", "<font color=\"red\">q</font>q", 20000, 0},
    {"a word of 20000 letters in bold and italic runs in a narrow column", "<b>q</b><i>q</i>", 20000, 0},
    {"a word of 10000 letters in spans, shown as written, in a narrow column", "<span style=\"color:red\">q</span>q",
     10000, 0},
    {"a word of 20000 letters in spans, shown as written, in a narrow column", "<span style=\"color:red\">q</span>q",
     20000, 0},
    {"a word of 2500 letters in a narrow cell spanning 200 rows", "qq", 2500, 200},
    {"a word of 5000 letters in a narrow cell spanning 200 rows", "qq", 5000, 200},
};
// The jobs measured beside another: the runs beside the plain word, each
// larger size beside the smaller.
const struct {
    int job;
    int beside;
    double ratio;
} tallCellTargets[] = {{1, 0, 3}, {2, 0, 3}, {4, 3, 2.6}, {6, 5, 2.6}};

// A cell of lines lines of a letter each, or (words) the word of as many
// letters in a column of 1 %.
struct CellLines {
    const char *name;
    bool words;
    int lines;
};

const CellLines cellLines[] = {
    {"a cell of 40000 line breaks", false, 40000},
    {"a cell of 50000 line breaks", false, 50000},
    {"the word of 40000 letters in a narrow column", true, 40000},
    {"the word of 50000 letters in a narrow column", true, 50000},
};
// Each cell of line breaks beside the word of its length, and the larger
// beside the smaller.
const struct {
    int job;
    int beside;
    double ratio;
} cellLinesTargets[] = {{0, 2, 3}, {1, 3, 3}, {1, 0, 1.5}};

// The production office's data of an accepted paper of journal C, and the
// body of its experimental table as its PDF shows it.
const char *const journalCProduction = "ab1234:2016-01-04:2016-03-05:C12:x:y:10.1/doi-text";
const char *const experimentalBody[] = {"Crystal system, space group", "Absorption correction",
                                        "No. of measured, independent and"};

QByteArray tallCellText(const TallCell &shape)
{
    const QByteArray word = QByteArray(shape.pair).repeated(shape.letters / 2);
    if (shape.rowSpan == 0)
        return "<table border=\"1\"><tr><td width=\"1%\">" + word + "</td><td width=\"99%\">x</td></tr></table>";
    return "<table border=\"1\"><tr><td width=\"1%\" rowspan=\"" + QByteArray::number(shape.rowSpan) + "\">" + word +
           "</td><td width=\"99%\">x</td></tr>\n" + QByteArray("<tr><td>x</td></tr>\n").repeated(shape.rowSpan - 1) +
           "</table>";
}

QByteArray cellLinesText(const CellLines &shape)
{
    if (shape.words)
        return tallCellText({shape.name, "qq", shape.lines, 0});
    return "<table border=\"1\"><tr><td>" + (QByteArray("q<br>").repeated(16) + "\n").repeated(shape.lines / 16) +
           "</td></tr></table>";
}

// The cell of line breaks in a table in a cell, at its two sizes.
const int nestedCellLines[] = {60000, 120000};
const double nestedCellSizeRatio = 2;

QByteArray nestedCellText(int lines)
{
    return "<table><tr><td><table><tr><td>" + (QByteArray("q<br>").repeated(16) + "\n").repeated(lines / 16) +
           "</td></tr></table></td><td>x</td></tr></table>";
}

// Rows tied together by a cell spanning them that the bound of a piece of a
// long flow takes for taller than a piece, each with a capital in the
// spanning cell and words of "q" in the rows.
struct SpanningRows {
    const char *name;
    int rows;
    int words;         // a row's words
    int letters;       // of each word
    const char *width; // of the rows' cells: "" for none
    int plain;         // the letters of the plain word it is measured beside
};

const SpanningRows spanningRows[] = {
    {"10 rows of 20000 one-letter words beside a cell spanning them", 10, 20000, 1, "", 200000},
    {"50 rows of a word of 2000 letters in a narrow column beside a cell spanning them", 50, 1, 2000, " width=\"1%\"",
     100000},
};
const double spanningRowsTimesThePlainWord = 3;

QByteArray spanningRowsText(const SpanningRows &shape)
{
    QByteArray text = "<table border=\"1\">";
    for (int r = 0; r < shape.rows; ++r) {
        text += "<tr>" + (r == 0 ? "<td rowspan=\"" + QByteArray::number(shape.rows) + "\">S</td>" : QByteArray()) +
                "<td" + shape.width + ">\n";
        for (int w = 0; w < shape.words; ++w)
            text += QByteArray(shape.letters, 'q') + (w % 32 == 31 ? "\n" : " ");
        text += "</td></tr>\n";
    }
    return text + "</table>";
}

// Tables whose text stood where the print left it out or past the sheet's
// edge, written with letters letters "q" (once each, as the page shows
// them), printed by both jobs beside the plain word of as many letters in
// the abstract: text in a table but in no cell (two "<th>" that CIF text
// shows as written), cells of 150 % in a table of 80 %, a table 8 000
// wide, and 24 narrow cells in one row. The print left out the text of
// the "<th>" (all 40 000 letters) and the two last cells of the wide
// table (26 666). Target: every letter printed once, within 3 times the
// plain word by the same job.
struct TableText {
    const char *name;
    int letters;
};

const TableText tableTexts[] = {
    {"two <th> of 20000 letters in a row", 40000},
    {"three cells of 50 % of 13333 letters in a table of 80 %", 39999},
    {"three cells of 13333 letters in a table 8000 wide", 39999},
    {"24 cells of three letters in one row", 72},
};
const double tableTextTimesThePlainWord = 3;

QByteArray tableTextCif(int shape)
{
    const QByteArray third(13333, 'q');
    switch (shape) {
    case 0:
        return "<table border=\"1\"><tr><th>" + QByteArray(20000, 'q') + "</th><th>" + QByteArray(20000, 'q') +
               "</th><td>x</td></tr></table>";
    case 1:
        return "<table border=\"1\" width=\"80%\"><tr>" + ("<td width=\"50%\">" + third + "</td>").repeated(3) +
               "</tr></table>";
    case 2:
        return "<table border=\"1\" width=\"8000\"><tr>" + ("<td>" + third + "</td>").repeated(3) + "</tr></table>";
    default:
        return "<table border=\"1\"><tr>" + QByteArray("<td>qqq</td>").repeated(24) + "</tr></table>";
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchReport report;
    QTemporaryDir scratch;
    const QProcessEnvironment environment = benchProcess::withOwnUserFolder(scratch.filePath(QStringLiteral("home")));

    QList<Job> jobs;
    const auto add = [&](const QString &label, const QByteArray &cif, bool accepted, const QString &shown,
                         const char *production = "a:b:2016-03-05:E12:x:y:10.1107/S1600536816001234") {
        Job job;
        job.label = label;
        job.folder = scratch.filePath(QStringLiteral("job%1").arg(jobs.size()));
        job.shown = shown;
        QDir().mkpath(job.folder);
        if (cif.isEmpty() || !benchFiles::write(job.folder + QStringLiteral("/ab1234.cif"), cif) ||
            (accepted && !benchFiles::write(job.folder + QStringLiteral("/.production_info"), production)))
            job.failure = QStringLiteral("the CIF could not be written");
        job.arguments = accepted ? QStringList{QStringLiteral("-acceptedpdf"), QStringLiteral("ab1234.cif")}
                                 : QStringList{QStringLiteral("-htmcoPdf"), QStringLiteral("ab1234.cif"),
                                               QStringLiteral("C")};
        job.pdf = job.folder + (accepted ? QStringLiteral("/ab1234a.pdf") : QStringLiteral("/folioview.pdf"));
        jobs.append(job);
    };
    add(QStringLiteral("kestrow -htmcoPdf, the sample alone"), sampleWith(nullptr, 0), false, QString());
    for (const Shape &shape : shapes) {
        for (int n : shape.sizes)
            add(QStringLiteral("kestrow -htmcoPdf, the sample with %1 (%2)").arg(QLatin1String(shape.name)).arg(n),
                sampleWith(&shape, n), false, QLatin1String(shape.shown));
    }
    const int acceptedSample = jobs.size();
    add(QStringLiteral("kestrow -acceptedpdf, the sample alone"), sampleWith(nullptr, 0), true, QString());
    add(QStringLiteral("kestrow -acceptedpdf, the sample with nested tables (18)"), sampleWith(&shapes[0], 18), true,
        QLatin1String(shapes[0].shown));
    const int firstLarge = jobs.size();
    const auto addLarge = [&](const QString &label, const QByteArray &cif, const QString &shown) {
        add(label, cif, false, shown);
        jobs.last().stop = largeStopSeconds;
        jobs.last().rounds = 2;
    };
    for (const LargeShape &shape : largeShapes) {
        for (int n : shape.sizes)
            addLarge(QStringLiteral("kestrow -htmcoPdf, the sample with %1 (%2)").arg(QLatin1String(shape.name)).arg(n),
                     sampleWithText(largeShapeText(shape, n)), shape.shown ? QLatin1String(shape.shown) : QString());
    }
    // A table of rows past 2^23 device units of the layout, some 780
    // pages: its last row must be printed.
    const int longTableRows = 50000;
    const int longTableJob = jobs.size();
    addLarge(QStringLiteral("kestrow -htmcoPdf, the sample with a table of %1 rows").arg(longTableRows),
             sampleWithText(longTable(longTableRows)), QStringLiteral("r%1").arg(longTableRows - 1));
    const int firstGenerated = jobs.size();
    const int generatedSizes[] = {256, 512, 1024, 2048, 4096}; // kB
    for (int kB : generatedSizes)
        addLarge(QStringLiteral("kestrow -htmcoPdf, the sample with a generated abstract of %1 kB").arg(kB),
                 sampleWithText(generatedAbstract(kB * 1024, 110u + unsigned(kB))),
                 QStringLiteral("kqabstractend"));
    const int firstUnclosedMarker = jobs.size();
    addUnclosedMarkerJobs(addLarge);
    // The print of the sample with a shape in its abstract, the best of two
    // runs.
    const auto addTwice = [&](const char *name, const QByteArray &text) {
        add(QStringLiteral("kestrow -htmcoPdf, the sample with %1").arg(QLatin1String(name)), sampleWithText(text), false,
            QString());
        jobs.last().stop = largeStopSeconds;
        jobs.last().rounds = 2;
    };
    const int firstTallCell = jobs.size();
    for (const TallCell &shape : tallCells)
        addTwice(shape.name, tallCellText(shape));
    const int firstNarrowColumn = jobs.size();
    for (const NarrowColumn &shape : narrowColumns) {
        for (bool accepted : {false, true}) {
            add(QStringLiteral("kestrow %1, the sample with %2")
                    .arg(accepted ? QLatin1String("-acceptedpdf") : QLatin1String("-htmcoPdf"))
                    .arg(QLatin1String(shape.name)),
                sampleWithText(narrowColumnText(shape)), accepted, QString());
            jobs.last().stop = largeStopSeconds;
            jobs.last().rounds = 2;
        }
    }
    const int firstCellLines = jobs.size();
    for (const CellLines &shape : cellLines)
        addTwice(shape.name, cellLinesText(shape));
    // The accepted articles of the long flows and of the rows a cell spans
    // are of journal C, whose experimental table has cells spanning its
    // columns.
    const int acceptedSampleC = jobs.size();
    add(QStringLiteral("kestrow -acceptedpdf (journal C), the sample alone"), sampleWith(nullptr, 0), true, QString(),
        journalCProduction);
    // A shape through both jobs, once each.
    const auto addOnceByBoth = [&](const char *name, const QByteArray &text) {
        for (bool accepted : {false, true}) {
            add(QStringLiteral("kestrow %1, the sample with %2")
                    .arg(accepted ? QLatin1String("-acceptedpdf (journal C)") : QLatin1String("-htmcoPdf"))
                    .arg(QLatin1String(name)),
                sampleWithText(text), accepted, QString(), journalCProduction);
            jobs.last().stop = largeStopSeconds;
            jobs.last().rounds = 1;
        }
    };
    const int firstLongFlow = jobs.size();
    for (int s = 0; s < int(sizeof longFlows / sizeof longFlows[0]); ++s)
        addOnceByBoth(longFlows[s].name, longFlowText(s));
    const int firstSpanningRows = jobs.size();
    for (const SpanningRows &shape : spanningRows)
        addOnceByBoth(shape.name, spanningRowsText(shape));
    // The plain word of 100 000 letters; that of 200 000 is a long flow's.
    const int plainWordOf100000 = jobs.size();
    const TallCell plainWord{"a word of 100000 letters in a narrow column", "qq", 100000, 0};
    addOnceByBoth(plainWord.name, tallCellText(plainWord));
    // The cell of line breaks in a table in a cell: each size by both jobs.
    const int firstNestedCell = jobs.size();
    for (int lines : nestedCellLines) {
        for (bool accepted : {false, true}) {
            add(QStringLiteral("kestrow %1, the sample with a cell of %2 line breaks in a table in a cell")
                    .arg(accepted ? QLatin1String("-acceptedpdf (journal C)") : QLatin1String("-htmcoPdf"))
                    .arg(lines),
                sampleWithText(nestedCellText(lines)), accepted, QString(), journalCProduction);
            jobs.last().stop = largeStopSeconds;
        }
    }

    // Each table beside the plain word of as many letters, by each job.
    const int firstTableText = jobs.size();
    for (int s = 0; s < int(sizeof tableTexts / sizeof tableTexts[0]); ++s) {
        for (bool accepted : {false, true}) {
            const QString job = accepted ? QStringLiteral("-acceptedpdf") : QStringLiteral("-htmcoPdf");
            add(QStringLiteral("kestrow %1, the sample with %2").arg(job, QLatin1String(tableTexts[s].name)),
                sampleWithText(tableTextCif(s)), accepted, QString());
            jobs.last().rounds = 2;
            add(QStringLiteral("kestrow %1, the sample with a word of %2 letters").arg(job).arg(tableTexts[s].letters),
                sampleWithText(QByteArray(tableTexts[s].letters, 'q')), accepted, QString());
            jobs.last().rounds = 2;
        }
    }

    // Round after round, so that a busy moment of the machine falls on
    // every job; one that failed or was stopped is not run again.
    for (int round = 0; round < 3; ++round) {
        for (Job &job : jobs) {
            if (job.failure.isEmpty() && round < job.rounds)
                runOnce(job, environment);
        }
    }

    for (int k = 0; k < jobs.size(); ++k) {
        const Job &job = jobs.at(k);
        if (job.stopped) {
            report.stopped(job.label, job.stop * 1000, "ms");
            continue;
        }
        if (!report.check(job.label + QStringLiteral(" ran"), job.failure.isEmpty(),
                          job.failure.isEmpty() ? QStringLiteral("three runs") : job.failure))
            continue;
        const QString text = benchFiles::pdfText(job.pdf);
        QStringList expected{QLatin1String(abstractWords)};
        if (!job.shown.isEmpty())
            expected << job.shown;
        report.holds(job.label + QStringLiteral(": the abstract and the markup shown as written"), text, expected);
        if (k < firstLarge)
            report.atMost(job.label + QStringLiteral(" (best of 3)"), job.best * 1000, ceilingSeconds * 1000, "ms");
        else if (k < longTableJob && jobs.at(0).failure.isEmpty())
            report.atMost(job.label + QStringLiteral(" (best of 2), times the sample's print"), job.best / jobs.at(0).best,
                          timesTheSample, "times");
    }
    // Each shape's two sizes: the jobs after the sample alone, in pairs.
    for (int s = 0; s < int(sizeof shapes / sizeof shapes[0]); ++s) {
        const Job &smaller = jobs.at(1 + 2 * s);
        const Job &larger = jobs.at(2 + 2 * s);
        if (smaller.failure.isEmpty() && larger.failure.isEmpty())
            report.atMost(QStringLiteral("kestrow -htmcoPdf, %1: %2 beside %3")
                              .arg(QLatin1String(shapes[s].name))
                              .arg(shapes[s].sizes[1])
                              .arg(shapes[s].sizes[0]),
                          larger.best / smaller.best, sizeRatio, "times");
        else
            report.check(QStringLiteral("kestrow -htmcoPdf, %1: both sizes ran").arg(QLatin1String(shapes[s].name)),
                         false);
    }
    // The large shapes' two sizes, and each generated abstract beside the
    // one of half its size.
    const auto ratio = [&](int smaller, int larger, const QString &what, double limit = largeSizeRatio) {
        if (jobs.at(smaller).failure.isEmpty() && jobs.at(larger).failure.isEmpty())
            report.atMost(what, jobs.at(larger).best / jobs.at(smaller).best, limit, "times");
        else
            report.check(what + QStringLiteral(": both ran"), false);
    };
    for (int s = 0; s < int(sizeof largeShapes / sizeof largeShapes[0]); ++s)
        ratio(firstLarge + 2 * s, firstLarge + 2 * s + 1,
              QStringLiteral("kestrow -htmcoPdf, %1: %2 beside %3")
                  .arg(QLatin1String(largeShapes[s].name))
                  .arg(largeShapes[s].sizes[1])
                  .arg(largeShapes[s].sizes[0]));
    for (int g = 1; g < int(sizeof generatedSizes / sizeof generatedSizes[0]); ++g)
        ratio(firstGenerated + g - 1, firstGenerated + g,
              QStringLiteral("kestrow -htmcoPdf, generated abstracts: %1 kB beside %2 kB")
                  .arg(generatedSizes[g])
                  .arg(generatedSizes[g - 1]));
    reportUnclosedMarkers(report, jobs, firstUnclosedMarker);
    // Each beside the sample's print by its job.
    for (int k = firstNarrowColumn; k < firstCellLines; ++k) {
        const Job &sample = jobs.at((k - firstNarrowColumn) % 2 ? acceptedSample : 0);
        if (jobs.at(k).failure.isEmpty() && sample.failure.isEmpty())
            report.atMost(jobs.at(k).label + QStringLiteral(" (best of 2), times the sample's print"),
                          jobs.at(k).best / sample.best, narrowColumnTimesTheSample, "times");
    }
    // Of a long flow: no note of text left out, and the body of the
    // experimental table of the accepted article.
    const auto flowWhole = [&](const Job &job, bool accepted, const QString &text) {
        const int note = job.errors.indexOf(QLatin1String("The print did not print"));
        report.check(job.label + QStringLiteral(": no text left out"), note < 0,
                     note < 0 ? QString() : job.errors.mid(note, 200));
        if (accepted) {
            QStringList body;
            for (const char *cell : experimentalBody)
                body << QLatin1String(cell);
            report.holds(job.label + QStringLiteral(": the experimental table"), text, body);
        }
    };
    // Every character of the long flows printed once, and every table of
    // the accepted article, each beside the sample's print by its job.
    for (int k = firstLongFlow; k < firstSpanningRows; ++k) {
        const Job &job = jobs.at(k);
        const bool accepted = (k - firstLongFlow) % 2;
        const Job &sample = jobs.at(accepted ? acceptedSampleC : 0);
        if (!job.failure.isEmpty() || !sample.failure.isEmpty())
            continue;
        const LongFlow &shape = longFlows[(k - firstLongFlow) / 2];
        const QLatin1Char counted(shape.counted);
        const QString text = benchFiles::pdfText(job.pdf);
        const int printed = text.count(counted) - benchFiles::pdfText(sample.pdf).count(counted);
        report.check(job.label + QStringLiteral(": every character printed once"), printed == shape.count,
                     QStringLiteral("%1 of %2").arg(printed).arg(shape.count));
        flowWhole(job, accepted, text);
        report.atMost(job.label + QStringLiteral(", times the sample's print"), job.best / sample.best,
                      longFlowTimesTheSample, "times");
    }
    // Every letter "q" of job k once, besides those of the sample's print.
    const int sampleLetters = jobs.at(0).failure.isEmpty() ? benchFiles::pdfText(jobs.at(0).pdf).count(QLatin1Char('q')) : 0;
    const auto lettersOnce = [&](int k, int letters) {
        if (!jobs.at(k).failure.isEmpty() || !jobs.at(0).failure.isEmpty())
            return;
        const int printed = benchFiles::pdfText(jobs.at(k).pdf).count(QLatin1Char('q')) - sampleLetters;
        report.check(jobs.at(k).label + QStringLiteral(": every letter printed once"), printed == letters,
                     QStringLiteral("%1 of %2").arg(printed).arg(letters));
    };
    // Job k beside job besideJob, by the names of their shapes.
    const auto beside = [&](int k, const char *name, int besideJob, const char *besideName, double limit) {
        ratio(besideJob, k,
              QStringLiteral("kestrow -htmcoPdf, %1 beside %2").arg(QLatin1String(name)).arg(QLatin1String(besideName)),
              limit);
    };
    // The cells of line breaks and the words, and their times beside each
    // other.
    for (int k = firstCellLines; k < acceptedSampleC; ++k)
        lettersOnce(k, cellLines[k - firstCellLines].lines);
    for (const auto &target : cellLinesTargets)
        beside(firstCellLines + target.job, cellLines[target.job].name, firstCellLines + target.beside,
               cellLines[target.beside].name, target.ratio);
    // Every letter of the word once.
    for (int k = firstTallCell; k < firstNarrowColumn; ++k)
        lettersOnce(k, tallCells[k - firstTallCell].letters);
    // The rows a cell spans: every letter once, within their target of the
    // plain word of as many letters by the same job.
    for (int k = firstSpanningRows; k < plainWordOf100000; ++k) {
        const SpanningRows &shape = spanningRows[(k - firstSpanningRows) / 2];
        const int byJob = (k - firstSpanningRows) % 2;
        const Job &job = jobs.at(k);
        const Job &sample = jobs.at(byJob ? acceptedSampleC : 0);
        const Job &plain = jobs.at((shape.plain == 100000 ? plainWordOf100000 : firstLongFlow) + byJob);
        if (!job.failure.isEmpty() || !sample.failure.isEmpty() || !plain.failure.isEmpty())
            continue;
        const QString text = benchFiles::pdfText(job.pdf);
        const int printed = text.count(QLatin1Char('q')) - benchFiles::pdfText(sample.pdf).count(QLatin1Char('q'));
        const int letters = shape.rows * shape.words * shape.letters;
        report.check(job.label + QStringLiteral(": every letter printed once"), printed == letters,
                     QStringLiteral("%1 of %2").arg(printed).arg(letters));
        flowWhole(job, byJob, text);
        report.atMost(job.label + QStringLiteral(", times the plain word of %1 letters").arg(shape.plain),
                      job.best / plain.best, spanningRowsTimesThePlainWord, "times");
    }
    // And every word of the cell spanning rows (20 a row) once.
    for (int s = 0; s < int(sizeof largeShapes / sizeof largeShapes[0]); ++s) {
        for (int k = 0; k < 2 && QByteArray(largeShapes[s].name) == "a cell spanning rows"; ++k) {
            const Job &job = jobs.at(firstLarge + 2 * s + k);
            const int words = job.failure.isEmpty() ? benchFiles::pdfText(job.pdf).count(QLatin1String("word")) : -1;
            report.check(job.label + QStringLiteral(": every word printed once"), words == 20 * largeShapes[s].sizes[k],
                         QStringLiteral("%1 of %2").arg(words).arg(20 * largeShapes[s].sizes[k]));
        }
    }
    for (const auto &target : tallCellTargets)
        beside(firstTallCell + target.job, tallCells[target.job].name, firstTallCell + target.beside,
               tallCells[target.beside].name, target.ratio);
    // The cell in a table in a cell: every letter once, besides those of the
    // sample's print by its job, and the larger size beside the smaller.
    for (int k = firstNestedCell; k < firstNestedCell + 4; ++k) {
        const bool accepted = (k - firstNestedCell) % 2;
        const Job &job = jobs.at(k);
        const Job &sample = jobs.at(accepted ? acceptedSampleC : 0);
        if (!job.failure.isEmpty() || !sample.failure.isEmpty())
            continue;
        const int letters = nestedCellLines[(k - firstNestedCell) / 2];
        const int printed = benchFiles::pdfText(job.pdf).count(QLatin1Char('q')) -
                            benchFiles::pdfText(sample.pdf).count(QLatin1Char('q'));
        report.check(job.label + QStringLiteral(": every letter printed once"), printed == letters,
                     QStringLiteral("%1 of %2").arg(printed).arg(letters));
        if (k >= firstNestedCell + 2)
            ratio(k - 2, k, job.label + QStringLiteral(" beside %1").arg(nestedCellLines[0]), nestedCellSizeRatio);
    }
    // Every letter of each table once, besides those of the sample's print
    // by its job, and its time beside the plain word's.
    for (int k = firstTableText; k + 1 < jobs.size(); k += 2) {
        const Job &table = jobs.at(k);
        const Job &sample = jobs.at((k - firstTableText) / 2 % 2 ? acceptedSample : 0);
        if (!table.failure.isEmpty() || !sample.failure.isEmpty())
            continue;
        const int letters = tableTexts[(k - firstTableText) / 4].letters;
        const int printed = benchFiles::pdfText(table.pdf).count(QLatin1Char('q')) -
                            benchFiles::pdfText(sample.pdf).count(QLatin1Char('q'));
        report.check(table.label + QStringLiteral(": every letter printed once"), printed == letters,
                     QStringLiteral("%1 of %2").arg(printed).arg(letters));
        ratio(k + 1, k, table.label + QStringLiteral(" beside the word of as many letters"), tableTextTimesThePlainWord);
    }
    return report.exitCode();
}
