#include "convert/screwaxes.h"

#include "convert/formattingrules.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegExp>
#include <QStringList>

namespace {

bool screwPair(QChar axis, QChar step)
{
    return QStringLiteral("2346").contains(axis) && step >= QLatin1Char('1') && step < axis;
}

QString withoutBlanks(QString text)
{
    return text.remove(QRegExp(QStringLiteral("\\s")));
}

// Written without blanks a symbol can be read in more than one way (P3121 is
// P 31 2 1, P4212 is P 4 21 2), but no two symbols of the space-group list
// share a form without blanks: the list tells which reading is meant.
const QHash<QString, QString> &listedSymbols()
{
    static const QHash<QString, QString> symbols = [] {
        QHash<QString, QString> table;
        QStringList lines;
        readResourceLines(QCoreApplication::applicationDirPath() + QStringLiteral("/user/spacegrps.txt"), &lines);
        for (const QString &line : qAsConst(lines)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('@'));
            for (int field : {1, 3}) {
                const QString symbol = fields.value(field).simplified();
                if (!symbol.isEmpty())
                    table.insert(withoutBlanks(symbol), symbol);
            }
        }
        return table;
    }();
    return symbols;
}

// Positions separated by blanks: a position that begins with a screw axis.
QString markedPositions(const QString &symbol, bool wholePositionOnly)
{
    QStringList positions = symbol.split(QLatin1Char(' '));
    for (QString &position : positions) {
        if (position.size() < 2 || !position.at(0).isDigit() || !screwPair(position.at(0), position.at(1)))
            continue;
        if (wholePositionOnly && position.size() != 2)
            continue;
        position = position.left(1) + QLatin1Char('~') + position.at(1) + QLatin1Char('~') + position.mid(2);
    }
    return positions.join(QLatin1Char(' '));
}

// A symbol without blanks that the list does not know.
QString markedByDigits(const QString &symbol)
{
    QString out;
    for (int i = 0; i < symbol.size(); ++i) {
        const QChar c = symbol.at(i);
        const bool axis = c.isDigit() && (i == 0 || symbol.at(i - 1) != QLatin1Char('-'));
        if (axis && i + 3 < symbol.size() && symbol.at(i + 1) == QLatin1Char('(') && symbol.at(i + 2).isDigit() &&
            symbol.at(i + 3) == QLatin1Char(')')) {
            out += c + QLatin1Char('~') + symbol.at(i + 2) + QLatin1Char('~');
            i += 3;
        } else if (axis && i + 1 < symbol.size() && screwPair(c, symbol.at(i + 1))) {
            out += c + QLatin1Char('~') + symbol.at(i + 1) + QLatin1Char('~');
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString screwAxes::marked(const QString &symbol)
{
    const QString subscriptsInParentheses = QStringLiteral("\\(([123456])\\)");
    QString text = symbol.simplified();
    if (text.contains(QLatin1Char(' ')))
        return markedPositions(text.replace(QRegExp(subscriptsInParentheses), QStringLiteral("\\1")), false);
    const QString listed =
        listedSymbols().value(QString(text).replace(QRegExp(subscriptsInParentheses), QStringLiteral("\\1")));
    if (!listed.isEmpty())
        return withoutBlanks(markedPositions(listed, false));
    return markedByDigits(text);
}

QString screwAxes::markedSuperspace(const QString &symbol)
{
    if (symbol.contains(QRegExp(QStringLiteral("\\s"))))
        return markedPositions(symbol, true);
    // The modulation begins at the first parenthesis that holds more than
    // the subscript of a screw axis.
    const int modulation = QRegExp(QStringLiteral("\\((?!\\d\\))")).indexIn(symbol);
    if (modulation < 0)
        return marked(symbol);
    return marked(symbol.left(modulation)) + symbol.mid(modulation);
}
