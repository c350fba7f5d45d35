#include "app/panereading.h"

#include "app/cifsyntaxhighlighter.h"
#include "app/textpieces.h"
#include "common/cifencoding.h"
#include "reader/zcifparser.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <thread>

namespace
{

// Whether the bytes are printable ASCII, tabs and line ends alone: a text
// the reader never rewrites once it is read to its end.
bool printableAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return (c >= 0x20 && c <= 0x7e) || c == '\n' || c == '\t' || c == '\r'; });
}

// Gives document text as its whole text (at 0), or appends it at position
// at, the document's end.
void show(QTextDocument *document, cifSyntaxHighlighter *highlighter, const QString &text, int at)
{
    const auto set = [document, &text, at] {
        if (at == 0) {
            document->setPlainText(text);
            return;
        }
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        end.insertText(text);
    };
    if (highlighter)
        highlighter->highlightNewText(text, set, at);
    else
        set();
}

} // namespace

QString paneReading::read(zCifParser *reader, const QByteArray &bytes, int mode, QList<zCifReport> *reports,
                          QTextDocument *document, cifSyntaxHighlighter *highlighter)
{
    const auto readAll = [reader, &bytes, mode, reports] {
        QTextStream stream(bytes, QIODevice::ReadOnly);
        CifEncoding::prepareStream(&stream, bytes);
        return reader->cifStreamToString(&stream, reports, mode);
    };
    if (!printableAscii(bytes)) {
        const QString text = readAll();
        show(document, highlighter, text, 0);
        return text;
    }
    QString text;
    textPieces pieces;
    reader->pieceRead = [&pieces](const QStringRef &piece) { pieces.put(piece.toString()); };
    std::thread reading([&text, &readAll, &pieces] {
        text = readAll();
        pieces.close();
    });
    int shown = 0;
    for (QString piece; pieces.take(&piece); shown += piece.size())
        show(document, highlighter, piece, shown);
    reading.join();
    reader->pieceRead = nullptr;
    // The pieces are the text unless the reader rewrote it at its end.
    if (!reader->piecesAreTheText || shown != text.size())
        show(document, highlighter, text, 0);
    return text;
}
