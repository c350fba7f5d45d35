#include "print/exportimages.h"

#include "programoutput.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>

// The pictures an RTF of a page carries: the paper's own images, found by
// their absolute path or file address, and no other.
class ExportImagesTest : public QObject
{
    Q_OBJECT

private slots:
    void rtfPictures_data();
    void rtfPictures();
    void htmlCopies_data();
    void htmlCopies();
    void repeatedPictures_data();
    void repeatedPictures();
    void picturesWithinBudget_data();
    void picturesWithinBudget();
};

namespace
{

// The paper's folder with its image "own.png" and "linked.png", a link to a
// picture of the folder "outside" beside it, which a received folder may
// hold under a name the program found a picture under before.
struct PaperImages {
    PaperImages()
        : base(QDir(temporary.path()).canonicalPath()), paper(base + QStringLiteral("/paper")),
          outside(base + QStringLiteral("/outside"))
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        made = QDir().mkpath(paper) && QDir().mkpath(outside) && image.save(paper + QStringLiteral("/own.png")) &&
               image.save(paper + QStringLiteral("/other.png")) && image.save(outside + QStringLiteral("/o.png")) &&
               QFile::link(outside + QStringLiteral("/o.png"), paper + QStringLiteral("/linked.png")) &&
               QFile::link(outside, paper + QStringLiteral("/lnk"));
    }
    QStringList own() const { return {paper + QStringLiteral("/own.png"), paper + QStringLiteral("/linked.png")}; }
    QTemporaryDir temporary;
    const QString base;
    const QString paper;
    const QString outside;
    bool made = false;
};

} // namespace

void ExportImagesTest::rtfPictures_data()
{
    QTest::addColumn<QString>("html"); // %1: the folder of the paper's image "own.png"
    QTest::addColumn<int>("pictures");
    QTest::newRow("by its path") << "<p>a<img src=\"%1/own.png\" />b</p>" << 1;
    QTest::newRow("by its file address") << "<p>a<img src=\"file://%1/own.png\" />b</p>" << 1;
    QTest::newRow("by a path of the page's folder") << "<p>a<img src=\"./own.png\" />b</p>" << 0;
    QTest::newRow("twice") << "<p><img src=\"%1/own.png\" /><img src=\"%1/own.png\" /></p>" << 2;
    QTest::newRow("an image of another file") << "<p>a<img src=\"%1/other.png\" />b</p>" << 0;
    QTest::newRow("an address") << "<p>a<img src=\"http://127.0.0.1:9/own.png\" />b</p>" << 0;
    // A text cannot place a picture by spelling the marker the pictures
    // wait behind during the conversion.
    QTest::newRow("the marker as text") << "<p>[kestrow-picture-0]<img src=\"%1/own.png\" /></p>" << 1;
    QTest::newRow("the marker around markup the conversion leaves out")
        << "<p>[kestrow<span></span>-picture-0]<img src=\"%1/own.png\" /></p>" << 1;
    // Its name was a picture of the paper's when the program found it.
    QTest::newRow("a paper image that has become a link out") << "<p>a<img src=\"%1/linked.png\" />b</p>" << 0;
}

void ExportImagesTest::rtfPictures()
{
    QFETCH(QString, html);
    QFETCH(int, pictures);
    const PaperImages images;
    QVERIFY(images.made);
    const QString rtf = exportImages::rtf(QString(html).replace(QLatin1String("%1"), images.paper), QString(),
                                          htmlToRtf::Source::Preprint, images.own());
    QCOMPARE(rtf.count(QLatin1String("{\\pict\\pngblip\\picw4\\pich3")), pictures);
    // No marker of the conversion's is left; a text's own stays as it reads.
    QCOMPARE(rtf.count(QLatin1String("[kestrow-picture-")),
             QString(html).remove(QRegExp(QStringLiteral("<[^>]*>"))).count(QLatin1String("[kestrow-picture-")));
    QVERIFY(!rtf.contains(QLatin1String("own.png")) && !rtf.contains(QLatin1String("\\field")));
}

void ExportImagesTest::htmlCopies_data()
{
    QTest::addColumn<QString>("html");     // %1: the paper's folder, %2: the folder outside
    QTest::addColumn<QString>("exported"); // the page written beside page.htm
    QTest::addColumn<bool>("copied");      // own.png copied beside it
    QTest::newRow("the paper's image") << "<img src=\"%1/own.png\" />" << "<img src=\"page_own.png\" />" << true;
    QTest::newRow("a paper image that has become a link out")
        << "<img src=\"%1/linked.png\" />" << "<img src=\"%1/linked.png\" />" << false;
    QTest::newRow("another picture of the paper's") << "a<img src=\"other.png\" />b" << "a<img src=\"other.png\" />b"
                                                    << false;
    QTest::newRow("another, through a link out") << "a<img src=\"lnk/o.png\" alt=\"o\" />b" << "ab" << false;
    QTest::newRow("another, through a link out, bare") << "a<img src=lnk/o.png>b" << "ab" << false;
    QTest::newRow("another, by its whole path") << "a<img src=\"%1/other.png\" />b" << "a<img src=\"%1/other.png\" />b"
                                                << false;
    QTest::newRow("another, by a whole path elsewhere") << "a<img src=\"%2/o.png\" />b" << "ab" << false;
    QTest::newRow("another, by a file address elsewhere") << "a<img src='file://%2/o.png'>b" << "ab" << false;
    QTest::newRow("an address of the web") << "<img src=\"http://127.0.0.1:9/o.png\" />"
                                           << "<img src=\"http://127.0.0.1:9/o.png\" />" << false;
}

// The page exported beside the paper copies the paper's own images beside
// it, read from where the program found them, and names no other picture
// that leads out of the paper's folder.
void ExportImagesTest::htmlCopies()
{
    QFETCH(QString, html);
    QFETCH(QString, exported);
    QFETCH(bool, copied);
    const PaperImages images;
    QVERIFY(images.made);
    QStringList failed;
    const auto placed = [&](QString text) {
        return text.replace(QLatin1String("%1"), images.paper).replace(QLatin1String("%2"), images.outside);
    };
    const QString target = images.paper + QStringLiteral("/page.htm");
    QCOMPARE(exportImages::copiedBeside(placed(html), target, images.own(), &failed, images.paper), placed(exported));
    QCOMPARE(QFile::exists(images.paper + QStringLiteral("/page_own.png")), copied);
    QVERIFY(!QFile::exists(images.paper + QStringLiteral("/page_linked.png")));
}

void ExportImagesTest::repeatedPictures_data()
{
    QTest::addColumn<int>("side");    // of the square picture
    QTest::addColumn<int>("carried"); // of its 100 places, those that carry it
    QTest::newRow("a small picture in every place") << 4 << 100;
    QTest::newRow("a large picture once, then its name") << 500 << 1;
}

// A picture placed again and again (an equation cited in every sentence) is
// carried again only within a bound: the RTF of many places stays within
// twice the RTF of one, the further places show the picture's name, the
// note says so once, and a reader reads the RTF.
void ExportImagesTest::repeatedPictures()
{
    QFETCH(int, side);
    QFETCH(int, carried);
    const int places = 100;
    QTemporaryDir temporary;
    const QString folder = QDir(temporary.path()).canonicalPath();
    // Noise, which no compression makes smaller.
    QImage noise(side, side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    }
    const QString file = folder + QStringLiteral("/object_90_tex.png");
    QVERIFY(noise.save(file));
    const QString place = QStringLiteral("<img src=\"%1\" /> and ").arg(file);
    const auto rtfOf = [&](int count, QString *note) {
        return exportImages::rtf(QStringLiteral("<p>Text ") + place.repeated(count) + QStringLiteral("</p>"), QString(),
                                 htmlToRtf::Source::Preprint, {file}, QStringList(), note);
    };
    QString note;
    const QString once = rtfOf(1, &note);
    QVERIFY(note.isEmpty());
    const QString often = rtfOf(places, &note);
    QCOMPARE(often.count(QLatin1String("{\\pict\\pngblip")), carried);
    QCOMPARE(often.count(QLatin1String("[object_90_tex]")), places - carried);
    if (carried < places) {
        QVERIFY2(often.size() <= 2 * once.size(), qPrintable(QStringLiteral("%1 %2").arg(often.size()).arg(once.size())));
        QCOMPARE(note.count(QLatin1String("object_90_tex.png")), 1);
    } else {
        QVERIFY2(note.isEmpty(), qPrintable(note));
    }

    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    QFile written(folder + QStringLiteral("/paper.rtf"));
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(often.toLatin1());
    written.close();
    const QString read = programOutput(QStringLiteral("unrtf"), {QStringLiteral("--text"), written.fileName()});
    QCOMPARE(read.count(QLatin1String(" and ")), places);
    QCOMPARE(read.count(QLatin1String("[object_90_tex]")), places - carried);
}

void ExportImagesTest::picturesWithinBudget_data()
{
    QTest::addColumn<int>("side");     // of each square picture
    QTest::addColumn<int>("pictures"); // how many different pictures
    QTest::addColumn<int>("files");    // how many files hold each, each placed once
    QTest::newRow("one picture in many files, carried once") << 500 << 1 << 60;
    QTest::newRow("many different pictures") << 800 << 24 << 1;
}

// The pictures of an RTF take no more than its budget, whatever their
// number: files that hold the same picture (equations of one TeX rendered
// under many names) are carried as one picture placed again, and past the
// budget a place shows its picture's name; the note says so once.
void ExportImagesTest::picturesWithinBudget()
{
    QFETCH(int, side);
    QFETCH(int, pictures);
    QFETCH(int, files);
    QTemporaryDir temporary;
    const QString folder = QDir(temporary.path()).canonicalPath();
    QRandomGenerator random(11);
    QStringList paperImages;
    QString html = QStringLiteral("<p>Text ");
    qint64 pictureSize = 0;
    for (int p = 0; p < pictures; ++p) {
        // Noise, which no compression makes smaller.
        QImage noise(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        }
        for (int f = 0; f < files; ++f) {
            const QString file = folder + QStringLiteral("/object_%1_tex.png").arg(p * files + f + 1);
            QVERIFY(noise.save(file));
            paperImages.append(file);
            html += QStringLiteral("<img src=\"%1\" /> and ").arg(file);
        }
        if (p == 0) {
            QString note;
            pictureSize = exportImages::rtf(QStringLiteral("<img src=\"%1\" />").arg(paperImages.first()), QString(),
                                            htmlToRtf::Source::Preprint, paperImages, QStringList(), &note)
                              .size();
        }
    }
    QString note;
    const QString rtf =
        exportImages::rtf(html + QStringLiteral("</p>"), QString(), htmlToRtf::Source::Preprint, paperImages, QStringList(), &note);
    const int places = pictures * files;
    const int carried = rtf.count(QLatin1String("{\\pict\\pngblip"));
    QVERIFY2(carried >= 1 && carried < places, qPrintable(QString::number(carried)));
    QCOMPARE(rtf.count(QRegExp(QStringLiteral("\\[object_\\d+_tex\\]"))), places - carried);
    if (pictures == 1)
        QCOMPARE(carried, 1);
    QVERIFY2(rtf.size() <= exportImages::picturesBudget + 2 * pictureSize,
             qPrintable(QStringLiteral("%1 %2").arg(rtf.size()).arg(pictureSize)));
    QCOMPARE(note.count(QLatin1String("places of pictures")), 1);
}

KESTROW_TEST(ExportImagesTest)
#include "exportimagestest.moc"
