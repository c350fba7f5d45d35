#include "common/cifencoding.h"

#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>

#include <cstring>

namespace {

const char cif2Magic[] = "#\\#CIF_2.0";
const int cif2MagicSize = int(sizeof(cif2Magic)) - 1;

// The length of the UTF-8 sequence that begins at p (1 to 4), 0 when none
// does, or -1 when the bytes up to end are the beginning of one that end
// cuts off.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = *p;
    if (c < 0x80)
        return 1;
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
        return 0;
    }
    for (int i = 1; i <= follow; ++i) {
        if (p + i == end)
            return -1;
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return follow + 1;
}

// UTF-8 in which each byte that is not UTF-8 becomes a stray byte, or with
// asWindows1252 the character Windows-1252 reads it as. Written back, a
// stray byte is its byte again; everything else is written in UTF-8.
//
// A sequence cut off at the end of a piece waits for the next piece in the
// converter state. A text stream gives no sign of the end of its device, but
// it asks the device for full buffers and gets a shorter one only at the end
// of a file or buffer: a piece that is shorter than a stream's buffer is the
// last, and what waits at its end is stray bytes.
class StrayByteCodec : public QTextCodec
{
public:
    explicit StrayByteCodec(bool asWindows1252) : asWindows1252(asWindows1252) {}
    QByteArray name() const override
    {
        return asWindows1252 ? QByteArrayLiteral("x-kestrow-utf-8-windows-1252-bytes")
                             : QByteArrayLiteral("x-kestrow-utf-8-stray-bytes");
    }
    int mibEnum() const override { return asWindows1252 ? -106125 : -106106; }

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override
    {
        const int streamBuffer = 16384;
        QByteArray bytes;
        if (state && state->remainingChars > 0) {
            for (int i = 0; i < state->remainingChars; ++i)
                bytes.append(char(state->state_data[i]));
            state->remainingChars = 0;
        }
        bytes.append(in, length);
        const bool last = !state || length < streamBuffer;
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
        const auto *end = p + bytes.size();
        QString text;
        text.reserve(bytes.size());
        const auto *run = p;
        while (p < end) {
            const int size = sequenceLength(p, end);
            if (size > 0) {
                p += size;
                continue;
            }
            text += QString::fromUtf8(reinterpret_cast<const char *>(run), int(p - run));
            if (size < 0 && !last) {
                state->remainingChars = int(end - p);
                for (int i = 0; p + i < end; ++i)
                    state->state_data[i] = p[i];
                return text;
            }
            // Each byte of a sequence cut off at the end is a stray byte too.
            const auto *stop = size < 0 ? end : p + 1;
            for (; p < stop; ++p)
                text += asWindows1252 ? CifEncoding::asWindows1252(*p) : QChar(ushort(0xDC00 + *p));
            run = p;
        }
        text += QString::fromUtf8(reinterpret_cast<const char *>(run), int(p - run));
        return text;
    }

    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *) const override
    {
        if (asWindows1252)
            return QString::fromRawData(in, length).toUtf8();
        QByteArray bytes;
        int copied = 0;
        for (int k = 0; k < length; ++k) {
            if (!CifEncoding::isStrayByte(in[k]) || (k > 0 && in[k - 1].isHighSurrogate()))
                continue;
            bytes += QString(in + copied, k - copied).toUtf8();
            bytes += char(CifEncoding::strayByte(in[k]));
            copied = k + 1;
        }
        return bytes + QString(in + copied, length - copied).toUtf8();
    }

private:
    const bool asWindows1252;
};

// Whether the bytes hold a UTF-8 sequence of more than one byte: a file that
// is not valid UTF-8 but holds one is UTF-8 with a few bytes that are not,
// where a file in an 8-bit encoding almost never holds one.
bool holdsUtf8Sequence(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    for (; p < end; ++p) {
        if (*p >= 0xC0 && sequenceLength(p, end) > 1)
            return true;
    }
    return false;
}

// The same for a whole file, read in pieces from its start; the device is
// left at its start again. Each piece begins with the last three bytes of
// the one before, so that a sequence it cuts off is found whole.
bool holdsUtf8Sequence(QIODevice *device)
{
    if (!device->seek(0))
        return false;
    QByteArray carried;
    bool holds = false;
    while (!holds && !device->atEnd()) {
        const QByteArray piece = carried + device->read(1 << 20);
        holds = holdsUtf8Sequence(piece);
        carried = piece.right(3);
    }
    return device->seek(0) && holds;
}

// The codec by the rule of the header, from whether the whole text is valid
// UTF-8, the bytes it begins with and whether it holds a UTF-8 sequence
// (asked only of a text that is not valid UTF-8 and no CIF 2.0 file).
template <typename Bytes> QTextCodec *chosenCodec(bool validUtf8, const QByteArray &start, Bytes bytes)
{
    if (validUtf8)
        return QTextCodec::codecForMib(106); // UTF-8
    if (CifEncoding::declaresCif2(start))
        return CifEncoding::strayByteCodec();
    return holdsUtf8Sequence(bytes) ? CifEncoding::windows1252ByteCodec() : QTextCodec::codecForMib(4); // ISO-8859-1
}

} // namespace

QTextCodec *CifEncoding::strayByteCodec()
{
    // Qt keeps every codec made until the program ends.
    static QTextCodec *const codec = new StrayByteCodec(false);
    return codec;
}

QTextCodec *CifEncoding::windows1252ByteCodec()
{
    static QTextCodec *const codec = new StrayByteCodec(true);
    return codec;
}

QChar CifEncoding::asWindows1252(uchar byte)
{
    const ushort character = windows1252Character(byte);
    return QChar(character ? character : ushort(byte));
}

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
        const int size = sequenceLength(p, end);
        if (size <= 0)
            return false;
        p += size;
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

bool CifEncoding::declaresCif2(const QByteArray &start)
{
    const int from = start.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return start.size() >= from + cif2MagicSize && std::memcmp(start.constData() + from, cif2Magic, cif2MagicSize) == 0;
}

bool CifEncoding::isStrayByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

uchar CifEncoding::strayByte(QChar c)
{
    return uchar(c.unicode() - 0xDC00);
}

QTextCodec *CifEncoding::codecFor(const QByteArray &bytes)
{
    return chosenCodec(isValidUtf8(bytes), bytes, bytes);
}

void CifEncoding::prepareStream(QTextStream *stream, const QByteArray &bytes)
{
    stream->setAutoDetectUnicode(false);
    stream->setCodec(codecFor(bytes));
}

void CifEncoding::prepareStream(QTextStream *stream, QIODevice *device)
{
    stream->setAutoDetectUnicode(false);
    const bool valid = isValidUtf8(device);
    stream->setCodec(chosenCodec(valid, valid ? QByteArray() : device->peek(3 + cif2MagicSize), device));
}

QString CifEncoding::decode(const QByteArray &bytes)
{
    return codecFor(bytes)->toUnicode(bytes);
}

QString CifEncoding::compression(const QByteArray &start)
{
    if (start.startsWith("\x1f\x8b"))
        return QStringLiteral("gzip");
    if (start.startsWith("BZh") && start.size() > 3 && start.at(3) >= '1' && start.at(3) <= '9')
        return QStringLiteral("bzip2");
    if (start.startsWith(QByteArray("\xfd" "7zXZ\x00", 6)))
        return QStringLiteral("xz");
    return QString();
}

ushort CifEncoding::windows1252Character(uint code)
{
    static const ushort characters[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    return code >= 0x80 && code <= 0x9F ? characters[code - 0x80] : 0;
}
