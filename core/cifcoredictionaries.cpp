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
    const auto add = [&names](const QString &value) {
        const QString name = dictionaryName(value);
        if (!name.isEmpty() && !nullvalue(name) && !names.contains(name))
            names.append(name);
    };
    bool powder = false;
    bool density = false;
    bool modulated = false;
    for (const Cifblock &block : qAsConst(datablocks)) {
        const CifDataItem item = getCifData(block.name, QStringLiteral("_audit_conform_dict_name"),
                                            QStringLiteral("_audit_conform.dict_name"), QString(), 0, 1, 1);
        if (item.looped) {
            for (const QString &value : getDataFromList(item.loopList, item.dataname, 0))
                add(value);
        } else if (item.value != QLatin1String("NOT FOUND")) {
            // The name as written: the value reading turns underscores of
            // bare values into blanks.
            QTextCursor written(cifDocument);
            written.setPosition(item.valueStart);
            written.setPosition(item.valueEnd, QTextCursor::KeepAnchor);
            add(written.selectedText());
        }
        powder = powder || block.powder;
        density = density || block.density;
        modulated = modulated || block.modulated;
    }
    if (powder)
        add(QStringLiteral("cif_pd.dic"));
    if (density)
        add(QStringLiteral("cif_rho.dic"));
    if (modulated)
        add(QStringLiteral("cif_ms.dic"));
    return names;
}

bool cifCore::isPlainDictionaryName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}
