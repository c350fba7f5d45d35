/*
 * Checks the figures of a preprint page: the hidden blocks and the table of thumbnails that
 * getPreprintHtmlFigs writes, and the pictures that getFigs finds beside a CIF. Hidden blocks come
 * from the layer's figureList and schemeList, thumbnails from the names of files in the folder
 * passed last and from the captions in the CIF. The tests of the hidden blocks pass an empty
 * folder, and those of the thumbnails put nothing in the lists, so each part is seen alone.
 */
#include "pagenodes.h"
#include "preprintfixture.h"

#include "common/textescape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextImageFormat>

namespace
{

// Two captions parted by a blank line. There is none for a third figure, which one row of the
// thumbnails relies on.
const QString captions = QStringLiteral("_publ_section_figure_captions\n;\nFig. 1. The molecule.\n\n"
                                        "Fig. 2. The packing.\n;\n");

// Opening for writing creates the file, and it stays empty: for the thumbnails only the names
// matter.
void touch(const QString &folder, const QString &name)
{
    QFile file(folder + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
}

// One image frame of an image of the given size, written into folder.
CifHtmImageFrame frame(const QString &folder, int width, int height)
{
    // The picture is really written, at the size asked for. The format gets its name but no width
    // or height, so the print size has to be worked out from the picture.
    CifHtmImageFrame image;
    image.file = folder + QStringLiteral("/image%1x%2.png").arg(width).arg(height);
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(image.file);
    QTextImageFormat format;
    format.setName(image.file);
    image.format = format;
    return image;
}

} // namespace

class FiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void printSize_data();
    void printSize();
    void thumbnails_data();
    void thumbnails();
    void nothingToShow();
    void captionWithComment();
    void captionsAsTheCifHoldsThem();
    void figuresOnlyFromTheFolder();
};

// The sizes fit a box 470 wide and 590 high, keep their proportions and are not enlarged. 940 x
// 600 is halved to 470 x 300; 1000 x 2000 is bound by its height and becomes 295 x 590.
void FiguresTest::printSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("size");
    QTest::newRow("wide") << 940 << 600 << " height=\"300\" width=\"470\" ";
    QTest::newRow("tall") << 1000 << 2000 << " height=\"590\" width=\"295\" ";
    // 590 / 3 is 196.666..., written with six significant digits.
    QTest::newRow("six digits") << 1000 << 3000 << " height=\"590\" width=\"196.667\" ";
    QTest::newRow("small") << 400 << 300 << " height=\"300\" width=\"400\" ";
    // A width of 0 makes printSize use a frame with a file name only; the tag then has no size,
    // just one space before src.
    QTest::newRow("no image format") << 0 << 0 << " ";
}

// Figures and schemes at print size in their hidden blocks, the figures
// numbered by their places in the list.
void FiguresTest::printSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, size);
    PreprintFixture f(QStringLiteral("data_p\n_cell_length_a 5\n"));
    CifGraphic figure;
    // The "Figure 1: " in front is not part of the caption shown: the heading on the page is made
    // from the place in the list.
    figure.caption = QStringLiteral("Figure 1: A C1-N2 bond.");
    CifHtmImageFrame image;
    image.file = QStringLiteral("a.png");
    figure.frames << (width ? frame(f.folder.path(), width, height) : image);
    // The second figure is empty, without frames or caption. It still takes number 2, and its
    // caption is shown as "?".
    f.layer.figureList << figure << CifGraphic();
    f.layer.schemeList << figure;
    const QString html = f.layer.getPreprintHtmlFigs(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"), QString());
    const QString source = QStringLiteral("src=\"") + figure.frames.first().file + QStringLiteral("\" /></p>");
    // The block of schemes opens the page and holds the image alone, with no heading or caption,
    // although the same figure was given with one.
    QVERIFY(html.startsWith(QStringLiteral("\n\n<!-- <div class=\"trovschemes\" style=\"display:none;\"><p "
                                           "align=\"center\"><img") +
                            size + source + QStringLiteral("</div> -->\n\n")));
    QVERIFY(html.contains(QStringLiteral("<div class=\"figurewrap\"><p class=\"figureimage\" align=\"center\"><img") + size +
                          source + QStringLiteral("<p class=\"figureheading\"><a name=\"figure1\" href=\"#figure1\" "
                                                  "></a>Figure 1</p><p class=\"figurecaption\">A C1-N2 bond.</p></div>")));
    QVERIFY(html.contains(QStringLiteral("</a>Figure 2</p><p class=\"figurecaption\">?</p></div>")));
    // Hidden blocks add no line to the contents; only the visible section does.
    QVERIFY(f.layer.contentsList.isEmpty());
}

void FiguresTest::thumbnails_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("rows"); // "label|page", or "all|..." for one row with every thumbnail
    QTest::newRow("a row each") << "Vexa" << QStringList{"paperfig1.html", "paperfig2.html"} << captions
                                << QStringList{"Fig. 1.   The molecule.|paperfig1.html",
                                               "Fig. 2.   The packing.|paperfig2.html"};
    // The second row takes its number 3 from the file name. The CIF has no caption for it, so the
    // label ends right after the number, and the caption of figure 2 gets no row.
    QTest::newRow("numbers from the names") << "Vexa" << QStringList{"paperfig1.html", "paperfig3.html"} << captions
                                            << QStringList{"Fig. 1.   The molecule.|paperfig1.html",
                                                           "Fig. 3.</font>|paperfig3.html"};
    // The letter in "2a" changes the whole table: figure 1 moves into the shared row too.
    QTest::newRow("a letter puts all in one row") << "Vexa" << QStringList{"paperfig1.html", "paperfig2a.html"}
                                                  << captions << QStringList{"all|paperfig1.html|paperfig2a.html"};
    // The link goes to a page with the base name of the image, although no such page is in the
    // folder.
    QTest::newRow("image links to its page") << "Vexa" << QStringList{"paperfig1.tif", "paperfig2.gif"} << captions
                                             << QStringList{"Fig. 1.   The molecule.|paperfig1.html",
                                                            "Fig. 2.   The packing.|paperfig2.html"};
    // In this mode the page "2a" and the GIF do not count, so there is no shared row, and figure 2
    // comes from its TIFF.
    QTest::newRow("production form: pages without letters, TIFF only")
        << "C-" << QStringList{"paperfig1.html", "paperfig2a.html", "paperfig2.gif", "paperfig2.tif"} << captions
        << QStringList{"Fig. 1.   The molecule.|paperfig1.html", "Fig. 2.   The packing.|paperfig2.html"};
    // Without files the captions still make a section, in one row, where the blank line between
    // them becomes two line breaks.
    QTest::newRow("captions only") << "Vexa" << QStringList() << captions
                                   << QStringList{"caption|The molecule.<br /><br />Fig. 2. The packing."};
}

void FiguresTest::thumbnails()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, files);
    QFETCH(QString, cif);
    QFETCH(QStringList, rows);
    PreprintFixture f(QStringLiteral("data_p\n") + cif);
    for (const QString &name : files)
        touch(f.folder.path(), name);
    const QString html = f.layer.getPreprintHtmlFigs(mode, QString(), QStringLiteral("paper"), f.folder.path());
    // One contents line for the section, whichever form the table takes.
    QCOMPARE(f.layer.contentsList,
             QStringList{QStringLiteral("<li class=\"figures\"><a title=\"Figures\" href=\"#figures\">Figures</a></li>")});
    // Keeps the hidden blocks and the rest of the page out of the count of rows.
    const QString section = html.left(html.indexOf(QStringLiteral("<!-- endfiguresdiv -->")));
    // Each piece after the first starts a table row; mid(1) drops what stands before the first
    // row.
    const QStringList found = section.split(QStringLiteral("<tr>"), Qt::SkipEmptyParts).mid(1);
    // QCOMPARE leaves the function when it fails, so the loop below can index found by the
    // positions in rows.
    QCOMPARE(found.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList parts = rows.at(i).split(QLatin1Char('|'));
        if (parts.first() == QLatin1String("caption")) {
            QVERIFY2(found.at(i).contains(parts.at(1)), qPrintable(found.at(i)));
            continue;
        }
        // The thumbnail is compared only up to "./paperfig", as its file may have another ending
        // than the page it links to.
        for (const QString &page : parts.mid(1))
            QVERIFY2(found.at(i).contains(QStringLiteral("<a href=\"./") + page + QStringLiteral("\"><img width=\"100\" src=\"./paperfig")),
                     qPrintable(found.at(i)));
        // A shared row has no label of a single figure to compare.
        if (parts.first() != QLatin1String("all"))
            QVERIFY2(found.at(i).contains(QStringLiteral("<font size=\"2\">") + parts.first()), qPrintable(found.at(i)));
    }
}

// No figure files and no captions: no section and no contents line.
void FiguresTest::nothingToShow()
{
    PreprintFixture f(QStringLiteral("data_p\n_cell_length_a 5\n"));
    // The name does not begin with "paper", the base name passed below, so this file is no figure
    // of the page.
    touch(f.folder.path(), QStringLiteral("otherfig1.html"));
    QCOMPARE(f.layer.getPreprintHtmlFigs(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"), f.folder.path()),
             QStringLiteral("\n\n"));
    QVERIFY(f.layer.contentsList.isEmpty());
}

// A caption may hold a comment of its own (the conversion of CIF markup
// keeps it): the hidden block of figures stays one comment on the page,
// and its text reads back with the caption's comment.
void FiguresTest::captionWithComment()
{
    PreprintFixture f(QStringLiteral("data_p\n_cell_length_a 5\n"));
    CifGraphic figure;
    figure.caption = QStringLiteral("Figure 1: The molecule <!-- as refined --> in the cell.");
    CifHtmImageFrame image;
    image.file = QStringLiteral("a.png");
    figure.frames << image;
    f.layer.figureList << figure;
    const QString html = f.layer.getPreprintHtmlFigs(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"), QString());
    // If the caption's "-->" reached the page as it is, it would end the hidden block early and
    // the rest would show up as further nodes.
    parsedPage page(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
    const QStringList nodes = page.nodes();
    // The three elements and one comment. The parser adds the head by itself, as the page has
    // none.
    QCOMPARE(nodes.size(), 4);
    QCOMPARE(nodes.mid(0, 3), QStringList({"<html", "<head", "<body"}));
    QVERIFY2(nodes.at(3).startsWith(QStringLiteral("! <div class=\"trovfigs\"")), qPrintable(nodes.join('\n')));
    // commentText gives back the text of the block as it was before it was put into a comment,
    // with the caption's own comment whole.
    QVERIFY(textEscape::commentText(nodes.at(3)).contains(
        QStringLiteral("<p class=\"figurecaption\">The molecule <!-- as refined --> in the cell.</p></div></div> ")));
}

// An image added without a caption holds a place in the list until the
// caption is written into the CIF: the page takes the caption the CIF holds.
void FiguresTest::captionsAsTheCifHoldsThem()
{
    // The CIF has two captions and the list one figure, which takes the first by its place.
    PreprintFixture f(QStringLiteral("data_p\n_cell_length_a 5\n") + captions);
    CifGraphic figure;
    figure.caption = QStringLiteral("[ADD CAPTION]");
    figure.frames << frame(f.folder.path(), 40, 30);
    f.layer.figureList << figure;
    const QString html = f.layer.getPreprintHtmlFigs(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"), QString());
    const QString hidden = textEscape::commentText(html);
    QVERIFY2(hidden.contains(QLatin1String("<p class=\"figurecaption\">The molecule.</p>")), qPrintable(hidden));
    // The placeholder must be nowhere on the page, hidden or visible.
    QVERIFY(!html.contains(QLatin1String("[ADD CAPTION]")));
}

// The figures beside a received CIF are its folder's files: a figure's
// name that is a link leading out of the folder is no figure, one leading
// to a file of the folder is.
void FiguresTest::figuresOnlyFromTheFolder()
{
    PreprintFixture f(QStringLiteral("data_p\n_cell_length_a 5\n"));
    QTemporaryDir elsewhere;
    const QString folder = f.folder.path();
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder + QStringLiteral("/paperfig1.png")));
    // This picture lies in a subfolder under a name that is no figure's; it can be found only
    // through the link paperfig3.png made below.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("figs")) && picture.save(folder + QStringLiteral("/figs/third.png")));
    QVERIFY(picture.save(elsewhere.path() + QStringLiteral("/private.png")));
    // The name fits a figure and the target is a good picture, so only the place it leads to can
    // rule it out.
    QVERIFY(QFile::link(elsewhere.path() + QStringLiteral("/private.png"), folder + QStringLiteral("/paperfig2.png")));
    QVERIFY(QFile::link(folder + QStringLiteral("/figs/third.png"), folder + QStringLiteral("/paperfig3.png")));
    const QList<CifGraphic> figures = f.layer.getFigs(folder + QStringLiteral("/paper.cif"), 0);
    QStringList shown;
    for (const CifGraphic &figure : figures) {
        // sourceFile keeps the name of the link, not of its target: the third picture is listed as
        // paperfig3.png, not third.png.
        for (const CifHtmImageFrame &image : figure.frames)
            shown << QFileInfo(image.sourceFile).fileName();
    }
    // Figure 2 is left out without stopping the search, so figure 3 after it is still found. The
    // outer parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(shown, (QStringList{"paperfig1.png", "paperfig3.png"}));
}

KESTROW_TEST(FiguresTest)
#include "figurestest.moc"
