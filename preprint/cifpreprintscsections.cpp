// The interactive page between the data-block tables and the assembly: the
// comparison table, the numbered body sections with their contents entries,
// and the borders the print pages give their tables.
#include "preprint/cifpreprintsc.h"

#include "common/htmlcontent.h"
#include "convert/pageedit.h"
#include "convert/showntext.h"

#include <QRegularExpression>

namespace {


// Case-insensitive, shortest match, the dot matching line breaks too.
QRegularExpression borderPattern(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption |
                                           QRegularExpression::InvertedGreedinessOption);
}

} // namespace

void cifPreprintsC::pageCompareTable(PreprintRun *run)
{
    const QString div = QStringLiteral("div");
    const QString remove = QStringLiteral("delete");
    const bool compare = variantWithTablesC(run->variant) || run->exptlTableListed;
    run->compareTable.clear();
    run->removedExptlTables.clear();
    run->removedTitles.clear();
    if (!compare && !run->tablesListed)
        return;
    if (compare)
        run->compareTable = getDataCompareTable(2, QStringList(), QString(), QStringList(), 0, -1);
    run->removedExptlTables = getElementsByTagClass(&run->articleStructures, div, QStringLiteral("_exptl_publ"), remove);
    run->removedTitles = getElementsByTagClass(&run->articleStructures, div, QStringLiteral("structuretitle"), remove);
    if (compare)
        run->articleStructures.prepend(run->compareTable);
    if (run->tablesListed)
        placeListedTables(run);
}

QString cifPreprintsC::bodyNumber(const QString &element, int numbers[3])
{
    if (element == QLatin1String("section")) {
        ++numbers[0];
        numbers[1] = numbers[2] = 0;
        return QString::number(numbers[0]) + ". ";
    }
    if (element == QLatin1String("subsection")) {
        ++numbers[1];
        numbers[2] = 0;
        return QString::number(numbers[0]) + "." + QString::number(numbers[1]) + ". ";
    }
    if (element == QLatin1String("subsubsection")) {
        ++numbers[2];
        return QString::number(numbers[0]) + "." + QString::number(numbers[1]) + "." + QString::number(numbers[2]) + ". ";
    }
    return QString();
}

bool cifPreprintsC::sectionShows(const PreprintRun &run, int index)
{
    // The levels of the body loop's elements, outermost first.
    static const QStringList levels{QStringLiteral("section"), QStringLiteral("subsection"),
                                    QStringLiteral("subsubsection")};
    const int level = levels.indexOf(run.bodyElements.value(index));
    for (int i = index; i < run.bodyContents.size(); ++i) {
        if (i > index && levels.indexOf(run.bodyElements.value(i)) <= level)
            break;
        if (htmlContent::showsContent(run.bodyContents.at(i)))
            return true;
    }
    return false;
}

void cifPreprintsC::bodySectionTexts(const PreprintRun &run, bool numbered, QString *print, QString *page,
                                     QString *contents, int *sectionNumber, int *printSectionNumber)
{
    // The page numbers every section; the print counts only those it shows,
    // as a printed paper has no gaps in its numbers.
    int numbers[3] = {0, 0, 0};
    int printedNumbers[3] = {0, 0, 0};
    const auto numberOf = [&run, numbered](const QString &element, int counted[3]) {
        if (!numbered)
            return QString();
        QString prefix = bodyNumber(element, counted);
        if (run.mode == QLatin1String("E"))
            prefix.prepend(QLatin1Char('S'));
        return prefix;
    };
    const auto heading = [](const QString &prefix, const QString &title) -> QString {
        return "<div class=\"heading3wrap\"><p class=\"heading3\">" + prefix + title +
               "</p></div><!-- endheading3wrapdiv -->";
    };
    for (int i = 0; i < run.bodyContents.size(); ++i) {
        const QString title = run.bodyTitles.value(i);
        const QString text = run.bodyContents.at(i);
        if (numbered ? (title.isEmpty() && text.isEmpty()) : title.isEmpty())
            continue;
        const QString prefix = numberOf(run.bodyElements.value(i), numbers);
        const QString id = "_publ_body_contents_" + QString::number(i);
        // A printed heading cannot be filled in: the print page leaves out
        // a section that shows nothing, nor do its subsections. The
        // interactive page keeps it as the place to write it.
        if (sectionShows(run, i))
            *print += heading(numberOf(run.bodyElements.value(i), printedNumbers), title) + text;
        *page += "<div id=\"" + id + "_div\">" + heading(prefix, title) + tagGeometry(text) + "</div>";
        // The title is converted CIF text: the link's title holds its
        // characters, and its anchors, which would end the link, stay out.
        *contents += "<li class=\"contents\"><a title=\"" + shownText::asAttribute(title) + "\" href=\"#" + id + "\">" +
                     prefix + pageEdit::withoutElement(title, u"a") + "</a></li>\n";
    }
    if (sectionNumber)
        *sectionNumber = numbers[0];
    if (printSectionNumber)
        *printSectionNumber = printedNumbers[0];
}

void cifPreprintsC::pageSections(PreprintRun *run)
{
    pageCompareTable(run);
    run->articleContentsList = QStringLiteral("<li class=\"contents\"><a title=\"Abstract\" href=\"#abstract\">Abstract</a></li>\n");
    run->printBodySections.clear();
    run->pageBodySections.clear();
    run->bodyContentsEntries.clear();
    bodySectionTexts(*run, true, &run->printBodySections, &run->pageBodySections, &run->bodyContentsEntries,
                     &run->sectionNumber, &run->printSectionNumber);
}

void cifPreprintsC::printTableBorders(QString *text)
{
    static const QString div = QStringLiteral("(<div\\s+[^>]*class=\"tablewrap");
    text->replace(borderPattern(div + "(?:crystaldata|datacollection|refinementdata)(?:sup|short|long)?\"[^>]*>.*<table\\b)"),
                  QStringLiteral("\\1 border=\"10\" "));
    const QRegularExpression modulated = borderPattern(div + "geom(short|long|sup)?\"[^>]*>.*<!--\\s+modstruct\\s+--><table\\b)");
    if (text->contains(modulated))
        text->replace(modulated, QStringLiteral("\\1 border=\"2\" "));
    else
        text->replace(borderPattern(div + "geom(?:short|long|sup)?\"[^>]*>.*<table\\b)"), QStringLiteral("\\1 border=\"1\" "));
    text->replace(borderPattern(div + "hbonds(short|long|sup)?\"[^>]*>.*<table\\b)"), QStringLiteral("\\1 border=\"2\" "));
    text->replace(borderPattern(div + "(coords|adps)\"[^>]*>.*<table\\b)"), QStringLiteral("\\1 border=\"2\" width=\"100%\" "));
    text->replace(borderPattern(div + "(xtable|exptl)\"[^>]*>.*<table\\b)"), QStringLiteral("\\1 border=\"1\" "));
    text->replace(borderPattern(QStringLiteral("(<table\\s[^>]*border=\"\\d+\"[^>]+)border=\"\\d+\"([^>]*>)")),
                  QStringLiteral("\\1 \\2"));
}
