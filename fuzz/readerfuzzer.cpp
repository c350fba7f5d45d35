// libFuzzer target of the CIF reader: any bytes are read as a CIF in check
// modes 0, 1 (with the core dictionary) and 2 (tagged, other target
// versions), and loaded into a document, which is edited and written back;
// the text written must hold only CIF characters and read again.
//
// A crash, a hang, a leak or a sanitizer report is a finding.

#include "reader/cif.h"
#include "reader/cifencoding.h"
#include "reader/zcifparser.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication *application = nullptr;
QTemporaryDir *folder = nullptr;
// Kept for every input: the dictionaries are loaded once.
zCifParser *checking = nullptr;
zCifParser *tagged = nullptr;

void readText(zCifParser *parser, QByteArray bytes, int checkMode)
{
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> reports;
    parser->cifStreamToString(&stream, &reports, checkMode);
}

void mustHoldOnlyCifCharacters(const QString &text)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 || c.unicode() > 0x7E) && !c.isSpace())
            abort();
    }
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

void loadAndWrite(const QString &path, bool untagged)
{
    cif document;
    if (!document.loadCif(path, 0, untagged))
        abort();
    mustHoldOnlyCifCharacters(document.rawCif());
    edit(&document);
    const QString written = document.rawCif();
    mustHoldOnlyCifCharacters(written);
    cif again;
    if (!again.loadCif(writeFile(QStringLiteral("written.cif"), written.toUtf8()), 0, true))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    checking = new zCifParser(0, QString());
    checking->loadDictionary(QStringLiteral(KESTROW_SOURCE_DIR "/resources/dic/cif_core.dic"));
    tagged = new zCifParser(0, QString());
    tagged->tagging = true;
    tagged->loadDictionary(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/reader/ddl1.dic"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // The line ends as a file load leaves them.
    QByteArray text = bytes;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');

    zCifParser bare(0, QString());
    readText(&bare, text, 0);
    readText(checking, text, 1);
    tagged->targetVersion = size % 2 == 0 ? 2 : 0;
    readText(tagged, text, 2);

    const QString path = writeFile(QStringLiteral("input.cif"), bytes);
    loadAndWrite(path, true);
    loadAndWrite(path, false);
    return 0;
}
