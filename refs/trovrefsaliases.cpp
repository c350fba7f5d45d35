#include "refs/trovrefs.h"

#include "convert/formattingrules.h"

#include <QRegExp>

// The reference aliases: references that authors cite in a form that should
// be replaced, each alias with the text that should stand instead.

namespace
{

// The working texts of the alias being read.
struct AliasLines {
    QString preferred;
    QString alias;
    QString code;
    QString doi;
    QString key;
};

} // namespace

void trovRefs::getRefAliases(const QString &dataFolder)
{
    aliasesVersion.clear();
    QStringList lines;
    if (!readResourceLines(dataFolder + QLatin1String("/refaliases.txt"), &lines))
        return;
    const QRegExp versionLine(QStringLiteral("#version\\d+$"));
    AliasLines current;
    const auto emitAlias = [this, &current]() {
        if (current.alias.isEmpty())
            return;
        CifReference reference = parseRef(current.alias);
        reference.doiTag = current.doi;
        reference.paperCodeTag = current.code;
        reference.aliasKey = current.key;
        reference.queryText = current.preferred;
        refAliases.append(reference);
    };
    for (const QString &line : lines) {
        const QString rest = line.mid(2).trimmed();
        if (line.startsWith(QLatin1Char('#'))) {
            if (aliasesVersion.isEmpty() && versionLine.indexIn(line) == 0)
                aliasesVersion = line.mid(8);
        } else if (line.startsWith(QLatin1String("R:"))) {
            emitAlias();
            current = AliasLines();
            current.preferred = rest;
        } else if (line.startsWith(QLatin1String("A:"))) {
            emitAlias();
            current = AliasLines{current.preferred, rest, QString(), QString(), QString()};
        } else if (line.startsWith(QLatin1String("C:"))) {
            current.code = QLatin1String("[CNOR:") + rest + QLatin1Char(']');
        } else if (line.startsWith(QLatin1String("D:"))) {
            current.doi = QLatin1String("[CDOI") + rest + QLatin1Char(']');
        } else if (line.startsWith(QLatin1String("K:"))) {
            current.key = rest;
        }
    }
    emitAlias();
}
