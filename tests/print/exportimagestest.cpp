#include "print/exportimages.h"

#include "testrunner.h"

#include <QDir>
#include <QImage>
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
};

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
}

void ExportImagesTest::rtfPictures()
{
    QFETCH(QString, html);
    QFETCH(int, pictures);
    QTemporaryDir folder;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(folder.filePath("own.png")));
    QVERIFY(image.save(folder.filePath("other.png")));
    const QString rtf = exportImages::rtf(QString(html).replace(QLatin1String("%1"), folder.path()), QString(),
                                          htmlToRtf::Source::Preprint, {folder.filePath("own.png")});
    QCOMPARE(rtf.count(QLatin1String("{\\pict\\pngblip\\picw4\\pich3")), pictures);
    QVERIFY(!rtf.contains(QLatin1String("[kestrow-picture-")));
    QVERIFY(!rtf.contains(QLatin1String("own.png")) && !rtf.contains(QLatin1String("\\field")));
}

KESTROW_TEST(ExportImagesTest)
#include "exportimagestest.moc"
