#include "trovauthors/textfiles.h"

#include "common/cifencoding.h"
#include "common/fileread.h"
#include "common/filewrite.h"

#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>

namespace textFiles {

namespace {

// What reading a file changed, said line by line: the first few changes,
// then how many more there were, so that a file of damaged bytes makes no
// message of its own length.
class changeNotes
{
public:
    changeNotes(const QString &file, QStringList *notes) : file(file), notes(notes) {}
    ~changeNotes()
    {
        if (notes && more > 0)
            notes->append(QStringLiteral("%1 more changes like these in %2.").arg(more).arg(file));
    }

    void add(int line, const QString &what)
    {
        if (!notes)
            return;
        if (said < shown) {
            notes->append(QStringLiteral("Line %1 of %2: %3").arg(line).arg(file, what));
            ++said;
        } else {
            ++more;
        }
    }

private:
    static constexpr int shown = 5;
    const QString file;
    QStringList *notes;
    int said = 0;
    int more = 0;
};

} // namespace

QString read(const QString &path, bool *ok, QStringList *changes)
{
    QString refused;
    const QString text = read(path, QString(), fileRead::listLimit, &refused, changes);
    if (ok)
        *ok = refused.isEmpty();
    return text;
}

QString read(const QString &path, const QString &folder, qint64 limit, QString *refused, QStringList *changes)
{
    QByteArray bytes;
    *refused = fileRead::whole(path, &bytes, limit, folder);
    if (!refused->isEmpty())
        return QString();
    QString text;
    bool strayBytes = false;
    if (CifEncoding::isValidUtf8(bytes)) {
        // The sizes given: a QByteArray alone would end the text at a NUL.
        text = QString::fromUtf8(bytes.constData(), bytes.size());
    } else {
        text = CifEncoding::strayByteCodec()->toUnicode(bytes);
        strayBytes = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() >= 0x80 && !CifEncoding::isStrayByte(c);
        });
        if (!strayBytes)
            text = QString::fromLatin1(bytes.constData(), bytes.size());
    }
    if (!strayBytes && !text.contains(QChar::Null))
        return text;

    changeNotes notes(QFileInfo(path).fileName(), changes);
    QString kept;
    kept.reserve(text.size());
    int line = 1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            ++line;
        if (c.isNull()) {
            notes.add(line, QStringLiteral("a NUL character was left out."));
        } else if (strayBytes && CifEncoding::isStrayByte(c) && !(i > 0 && text.at(i - 1).isHighSurrogate())) {
            const QString byte = QString::number(CifEncoding::strayByte(c), 16).toUpper();
            notes.add(line, QStringLiteral("the byte 0x%1 is not UTF-8 and shows as %2.")
                                .arg(byte, QString(QChar(QChar::ReplacementCharacter))));
            kept += QChar(QChar::ReplacementCharacter);
        } else {
            kept += c;
        }
    }
    return kept;
}

bool write(const QString &path, const QString &text, QString *error)
{
    // The old content stays whole until the new one is on disk.
    // A file the user made read-only stays untouched.
    const QFileInfo info(path);
    QString failed = info.exists() && !info.isSymLink() && !info.isWritable()
                         ? QStringLiteral("the file is read-only")
                         : fileWrite::whole(path, text.toUtf8(), fileWrite::Named::ByProgram);
    if (error)
        *error = failed;
    return failed.isEmpty();
}

} // namespace textFiles
