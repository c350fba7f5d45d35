/*
 * Normalises address text and takes it apart by plain character tests. schemeOf expects text that
 * asRead has already cleaned, since a leading blank or an embedded tab would end its scan without
 * a scheme.
 */
#include "convert/htmladdress.h"

#include <QByteArray>

QString htmlAddress::asRead(const QString &value)
{
    QString address;
    address.reserve(value.size());
    for (const QChar c : value) {
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            address.append(c);
    }
    int from = 0;
    int to = address.size();
    while (from < to && address.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && address.at(to - 1).unicode() <= 0x20)
        --to;
    return address.mid(from, to - from);
}

QString htmlAddress::schemeOf(const QString &address)
{
    if (address.isEmpty() || address.at(0).unicode() >= 128 || !address.at(0).isLetter())
        return QString();
    for (int i = 1; i < address.size(); ++i) {
        const ushort c = address.at(i).unicode();
        if (c == ':')
            return address.left(i).toLower();
        // Limiting c to ASCII keeps other letters out of a scheme. "HTTP:x" gives "http", while
        // "a/b:c" stops at the slash and counts as relative.
        if (!(c < 128 && (QChar(c).isLetterOrNumber() || c == '+' || c == '-' || c == '.')))
            break;
    }
    return QString();
}

QString htmlAddress::pathAsRead(const QString &path)
{
    // Escapes are read before backslashes are turned, so "a%5Cb" becomes "a/b".
    const QString read =
        QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8())).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return read.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
}

bool htmlAddress::isPaneCommand(const QString &address)
{
    const QString command = address.simplified().section(QLatin1Char(' '), 0, 0);
    return command.endsWith(QLatin1String("Action")) || command == QLatin1String("toggleRef") ||
           command == QLatin1String("zunaCifINFO");
}
