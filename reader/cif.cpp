// The document: load options, loading a file and the CIF text back.

#include "reader/cif.h"

#include "reader/cif_unicode.h"
#include "common/cifencoding.h"
#include "reader/zcif.h"
#include "reader/zcifparser.h"

#include <QBuffer>
#include <QFile>
#include <QTextStream>

namespace {

// A marked block name in the skeleton counts only when white space or the
// end of the text follows it, so that data_a does not stand for data_ab.
int markedName(const QString &skeleton, const QString &name, int from)
{
    const QString marked = ZCIF::tag_db + name;
    for (int at = skeleton.indexOf(marked, from); at >= 0; at = skeleton.indexOf(marked, at + 1)) {
        const int after = at + marked.size();
        if (after >= skeleton.size() || skeleton.at(after).isSpace())
            return at;
    }
    return -1;
}

// What loading needs to know of a file before it is read, found by reading
// it in pieces: whether it has a carriage return, and whether it mentions
// the macromolecular names anywhere.
struct FileFacts
{
    bool carriageReturns = false;
    bool macromolecular = false;
};

FileFacts scan(QIODevice *file)
{
    FileFacts facts;
    QByteArray carried;
    while (!file->atEnd()) {
        // No larger than what is left, so that a small file does not cost
        // a large buffer.
        const QByteArray piece = carried + file->read(qMin<qint64>(1 << 20, file->bytesAvailable()));
        facts.carriageReturns = facts.carriageReturns || piece.contains('\r');
        facts.macromolecular =
            facts.macromolecular || piece.contains("_entry.id") || piece.contains("_atom_site.id");
        // A name that a piece cuts off is found in the next.
        carried = piece.right(12);
    }
    file->seek(0);
    return facts;
}

// Appends a tagged text as CIF text. Most tagged texts hold no character
// outside ASCII but their markers: those are dropped on the way, so that a
// large document is not converted into a copy of itself first. From the
// first other character on, the whole conversion takes over; without
// codes, the cleaning alone, which keeps every character a CIF 2.0 file
// holds.
void appendAsCifText(QString *out, const QString &text, bool codes)
{
    const QChar *characters = text.constData();
    int copied = 0;
    for (int k = 0; k < text.size(); ++k) {
        const ushort c = characters[k].unicode();
        if ((c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\n' || c == '\r')
            continue;
        *out += text.midRef(copied, k - copied);
        if (c < ZCIF::tag_db.at(0).unicode() || c > 0xF8FF) {
            *out += codes ? CIF_UNICODE::uniToCifText(text.mid(k)) : CIF_UNICODE::uniToCifClean(text.mid(k));
            return;
        }
        copied = k + 1;
    }
    *out += text.midRef(copied);
}

} // namespace

cif::cif(const QString &fileName, const int &mode, const QString &onloadInstructions, const bool &untagged)
    : onloadInstructions(onloadInstructions), tagged(!untagged)
{
    if (!fileName.isEmpty())
        loadCif(fileName, mode, untagged);
}

void cif::setOnloadInstructions(const QString &instructions)
{
    onloadInstructions = instructions;
}

void cif::setOnloadRequestList(const QList<QRegExp> &requests)
{
    onloadRequestList = requests;
}

void cif::setOnloadCacheList(const QStringList &names)
{
    onloadCacheList = names;
}

void cif::clearOnloadCacheList()
{
    onloadCacheList.clear();
    useCacheList = false;
}

void cif::useDictionaries(const QStringList &files)
{
    dictionaryFiles = files;
}

bool cif::loadCif(const QString &fileName, const int &mode, const bool &untagged)
{
    cifText.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const FileFacts facts = scan(&file);
    const int readerMode = mode == -1 ? (facts.macromolecular ? 2 : 1) : mode;

    // Line ends of CR LF and of CR alone become LF, which the stream reads
    // as line ends; a file whose lines end in LF alone is read from the disk
    // as it is, so that its bytes are not held beside the text made of them.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QTextStream stream;
    if (facts.carriageReturns) {
        bytes = file.readAll();
        file.close();
        bytes.replace("\r\n", "\n");
        bytes.replace('\r', '\n');
        buffer.open(QIODevice::ReadOnly);
        stream.setDevice(&buffer);
        CifEncoding::prepareStream(&stream, bytes);
    } else {
        stream.setDevice(&file);
        CifEncoding::prepareStream(&stream, &file);
    }

    zCifParser parser(readerMode, QString());
    // Before tagging is switched on, so that dictionaries are read without
    // markers.
    for (const QString &dictionaryFile : qAsConst(dictionaryFiles))
        parser.loadDictionary(dictionaryFile);
    if (!untagged) {
        parser.tagging = true;
        tagged = true;
    }
    parser.targetVersion = targetVersion;
    if (!onloadRequestList.isEmpty())
        parser.setRequestList(onloadRequestList);
    if (!useCacheList)
        parser.cacheList.clear();
    else if (!onloadCacheList.isEmpty())
        parser.cacheList = onloadCacheList;
    const int checkMode = onloadInstructions.contains(QLatin1String("autocorrect")) ? 2 : 1;

    cifText = parser.cifStreamToString(&stream, &reports, checkMode);

    cifVersion = parser.cifVersion;
    // The pointers of an earlier load must not outlive the blocks they
    // point into.
    blockPointers.clear();
    blocks = parser.blocks;
    for (zCifBlock &block : blocks)
        blockPointers.append(&block);
    dictionary = parser.dictionary;
    cachedItems = parser.cachedItems;
    fileLines = parser.fileLines;
    skeletonText = untagged ? QString() : parser.skeletonText;
    return true;
}

QString cif::rawCif(setAside held)
{
    const bool putBack = held == setAside::PutBack;
    if (tagged && !skeletonText.isEmpty()) {
        // The text loaded is replaced: it goes before the new one is made.
        cifText.clear();
        const QVector<int> places = placeholders();
        const bool codes = zCifParser::writesCifCodes(cifVersion, targetVersion);
        int length = skeletonText.size();
        for (const zCifBlock &block : qAsConst(blocks))
            length += block.blockText.size();
        cifText.reserve(length);
        // Each piece converts on its own: every block text begins with its
        // header and ends with a line end, so no conversion reaches across.
        int copied = 0;
        for (int k = 0; k < blocks.size(); ++k) {
            if (places.at(k) < 0)
                continue;
            appendAsCifText(&cifText, skeletonText.mid(copied, places.at(k) - copied), codes);
            appendAsCifText(&cifText, blocks.at(k).blockText, codes);
            // The marked name goes, with the one white-space character after it.
            copied = qMin(skeletonText.size(), places.at(k) + ZCIF::tag_db.size() + blocks.at(k).name.size() + 1);
        }
        appendAsCifText(&cifText, skeletonText.mid(copied), codes);
        return putBack ? restoreSetAside(cifText, codes) : cifText;
    }
    return putBack ? restoreSetAside(cifText, zCifParser::writesCifCodes(cifVersion, targetVersion)) : cifText;
}

QVector<int> cif::placeholders() const
{
    QVector<int> places;
    int from = 0;
    for (const zCifBlock &block : blocks) {
        const int at = markedName(skeletonText, block.name, from);
        places.append(at);
        if (at >= 0)
            from = at + ZCIF::tag_db.size() + block.name.size();
    }
    return places;
}

// A text that holds the values set aside while reading holds their
// placeholders only: written out as it is, those values would be lost.
QString cif::restoreSetAside(const QString &text, bool asCifText) const
{
    if (cachedItems.isEmpty())
        return text;
    QString restored;
    int copied = 0;
    for (const zCifCachedItem &item : cachedItems) {
        // Set aside in reading order, so each stands after the one before.
        const QString placeholder =
            item.looped ? item.protectedName + QLatin1Char(' ') + item.placeholder + QLatin1Char('\n') : item.placeholder;
        const int at = text.indexOf(placeholder, copied);
        if (at < 0)
            continue;
        restored += text.midRef(copied, at - copied);
        restored += asCifText ? CIF_UNICODE::uniToCifText(item.text) : CIF_UNICODE::uniToCifClean(item.text);
        copied = at + placeholder.size();
    }
    if (copied == 0)
        return text;
    restored += text.midRef(copied);
    return restored;
}

zCifBlock *cif::blockNamed(const QString &name) const
{
    for (zCifBlock *block : blockPointers) {
        if (block->name == name)
            return block;
    }
    return nullptr;
}
