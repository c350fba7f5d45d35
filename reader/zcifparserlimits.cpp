// The CIF 1.1 limits that a file may break and still be read: lines of at
// most 2048 characters, and no control character but tab, line feed and
// carriage return. Other programs may refuse such a file, so the reader
// says where it breaks them.

#include "reader/zcifparser.h"

#include "common/textescape.h"
#include "reader/cif_unicode.h"

#include <QVector>

namespace {

constexpr int longestLine = 2048;

bool isMarker(ushort c)
{
    return c >= 0xE000 && c <= 0xE00D;
}

// The character as every message shows it ("\x1B"), with the name of the
// few that have one a reader knows.
QString characterShown(ushort c)
{
    const QString shown = textEscape::messageText(QString(QChar(c)));
    switch (c) {
    case 0x0B:
        return shown + QStringLiteral(" (vertical tab)");
    case 0x0C:
        return shown + QStringLiteral(" (form feed)");
    case 0x1A:
        return shown + QStringLiteral(" (Ctrl-Z)");
    default:
        return shown;
    }
}

} // namespace

void zCifParser::reportLineLimits(const QString &text, bool cleaned, QList<zCifReport> *reports) const
{
    int line = 1;
    int length = 0;
    // Each control character is named once for each line that holds it.
    QVector<ushort> named;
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
            named.clear();
            continue;
        }
        if (isMarker(c))
            continue;
        ++length;
        if (((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) && !named.contains(c)) {
            named.append(c);
            // The text is cleaned of such characters only where it holds
            // one outside the CIF character set, and not of every one of
            // them: the author is told what the text written lacks.
            const bool dropped = cleaned && CIF_UNICODE::isDeleted(c);
            reports->append(zCifReport{line, QStringLiteral("WARNING"), QString(), QString(),
                                       QStringLiteral("Control character ") + characterShown(c)
                                           + QStringLiteral(" is not allowed in a CIF")
                                           + (dropped ? leftOut : QString())});
        }
    }
}
