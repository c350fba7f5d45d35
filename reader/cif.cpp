// The document: load options, loading a file and the CIF text back.

#include "reader/cif.h"

#include "reader/cif_unicode.h"
#include "reader/cifencoding.h"
#include "reader/zcif.h"
#include "reader/zcifparser.h"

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
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');

    int readerMode = mode;
    if (readerMode == -1)
        readerMode = bytes.contains("_entry.id") || bytes.contains("_atom_site.id") ? 2 : 1;
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);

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
    skeletonText = untagged ? QString() : parser.skeletonText;
    return true;
}

QString cif::rawCif()
{
    if (tagged && !skeletonText.isEmpty()) {
        const QVector<int> places = placeholders();
        QString rebuilt;
        int copied = 0;
        for (int k = 0; k < blocks.size(); ++k) {
            if (places.at(k) < 0)
                continue;
            rebuilt += skeletonText.midRef(copied, places.at(k) - copied);
            rebuilt += blocks.at(k).blockText;
            // The marked name goes, with the one white-space character after it.
            copied = qMin(skeletonText.size(), places.at(k) + ZCIF::tag_db.size() + blocks.at(k).name.size() + 1);
        }
        rebuilt += skeletonText.midRef(copied);
        cifText = CIF_UNICODE::uniToCifText(rebuilt);
        return restoreSetAside(cifText, true);
    }
    const bool asCifText = targetVersion == 1 || (targetVersion == 0 && cifVersion == 1);
    return restoreSetAside(cifText, asCifText);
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
