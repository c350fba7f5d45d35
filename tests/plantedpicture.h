#ifndef KESTROW_TESTS_PLANTEDPICTURE_H
#define KESTROW_TESTS_PLANTEDPICTURE_H

#include "common/pagepicture.h"

#include "plantednames.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <sys/stat.h>

// A folder for the tests of where a page takes its pictures (and style
// sheets): the paper's
// folder "paper" (with "paper/figs"), the user folder "user", the
// equations' folder "eqs" (the search path of "tex7://") and the working
// folder "work", which the test runs in. One picture of a colour no page
// has otherwise is planted (or a FIFO under its name, "fifo:NAME"), with a
// link to it where one is asked for.
struct plantedPicture {
    plantedPicture(const QString &picture, const QString &link)
        : root(QDir(temporary.path()).canonicalPath()), started(QDir::currentPath())
    {
        made = true;
        for (const char *folder : {"work", "paper/figs", "user", "eqs"})
            made = made && QDir(root).mkpath(QLatin1String(folder));
        if (picture.startsWith(QLatin1String("fifo:"))) {
            made = made && ::mkfifo(QFile::encodeName(root + QLatin1Char('/') + picture.mid(5)).constData(), 0600) == 0;
        } else {
            QImage image(24, 24, QImage::Format_RGB32);
            image.fill(colour());
            made = made && image.save(root + QLatin1Char('/') + picture, "PNG");
        }
        if (!link.isEmpty())
            made = made && QFile::link(root + QLatin1Char('/') + picture, root + QLatin1Char('/') + link);
        QDir::setSearchPaths(QStringLiteral("tex7"), {root + QStringLiteral("/eqs")});
        pagePicture::setUserFolder(root + QStringLiteral("/user"));
        made = made && QDir::setCurrent(root + QStringLiteral("/work"));
    }
    ~plantedPicture()
    {
        QDir::setCurrent(started);
        pagePicture::setUserFolder(QString());
    }
    plantedPicture(const plantedPicture &) = delete;
    plantedPicture &operator=(const plantedPicture &) = delete;

    static QColor colour() { return QColor(12, 200, 34); }

    // A style sheet of the working folder, "work/s.css", that sets the
    // paragraphs of the class heading1 bold, as kind "text" or a FIFO; its
    // path.
    QString plantSheet(const QString &kind)
    {
        const QString path = root + QStringLiteral("/work/s.css");
        if (kind == QLatin1String("FIFO"))
            made = made && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        QFile sheet(path);
        if (kind == QLatin1String("text"))
            made = made && sheet.open(QIODevice::WriteOnly) && sheet.write("p.heading1 {font-weight: bold}\n") > 0;
        return path;
    }
    // The rows of the tests of a page's style sheets: the columns "sheet"
    // (what stands in the working folder: "text", "FIFO" or none), "name"
    // (the name the page links) and "styled" (its paragraph set bold).
    static void addSheetRows()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("styled");
        QTest::newRow("a sheet of the working folder") << "text" << "s.css" << false;
        QTest::newRow("the same from the folder itself") << "text" << "./s.css" << false;
        QTest::newRow("a FIFO of the working folder") << "FIFO" << "s.css" << false;
        QTest::newRow("the program's own") << "" << "py/kestrowc.css" << true;
    }
    // Runs a row of addSheetRows: its sheet planted, show reads a page that
    // links the row's name and has one paragraph of the class heading1 (show
    // takes the paper's folder and the page, and returns the document that
    // read it); no FIFO may have been opened.
    template <typename Show>
    static void checkSheetRow(Show show)
    {
        QFETCH(QString, sheet);
        QFETCH(QString, name);
        QFETCH(bool, styled);
        plantedPicture planted(QStringLiteral("paper/p.png"), QString());
        const plantedNames::fifoWatch watch(planted.plantSheet(sheet));
        QVERIFY(planted.made);
        const QTextDocument *document =
            show(planted.root + QStringLiteral("/paper"),
                 QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"") + name +
                     QStringLiteral("\" /></head><body><p class=\"heading1\">Title</p></body></html>"));
        QVERIFY2(!watch.waited(), "the FIFO was opened");
        QCOMPARE(document->begin().charFormat().fontWeight() == QFont::Bold, styled);
    }

    // The source as a page names it: ROOT stands for the test's folder.
    QString source(const QString &written) const { return QString(written).replace(QLatin1String("ROOT"), root); }

    // Whether the picture shows in what was drawn.
    static bool shown(const QImage &drawn)
    {
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixelColor(x, y) == colour())
                    return true;
            }
        }
        return false;
    }

    QTemporaryDir temporary;
    const QString root;
    const QString started;
    bool made = false;
};

#endif
