#include "print/pdfdocinfo.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

namespace
{

// A PDF text string in UTF-16 with its byte-order mark, written in hex:
// any character, parentheses and backslashes included, needs no escape.
QByteArray textString(const QString &text)
{
    QByteArray bytes("FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return '<' + bytes + '>';
}

// The value of key in the last trailer, or an empty array.
QByteArray trailerValue(const QByteArray &trailer, const char *pattern)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QLatin1String(pattern)).match(QString::fromLatin1(trailer));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

bool pdfDocInfo::write(const QString &path, const QString &title, const QString &author)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const QByteArray data = file.readAll();
    const int trailerAt = data.lastIndexOf("trailer");
    const int startAt = data.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt)
        return false;
    const QByteArray trailer = data.mid(trailerAt, startAt - trailerAt);
    const QByteArray size = trailerValue(trailer, "/Size\\s+(\\d+)");
    const QByteArray root = trailerValue(trailer, "/Root\\s+(\\d+\\s+\\d+\\s+R)");
    const QByteArray previous = trailerValue(data.mid(startAt), "startxref\\s+(\\d+)");
    if (size.isEmpty() || root.isEmpty() || previous.isEmpty())
        return false;
    // Keep the creation date the writer recorded.
    const QByteArray created = trailerValue(data, "/CreationDate\\s*(\\(D:[0-9+\\-Z']+\\))");

    const QByteArray number = size;
    QByteArray update = data.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qint64 objectAt = data.size() + update.size();
    update += number + " 0 obj\n<<\n";
    if (!title.isEmpty())
        update += "/Title " + textString(title) + '\n';
    if (!author.isEmpty())
        update += "/Author " + textString(author) + '\n';
    update += "/Creator (Kestrow)\n/Producer (Qt " + QByteArray(qVersion()) + ")\n";
    if (!created.isEmpty())
        update += "/CreationDate " + created + '\n';
    update += ">>\nendobj\n";
    const qint64 xrefAt = data.size() + update.size();
    // Each entry of the table is exactly 20 bytes, line end included.
    update += "xref\n0 1\n0000000000 65535 f \n" + number + " 1\n" +
              QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(size.toLongLong() + 1) + "\n/Root " + root + "\n/Info " +
              number + " 0 R\n/Prev " + previous + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    if (!file.seek(data.size()) || file.write(update) != update.size() || !file.flush()) {
        file.resize(data.size());
        return false;
    }
    return true;
}
