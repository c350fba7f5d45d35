// The CIF 1.1 limits that a file may break and still be read: lines of at
// most 2048 characters, and no control character but tab, line feed and
// carriage return. Other programs may refuse such a file, so the reader
// says where it breaks them.

#include "reader/zcifparser.h"

namespace {

constexpr int longestLine = 2048;

bool isMarker(ushort c)
{
    return c >= 0xE000 && c <= 0xE00D;
}

QString characterName(ushort c)
{
    switch (c) {
    case 0x0B:
        return QStringLiteral("vertical tab");
    case 0x0C:
        return QStringLiteral("form feed");
    case 0x1A:
        return QStringLiteral("Ctrl-Z");
    default:
        return QStringLiteral("U+") + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
}

} // namespace

void zCifParser::reportLineLimits(const QString &text, QList<zCifReport> *reports) const
{
    int line = 1;
    int length = 0;
    bool controlReported = false;
    const QChar *characters = text.constData();
    const int size = text.size();
    for (int k = 0; k <= size; ++k) {
        const ushort c = k < size ? characters[k].unicode() : ushort('\n');
        // Nearly every character is printable ASCII, and needs no more.
        if (c >= 0x20 && c < 0x7F) {
            ++length;
            continue;
        }
        if (c == '\n') {
            if (length > longestLine)
                reports->append(zCifReport{line, QStringLiteral("WARNING"), QString(), QString(),
                                           QStringLiteral("Line longer than 2048 characters (")
                                               + QString::number(length) + QStringLiteral(")")});
            ++line;
            length = 0;
            controlReported = false;
            continue;
        }
        if (isMarker(c))
            continue;
        ++length;
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) {
            if (!controlReported)
                reports->append(zCifReport{line, QStringLiteral("WARNING"), QString(), QString(),
                                           QStringLiteral("Control character (") + characterName(c)
                                               + QStringLiteral(") is not allowed in a CIF")});
            controlReported = true;
        }
    }
}
