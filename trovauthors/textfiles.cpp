#include "trovauthors/textfiles.h"

#include "common/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace textFiles {

QString read(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return QString();
    const QByteArray bytes = file.readAll();
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0)
        return QString::fromLatin1(bytes);
    return text;
}

bool write(const QString &path, const QString &text, QString *error)
{
    // The old content stays whole until the new one is on disk.
    // A file the user made read-only stays untouched.
    QString failed = QFileInfo::exists(path) && !QFileInfo(path).isWritable() ? QStringLiteral("the file is read-only")
                                                                              : fileWrite::whole(path, text.toUtf8());
    if (error)
        *error = failed;
    return failed.isEmpty();
}

} // namespace textFiles
