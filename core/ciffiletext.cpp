#include "core/ciffiletext.h"

#include <QTextDocument>

QString cifFileText::of(const QTextDocument *document)
{
    return document ? fromRaw(document->toRawText()) : QString();
}

QString cifFileText::fromRaw(QString raw)
{
    // In place: a text taken from a document is this copy's alone, and a
    // CIF of megabytes is not copied again.
    QChar *c = raw.data();
    for (QChar *const end = c + raw.size(); c != end; ++c) {
        switch (c->unicode()) {
        case 0xfdd0: // the marks of a frame's start and end
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            *c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return raw;
}
