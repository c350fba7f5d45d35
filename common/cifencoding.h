#ifndef KESTROW_COMMON_CIFENCODING_H
#define KESTROW_COMMON_CIFENCODING_H

#include <QByteArray>
#include <QString>

class QIODevice;
class QTextCodec;
class QTextStream;

// How CIF and other text files we read are decoded: as UTF-8 when the
// bytes are valid UTF-8, otherwise as Latin-1, so that no byte is ever lost
// (a file written in a legacy 8-bit encoding keeps every character, and
// binary junk still reads as one character per byte). A file that is UTF-8
// but for a few bytes (it holds a valid sequence of more than one byte, as a
// UTF-8 file edited by an 8-bit editor does) keeps every character written
// in UTF-8, and each byte that is not UTF-8 is read as Windows-1252 reads
// it, the five bytes it leaves empty as Latin-1 reads them. A CIF 2.0 file (its
// first line, after a byte-order mark, begins with the magic code) is UTF-8
// by definition: it is read as UTF-8 all the same, every valid character as
// it is, and each byte that is not UTF-8 becomes a stray byte, a lone
// surrogate that no valid UTF-8 decodes to, so that the reader can name it
// and its line.
namespace CifEncoding {

bool isValidUtf8(const QByteArray &bytes);
// The same for a whole file, read in pieces from its start; the device is
// left at its start again. False when it cannot be read.
bool isValidUtf8(QIODevice *device);

// True when the text begins with the CIF 2.0 magic code, behind a UTF-8
// byte-order mark or not.
bool declaresCif2(const QByteArray &start);

// A stray byte of a CIF 2.0 file read (U+DC80 to U+DCFF for the bytes 0x80
// to 0xFF), and the byte it stands for.
bool isStrayByte(QChar c);
uchar strayByte(QChar c);

// UTF-8 with each byte that is not UTF-8 read as a stray byte, for a file
// that is UTF-8 by its kind, whatever its first line says.
QTextCodec *strayByteCodec();

// UTF-8 with each byte that is not UTF-8 read as asWindows1252 reads it,
// for a file that is UTF-8 but for a few bytes. It writes UTF-8.
QTextCodec *windows1252ByteCodec();
// The character that a byte that is not UTF-8 is read as in such a file: its
// Windows-1252 character, or for the five bytes that Windows-1252 leaves
// empty the Latin-1 one (a control character), so that no byte is lost.
QChar asWindows1252(uchar byte);

// The UTF-8, the stray-byte UTF-8, the Windows-1252-byte UTF-8 or the
// Latin-1 codec, by the rule above.
QTextCodec *codecFor(const QByteArray &bytes);

// Sets the stream's codec for these bytes and switches off the stream's own
// byte-order-mark detection, which could otherwise read Latin-1 bytes that
// happen to start like a UTF-16 mark as UTF-16.
void prepareStream(QTextStream *stream, const QByteArray &bytes);
// The same for a stream that reads the device (a file, from its start).
void prepareStream(QTextStream *stream, QIODevice *device);

QString decode(const QByteArray &bytes);

// The packer of a file that begins with these bytes: "gzip", "bzip2" or
// "xz", the forms in which CIFs and entries are fetched, each known by its
// first bytes; empty for any other start. Such a file holds no CIF text
// until it is unpacked, and read as text it is only noise.
QString compression(const QByteArray &start);

// The character of Windows-1252 for a byte 0x80 to 0x9F, which Latin-1
// reads as a control character: the encoding of most 8-bit CIFs, and the
// one the word processors that write such bytes mean. 0 for the five bytes
// Windows-1252 leaves empty and for every other code.
ushort windows1252Character(uint code);

} // namespace CifEncoding

#endif
