#ifndef KESTROW_TESTS_CONVERT_TESTFILES_H
#define KESTROW_TESTS_CONVERT_TESTFILES_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Small resource files (maps, program lists, word lists) written for a test.
namespace testFiles {

// Writes content as the file name in dir; returns its path, or an empty
// string when it cannot be written.
inline QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return file.fileName();
}

} // namespace testFiles

#endif
