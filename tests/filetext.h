#ifndef KESTROW_TESTS_FILETEXT_H
#define KESTROW_TESTS_FILETEXT_H

#include <QFile>
#include <QString>

// The text of a file as UTF-8, or "" when it cannot be read.
inline QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

#endif
