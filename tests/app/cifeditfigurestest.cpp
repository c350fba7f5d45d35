#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/insertfig.h"
#include "dialogs/logform.h"
#include "batchrun.h"
#include "preprintpanes.h"
#include "programoutput.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

using namespace preprintPanes;

namespace
{

// A paper with two figure captions; its figures are files beside it.
QByteArray paper()
{
    return QByteArray("data_p\n") + formattedRecord() +
           "_publ_section_title 'A title'\n_publ_section_figure_captions\n;\nThe molecule.\n\nThe chains.\n;\n";
}

QString picture(const QString &folder, const QString &name, int width)
{
    QImage image(width, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// The child frames of a frame and the image each holds.
QStringList imagesIn(QTextFrame *frame)
{
    QStringList images;
    if (!frame)
        return images;
    for (QTextFrame *child : frame->childFrames()) {
        QString shown;
        for (QTextFrame::iterator it = child->begin(); !it.atEnd(); ++it) {
            for (QTextBlock::iterator part = it.currentBlock().begin(); !part.atEnd(); ++part) {
                if (part.fragment().charFormat().isImageFormat())
                    shown = QFileInfo(part.fragment().charFormat().toImageFormat().name()).fileName();
            }
        }
        images.append(shown);
    }
    return images;
}

// The text lines of a frame, its images and empty lines left out.
QString textLines(cifedit *window, QTextFrame *frame)
{
    QString text = frameText(window, frame);
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
}

// A window on the paper with the figure search on, built in mode.
cifedit *openPaper(windowFixture &fixture, const QString &mode)
{
    cifeditSettings::setFigsearch(1);
    picture(fixture.folder.path(), QStringLiteral("paperfig1.png"), 120);
    picture(fixture.folder.path(), QStringLiteral("paperfig2.png"), 140);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paper()));
    window->buildCPreprint(mode, QString());
    return window;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The images of a PDF, as pdfimages lists them.
int pdfImages(const QString &pdf)
{
    return programOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
               .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               .size() -
           2;
}

// Add image's dialog on the window, its image file and number filled in,
// and "Insert image" pressed.
insertFig *insertImage(cifedit *window, const QString &file, int number)
{
    if (!window->insertFigWindow)
        window->addFigActionActivated();
    auto *dialog = qobject_cast<insertFig *>(window->insertFigWindow.data());
    if (!dialog)
        return nullptr;
    dialog->fileField()->setText(file);
    dialog->numberBox()->setValue(number);
    dialog->okClicked();
    return dialog;
}

} // namespace

class CifeditFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void buildShowsTheFigures_data();
    void buildShowsTheFigures();
    void captionsWrittenBackWithoutImages();
    void figureFrameLayout_data();
    void figureFrameLayout();
    void schemesCentred();
    void imagesAttached();
    void addedImageFoundAgain_data();
    void addedImageFoundAgain();
    void addedImageNames_data();
    void addedImageNames();
    void figureImageInStyleE();
    void scaleAndRemove();
    void onlySchemesShown();
    void imageDialogOutlivesItsCif();
    void selectAllTakesOneCaption_data();
    void selectAllTakesOneCaption();
};

void CifeditFiguresTest::buildShowsTheFigures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("shown");
    QTest::newRow("C") << "C" << true;
    QTest::newRow("CE") << "CE" << true;
    QTest::newRow("EX") << "EX" << true;
    QTest::newRow("E: no figures") << "E" << false;
}

void CifeditFiguresTest::buildShowsTheFigures()
{
    QFETCH(QString, mode);
    QFETCH(bool, shown);
    windowFixture fixture;
    cifedit *window = openPaper(fixture, mode);
    QCOMPARE(window->figureList.size(), 2);
    QCOMPARE(window->figureList.at(1).frames.size(), 1);
    QCOMPARE(window->imagesShown, shown);
    if (!shown) {
        QVERIFY(!window->figuresFrame);
        return;
    }
    QCOMPARE(imagesIn(window->figuresFrame), (QStringList{"paperfig1.png", "paperfig2.png"}));
    const QString text = frameText(window, window->figuresFrame);
    QVERIFY2(text.contains(QStringLiteral("Figure 1")) && text.indexOf(QStringLiteral("The chains.")) >
                                                                text.indexOf(QStringLiteral("Figure 2")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("not available")));
}

// The images of the figure frame never reach the captions in the CIF.
void CifeditFiguresTest::captionsWrittenBackWithoutImages()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("C"));
    // The frame counts as edited, and its text goes back as on leaving
    // "View preprint only".
    window->editedFrames.append(window->figuresFrame);
    window->updateAllTrov();
    const QString text = cifValue(window, QStringLiteral("_publ_section_figure_captions"));
    QCOMPARE(text.simplified(), QStringLiteral("The molecule. The chains."));
}

void CifeditFiguresTest::figureFrameLayout_data()
{
    QTest::addColumn<bool>("macromolecular");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paper") << false << "Figure 1\nA.\nFigure 3\n[ADD CAPTION]";
    QTest::newRow("macromolecular view") << true << "Figure 1\nA.\nFigure 3";
}

// Each captioned figure: its images, then its heading and caption; a figure
// without a caption shows nothing, and the numbers keep their gaps.
void CifeditFiguresTest::figureFrameLayout()
{
    QFETCH(bool, macromolecular);
    QFETCH(QString, expected);
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("C"));
    const QString one = picture(fixture.folder.path(), QStringLiteral("one.png"), 50);
    const QString two = picture(fixture.folder.path(), QStringLiteral("two.png"), 60);
    const QString three = picture(fixture.folder.path(), QStringLiteral("three.png"), 70);
    window->figureList.clear();
    window->addFigLink(&window->figureList, one, 1, QStringLiteral("A."));
    window->addFigLink(&window->figureList, two, 1, QString());
    window->addFigLink(&window->figureList, three, 2, QString());
    window->figureList[1].caption.clear();
    window->figureList.append({2, QStringLiteral("[ADD CAPTION]"), {}});
    window->mmCifView = macromolecular;
    window->writeFigs(QString());
    window->mmCifView = false;
    QCOMPARE(imagesIn(window->figuresFrame), (QStringList{"one.png", "two.png"}));
    QCOMPARE(window->figureList.at(0).frames.at(1).frame, window->figuresFrame->childFrames().at(1));
    QCOMPARE(textLines(window, window->figuresFrame), expected);
}

void CifeditFiguresTest::schemesCentred()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("C"));
    window->imagesShown = false;
    for (int i = 1; i <= 3; ++i)
        window->addFigLink(&window->schemeList,
                           picture(fixture.folder.path(), QStringLiteral("s%1.png").arg(i), 40), i, QString());
    window->writeSchemes();
    const QList<QTextFrame *> frames = window->schemeFrame->childFrames();
    QCOMPARE(frames.size(), 3);
    for (QTextFrame *frame : frames)
        QCOMPARE(frame->firstCursorPosition().blockFormat().alignment(), Qt::AlignHCenter);
    QVERIFY(window->imagesShown);
    window->schemeList.clear();
    window->writeSchemes();
    QVERIFY(window->schemeFrame->childFrames().isEmpty());
}

// Images from the image dialog or the viewer: a caption given with a figure
// rewrites the captions item; a scheme is appended; an empty file removes a
// figure's images and leaves the CIF alone.
void CifeditFiguresTest::imagesAttached()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("C"));
    const QString extra = picture(fixture.folder.path(), QStringLiteral("extra.png"), 30);
    window->addFig(extra, 3);
    QCOMPARE(window->figureList.at(2).caption, QStringLiteral("[ADD CAPTION]"));
    window->addFig(extra, 1, QStringLiteral("The molecule, new."));
    QCOMPARE(cifValue(window, QStringLiteral("_publ_section_figure_captions")),
             QStringLiteral("The molecule, new.\n\nThe chains.\n\n[ADD CAPTION]"));
    QCOMPARE(imagesIn(window->figuresFrame), (QStringList{"paperfig1.png", "extra.png", "paperfig2.png", "extra.png"}));

    const QString cif = window->textEdit->toPlainText();
    window->addFig(QString(), 2);
    QVERIFY(window->figureList.at(1).frames.isEmpty());
    QCOMPARE(imagesIn(window->figuresFrame), (QStringList{"paperfig1.png", "extra.png", "extra.png"}));
    QCOMPARE(window->textEdit->toPlainText(), cif);

    window->addFig(extra, 0);
    window->addFig(extra, 0);
    QCOMPARE(window->schemeList.size(), 2);
    QCOMPARE(window->schemeList.at(1).number, 1);
    QCOMPARE(window->schemeFrame->childFrames().size(), 2);
    QVERIFY(window->textEditV->isReadOnly());
}

void CifeditFiguresTest::addedImageFoundAgain_data()
{
    QTest::addColumn<bool>("inside"); // the picture chosen lies in the CIF's folder
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("kept");
    QTest::newRow("PNG from another folder") << false << "photo.png" << "paperfig1.png";
    // A ".tiff" name is never looked for; the accepted article takes TIFF
    // figures only.
    QTest::newRow("TIFF from the CIF's folder") << true << "photo.tiff" << "paperfig1.tif";
}

// An image added with Add image is kept beside the CIF under the name the
// figure search looks for: after saving and opening the CIF again the
// figure shows it, and so do the printed paper, its PostScript and the
// accepted article.
void CifeditFiguresTest::addedImageFoundAgain()
{
    QFETCH(bool, inside);
    QFETCH(QString, picked);
    QFETCH(QString, kept);
    windowFixture fixture;
    QTemporaryDir elsewhere;
    const QString source = picture(inside ? fixture.folder.path() : elsewhere.path(), picked, 120);
    const QString cif = fixture.file(QStringLiteral("paper.cif"), paper());
    cifedit *window = fixture.open(cif);
    window->buildCPreprint(QStringLiteral("C"), QString());
    insertFig *dialog = insertImage(window, source, 1);
    QVERIFY(dialog);
    QCOMPARE(bytesOf(fixture.folder.filePath(kept)), bytesOf(source));
    QCOMPARE(window->figureList.at(0).frames.size(), 1);
    QCOMPARE(window->figureList.at(0).frames.first().sourceFile, fixture.folder.filePath(kept));
    // The status line says where the image went; the search beside the CIF,
    // off until now, is on.
    QVERIFY2(window->statusText.contains("Figure 1: the image is kept beside the CIF as " + kept),
             qPrintable(window->statusText));
    QVERIFY(dialog->searchBox()->isChecked());
    QVERIFY(fixture.answers.asked.isEmpty());
    dialog->close();
    QVERIFY(window->save());
    window->close();
    delete window;

    cifedit *again = fixture.open(cif);
    again->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(again->figureList.at(0).frames.size(), 1);
    QCOMPARE(again->figureList.at(0).frames.first().sourceFile, fixture.folder.filePath(kept));
    QVERIFY(frameText(again, again->figuresFrame).contains(QStringLiteral("The molecule.")));
    QFile info(fixture.folder.filePath(QStringLiteral(".production_info")));
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write("ab1234:2016-01-04:2016-03-05:C12:research:inorganic:10.9876/ab1234\n");
    info.close();
    // The jobs' copies of the figure stay beside the CIF, also in the runs
    // that find the CIF's copy there already and draw no figure.
    const QStringList rootCopies = QDir(QStringLiteral("/")).entryList({QStringLiteral("K*.png")});
    for (const QStringList &job : {QStringList{"-htmcoPdf", "paper.cif", "C"}, QStringList{"-htmcoPs", "paper.cif", "C"},
                                   QStringList{"-acceptedpdf", "paper.cif"}})
        QCOMPARE(batchRun::of(fixture.folder.path(), job).status, 0);
    QCOMPARE(QDir(QStringLiteral("/")).entryList({QStringLiteral("K*.png")}), rootCopies);
    QVERIFY(pdfImages(fixture.folder.filePath(QStringLiteral("folioview.pdf"))) > 0);
    QVERIFY(bytesOf(fixture.folder.filePath(QStringLiteral("folioview.ps"))).contains("/ImageType"));
    if (kept.endsWith(QLatin1String(".tif")))
        QVERIFY(pdfImages(fixture.folder.filePath(QStringLiteral("papera.pdf"))) > 0);
}

void CifeditFiguresTest::addedImageNames_data()
{
    QTest::addColumn<QStringList>("before"); // pictures beside the CIF ("=" marks one of the picture added)
    QTest::addColumn<bool>("search");        // the search beside the CIF finds them
    QTest::addColumn<QString>("added");      // the picture added, in another folder
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("answer");        // to the question, -1: none asked
    QTest::addColumn<QStringList>("after");  // the pictures beside the CIF then
    QTest::addColumn<QString>("shown");      // the file the figure shows last
    QTest::newRow("a figure's further image") << QStringList{"paperfig1.png"} << true << "x.png" << 1 << -1
                                              << QStringList{"paperfig1.png", "paperfig1a.png"} << "paperfig1a.png";
    QTest::newRow("another picture under the name, replaced")
        << QStringList{"paperfig1.jpg"} << false << "x.png" << 1 << 0 << QStringList{"paperfig1.png"}
        << "paperfig1.png";
    QTest::newRow("another picture under the name, both kept")
        << QStringList{"paperfig1.jpg"} << false << "x.png" << 1 << 1
        << QStringList{"paperfig1.jpg", "paperfig1a.png"} << "paperfig1a.png";
    QTest::newRow("the same picture under the name") << QStringList{"=paperfig1.png"} << false << "x.png" << 1 << -1
                                                     << QStringList{"paperfig1.png"} << "paperfig1.png";
    QTest::newRow("a JPEG named .jpeg")
        << QStringList() << false << "x.jpeg" << 2 << -1 << QStringList{"paperfig2.jpg"} << "paperfig2.jpg";
    QTest::newRow("a scheme") << QStringList() << false << "x.png" << 0 << -1 << QStringList{"paperscheme1.png"}
                              << "paperscheme1.png";
    // The log notes the missing caption; the status line still says where
    // the image went.
    QTest::newRow("a figure without a caption")
        << QStringList() << true << "x.png" << 3 << -1 << QStringList{"paperfig3.png"} << "paperfig3.png";
}

// The name an added image is kept under, and the question before another
// picture of that name is replaced.
void CifeditFiguresTest::addedImageNames()
{
    QFETCH(QStringList, before);
    QFETCH(bool, search);
    QFETCH(QString, added);
    QFETCH(int, number);
    QFETCH(int, answer);
    QFETCH(QStringList, after);
    QFETCH(QString, shown);
    windowFixture fixture;
    QTemporaryDir elsewhere;
    const QString picked = picture(elsewhere.path(), added, 60);
    for (const QString &name : before) {
        if (name.startsWith(QLatin1Char('=')))
            QVERIFY(QFile::copy(picked, fixture.folder.filePath(name.mid(1))));
        else
            picture(fixture.folder.path(), name, 40);
    }
    cifeditSettings::setFigsearch(search ? 1 : 0);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paper()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    if (answer >= 0)
        fixture.answers.answers << answer;
    QVERIFY(insertImage(window, picked, number));
    QCOMPARE(fixture.answers.asked.size(), answer >= 0 ? 1 : 0);
    QStringList beside = QDir(fixture.folder.path()).entryList({QStringLiteral("paper*.*")}, QDir::Files, QDir::Name);
    beside.removeAll(QStringLiteral("paper.cif"));
    QCOMPARE(beside, after);
    const QList<CifGraphic> &list = number == 0 ? window->schemeList : window->figureList;
    const int index = number == 0 ? list.size() - 1 : number - 1;
    QCOMPARE(QFileInfo(list.at(index).frames.last().sourceFile).fileName(), shown);
    QCOMPARE(bytesOf(fixture.folder.filePath(shown)), bytesOf(picked));
    QVERIFY2(window->statusText.contains(" beside the CIF ") && window->statusText.contains(shown),
             qPrintable(window->statusText));
}

// Style E papers show no figures: the image is kept and the author told.
void CifeditFiguresTest::figureImageInStyleE()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("E"));
    window->addFig(picture(fixture.folder.path(), QStringLiteral("extra.png"), 30), 1);
    QCOMPARE(window->figureList.at(0).frames.size(), 2);
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(fixture.answers.asked.first().text.startsWith(QStringLiteral("Switch to 'Zuna C preprint'")));
}

// The image under the preprint cursor is scaled relative to its present
// size, or removed with its record; the caption stays.
void CifeditFiguresTest::scaleAndRemove()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("C"));
    QTextFrame *image = window->figureList.at(0).frames.at(0).frame;
    const auto scale = [window](const QString &percent) {
        for (QAction *action : window->scaleMenu->actions()) {
            if (action->text() == percent)
                action->trigger();
        }
    };
    const auto width = [window] { return window->figureList.at(0).frames.at(0).format.toImageFormat().width(); };
    moveTo(window, image->firstPosition());
    scale(QStringLiteral("50%"));
    QCOMPARE(width(), 60.0);
    scale(QStringLiteral("200%"));
    QCOMPARE(width(), 120.0);
    scale(QStringLiteral("50%"));
    scale(QStringLiteral("50%"));
    QCOMPARE(width(), 30.0);
    QCOMPARE(window->figureList.at(0).frames.at(0).width, 120.0);
    QVERIFY(window->textEditV->isReadOnly());

    window->delFigActionActivated();
    QVERIFY(window->figureList.at(0).frames.isEmpty());
    QCOMPARE(window->figureList.at(0).caption, QStringLiteral("The molecule."));
    QCOMPARE(imagesIn(window->figuresFrame), (QStringList{QString(), "paperfig2.png"}));
    window->writeFigs(QString());
    QCOMPARE(imagesIn(window->figuresFrame), QStringList{"paperfig2.png"});
    QVERIFY(frameText(window, window->figuresFrame).contains(QStringLiteral("The molecule.")));

    // Outside an image frame neither command does anything.
    moveTo(window, window->titleFrame->firstPosition());
    window->delFigActionActivated();
    QCOMPARE(window->figureList.at(1).frames.size(), 1);
}

// A build whose only images are schemes leaves the image flag clear: the
// schemes can still be scaled but not removed.
void CifeditFiguresTest::onlySchemesShown()
{
    windowFixture fixture;
    cifeditSettings::setFigsearch(1);
    picture(fixture.folder.path(), QStringLiteral("paperscheme1.png"), 100);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), paper()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(window->schemeList.size(), 1);
    QVERIFY(!window->imagesShown);
    moveTo(window, window->schemeList.at(0).frames.at(0).frame->firstPosition());
    window->delFigActionActivated();
    QCOMPARE(window->schemeList.at(0).frames.size(), 1);
    for (QAction *action : window->scaleMenu->actions()) {
        if (action->text() == QLatin1String("50%"))
            action->trigger();
    }
    QCOMPARE(window->schemeList.at(0).frames.at(0).format.toImageFormat().width(), 50.0);
}

// An image dialog left open while its CIF is closed sends its image to no
// paper.
void CifeditFiguresTest::imageDialogOutlivesItsCif()
{
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("C"));
    window->addFigActionActivated();
    auto *first = qobject_cast<insertFig *>(window->insertFigWindow.data());
    window->addFigActionActivated();
    QVERIFY(first && first != window->insertFigWindow);
    window->closecif();
    first->fileField()->setText(picture(fixture.folder.path(), QStringLiteral("late.png"), 20));
    first->numberBox()->setValue(1);
    first->okClicked();
    QVERIFY(window->figureList.isEmpty() || window->figureList.first().frames.size() == 1);
    QVERIFY(window->textEdit->toPlainText().isEmpty());
}

void CifeditFiguresTest::selectAllTakesOneCaption_data()
{
    QTest::addColumn<QString>("clicked"); // text the cursor is put in
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("captions"); // in the CIF after a letter typed
    QTest::newRow("in a caption") << "chains" << "The chains." << "The molecule.\n\nq";
    QTest::newRow("on a figure heading") << "Figure 1" << "The molecule." << "q\n\nThe chains.";
}

// Select All in a figure caption selects that caption, as it selects the
// text of any other section: a letter typed replaces it, in the preprint
// and in the CIF, and the other figures keep their headings, images and
// captions.
void CifeditFiguresTest::selectAllTakesOneCaption()
{
    QFETCH(QString, clicked);
    QFETCH(QString, selected);
    QFETCH(QString, captions);
    windowFixture fixture;
    cifedit *window = openPaper(fixture, QStringLiteral("C"));
    focus(window, window->textEditV);
    const QTextCursor found = window->textEditV->document()->find(clicked, window->figuresFrame->firstPosition());
    QVERIFY(!found.isNull());
    moveTo(window, found.selectionStart() + 1);
    QTest::keyClick(window->textEditV, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window->textEditV->textCursor().selectedText(), selected);

    QTest::keyClick(window->textEditV, Qt::Key_Q);
    QCOMPARE(imagesIn(window->figuresFrame), (QStringList{"paperfig1.png", "paperfig2.png"}));
    QCOMPARE(textLines(window, window->figuresFrame),
             QStringLiteral("Figure 1\n%1\nFigure 2\n%2")
                 .arg(selected == QLatin1String("The molecule.") ? QStringLiteral("q") : QStringLiteral("The molecule."),
                      selected == QLatin1String("The chains.") ? QStringLiteral("q") : QStringLiteral("The chains.")));
    moveTo(window, window->titleFrame->firstPosition());
    QTRY_COMPARE(cifValue(window, QStringLiteral("_publ_section_figure_captions")), captions);
}

KESTROW_TEST(CifeditFiguresTest)
#include "cifeditfigurestest.moc"
