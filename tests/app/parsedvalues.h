#ifndef KESTROW_TESTS_APP_PARSEDVALUES_H
#define KESTROW_TESTS_APP_PARSEDVALUES_H

#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "reader/cif.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

// The values of a CIF text as the reader reads them, by block, item and
// loop column ("block data_name", the block in lower case), with white
// space folded, and the number of its errors: for tests that compare a CIF
// item by item with what it held before.
inline QMap<QString, QString> parsedValues(const QString &folder, const QString &text, int *errors)
{
    const QString path = folder + QLatin1String("/parsed.cif");
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(text.toUtf8());
    out.close();
    cif document;
    document.clearOnloadCacheList();
    document.loadCif(path, 0, true);
    *errors = 0;
    for (const zCifReport &report : qAsConst(document.reports))
        *errors += report.level == QLatin1String("ERROR") ? 1 : 0;
    QMap<QString, QString> values;
    const QRegularExpression space(QStringLiteral("\\s+"));
    for (const zCifBlock &block : qAsConst(document.blocks)) {
        const QString blockName = block.name.toLower();
        for (auto item = block.items.cbegin(); item != block.items.cend(); ++item) {
            if (item.value().name.isEmpty())
                continue;
            values.insert(blockName + QLatin1Char(' ') + item.key(),
                          QString(item.value().value).replace(space, QStringLiteral(" ")).trimmed());
        }
        for (int index = 0; index < block.loops.size(); ++index) {
            zCifLoop loop = block.loops.at(index);
            for (const QString &name : loop.datanames())
                values.insert(blockName + QLatin1Char(' ') + name,
                              loop.getValues(name).join(QLatin1Char('|')).replace(space, QStringLiteral(" ")));
        }
    }
    return values;
}

// The CIF as the window holds it, with the loops it keeps aside put back.
inline QString heldText(const cifedit *window)
{
    return window->restoreHeldItems(window->textEdit->toPlainText());
}

#endif
