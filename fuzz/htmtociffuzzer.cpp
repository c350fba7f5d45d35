// libFuzzer target of the HTML-to-CIF conversion. The first byte chooses
// how the rest is used:
// - even: as HTML text, converted as it stands (and as plain text by the
//   character steps);
// - odd: as rich text typed into a document, in which some bytes switch
//   formats (bold, italic, subscript, superscript, overline, the symbol
//   family), break lines or paragraphs, or insert the cursor image; the
//   document's own HTML export is converted.
//
// Findings: a crash, a hang, a sanitizer report; a result that holds a
// character outside printable ASCII, white space and the cursor marker (the
// text goes into a CIF 1.1 file, which holds only ASCII); a typed document
// whose cursor images do not give as many cursor markers; or a typed
// character other than white space that does not come out as its numeric
// character code as often as it was typed (a character lost).

#include "common/uncodedcharacters.h"
#include "convert/ciffromhtm.h"

#include <QGuiApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QGuiApplication *application = nullptr;
const QChar cursorMarker(0x2323);
const QString symbolFont = QStringLiteral("Times New Roman");

// Printable ASCII, the ASCII white space, the space, line and paragraph
// separators, and the cursor marker.
void mustHoldOnlyCifCharacters(const QString &text)
{
    for (const QChar c : text) {
        const ushort unit = c.unicode();
        const QChar::Category category = c.category();
        if ((unit < 0x20 || unit > 0x7E) && (unit < 0x09 || unit > 0x0D) && category != QChar::Separator_Space
            && category != QChar::Separator_Line && category != QChar::Separator_Paragraph && c != cursorMarker)
            abort();
    }
}

// A finding of the typed documents, with what shows it.
[[noreturn]] void fail(const QString &html, const QString &cif, const QString &what)
{
    std::fprintf(stderr, "%s\n--- exported HTML:\n%s\n--- CIF text:\n%s\n", qPrintable(what),
                 html.toUtf8().constData(), cif.toUtf8().constData());
    abort();
}

// Typed text: bytes below 0x10 are keys that change the format or the
// document, the rest is text; a byte from 0xE0 to 0xEF starts a character of
// the CJK or Hangul blocks taken from it and the next byte, a byte from 0xF0
// any character of the first plane but a surrogate, from the next two.
int typeDocument(const QByteArray &keys, QTextDocument *document)
{
    QTextCursor cursor(document);
    QTextCharFormat format;
    int cursorImages = 0;
    for (int i = 0; i < keys.size(); ++i) {
        const uchar key = uchar(keys.at(i));
        switch (key) {
        case 0x01: format.setFontWeight(format.fontWeight() == QFont::Bold ? QFont::Normal : QFont::Bold); break;
        case 0x02: format.setFontItalic(!format.fontItalic()); break;
        case 0x03: format.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
        case 0x04: format.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
        case 0x05: format.setVerticalAlignment(QTextCharFormat::AlignNormal); break;
        case 0x06: format.setFontOverline(!format.fontOverline()); break;
        case 0x07: format.setFontFamily(symbolFont); break;
        case 0x08: format.setFontPointSize(8 + (i % 5)); break;
        case 0x09: format = QTextCharFormat(); break;
        case 0x0A: cursor.insertBlock(); break;
        case 0x0B: cursor.insertText(QString(QChar(0x2028)), format); break;
        case 0x0C: {
            QTextImageFormat image;
            image.setName(QStringLiteral(":/images/cursor.png"));
            cursor.insertImage(image);
            ++cursorImages;
            break;
        }
        case 0x0D: format.setForeground(QColor(0x10 * (i % 16), 0, 0)); break;
        default:
            if (key >= 0xF0 && i + 2 < keys.size()) {
                const ushort unit = ushort(uchar(keys.at(i + 1)) << 8 | uchar(keys.at(i + 2)));
                i += 2;
                // Not the characters with which the document marks frames
                // and objects.
                if (!QChar::isSurrogate(unit) && unit != 0xFDD0 && unit != 0xFDD1 && unit != 0xFFFC)
                    cursor.insertText(QString(QChar(unit)), format);
            } else if (key >= 0xE0 && i + 1 < keys.size()) {
                const ushort base = key & 1 ? 0xAC00 : 0x4E00;
                cursor.insertText(QString(QChar(ushort(base + ((key & 0x1E) << 7) + uchar(keys.at(++i))))), format);
            } else if (key >= 0x10) {
                cursor.insertText(QString::fromLatin1(reinterpret_cast<const char *>(&key), 1), format);
            }
        }
    }
    return cursorImages;
}

void checkTyped(const QByteArray &keys)
{
    QTextDocument document;
    const int cursorImages = typeDocument(keys, &document);
    cifFromHtm converter(nullptr);
    const QString html = document.toHtml();
    const QString cif = converter.htmToCifTranslation(html, symbolFont);
    mustHoldOnlyCifCharacters(cif);
    if (cif.count(cursorMarker) != cursorImages)
        fail(html, cif, QStringLiteral("%1 cursor images, %2 markers").arg(cursorImages).arg(cif.count(cursorMarker)));
    // A character that no row names comes out as its number, as often as it
    // was typed. (The plain text shows each image as U+FFFC. A typed
    // backslash comes out doubled, so that typed backslashes and "u" and
    // six digits may read as a code: such texts are not counted.)
    const QString typed = document.toPlainText();
    if (typed.contains(QLatin1Char('\\')))
        return;
    for (const QChar c : typed) {
        if (c.unicode() <= 0x7E || c == QChar::ObjectReplacementCharacter)
            continue;
        // White space at the inside edge of a bold, italic, subscript or
        // superscript run becomes one blank outside the run, whatever space
        // was typed there (U+2000, U+3000), as line breaks there do.
        if (c.isSpace())
            continue;
        const QString code = uncodedCharacters::numericCode(c.unicode());
        const QString written = converter.findreplaceUnicode(QString(c)) == code ? code : QString();
        if (!written.isEmpty() && typed.count(c) != cif.count(written)) {
            fail(html, cif, QStringLiteral("U+%1 typed %2 times, written %3 times")
                                .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                .arg(typed.count(c))
                                .arg(cif.count(written)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);
    // The font database is set up on first use and kept for the process:
    // set up here, its allocations are not taken for a leak of one input.
    checkTyped(QByteArray("\x01" "a\x02" "b\x07" "c"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    if (data[0] % 2 == 1) {
        checkTyped(rest);
        return 0;
    }
    const QString html = QString::fromUtf8(rest);
    cifFromHtm converter(nullptr);
    mustHoldOnlyCifCharacters(converter.htmToCifTranslation(html, symbolFont));
    mustHoldOnlyCifCharacters(converter.findreplaceUnicode(html));
    return 0;
}
