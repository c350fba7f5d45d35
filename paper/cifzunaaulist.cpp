/*
 * Returns the author items as a flat list of column count, data names and values, taken from the
 * author loop when the CIF has one and otherwise put together from single items, and tells through
 * looped which it was.
 */
#include "paper/cifzunaau.h"

#include <QTextBlock>
#include <QTextDocument>

QStringList cifZunaAu::getAuthorList(bool *looped)
{
    *looped = true;
    const QString anyBlock = QStringLiteral("BRELK");
    const QString coreName = QStringLiteral("_publ_author_name");
    int position = findDataname(anyBlock, coreName);
    if (position < 0)
        position = findDataname(anyBlock, QStringLiteral("_publ_author.name"));
    if (position >= 0 && cifDocument &&
        cifDocument->findBlock(position).text().trimmed().startsWith(QLatin1String("loop_"), Qt::CaseInsensitive))
        return findDatavalueLoop(coreName, position, 1);

    logmsg(QStringLiteral("Warning: if the author details are not looped, you will not be able to edit them using "
                          "any of the data input wizards"),
           2);
    QStringList list{QStringLiteral("3"), coreName, QStringLiteral("_publ_author_address"),
                     QStringLiteral("_publ_author_footnote")};
    // Reads the names at 1 to 3 while the values are appended behind them. The result is one row:
    // "3", three names, three values, with "?" for a null one.
    for (int i = 1; i < 4; ++i) {
        const QString value = getCifData(anyBlock, list.at(i), QString(), QString(), 1, 0, 1).value;
        list << (cifStringF::nullvalue(value) ? QStringLiteral("?") : value);
    }
    *looped = false;
    return list;
}
