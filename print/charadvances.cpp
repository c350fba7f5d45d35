/*
 * Measures characters through two caches that are never cleared, so one object serves one default
 * font and one paint device.
 */
#include "print/charadvances.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

charAdvances::charAdvances(const QTextDocument *doc) : doc(doc), device(doc->documentLayout()->paintDevice()) {}

const QFontMetricsF &charAdvances::metrics(const QTextFragment &fragment)
{
    const int index = fragment.charFormatIndex();
    auto found = measures.find(index);
    if (found == measures.end()) {
        // Properties the format leaves unset come from the document's default font.
        const QFont font = fragment.charFormat().font().resolve(doc->defaultFont());
        found = measures.insert(index, device ? QFontMetricsF(font, device) : QFontMetricsF(font));
    }
    return *found;
}

double charAdvances::advance(const QTextFragment &fragment, QChar c)
{
    // The character fills the low 16 bits, so no two pairs share a key: index 3 with 'A' (0x41)
    // gives 0x30041.
    const quint64 key = (quint64(quint32(fragment.charFormatIndex())) << 16) | c.unicode();
    const auto found = advances.constFind(key);
    if (found != advances.constEnd())
        return *found;
    const double made = std::max(0.0, metrics(fragment).horizontalAdvance(c));
    advances.insert(key, made);
    return made;
}
