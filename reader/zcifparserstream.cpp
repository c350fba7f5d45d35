// The stream parser: splits a CIF text into blocks, hands data names and
// loops to their readers and lays the text out anew.

#include "common/cifencoding.h"
#include "common/freedmemory.h"
#include "reader/cif_unicode.h"
#include "reader/zcif.h"
#include "reader/zciflinemap.h"
#include "reader/zcifparser.h"
#include "reader/zcifprefixform.h"
#include "reader/zcifscan.h"

#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>

#include <climits>

using namespace ZCifScan;

namespace {

// The block flags, tested on a lower-case data name or on a loop's names
// line ("_a _b "). The patterns are plain texts, so a text search does.
void setBlockFlags(zCifBlock *block, const QString &names, bool isLoop)
{
    if (isLoop && (names.contains(QLatin1String("_atom_site_fract_")) || names.contains(QLatin1String("_atom_site.id"))))
        block->kind = QStringLiteral("STRUCTURE");
    if (names.contains(QLatin1String("_space_group_ssg_")) || names.contains(QLatin1String("_space_group_symop_ssg_")))
        block->modulated = true;
    if (names.contains(QLatin1String("_pd_proc_")))
        block->powder = true;
    if (names.contains(QLatin1String("_atom_rho_")))
        block->chargeDensity = true;
}

// Room for the text laid out anew, so that a large file is not copied again
// and again while it grows.
int expectedLength(QTextStream *stream)
{
    if (const QString *string = stream->string())
        return string->size();
    QIODevice *device = stream->device();
    if (device && !device->isSequential())
        return int(qMin<qint64>(device->size() - device->pos(), INT_MAX / 4));
    return 0;
}

// What the conversion below leaves out or writes otherwise and the author
// must be told of, each with its line: a byte of a CIF 2.0 file that is not
// UTF-8 (CifEncoding), left out with the other surrogates, the noncharacters
// U+FFFE and U+FFFF, which no CIF may hold, and the frame marks, and the
// line and paragraph separators, written as blanks.
void reportLeftOut(const QString &text, bool cif2, QList<zCifReport> *reports)
{
    int line = 1;
    const QChar *characters = text.constData();
    for (int k = 0; k < text.size(); ++k) {
        const QChar c = characters[k];
        if (c == QLatin1Char('\n')) {
            ++line;
            continue;
        }
        const QString code = QString::number(c.unicode(), 16).toUpper();
        QString what;
        if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || CIF_UNICODE::isFrameMark(c.unicode()))
            what = QStringLiteral("The noncharacter U+") + code + QStringLiteral(" is not allowed in a CIF") +
                   zCifParser::leftOut;
        else if (CIF_UNICODE::isSeparator(c.unicode()))
            what = (c.unicode() == 0x2028 ? QStringLiteral("The line separator U+")
                                          : QStringLiteral("The paragraph separator U+")) +
                   code + QStringLiteral(" is white space that the program's text panes would take for a line end") +
                   zCifParser::writtenAsBlank;
        else if (cif2 && CifEncoding::isStrayByte(c) && !(k > 0 && characters[k - 1].isHighSurrogate()))
            what = QStringLiteral("The byte 0x") + QString::number(CifEncoding::strayByte(c), 16).toUpper() +
                   QStringLiteral(" is not UTF-8, which a CIF 2.0 file is") + zCifParser::leftOut;
        else
            continue;
        reports->append(zCifReport{line, QStringLiteral("ERROR"), QString(), QString(), what});
    }
}

// A character outside printable ASCII and white space, or a separator that
// the text must not keep; the tag markers do not count.
bool outsideCifCharacterSet(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x20 && u <= 0x7E)
            continue;
        if (u >= 0xE000 && u <= 0xE00D)
            continue;
        if (!c.isSpace() || CIF_UNICODE::isSeparator(u))
            return true;
    }
    return false;
}

// Whether the stream decodes a file's bytes as Latin-1, as a file that is
// not UTF-8 is read; a text handed over as a string has no bytes.
bool readsLatin1(QTextStream *stream)
{
    return !stream->string() && stream->codec() && stream->codec()->mibEnum() == 4;
}

// A loop or text field this long (characters) leaves large working
// buffers behind once it is read.
constexpr int bulkyText = 1 << 22;

} // namespace

const QString zCifParser::leftOut = QStringLiteral(": it was left out");
const QString zCifParser::writtenAsBlank = QStringLiteral(": it was written as a blank");
const QString zCifParser::readAsWindows1252 =
    QStringLiteral(" not UTF-8, which the rest of the file is: read as in Windows-1252");

QString zCifParser::nextLine(QTextStream *stream)
{
    QString line = stream->readLine();
    if (!line.isNull()) {
        ++linesRead;
        if (readsStrayBytesAsWindows1252)
            line = strayBytesAsWindows1252(line, fileLine(), &strayByteLines);
    }
    return line;
}

QString zCifParser::strayBytesAsWindows1252(const QString &text, int firstLine, QList<zCifReport> *reports)
{
    QString result;
    QChar *characters = nullptr;
    int line = firstLine;
    QByteArray bytes; // those of the line
    const auto reportLine = [&bytes, &line, reports] {
        if (bytes.isEmpty())
            return;
        // A line of bytes that are not UTF-8 is named in one report, with
        // the first few of its bytes.
        const int named = 5;
        QString read;
        QString written;
        for (int k = 0; k < bytes.size() && k < named; ++k) {
            const QChar c = CifEncoding::asWindows1252(uchar(bytes.at(k)));
            written += (k > 0 ? QStringLiteral(" 0x") : QStringLiteral("0x")) +
                       QString::number(uchar(bytes.at(k)), 16).toUpper();
            read += (k > 0 ? QStringLiteral(", U+") : QStringLiteral("U+")) +
                    QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            if (c.category() != QChar::Other_Control)
                read += QStringLiteral(" \"") + c + QLatin1Char('"');
        }
        const QString more =
            bytes.size() > named ? QStringLiteral(" and %1 more").arg(bytes.size() - named) : QString();
        const bool one = bytes.size() == 1;
        reports->append(zCifReport{line, QStringLiteral("ERROR"), QString(), QString(),
                                   (one ? QStringLiteral("The byte ") : QStringLiteral("The bytes ")) + written + more +
                                       (one ? QStringLiteral(" is") : QStringLiteral(" are")) + readAsWindows1252 +
                                       QStringLiteral(", as ") + read + more});
        bytes.clear();
    };
    for (int k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c == QLatin1Char('\n')) {
            reportLine();
            ++line;
            continue;
        }
        // The second half of a character beyond U+FFFF is no stray byte.
        if (!CifEncoding::isStrayByte(c) || (k > 0 && text.at(k - 1).isHighSurrogate()))
            continue;
        if (!characters) {
            result = text;
            characters = result.data();
        }
        const uchar byte = CifEncoding::strayByte(c);
        characters[k] = CifEncoding::asWindows1252(byte);
        bytes += char(byte);
    }
    reportLine();
    return characters ? result : text;
}

void zCifParser::textBreaksOutOfValues()
{
    for (zCifBlock &block : blocks) {
        for (zCifData &item : block.items) {
            if (!item.looped)
                item.value = CIF_UNICODE::withoutTextBreaks(item.value);
        }
        for (zCifLoop &loop : block.loops) {
            const zCifListForm &read = loop.listForm;
            const int names = read.size() - read.valueCount() - 1;
            bool changed = false;
            for (int k = 0; k < read.valueCount() && !changed; ++k)
                changed = CIF_UNICODE::holdsTextBreak(read.value(k));
            if (!changed)
                continue;
            zCifListForm written = zCifListForm::withNames(read.mid(1, names));
            for (int k = 0; k < read.valueCount(); ++k)
                written.appendValue(CIF_UNICODE::withoutTextBreaks(read.value(k)));
            written.squeeze();
            loop.listForm = written;
        }
    }
}

zCifBlock *zCifParser::blockBeingRead()
{
    return readingBlock >= 0 && readingBlock < blocks.size() ? &blocks[readingBlock] : nullptr;
}

QString zCifParser::cifStreamToString(QTextStream *stream, QList<zCifReport> *reports, const int &mode)
{
    skeletonText.clear();
    cachedItems.clear();
    blocks.clear();
    readingBlock = -1;
    linesRead = 0;
    fileLineBase = 0;
    fileLines = zCifLineMap();
    // A file that is UTF-8 but for a few bytes is read with those bytes as
    // stray bytes, so that the lines that hold them are named; each line read
    // holds them as the characters the stream's own codec gives them.
    QTextCodec *const codec = stream->string() ? nullptr : stream->codec();
    readsStrayBytesAsWindows1252 = codec == CifEncoding::windows1252ByteCodec();
    strayByteLines.clear();
    if (readsStrayBytesAsWindows1252)
        stream->setCodec(CifEncoding::strayByteCodec());

    QString text;
    const int expected = expectedLength(stream);
    if (expected > 0)
        text.reserve(expected + expected / 32 + 256);

    piecesAreTheText = true;
    int handedOn = 0;   // the text given to pieceRead so far
    int blockStart = 0; // where the current block's text begins in text
    int dataBlock = 0;  // the last data block, which holds the save frames after it
    QString blockName;
    QString dataName;
    int lineCounter = 1;
    // The text being classified is source from offset at: a line read from
    // the stream, or what an element left of its last line.
    QString source;
    int at = 0;
    bool pending = false;

    for (;;) {
        if (!pending) {
            source = nextLine(stream);
            at = 0;
            if (source.isNull())
                break;
        }
        pending = false;
        if (lineCounter == 1) {
            if (source.indexOf(QChar(0xFEFF), at) >= 0)
                source = source.left(at) + source.mid(at).remove(QChar(0xFEFF));
            cifVersion = ZCifPrefixForm::declaresCif2(source.midRef(at)) ? 2 : 1;
        }

        fileLines.mark(lineCounter, fileLine());
        QString line; // what this element consumed, as it goes into the text
        RestOfLine rest;
        int next = -1;
        const int first = firstNonSpace(source, at);
        const bool blank = first >= source.size();
        bool header = false;
        bool wholeLine = true;

        if (blocks.isEmpty()) {
            if (!blank && hasKeywordAt(source, first, "data_"))
                header = true;
            else if (!blank && source.at(first) != QLatin1Char('#'))
                report(reports, fileLine(), lineCounter, "ERROR", QString(), QString(),
                       QStringLiteral("Unexpected string before first data block"));
        } else if (blank) {
        } else if (hasKeywordAt(source, first, "data_") || hasKeywordAt(source, first, "save_")) {
            header = source.midRef(first, nextSpace(source, first) - first).compare(QLatin1String("save_"),
                                                                                     Qt::CaseInsensitive)
                     != 0;
            // "save_" alone ends a save frame: the line passes through, and
            // the items after it belong to the data block that holds the
            // frame again, so their reports name that block too.
            if (!header) {
                readingBlock = dataBlock;
                blockName = blocks.at(dataBlock).name;
            }
        } else if (hasKeywordAt(source, first, "loop_")) {
            wholeLine = false;
            const int start = text.size() + first - at;
            const zCifListForm list =
                readLoop(stream, source, at, &line, &next, &lineCounter, reports, mode, blockName, &rest);
            bool isNumber = false;
            const int count = list.isEmpty() ? 0 : list.first().toInt(&isNumber);
            if (isNumber && count > 0 && count < list.size()) {
                zCifBlock &block = blocks[readingBlock];
                const int index = block.loops.size();
                QString joined;
                for (int k = 1; k <= count; ++k) {
                    const QString name = list.at(k).toLower();
                    joined += name + QLatin1Char(' ');
                    block.items.insert(name, zCifData{QString(), QString(), QString(), true, index, -1, -1});
                    dataName = name;
                }
                setBlockFlags(&block, joined, true);
                zCifLoop loop;
                loop.namesLine = joined;
                loop.listForm = list;
                loop.lineNumber = lineCounter;
                loop.startOffset = start;
                loop.endOffset = text.size() + (next >= 0 ? next : line.size());
                block.loops.append(loop);
            }
        } else if (source.at(first) == QLatin1Char('_')) {
            wholeLine = false;
            zCifData item = readItem(stream, source, at, &line, &next, &lineCounter, reports, mode, blockName, &rest);
            if (!item.name.isEmpty()) {
                dataName = item.name.toLower();
                zCifBlock &block = blocks[readingBlock];
                setBlockFlags(&block, dataName, false);
                item.startOffset = text.size();
                item.endOffset = item.startOffset + (next > 0 ? next : line.size());
                block.items.insert(dataName, item);
            }
        } else if (source.at(first) != QLatin1Char('#')) {
            report(reports, fileLine(), lineCounter, "ERROR", dataName, blockName,
                   QStringLiteral("Unexpected string ") + source.midRef(first).trimmed());
        }

        if (header) {
            wholeLine = false;
            const QString name = source.mid(first, nextSpace(source, first) - first);
            if (name.compare(QLatin1String("data_"), Qt::CaseInsensitive) == 0)
                report(reports, fileLine(), lineCounter, "ERROR", name, name,
                       blocks.isEmpty() ? QStringLiteral("First data block has no name")
                                        : QStringLiteral("Data block has no name"));
            if (blocks.isEmpty())
                skeletonText += text;
            else
                blocks.last().blockText = text.mid(blockStart);
            skeletonText += QLatin1Char('\n') + ZCIF::tag_db + name;
            blocks.append(zCifBlock(name, lineCounter));
            readingBlock = blocks.size() - 1;
            if (name.startsWith(QLatin1String("data_"), Qt::CaseInsensitive))
                dataBlock = readingBlock;
            blockName = name;
            line = source.mid(at, first - at);
            if (tagging && mode > 0)
                line += ZCIF::tag_db;
            line += name;
            rest = RestOfLine{source, first + name.size()};
            blockStart = text.size();
        }
        if (wholeLine)
            line = at == 0 ? source : source.mid(at);

        // Whatever follows an element on its line is read next: a data name,
        // keyword or text field moves to a line of its own, a comment stays,
        // and anything else stays on the same output line.
        QString lineEnd = QStringLiteral("\n");
        if (rest.at >= 0 && rest.at < rest.line.size()) {
            const int restFirst = firstNonSpace(rest.line, rest.at);
            const QChar c = restFirst < rest.line.size() ? rest.line.at(restFirst) : QChar();
            if (c == QLatin1Char('#')) {
                line += rest.line.midRef(rest.at);
            } else if (c == QLatin1Char(';')) {
                source = rest.line.mid(restFirst).trimmed();
                at = 0;
                pending = true;
            } else {
                source = rest.line;
                at = rest.at;
                pending = true;
                if (c != QLatin1Char('_') && !hasKeywordAt(source, restFirst, "data_")
                    && !hasKeywordAt(source, restFirst, "loop_"))
                    lineEnd.clear();
            }
        }
        if (line.endsWith(QLatin1Char('\n')))
            lineEnd.clear();
        if (!lineEnd.isEmpty())
            ++lineCounter;
        if (line.size() > bulkyText && line.size() > text.size()) {
            // A large element, longer than the text read so far (a loop that
            // is most of the file): the text so far goes in front of it, in
            // its own buffer, so that the element is not copied and for a
            // while held twice.
            line.prepend(text);
            text.swap(line);
        } else {
            text += line;
        }
        text += lineEnd;
        if (pieceRead && text.size() - handedOn >= pieceSize && text.endsWith(QLatin1Char('\n'))) {
            pieceRead(QStringRef(&text, handedOn, text.size() - handedOn));
            handedOn = text.size();
        }
        if (line.size() > bulkyText) {
            line = QString();
            releaseFreedMemory();
        }
    }

    // No line of the text maps past the file's last line.
    fileLines.close(fileLine());

    // The room kept for growth goes back while the text is still this
    // function's own: once a block's text shares it, giving it back would
    // copy it.
    if (text.capacity() > text.size() + text.size() / 4 + 4096)
        text.squeeze();
    if (!blocks.isEmpty())
        blocks.last().blockText = text.mid(blockStart);
    if (pieceRead && handedOn < text.size())
        pieceRead(QStringRef(&text, handedOn, text.size() - handedOn));

    if (blocks.isEmpty()) {
        reports->prepend(zCifReport{-1, QStringLiteral("ERROR"), QString(), QString(), QStringLiteral("No. data blocks")});
    } else {
        QStringList parts;
        for (const zCifBlock &block : qAsConst(blocks)) {
            parts.append(block.name + QStringLiteral(" (") + QString::number(block.items.uniqueKeys().size())
                         + QStringLiteral(" datanames)"));
            if (block.items.isEmpty())
                reports->prepend(zCifReport{-1, QStringLiteral("ERROR"), block.name, block.name,
                                            block.name + QStringLiteral(" contains no data items")});
        }
        reports->prepend(zCifReport{-1, QStringLiteral("INFO"), QString(), QString(),
                                    QString::number(blocks.size()) + QStringLiteral(" data block(s): ")
                                        + parts.join(QLatin1Char(','))});
    }

    // What is found in the text laid out is found on its lines: the reports
    // name the file's lines they came from.
    const auto fileLinesFrom = [this, reports](int first) {
        for (int k = first; k < reports->size(); ++k) {
            zCifReport &found = (*reports)[k];
            found.textLine = found.line;
            found.line = fileLines.fileLine(found.line);
        }
    };
    const int scansFrom = reports->size();
    const bool cleaned = outsideCifCharacterSet(text);
    reportLineLimits(text, cleaned, reports);
    if (cleaned) {
        piecesAreTheText = false;
        reportLeftOut(text, cifVersion == 2, reports);
        if (CIF_UNICODE::holdsTextBreak(text))
            textBreaksOutOfValues();
        fileLinesFrom(scansFrom);
        if (writesCifCodes(cifVersion, targetVersion)) {
            // A file of CIF 1.1 is told of each character that no code
            // writes, after the summary.
            QStringList notes;
            QList<int> lines;
            text = CIF_UNICODE::uniToCifText(text, &notes, &lines, readsLatin1(stream));
            for (int k = notes.size() - 1; k >= 0; --k)
                reports->prepend(zCifReport{fileLines.fileLine(lines.at(k)), QStringLiteral("ERROR"), QString(),
                                            QString(), notes.at(k), lines.at(k)});
            reports->prepend(zCifReport{-1, QStringLiteral("ERROR"), QString(), QString(),
                                        QStringLiteral("The CIF contains characters outside the permitted ASCII set")});
        } else {
            text = CIF_UNICODE::uniToCifClean(text);
        }
        if (text.capacity() > text.size() + text.size() / 4 + 4096)
            text.squeeze();
    } else {
        fileLinesFrom(scansFrom);
    }
    if (readsStrayBytesAsWindows1252) {
        stream->setCodec(codec);
        for (zCifReport &strayBytes : strayByteLines) {
            strayBytes.textLine = fileLines.textLine(strayBytes.line);
            reports->append(strayBytes);
        }
        strayByteLines.clear();
        readsStrayBytesAsWindows1252 = false;
    }
    return text;
}
