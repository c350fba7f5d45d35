#include "print/printdocument.h"

#include "plantedpicture.h"
#include "testrunner.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

// The pictures of a printed page, and of the clones the print lays out and
// paints: each comes only from where the paper's and the program's own
// pictures lie, and is read once, by the document, never by a clone.
class PrintDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void picturesOfThePaper_data();
    void picturesOfThePaper();
    void styleSheetsOfTheProgramOnly_data();
    void styleSheetsOfTheProgramOnly();
};

void PrintDocumentTest::picturesOfThePaper_data()
{
    QTest::addColumn<QString>("picture"); // where the picture is written, under the test's folder ("fifo:" a FIFO)
    QTest::addColumn<QString>("link");    // a link to it, or none
    QTest::addColumn<QString>("source");  // ROOT: the test's folder; the paper's folder is ROOT/paper
    QTest::addColumn<bool>("drawn");
    QTest::newRow("a relative name of the paper's") << "paper/p.png" << "" << "p.png" << true;
    QTest::newRow("a relative name through a link out") << "work/p.png" << "paper/l.png" << "l.png" << false;
    QTest::newRow("the paper's, by its whole path") << "paper/p.png" << "" << "ROOT/paper/p.png" << true;
    QTest::newRow("the user folder's, by its whole path") << "user/p.png" << "" << "ROOT/user/p.png" << true;
    QTest::newRow("a whole path elsewhere") << "work/p.png" << "" << "ROOT/work/p.png" << false;
    QTest::newRow("a file address elsewhere") << "work/p.png" << "" << "file://ROOT/work/p.png" << false;
    QTest::newRow("a whole path through a link out") << "work/p.png" << "paper/l.png" << "ROOT/paper/l.png" << false;
    QTest::newRow("a whole path through a link within") << "paper/p.png" << "paper/l.png" << "ROOT/paper/l.png"
                                                         << true;
    QTest::newRow("a device") << "work/p.png" << "" << "/dev/zero" << false;
    QTest::newRow("a FIFO by its whole path") << "fifo:paper/f.png" << "" << "ROOT/paper/f.png" << false;
    QTest::newRow("an equation through its search path") << "eqs/object_7_tex.png" << "" << "tex7://object_7_tex.png"
                                                          << true;
}

// Drawn by the document and by a clone of it that has no document to ask
// (a plain text document, which would read any name by itself).
void PrintDocumentTest::picturesOfThePaper()
{
    QFETCH(QString, picture);
    QFETCH(QString, link);
    QFETCH(QString, source);
    QFETCH(bool, drawn);
    const plantedPicture planted(picture, link);
    QVERIFY(planted.made);
    printDocument document(planted.root + QStringLiteral("/paper"));
    document.setHtml(QStringLiteral("<p><img src=\"") + planted.source(source) + QStringLiteral("\"></p>"));
    document.readPictures();
    const std::unique_ptr<QTextDocument> clone(document.clone());
    for (QTextDocument *shown : {static_cast<QTextDocument *>(&document), clone.get()}) {
        QImage page(200, 120, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        shown->drawContents(&painter);
        painter.end();
        QCOMPARE(plantedPicture::shown(page), drawn);
    }
}

void PrintDocumentTest::styleSheetsOfTheProgramOnly_data()
{
    plantedPicture::addSheetRows();
}

// The macromolecular print page links its sheet by a relative name, which
// Qt's own loader opened in the working folder: a FIFO there kept the print
// waiting for ever.
void PrintDocumentTest::styleSheetsOfTheProgramOnly()
{
    std::unique_ptr<printDocument> document;
    plantedPicture::checkSheetRow([&document](const QString &paper, const QString &page) {
        document = std::make_unique<printDocument>(paper);
        document->setHtml(page);
        return document.get();
    });
}

KESTROW_TEST(PrintDocumentTest)
#include "printdocumenttest.moc"
