#ifndef KESTROW_TESTS_REFS_JOURNALTABLE_H
#define KESTROW_TESTS_REFS_JOURNALTABLE_H

#include "refs/cifreftitles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPair>

// Writes the journal-table files into folder (a null text: no such file,
// and an old one is removed) and loads them into titles.
inline bool loadJournalTable(cifRefTitles *titles, const QString &folder, const QByteArray &abbrefs,
                             const QByteArray &refsMap)
{
    const QPair<const char *, QByteArray> files[] = {{"abbrefs.txt", abbrefs}, {"refs.map", refsMap}};
    for (const auto &file : files) {
        const QString path = QDir(folder).filePath(QLatin1String(file.first));
        QFile::remove(path);
        if (file.second.isNull())
            continue;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size())
            return false;
    }
    titles->getAbbRefs(folder);
    return true;
}

#endif
