#include "common/procthread.h"
#include "dialogs/logform.h"
#include "preprint/ciffigs.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFormat>
#include <QWidget>

namespace
{

// The figure layer bound to a CIF text, as the main window binds it to the
// CIF pane, with a folder for the CIF's image files and a working folder.
struct FigureFixture {
    explicit FigureFixture(const QString &text = QStringLiteral("data_p\n_cell_length_a 5\n"))
    {
        cif.setPlainText(text);
        figs.setTextEdit(&cif);
        figs.datablocks = figs.getDatablocks();
        figs.scratchFolder = work.path();
    }
    QString cifPath(const QString &name = QStringLiteral("paper.cif")) const
    {
        return folder.path() + QLatin1Char('/') + name;
    }
    // An image file of the given width (height 40) beside the CIF; width 0
    // writes a file that is no image.
    QString image(const QString &name, int width = 100) const
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        if (width == 0) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("not an image");
            return path;
        }
        QImage picture(width, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(path);
        return path;
    }

    QWidget owner;
    QTextDocument cif;
    cifFigs figs{&owner};
    QTemporaryDir folder;
    QTemporaryDir work;
};

// "N:file,file|N+1:..." of the figures' images by the name found; a "*"
// marks an image shown through a copy in the working folder.
QString describe(const QList<CifGraphic> &list, const QString &work)
{
    QStringList figures;
    for (const CifGraphic &figure : list) {
        QStringList images;
        for (const CifHtmImageFrame &image : figure.frames) {
            QString name = QFileInfo(image.sourceFile).fileName();
            if (image.file != image.sourceFile && image.file.startsWith(work + QLatin1Char('/')) &&
                QFileInfo(image.file).fileName().startsWith(QLatin1Char('K')))
                name += QLatin1Char('*');
            images.append(name);
        }
        figures.append(QString::number(figure.number + 1) + QLatin1Char(':') + images.join(QLatin1Char(',')));
    }
    return figures.join(QLatin1Char('|'));
}

QString captionsCif(const QString &captions)
{
    return QStringLiteral("data_p\n_publ_section_figure_captions\n;\n") + captions + QStringLiteral("\n;\n");
}

} // namespace

class FigureListTest : public QObject
{
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void captionsKeepTheirImages();
    void filesBesideTheCif_data();
    void filesBesideTheCif();
    void wideImagesShownThroughACopy_data();
    void wideImagesShownThroughACopy();
    void failedCopyIsReported();
    void imagesAddedByHand();
    void viewerRenderings();
    void waitsForTheViewerRun();
    void failedRenderingsAreNotAttached_data();
    void failedRenderingsAreNotAttached();
    void scaling();
};

// One caption per paragraph, blank lines of any kind between them.
void FigureListTest::captions_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("blank lines of spaces")
        << captionsCif("A.\n\nB.\n \n\n\nC.") << QStringList{"A.", "B.", "C."};
    QTest::newRow("the CIF cursor on the blank line")
        << captionsCif(QStringLiteral("A.\n \u2323 \nB.")) << QStringList{"A.", "B."};
    QTest::newRow("null value") << QStringLiteral("data_p\n_publ_section_figure_captions ?\n") << QStringList();
    QTest::newRow("no item") << QStringLiteral("data_p\n_cell_length_a 5\n") << QStringList();
}

void FigureListTest::captions()
{
    QFETCH(QString, cif);
    QFETCH(QStringList, expected);
    FigureFixture f(cif);
    QStringList captions;
    for (const CifGraphic &figure : f.figs.getFigs(QString(), 0))
        captions.append(figure.caption);
    QCOMPARE(captions, expected);
}

// A figure beyond the captions keeps its caption only while it has an image.
void FigureListTest::captionsKeepTheirImages()
{
    FigureFixture f(captionsCif(QStringLiteral("New first.")));
    CifHtmImageFrame image;
    image.file = QStringLiteral("/x/second.png");
    QList<CifGraphic> list{{0, QStringLiteral("Old first."), {}},
                           {1, QStringLiteral("Second."), {image}},
                           {2, QStringLiteral("Third."), {}}};
    f.figs.getFigCaptions(&list);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).caption, QStringLiteral("New first."));
    QCOMPARE(list.at(1).caption, QStringLiteral("Second."));
    QCOMPARE(list.at(1).frames.size(), 1);
    QCOMPARE(list.at(2).caption, QString());
}

void FigureListTest::filesBesideTheCif_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("files"); // name, or name:width
    QTest::addColumn<int>("schemeMode");
    QTest::addColumn<int>("tiffOnly");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a TIFF before any other format, shown as a PNG copy")
        << "paper.cif" << QStringList{"paperfig1.tif", "paperfig1.png"} << 0 << 0 << "1:paperfig1.tif*";
    QTest::newRow("letters after the number, in name order")
        << "paper.cif" << QStringList{"paperfig2a.jpg", "paperfig1b.png", "paperfig1.png"} << 0 << 0
        << "1:paperfig1.png,paperfig1b.png|2:paperfig2a.jpg";
    QTest::newRow("earlier figures hold their places")
        << "paper.cif" << QStringList{"paperfig3.png"} << 0 << 0 << "1:|2:|3:paperfig3.png";
    QTest::newRow("figure 0 is figure 1; a capital letter counts")
        << "paper.cif" << QStringList{"paperfig0.png", "paperfig3A.png"} << 0 << 0 << "1:paperfig0.png|2:|3:paperfig3A.png";
    QTest::newRow("a .tiff name is never found") << "paper.cif" << QStringList{"paperfig1.tiff"} << 0 << 0 << "";
    QTest::newRow("TIFF only: no letters, no other formats")
        << "paper.cif" << QStringList{"paperfig1a.tif", "paperfig2.tif", "paperfig3.png"} << 0 << 1
        << "1:|2:paperfig2.tif*";
    QTest::newRow("the CIF's name taken literally")
        << "a+b.cif" << QStringList{"a+bfig1.png", "aabfig2.png"} << 0 << 0 << "1:a+bfig1.png";
    QTest::newRow("the CIF's name starts the file name")
        << "paper.cif" << QStringList{"xpaperfig1.png"} << 0 << 0 << "";
    QTest::newRow("schemes") << "paper.cif" << QStringList{"paperscheme1.png", "paperfig1.png"} << 1 << 0
                             << "1:paperscheme1.png";
    QTest::newRow("a file that is no image") << "paper.cif" << QStringList{"paperfig1.png:0"} << 0 << 0 << "";
}

void FigureListTest::filesBesideTheCif()
{
    QFETCH(QString, cif);
    QFETCH(QStringList, files);
    QFETCH(int, schemeMode);
    QFETCH(int, tiffOnly);
    QFETCH(QString, expected);
    FigureFixture f;
    for (const QString &file : files)
        f.image(file.section(QLatin1Char(':'), 0, 0), file.contains(QLatin1Char(':')) ? file.section(':', 1).toInt() : 100);
    QList<CifGraphic> list;
    f.figs.getFigLinks(&list, f.cifPath(cif), schemeMode, tiffOnly);
    QCOMPARE(describe(list, f.work.path()), expected);
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.at(i).number, i);
}

void FigureListTest::wideImagesShownThroughACopy_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shownWidth");
    QTest::addColumn<bool>("copied");
    QTest::newRow("499 pixels") << 499 << 499 << false;
    QTest::newRow("500 pixels") << 500 << 500 << false;
    QTest::newRow("501 pixels") << 501 << 500 << true;
}

void FigureListTest::wideImagesShownThroughACopy()
{
    QFETCH(int, width);
    QFETCH(int, shownWidth);
    QFETCH(bool, copied);
    FigureFixture f;
    const QString source = f.image(QStringLiteral("paperfig1.png"), width);
    const QList<CifGraphic> list = f.figs.getFigs(f.cifPath(), 0);
    QCOMPARE(list.size(), 1);
    const CifHtmImageFrame image = list.first().frames.value(0);
    QCOMPARE(image.sourceFile, source);
    QCOMPARE(image.file != source, copied);
    QCOMPARE(QImage(image.file).width(), shownWidth);
    QCOMPARE(image.format.toImageFormat().width(), double(shownWidth));
    QCOMPARE(image.format.toImageFormat().name(), image.file);
    QCOMPARE(image.width, double(shownWidth));
    QCOMPARE(image.scale, 100.0);
}

// A copy that cannot be written is said, and the image is shown from its
// own file rather than from a file that does not exist.
void FigureListTest::failedCopyIsReported()
{
    FigureFixture f;
    f.figs.scratchFolder = f.work.path() + QStringLiteral("/gone");
    const QString source = f.image(QStringLiteral("paperfig1.tif"));
    const QList<CifGraphic> list = f.figs.getFigs(f.cifPath(), 0);
    QCOMPARE(list.value(0).frames.value(0).file, source);
    QVERIFY(f.figs.messageLog->logText().contains(QStringLiteral("Unable to write the PNG copy")));
}

void FigureListTest::imagesAddedByHand()
{
    FigureFixture f;
    const QString one = f.image(QStringLiteral("one.png"));
    const QString two = f.image(QStringLiteral("two.png"));
    QList<CifGraphic> list{{0, QStringLiteral("First."), {}}};

    // Beyond the list: appended with the placeholder caption.
    f.figs.addFigLink(&list, one, 2, QString());
    QCOMPARE(describe(list, f.work.path()), QStringLiteral("1:|2:one.png"));
    QCOMPARE(list.at(1).caption, QStringLiteral("[ADD CAPTION]"));
    // The same file again adds nothing; a caption given replaces the old.
    f.figs.addFigLink(&list, one, 2, QStringLiteral("Second."));
    f.figs.addFigLink(&list, two, 2, QString());
    QCOMPARE(describe(list, f.work.path()), QStringLiteral("1:|2:one.png,two.png"));
    QCOMPARE(list.at(1).caption, QStringLiteral("Second."));
    // A viewer rendering is the whole figure.
    const QString rendering = f.image(QStringLiteral("K26E12S17T10R00O00W000jmol.fig2.png"));
    f.figs.addFigLink(&list, rendering, 2, QString());
    QCOMPARE(describe(list, f.work.path()), QStringLiteral("1:|2:K26E12S17T10R00O00W000jmol.fig2.png"));
    // An empty file removes the images and keeps the caption.
    f.figs.addFigLink(&list, QString(), 2, QStringLiteral("Ignored."));
    QCOMPARE(describe(list, f.work.path()), QStringLiteral("1:|2:"));
    QCOMPARE(list.at(1).caption, QStringLiteral("Second."));
    // Nothing is added for an empty file beyond the list.
    f.figs.addFigLink(&list, QString(), 5, QString());
    QCOMPARE(list.size(), 2);
}

// The renderings in the working folder replace the images of their figures,
// in name order, so the newest time stamp wins.
void FigureListTest::viewerRenderings()
{
    FigureFixture f;
    for (const char *name : {"K26E12S17T10R00O00W000jmol.fig3.png", "K26E12S17T10R05O00W000jmol.fig3.png",
                             "jmol.fig2.png", "other.png"}) {
        QImage picture(500, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.save(f.work.path() + QLatin1Char('/') + QLatin1String(name));
    }
    QList<CifGraphic> list{{0, QStringLiteral("First."), {}}};
    f.figs.getFigLinksJmol(&list);
    QCOMPARE(describe(list, f.work.path()),
             QStringLiteral("1:|2:jmol.fig2.png|3:K26E12S17T10R05O00W000jmol.fig3.png"));
    QCOMPARE(list.at(1).caption, QStringLiteral("[ADD CAPTION]"));
    f.figs.getFigLinksJmol(&list);
    QCOMPARE(list.at(1).frames.size(), 1);
}

// A rendering that the headless viewer is still writing is waited for.
void FigureListTest::waitsForTheViewerRun()
{
    FigureFixture f;
    QImage picture(300, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString made = f.folder.path() + QStringLiteral("/made.png");
    picture.save(made);
    auto *run = new procThread(nullptr);
    f.figs.jmolProcess = run;
    // Polls of about a second: the run is waited for however slow the machine.
    f.figs.jmolPolls = testwaits::guardMs / procThread::defaultPollWait;
    run->startrun(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; cp \"$0\" jmol.fig1.png"), made},
                  f.work.path(), QString());
    QList<CifGraphic> list;
    f.figs.getFigLinksJmol(&list);
    QCOMPARE(describe(list, f.work.path()), QStringLiteral("1:jmol.fig1.png"));
    run->wait();
    delete run;
}

// The viewer writes a picture even when it cannot draw the structure: its
// error screen (black, with the error in red). Its output, kept beside the
// picture, and the picture itself tell; such a picture never becomes the
// figure, and the log says which figure and why.
void FigureListTest::failedRenderingsAreNotAttached_data()
{
    QTest::addColumn<QString>("output");  // what the run left beside the picture
    QTest::addColumn<QString>("picture"); // "drawing", "error screen" or "blank"
    QTest::addColumn<QString>("logged");  // the reason logged; empty when attached or left for later
    QTest::addColumn<bool>("attached");
    const QString ended = QStringLiteral("\njmol.sh ended with status 0\n");
    QTest::newRow("a drawing") << ended << "drawing" << QString() << true;
    QTest::newRow("a structure the viewer cannot read")
        << "eval ERROR: \n----line 1 command 2 of print.fig1.spt:\n         load <<<<\"/w/test.cif\"" + ended
        << "error screen" << "Jmol reported: eval ERROR: ----line 1 command 2" << false;
    QTest::newRow("the error screen without a word")
        << ended << "error screen" << "the picture is Jmol's error screen" << false;
    QTest::newRow("nothing drawn") << ended << "blank" << "the picture is empty" << false;
    QTest::newRow("a viewer that did not run")
        << "jmol.sh: no Java runtime (Debian's default-jre-headless)\njmol.sh ended with status 1\n" << "drawing"
        << "Jmol reported: jmol.sh: no Java runtime" << false;
    QTest::newRow("a run still going") << QString() << "drawing" << QString() << false;
}

void FigureListTest::failedRenderingsAreNotAttached()
{
    QFETCH(QString, output);
    QFETCH(QString, picture);
    QFETCH(QString, logged);
    QFETCH(bool, attached);
    FigureFixture f;
    QImage image(500, 500, QImage::Format_RGB32);
    image.fill(picture == QLatin1String("error screen") ? Qt::black : Qt::white);
    if (picture != QLatin1String("blank")) {
        for (int y = 10; y < 40; ++y) {
            for (int x = 200; x < 300; ++x)
                image.setPixelColor(x, y, picture == QLatin1String("drawing") ? Qt::darkBlue : Qt::red);
        }
    }
    const QString path = f.work.path() + QStringLiteral("/K26E12S17T10R00O00W000jmol.fig1.png");
    QVERIFY(image.save(path));
    QFile said(path + QStringLiteral(".log"));
    QVERIFY(said.open(QIODevice::WriteOnly));
    said.write(output.toUtf8());
    said.close();
    QList<CifGraphic> list;
    f.figs.getFigLinksJmol(&list);
    QCOMPARE(!list.isEmpty() && !list.first().frames.isEmpty(), attached);
    const QString log = f.figs.messageLog->logText();
    if (logged.isEmpty()) {
        QVERIFY2(!log.contains(QLatin1String("was not attached")), qPrintable(log));
        QVERIFY(QFile::exists(path));
    } else {
        QVERIFY2(log.contains(QLatin1String("Figure 1 was not attached: Jmol could not draw it (") +
                              logged.toHtmlEscaped()),
                 qPrintable(log));
        QVERIFY(!QFile::exists(path));
    }
}

void FigureListTest::scaling()
{
    FigureFixture f;
    QTextImageFormat format;
    format.setWidth(300);
    format.setHeight(200);
    int percent = 50;
    f.figs.resizeImage(&format, percent);
    QCOMPARE(format.width(), 150.0);
    QCOMPARE(format.height(), 100.0);
    QVERIFY(f.figs.messageLog->logText().contains(QStringLiteral("300")));
    QVERIFY(f.figs.messageLog->logText().contains(QStringLiteral("150")));
    // Relative: a second halving leaves a quarter.
    f.figs.resizeImage(&format, percent);
    QCOMPARE(format.width(), 75.0);
    // Setting a percentage goes back to the size the image was attached at.
    CifHtmImageFrame image;
    image.format = format;
    image.width = 300;
    image.height = 200;
    percent = 200;
    f.figs.rescaleImage(&image, percent);
    QCOMPARE(image.format.toImageFormat().width(), 600.0);
    QCOMPARE(image.scale, 200.0);
    bool ok = false;
    QList<CifGraphic> none;
    QCOMPARE(f.figs.getFigCaptionsHtm(&none, &ok, 0, QString()), QStringLiteral("&nbsp;"));
    QVERIFY(ok);
}

KESTROW_TEST(FigureListTest)
#include "figurelisttest.moc"
