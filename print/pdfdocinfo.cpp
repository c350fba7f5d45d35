#include "print/pdfdocinfo.h"

#include "print/pdfupdate.h"

#include <QByteArray>
#include <QFile>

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

} // namespace

bool pdfDocInfo::write(const QString &path, const QString &title, const QString &author)
{
    pdfUpdate update(path);
    if (!update.isValid())
        return false;
    // Keep the creation date the writer recorded.
    const QByteArray created = pdfUpdate::captured(update.bytes(), "/CreationDate\\s*(\\(D:[0-9+\\-Z']+\\))");
    QByteArray info = "<<\n";
    if (!title.isEmpty())
        info += "/Title " + textString(title) + '\n';
    if (!author.isEmpty())
        info += "/Author " + textString(author) + '\n';
    info += "/Creator (Kestrow)\n/Producer (Qt " + QByteArray(qVersion()) + ")\n";
    if (!created.isEmpty())
        info += "/CreationDate " + created + '\n';
    info += ">>";
    update.setInfo(update.addObject(info));
    return update.write();
}

bool pdfDocInfo::whole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    file.seek(qMax<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}
