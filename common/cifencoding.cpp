#include "common/cifencoding.h"

#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>

#include <cstring>

bool CifEncoding::isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII, nearly all of a CIF, eight bytes at a time.
        quint64 eight = 0;
        while (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080ULL) == 0))
            p += 8;
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int follow = 0;
        unsigned int codePoint = 0;
        unsigned int least = 0;
        if ((c & 0xE0) == 0xC0) {
            follow = 1;
            codePoint = c & 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
            codePoint = c & 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3;
            codePoint = c & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (end - p <= follow)
            return false;
        for (int i = 1; i <= follow; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not
        // UTF-8; such a file is read as Latin-1.
        if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        p += follow + 1;
    }
    return true;
}

bool CifEncoding::isValidUtf8(QIODevice *device)
{
    if (!device->seek(0))
        return false;
    QByteArray carried;
    bool valid = true;
    while (valid && !device->atEnd()) {
        QByteArray piece = carried + device->read(1 << 20);
        // Keep a sequence that the piece cuts off for the next piece.
        int cut = piece.size();
        for (int back = 1; back <= 3 && back <= piece.size(); ++back) {
            const unsigned char c = static_cast<unsigned char>(piece.at(piece.size() - back));
            if ((c & 0xC0) == 0xC0) {
                const int length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
                if (back < length)
                    cut = piece.size() - back;
                break;
            }
            if ((c & 0xC0) != 0x80)
                break;
        }
        carried = device->atEnd() ? QByteArray() : piece.mid(cut);
        valid = isValidUtf8(device->atEnd() ? piece : piece.left(cut));
    }
    return device->seek(0) && valid;
}

QTextCodec *CifEncoding::codecFor(const QByteArray &bytes)
{
    return QTextCodec::codecForMib(isValidUtf8(bytes) ? 106 : 4); // UTF-8 : ISO-8859-1
}

void CifEncoding::prepareStream(QTextStream *stream, const QByteArray &bytes)
{
    stream->setAutoDetectUnicode(false);
    stream->setCodec(codecFor(bytes));
}

void CifEncoding::prepareStream(QTextStream *stream, QIODevice *device)
{
    stream->setAutoDetectUnicode(false);
    stream->setCodec(QTextCodec::codecForMib(isValidUtf8(device) ? 106 : 4));
}

QString CifEncoding::decode(const QByteArray &bytes)
{
    return codecFor(bytes)->toUnicode(bytes);
}
