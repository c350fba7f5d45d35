// bench_dictionaries: loading the program's own dictionaries, as a CIF is
// opened: the reader's definition tables of check mode 1 and one dictionary
// browser per file, with a definition record for every block of the core
// dictionary that defines a data name. Target: all four files loaded,
// reader and browsers together, under 160 ms.
//
// Then the macromolecular dictionary (5.4 MB), as an mmCIF is opened: the
// reader's tables of reader mode 2 and its browser, first with no
// dictionary cache, then into an empty cache (read and kept), then from the
// cache. Target: from the cache, each ready in under 45 ms, with what was
// read without it.
//
//   bench_dictionaries

#include "benchreport.h"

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

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The record of every block of the core dictionary that defines a data
// name (a DDL1 block that has "_name"), each found at its own block; the
// identification block (data_on_this_dictionary) defines none, and the
// browser shows it under its whole header.
void coreRecords(BenchReport &report, dicForm *core)
{
    QList<dicDataItemBlock> definitionBlocks;
    QStringList others;
    for (const dicDataItemBlock &block : core->blocks()) {
        if (core->findDatanameDic(block.blockPosition, QString(), QStringLiteral("_name")) >= 0)
            definitionBlocks << block;
        else
            others << block.blockName;
    }
    QVector<dicDataItem> records;
    QElapsedTimer timer;
    timer.start();
    for (const dicDataItemBlock &block : qAsConst(definitionBlocks))
        records << core->getDictionaryData(block.treeItem->text(0), QString());
    const double recordTime = milliseconds(timer);
    int found = 0;
    QStringList wrong;
    for (int k = 0; k < definitionBlocks.size(); ++k) {
        const QString name = definitionBlocks.at(k).treeItem->text(0);
        QString token;
        if (records.at(k).foundName != QLatin1String("NOT FOUND") &&
            core->tryDatanames(name, &token) == definitionBlocks.at(k).blockPosition)
            ++found;
        else if (wrong.size() < 5)
            wrong << name;
    }
    std::printf("core records: %d in %.1f ms (%.3f ms each)\n", int(records.size()), recordTime,
                records.isEmpty() ? 0.0 : recordTime / records.size());
    report.check(QStringLiteral("every definition block of the core dictionary answers its record from its own block"),
                 !definitionBlocks.isEmpty() && found == definitionBlocks.size(),
                 QStringLiteral("%1 of %2 blocks with _name%3")
                     .arg(found)
                     .arg(definitionBlocks.size())
                     .arg(wrong.isEmpty() ? QString() : QStringLiteral("; not: ") + wrong.join(QStringLiteral(", "))));
    report.check(QStringLiteral("the one core block without _name is the identification block"),
                 others == QStringList{QStringLiteral("data_on_this_dictionary")},
                 others.isEmpty() ? QStringLiteral("none") : others.join(QStringLiteral(", ")));
    // A name the group block data_cell_length_ lists.
    const dicDataItem cell = core->getDictionaryData(QStringLiteral("_cell_length_a"), QString());
    report.check(QStringLiteral("the core record of _cell_length_a"),
                 cell.foundName == QLatin1String("_cell_length_a") && cell.type == QLatin1String("numb") &&
                     cell.typeConditions == QLatin1String("esd") && cell.enumerationRange == QLatin1String("0.0:"),
                 QStringLiteral("found %1, type %2 (%3), range %4")
                     .arg(cell.foundName, cell.type, cell.typeConditions, cell.enumerationRange));
}

// From the cache, reader and browser each ready in time, with what was
// read without it.
void macromolecularDictionary(BenchReport &report, const QString &folder)
{
    const QString pdbx = folder + QStringLiteral("cif_pdbx.dic");
    if (!QFile::exists(pdbx)) {
        report.skipped(QStringLiteral("cif_pdbx.dic"), pdbx + QStringLiteral(" not found"));
        return;
    }
    QTemporaryDir cache;
    const QList<QPair<const char *, QString>> rounds = {
        {"no cache  ", QString()}, {"into cache", cache.path()}, {"from cache", cache.path()}};
    QList<int> definitions;
    QList<int> blocks;
    QStringList atomSiteTypes;
    double readerTime = 0;
    double browserTime = 0;
    for (const auto &round : rounds) {
        ZCifDictionaryCache::setFolder(round.second);
        QElapsedTimer timer;
        timer.start();
        zCifParser reader(2, QString());
        readerTime = milliseconds(timer);
        timer.restart();
        dicForm browser(nullptr, pdbx);
        browserTime = milliseconds(timer);
        definitions << int(reader.dictionary.size());
        blocks << int(browser.blocks().size());
        atomSiteTypes << reader.dictionary.value(QStringLiteral("_atom_site.cartn_x")).type;
        std::printf("cif_pdbx.dic, %s: reader of mode 2 %6.1f ms (%d definitions), browser %6.1f ms (%d blocks)\n",
                    round.first, readerTime, definitions.last(), browserTime, blocks.last());
    }
    ZCifDictionaryCache::setFolder(QString());
    const bool same = definitions.first() > 0 && blocks.first() > 0 &&
                      definitions.count(definitions.first()) == definitions.size() &&
                      blocks.count(blocks.first()) == blocks.size();
    report.check(QStringLiteral("cif_pdbx.dic: the same definitions and blocks with and without the cache"), same,
                 QStringLiteral("definitions %1, blocks %2")
                     .arg(QString::number(definitions.first()), QString::number(blocks.first())));
    report.check(QStringLiteral("cif_pdbx.dic: _atom_site.Cartn_x is a float in every round"),
                 atomSiteTypes.count(QStringLiteral("float")) == atomSiteTypes.size(),
                 atomSiteTypes.join(QStringLiteral(", ")));
    report.atMost(QStringLiteral("cif_pdbx.dic from the cache, reader of mode 2"), readerTime, 45, "ms");
    report.atMost(QStringLiteral("cif_pdbx.dic from the cache, browser"), browserTime, 45, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/dic/");
    const QStringList files{QStringLiteral("cif_core.dic"), QStringLiteral("cif_pd.dic"), QStringLiteral("cif_ms.dic"),
                            QStringLiteral("cif_rho.dic")};

    QElapsedTimer timer;
    timer.start();
    zCifParser reader(1, QString());
    const double readerTime = milliseconds(timer);
    timer.restart();
    QList<dicForm *> browsers;
    int blocks = 0;
    for (const QString &file : files) {
        browsers.append(new dicForm(nullptr, folder + file));
        blocks += browsers.last()->blocks().size();
    }
    const double browserTime = milliseconds(timer);
    std::printf("reader, check mode 1: %.1f ms for %d definitions\n", readerTime, int(reader.dictionary.size()));
    std::printf("four browsers:        %.1f ms for %d blocks\n", browserTime, blocks);
    const pDicData cell = reader.dictionary.value(QStringLiteral("_cell_length_a"));
    report.check(QStringLiteral("the reader of check mode 1 knows _cell_length_a"),
                 cell.type == QLatin1String("numb") && cell.min == QLatin1String("0.0") && cell.max.isEmpty(),
                 QStringLiteral("type %1, range %2:%3").arg(cell.type, cell.min, cell.max));
    report.atMost(QStringLiteral("the reader of check mode 1 and the four browsers together"), readerTime + browserTime,
                  160, "ms");
    coreRecords(report, browsers.first());
    qDeleteAll(browsers);
    macromolecularDictionary(report, folder);
    return report.exitCode();
}
