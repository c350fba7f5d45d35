/*
 * Drives the image dialog through its own widgets and checks what it shows and what it signals. A
 * test fills the file field and the number box, calls okClicked() and counts the emissions of
 * insertFigData with a QSignalSpy. The tests of browse() write a file to a temporary folder and
 * give its path to an answeringPrompter before the call, so that it comes back as the chosen file.
 * The number box carries its maximum from one insertion to the next, so the order of insertions
 * matters.
 */
#include "dialogs/insertfig.h"

#include "answeringprompter.h"
#include "testrunner.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

class InsertFigTest : public QObject
{
    Q_OBJECT

private slots:
    void numbersOffered_data();
    void numbersOffered();
    void insertingAtTheTopOffersOneMore();
    void previewSize_data();
    void previewSize();
    void unreadableImageStillSent();
    void closingReportsTheOption();
    void filter();
};

void InsertFigTest::numbersOffered_data()
{
    QTest::addColumn<int>("figures");
    QTest::addColumn<int>("maximum");
    QTest::newRow("none yet") << 0 << 1;
    QTest::newRow("three") << 3 << 4;
}

void InsertFigTest::numbersOffered()
{
    QFETCH(int, figures);
    QFETCH(int, maximum);
    insertFig dialog(figures, QString(), 0, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestrow - insert image"));
    // The maximum is one above the number of figures, which leaves a place after the last: 3
    // figures give 4.
    QCOMPARE(dialog.numberBox()->maximum(), maximum);
    QCOMPARE(dialog.numberBox()->text(), QStringLiteral(" Scheme "));
    dialog.numberBox()->setValue(1);
    QCOMPARE(dialog.numberBox()->text(), QStringLiteral(" Fig. 1"));
}

void InsertFigTest::insertingAtTheTopOffersOneMore()
{
    insertFig dialog(1, QString(), 0, nullptr);
    QSignalSpy sent(&dialog, &insertFig::insertFigData);
    dialog.fileField()->setText(QStringLiteral("/images/a.png"));
    // One figure gives a maximum of 2. Inserting at 1 leaves it, inserting at 2, the maximum
    // itself, raises it to 3, and value 0, the scheme, leaves it at 3.
    dialog.numberBox()->setValue(1);
    dialog.okClicked();
    QCOMPARE(dialog.numberBox()->maximum(), 2);
    dialog.fileField()->setText(QStringLiteral("/images/b.png"));
    dialog.numberBox()->setValue(2);
    dialog.okClicked();
    QCOMPARE(dialog.numberBox()->maximum(), 3);
    dialog.fileField()->setText(QStringLiteral("/images/c.png"));
    dialog.numberBox()->setValue(0);
    dialog.okClicked();
    QCOMPARE(dialog.numberBox()->maximum(), 3);
    // A path of blanks sends nothing, so the spy stays at three.
    dialog.fileField()->setText(QStringLiteral("   "));
    dialog.okClicked();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.at(1).at(0).toString(), QStringLiteral("/images/b.png"));
    QCOMPARE(sent.at(1).at(1).toInt(), 2);
    QVERIFY(dialog.fileField()->text().trimmed().isEmpty());
}

void InsertFigTest::previewSize_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("small, own size") << QSize(199, 199) << QSize(199, 199);
    QTest::newRow("wide, scaled") << QSize(200, 10) << QSize(200, 10);
    // Width is brought to 200 and the proportions are kept: 400 x 300 is halved to 200 x 150.
    QTest::newRow("large, scaled") << QSize(400, 300) << QSize(200, 150);
}

void InsertFigTest::previewSize()
{
    QFETCH(QSize, image);
    QFETCH(QSize, shown);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1String("/picture.png");
    QImage picture(image, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    answeringPrompter prompts;
    prompts.files = QStringList{path};
    insertFig dialog(0, folder.path(), 0, nullptr);
    dialog.browse();
    QCOMPARE(dialog.fileField()->text(), path);
    QCOMPARE(dialog.preview()->pixmap(Qt::ReturnByValue).size(), shown);
    QCOMPARE(dialog.imageFolder(), folder.path());
}

void InsertFigTest::unreadableImageStillSent()
{
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1String("/broken.png");
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The content cannot be decoded, so the preview shows an error, yet the path stays in the
    // field and is sent.
    broken.write("not an image");
    broken.close();
    answeringPrompter prompts;
    prompts.files = QStringList{path};
    insertFig dialog(0, QString(), 0, nullptr);
    dialog.browse();
    QCOMPARE(dialog.preview()->text(), QStringLiteral("Error loading image"));
    QSignalSpy sent(&dialog, &insertFig::insertFigData);
    dialog.okClicked();
    QCOMPARE(sent.size(), 1);
}

void InsertFigTest::closingReportsTheOption()
{
    insertFig dialog(0, QString(), 1, nullptr);
    QVERIFY(dialog.searchBox()->isChecked());
    QSignalSpy reported(&dialog, &insertFig::setfigsearch);
    dialog.close();
    // The dialog outlives close(), and each close reports the box as it is then: 1, then 0.
    dialog.searchBox()->setChecked(false);
    dialog.close();
    QCOMPARE(reported.size(), 2);
    QCOMPARE(reported.at(0).at(0).toInt(), 1);
    QCOMPARE(reported.at(1).at(0).toInt(), 0);
}

void InsertFigTest::filter()
{
    // An extension with a short form brings it along, in the joint entry and in its own.
    QCOMPARE(insertFig::imageFilter({"png", "jpeg", "tiff"}),
             QStringLiteral("Images (*.png *.jpeg *.jpg *.tiff *.tif );;Image png (*.png);;Image jpeg (*.jpeg "
                            "*.jpg);;Image tiff (*.tiff *.tif)"));
}

KESTROW_TEST(InsertFigTest)
#include "insertfigtest.moc"
