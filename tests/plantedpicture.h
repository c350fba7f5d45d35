#ifndef KESTROW_TESTS_PLANTEDPICTURE_H
#define KESTROW_TESTS_PLANTEDPICTURE_H

#include "common/pagepicture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

// A folder for the tests of where a page takes its pictures: the paper's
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
