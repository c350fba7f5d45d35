// bench_dictionaries: loading the program's own dictionaries, as a CIF is
// opened: the reader's definition tables of check mode 1 and one dictionary
// browser per file, with a definition record for every block of the core
// dictionary. Target: all four files loaded, reader and browsers together,
// well under a second.
//
// Then the macromolecular dictionary (5.4 MB), as an mmCIF is opened: the
// reader's tables of reader mode 2 and its browser, first with no
// dictionary cache, then into an empty cache (read and kept), then from the
// cache. Target: from the cache, each ready in under 100 ms.
//
//   bench_dictionaries

#include "dialogs/dicform.h"
#include "reader/zcifdictionarycache.h"
#include "reader/zcifparser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <cstdio>

namespace
{

// True when the dictionary is absent (skipped) or when, from the cache,
// reader and browser each are ready in time with what was read without it.
bool macromolecularDictionary(const QString &folder)
{
    const QString pdbx = folder + QStringLiteral("cif_pdbx.dic");
    if (!QFile::exists(pdbx)) {
        std::printf("cif_pdbx.dic skipped: %s not found\n", qPrintable(pdbx));
        return true;
    }
    QTemporaryDir cache;
    const QList<QPair<const char *, QString>> rounds = {
        {"no cache  ", QString()}, {"into cache", cache.path()}, {"from cache", cache.path()}};
    int definitions = -1;
    int blocks = -1;
    bool met = true;
    for (const auto &round : rounds) {
        ZCifDictionaryCache::setFolder(round.second);
        QElapsedTimer timer;
        timer.start();
        zCifParser reader(2, QString());
        const qint64 readerTime = timer.restart();
        dicForm browser(nullptr, pdbx);
        const qint64 browserTime = timer.elapsed();
        std::printf("cif_pdbx.dic, %s: reader of mode 2 %4lld ms (%d definitions), browser %4lld ms (%d blocks)\n",
                    round.first, readerTime, int(reader.dictionary.size()), browserTime,
                    int(browser.blocks().size()));
        if (definitions < 0) {
            definitions = int(reader.dictionary.size());
            blocks = int(browser.blocks().size());
        }
        // Every round must know the same dictionary, and know something.
        met = met && definitions > 0 && blocks > 0 && int(reader.dictionary.size()) == definitions &&
              int(browser.blocks().size()) == blocks;
        if (round.first == rounds.last().first)
            met = met && readerTime < 100 && browserTime < 100;
    }
    ZCifDictionaryCache::setFolder(QString());
    std::printf("target: from the cache, each under 100 ms, with what was read without it: %s\n",
                met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/dic/");
    const QStringList files{QStringLiteral("cif_core.dic"), QStringLiteral("cif_pd.dic"), QStringLiteral("cif_ms.dic"),
                            QStringLiteral("cif_rho.dic")};

    QElapsedTimer timer;
    timer.start();
    zCifParser reader(1, QString());
    const qint64 readerTime = timer.restart();
    QList<dicForm *> browsers;
    int blocks = 0;
    for (const QString &file : files) {
        browsers.append(new dicForm(nullptr, folder + file));
        blocks += browsers.last()->blocks().size();
    }
    const qint64 browserTime = timer.restart();
    int found = 0;
    dicForm *core = browsers.first();
    for (const dicDataItemBlock &block : core->blocks()) {
        const QString name = block.treeItem->text(0);
        found += core->getDictionaryData(name, QString()).foundName != QLatin1String("NOT FOUND");
    }
    const qint64 recordTime = timer.elapsed();

    std::printf("reader, check mode 1: %lld ms for %d definitions\n", readerTime, int(reader.dictionary.size()));
    std::printf("four browsers:        %lld ms for %d blocks\n", browserTime, blocks);
    const bool together = readerTime + browserTime < 1000 && reader.dictionary.size() > 0 && blocks > 0;
    std::printf("together:             %lld ms (target: well under 1000 ms: %s)\n", readerTime + browserTime,
                together ? "met" : "MISSED");
    std::printf("core records:         %d in %lld ms (%.2f ms each)\n", found, recordTime,
                found ? double(recordTime) / found : 0.0);
    const int coreBlocks = core->blocks().size();
    qDeleteAll(browsers);
    const bool macromolecular = macromolecularDictionary(folder);
    // Every block of the core dictionary has its record.
    return together && found == coreBlocks && macromolecular ? 0 : 1;
}
