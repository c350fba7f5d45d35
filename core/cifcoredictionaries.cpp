#include "core/cifcore.h"

#include <QTextCursor>

namespace
{

// A dictionary name as written in the CIF, without quotes, in lower case.
QString dictionaryName(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char('"'))) &&
        value.endsWith(value.at(0)))
        value = value.mid(1, value.size() - 2);
    return value.trimmed().toLower();
}

} // namespace

QStringList cifCore::getDictionaries()
{
    QStringList names{QStringLiteral("cif_core.dic")};
    const auto add = [&names](const QString &name) {
        if (!name.isEmpty() && !nullvalue(name) && !names.contains(name))
            names.append(name);
    };
    for (const Cifblock &block : qAsConst(datablocks)) {
        const CifDataItem item = getCifData(block.name, QStringLiteral("_audit_conform_dict_name"),
                                            QStringLiteral("_audit_conform.dict_name"), QString(), 0, 1, 1);
        if (item.looped) {
            for (const QString &value : getDataFromList(item.loopList, item.dataname, 0))
                add(dictionaryName(value));
        } else if (item.value != QLatin1String("NOT FOUND")) {
            // The name as written: the value reading turns underscores of
            // bare values into blanks. A name written with a blank, such as
            // 'cif pd.dic', means the file with an underscore.
            QString written = item.value;
            if (cifDocument && item.valueEnd > item.valueStart) {
                QTextCursor cursor(cifDocument);
                cursor.setPosition(item.valueStart);
                cursor.setPosition(item.valueEnd, QTextCursor::KeepAnchor);
                written = cursor.selectedText();
            }
            add(dictionaryName(written).replace(QLatin1Char(' '), QLatin1Char('_')));
        }
        // Each block's own data asks for its dictionaries right after the
        // names it gives.
        if (block.powder)
            add(QStringLiteral("cif_pd.dic"));
        if (block.density)
            add(QStringLiteral("cif_rho.dic"));
        if (block.modulated)
            add(QStringLiteral("cif_ms.dic"));
    }
    return names;
}

bool cifCore::isPlainDictionaryName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

bool cifCore::namesMacromolecularDictionary(const QStringList &dictionaries)
{
    for (const QString &name : dictionaries) {
        const QString lower = name.toLower();
        if (lower == QLatin1String("cif_mm.dic") || lower.contains(QLatin1String("pdbx")))
            return true;
    }
    return false;
}

QStringList cifCore::dictionarySearchOrder(const QStringList &dictionaries, bool macromolecular)
{
    // The distribution's macromolecular dictionary stands for every name of
    // it, and a macromolecular CIF is not judged by the core dictionary.
    const QString first = QLatin1String(macromolecular ? "cif_pdbx.dic" : "cif_core.dic");
    QStringList skipped{first};
    if (macromolecular)
        skipped << QStringLiteral("cif_mm.dic") << QStringLiteral("mmcif_pdbx.dic") << QStringLiteral("cif_core.dic");
    QStringList order{first};
    for (const QString &name : dictionaries) {
        if (!skipped.contains(name) && !order.contains(name))
            order.append(name);
    }
    return order;
}
