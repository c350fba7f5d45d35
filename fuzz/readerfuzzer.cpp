// libFuzzer target of the CIF reader: any bytes are read as a CIF in one of
// six ways, chosen by the first byte: check mode 0, check mode 1 (with the
// core dictionary), check mode 2 (tagged, other target versions), the
// correcting pass over a whole text with the built-in aliases, deletion
// rules and automatic corrections, and loaded into a document, plain or
// tagged, which is edited and written back; the text written must hold only
// CIF characters and read again.
//
// Everything that costs more than the input itself (dictionaries, rule
// tables, the work folder) is made once per process, and each input takes
// one way only, so that an input costs about one read.
//
// A crash, a hang, a leak or a sanitizer report is a finding.

#include "reader/cif.h"
#include "common/cifencoding.h"
#include "reader/cif_unicode.h"
#include "reader/zcifparser.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegExp>
#include <QTemporaryDir>
#include <QSet>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication *application = nullptr;
QTemporaryDir *folder = nullptr;
// Kept for every input: the dictionaries are loaded once.
zCifParser *checking = nullptr;
zCifParser *tagged = nullptr;
zCifParser *correcting = nullptr;
QString inputPath;

// What a kept parser read goes with the input: memory an input leaves
// behind makes libFuzzer look for a leak, which costs more than the read.
void forget(zCifParser *parser)
{
    parser->blocks = QList<zCifBlock>();
    parser->cachedItems = QList<zCifCachedItem>();
    parser->skeletonText = QString();
}

void readText(zCifParser *parser, QByteArray bytes, int checkMode)
{
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> reports;
    parser->cifStreamToString(&stream, &reports, checkMode);
    forget(parser);
}

// CIF text: printable ASCII and white space, and the characters beyond it
// that no CIF code writes, kept as the input had them (or in lower case).
void mustHoldOnlyCifCharacters(const QString &text, const QSet<QChar> &input)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 || c.unicode() > 0x7E) && !c.isSpace() && !input.contains(c))
            abort();
    }
}

QSet<QChar> charactersOf(QByteArray bytes)
{
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    const QString read = stream.readAll();
    // The reader takes a byte 0x80 to 0x9F of an 8-bit file for its
    // Windows-1252 character, and keeps it where no CIF code writes it.
    const QString text = read + CIF_UNICODE::windows1252Controls(read);
    QSet<QChar> characters(text.cbegin(), text.cend());
    // The loop model holds its data names in lower case, and a loop
    // written from it writes them so.
    for (const QChar c : text)
        characters.insert(c.toLower());
    return characters;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        abort();
    return path;
}

// Lookups and edits on the first block, as the program's callers make them.
void edit(cif *document)
{
    if (document->blockPointers.isEmpty())
        return;
    zCifBlock *block = document->blockPointers.first();
    const QStringList names = block->items.uniqueKeys().mid(0, 4);
    for (const QString &name : names) {
        zCifData item;
        zCifLoop loop;
        bool notFound = true;
        document->getCifData(block, {name}, &item, &loop);
        document->getCifDataValue(block, {name}, &item, &notFound);
        if (!item.looped)
            document->replaceCifDataValue(block, name, QStringLiteral("edited ' \"value\"\n;line"), false);
    }
    document->replaceCifDataValue(block, QStringLiteral("_added_item"), QStringLiteral("#x"), true);
    if (!block->loops.isEmpty()) {
        zCifLoop loop = block->loops.first();
        loop.addRow(-1, QStringLiteral("data_x"), nullptr);
        QStringList list{QString::number(loop.datanames().size())};
        list += loop.datanames();
        list += loop.values();
        document->replaceCifLoop(block, list, false);
    }
    document->replaceCifLoop(block, {QStringLiteral("1"), QStringLiteral("_added_loop"), QStringLiteral("1")}, true);
    document->renameDatablock(block, QStringLiteral("data_renamed"));
}

// Loads the file; the tagged document is also edited, and the text it
// writes read again.
void loadAndWrite(const QString &path, bool untagged, const QSet<QChar> &input)
{
    cif document;
    if (!document.loadCif(path, 0, untagged))
        abort();
    if (untagged) {
        mustHoldOnlyCifCharacters(document.rawCif(), input);
        return;
    }
    edit(&document);
    const QString written = document.rawCif();
    mustHoldOnlyCifCharacters(written, input);
    // Read again as a load reads it, from memory rather than a file.
    zCifParser again(0, QString());
    readText(&again, written.toUtf8(), 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    // Removed at the end of the run, a replay in the tests as a fuzzer's.
    std::atexit([] { delete folder; });
    checking = new zCifParser(0, QString());
    checking->loadDictionary(QStringLiteral(KESTROW_SOURCE_DIR "/resources/dic/cif_core.dic"));
    tagged = new zCifParser(0, QString());
    tagged->tagging = true;
    tagged->loadDictionary(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/reader/ddl1.dic"));
    correcting = new zCifParser(20, QString());
    correcting->setDeletions({QRegExp(QStringLiteral("_secret|_b$"), Qt::CaseInsensitive)});
    inputPath = folder->filePath(QStringLiteral("input.cif"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t way = data[0];
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    // The line ends as a file load leaves them.
    QByteArray text = bytes;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');

    switch (way % 6) {
    case 0: {
        zCifParser bare(0, QString());
        readText(&bare, text, 0);
        break;
    }
    case 1:
        readText(checking, text, 1);
        break;
    case 2:
        tagged->targetVersion = (way / 6) % 3;
        readText(tagged, text, 2);
        break;
    case 3: {
        QTextStream stream(&text, QIODevice::ReadOnly);
        CifEncoding::prepareStream(&stream, text);
        QList<zCifReport> reports;
        const QString read = correcting->cifStreamToString(&stream, &reports, 2);
        correcting->processReplacements(read, 2, &reports);
        forget(correcting);
        break;
    }
    default:
        writeFile(QStringLiteral("input.cif"), bytes);
        loadAndWrite(inputPath, way % 6 == 4, charactersOf(bytes));
        break;
    }
    return 0;
}
