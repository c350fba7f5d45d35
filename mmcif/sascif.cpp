// The scattering document's records, the file run with the reader's report
// and the rounding of scattering values.
#include "mmcif/sascif.h"

#include "common/textescape.h"
#include "reader/cif.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

// A record owns the items in its map, and deleting it deletes them with it. The records that
// getCatItems returns are themselves left to the caller to delete.
cifCatObj::~cifCatObj()
{
    qDeleteAll(items);
}

// The name must be in lower case, since getCatItems stores the items so and the lookup does not
// convert it. A missing item and the CIF nulls "?" and "." all give a null text.
QString cifCatObj::datavalue(const QString &name) const
{
    const cifCatObj *item = items.value(name);
    if (!item || item->value == QLatin1String("?") || item->value == QLatin1String("."))
        return QString();
    return item->value;
}

// Reads a file and writes its tables to standard output. If the path is missing or loading fails,
// nothing is written. The mode "full" adds the dictionaries, set before loading, and puts the
// reader's report ahead of the tables.
sascif::sascif(const QString &path, const QString &mode)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    cif doc(QString(), -1, QString(), true);
    if (mode == QLatin1String("full")) {
        const QString folder = QCoreApplication::applicationDirPath();
        doc.useDictionaries({folder + QLatin1String("/dic/cif_pdbx.dic"), folder + QLatin1String("/dic/cif_sas.dic")});
    }
    if (!doc.loadCif(path, -1, true))
        return;
    QString output;
    // The report quotes data names and messages from the file: escaped, so
    // that nothing in them can end the pre element or open a tag.
    if (mode == QLatin1String("full"))
        output = QLatin1String("<pre id=\"parserReport\">") + textEscape::htmlText(printParserReport(&doc)) +
                 QLatin1String("</pre>\n\n");
    output += getTables(&doc, mode);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream stream(&out);
    // Sets the encoding explicitly, because the default codec would depend on the locale.
    stream.setCodec("UTF-8");
    stream << output;
    // The stream has its own buffer, which must reach the file before that is closed.
    stream.flush();
    out.close();
}

sascif::sascif(cif *doc, const QString &mode)
{
    getTables(doc, mode);
}

// Gives one record per block where the key is a single value, or one per row where it is looped,
// in the order of blocks and rows. Blocks without the key add nothing. The caller owns the
// records.
QList<cifCatObj *> sascif::getCatItems(cif *doc, const QString &key, const QStringList &names)
{
    QList<cifCatObj *> records;
    if (!doc)
        return records;
    const QString keyName = key.toLower();
    for (zCifBlock *block : qAsConst(doc->blockPointers)) {
        zCifData keyItem;
        zCifLoop loop;
        const int found = doc->getCifData(block, {key}, &keyItem, &loop);
        if (found == 1) {
            auto *record = new cifCatObj;
            record->blockName = block->name;
            record->dataName = keyName;
            record->value = keyItem.value;
            for (const QString &name : names) {
                zCifData itemData;
                bool notFound = true;
                auto *item = new cifCatObj;
                item->dataName = name.toLower();
                item->value = doc->getCifDataValue(block, {name}, &itemData, &notFound);
                // The key is a single value here but this item belongs to a loop, so the mark
                // tells that its value alone is not the whole content.
                if (!notFound && itemData.looped) {
                    item->mark = QStringLiteral("LOOPED");
                    item->blockName = block->name;
                }
                // A name listed twice would otherwise overwrite the pointer in the map and leak
                // the first item. Deleting the null pointer of a new name does nothing.
                delete record->items.value(item->dataName);
                record->items.insert(item->dataName, item);
            }
            records.append(record);
        } else if (found == 2) {
            // The key is requested as the first column, so column 0 is the record's value and
            // column i belongs to names.at(i - 1).
            const QList<QStringList> rows = loop.getRows(QStringList(key) + names, QStringList(), 0);
            for (const QStringList &row : rows) {
                auto *record = new cifCatObj;
                record->blockName = block->name;
                record->dataName = keyName;
                record->value = row.value(0);
                for (int i = 1; i <= names.size(); ++i) {
                    auto *item = new cifCatObj;
                    item->dataName = names.at(i - 1).toLower();
                    item->value = row.value(i);
                    delete record->items.value(item->dataName);
                    record->items.insert(item->dataName, item);
                }
                records.append(record);
            }
        }
    }
    return records;
}

// Sorts the messages into five groups and lists the groups that are not empty, each in the order
// of the report.
QString sascif::printParserReport(cif *doc)
{
    // The order sets the order of the listing and must match the headings below.
    enum { Errors, Warnings, Conversions, Corrections, Information, GroupCount };
    QStringList groups[GroupCount];
    for (const zCifReport &report : qAsConst(doc->reports)) {
        int group = -1;
        if (report.level == QLatin1String("ERROR"))
            group = Errors;
        else if (report.level == QLatin1String("WARNING"))
            group = Warnings;
        else if (report.level == QLatin1String("INFOC"))
            group = Conversions;
        else if (report.level.startsWith(QLatin1String("REPLACED")) || report.level == QLatin1String("REMOVED"))
            // Values the reader changed or dropped are corrections too: a
            // report of them must not vanish from the listing.
            group = Corrections;
        else if (report.level == QLatin1String("INFO"))
            group = Information;
        // Messages of any other level are left out of the listing.
        if (group < 0)
            continue;
        // The first five characters of the block name are cut off: "data_abc" is listed as "abc".
        QString line = report.blockName.mid(5) + QLatin1Char(' ') + report.dataName + QLatin1Char('\n') +
                       report.message;
        // A negative line number means that the message has no position to show.
        if (report.line >= 0)
            line += QLatin1String(" (line ") + QString::number(report.line) + QLatin1Char(')');
        groups[group].append(line + QLatin1Char('\n'));
    }
    const char *const headings[GroupCount] = {"ERRORS", "WARNINGS", "CONVERSIONS", "CORRECTIONS", "INFORMATION"};
    QString listing;
    for (int group = 0; group < GroupCount; ++group) {
        if (groups[group].isEmpty())
            continue;
        listing += QLatin1Char('\n') + QLatin1String(headings[group]) + QLatin1String(": ");
        if (group != Information)
            listing += QString::number(groups[group].size());
        listing += QLatin1Char('\n') + groups[group].join(QString());
    }
    return listing;
}

// Rounds a decimal number on its text, digit by digit from the right, so no binary fraction is
// involved. It expects no sign, because a carry would overwrite it; roundUp takes the sign off
// first. Text without a point, or with the point in front, comes back unchanged.
QString sascif::roundUpString(const QString &text, int places)
{
    QString r = text;
    const int point = r.indexOf(QLatin1Char('.'));
    if (point <= 0)
        return r;
    // The extra zero gives a carry room: "9.96" to one place runs through as "09.96" and becomes
    // "10.0".
    r.prepend(QLatin1Char('0'));
    // Index of the last digit kept, counting the added zero. For "1.25" and one place it is 3 in
    // "01.25", the digit 2. With no places it is the point itself, which then stays: "12.7" gives
    // "13.".
    const int last = point + 1 + places;
    bool carry = false;
    // The walk starts one position past the end, so a number with fewer decimals than asked for
    // stops there at once and is not padded.
    for (int i = r.size(); i >= 0; --i) {
        if (i < r.size() && r.at(i) == QLatin1Char('.')) {
            if (!carry)
                break;
            continue;
        }
        int v = i < r.size() && r.at(i).isDigit() ? r.at(i).digitValue() : -1;
        if (carry) {
            ++v;
            if (i < r.size())
                r[i] = QLatin1Char(char('0' + v % 10));
        }
        // Dropped digits become blanks, which the final trim removes, so the indexes stay valid
        // during the walk.
        if (i > last) {
            carry = v > 4;
            if (i < r.size())
                r[i] = QLatin1Char(' ');
        } else {
            if (v <= 9)
                break;
            carry = true;
            r[i] = QLatin1Char('0');
        }
    }
    // Removes the added zero but keeps one before the point: "00.5" becomes "0.5".
    r.remove(QRegExp(QStringLiteral("^0+(?!\\.)")));
    return r.trimmed();
}

// Rounds a value with an optional uncertainty in brackets and keeps its sign and trailing text.
// What it cannot read as such a number is returned exactly as given.
QString sascif::roundUp(const QString &text, int places)
{
    if (text == QLatin1String("."))
        return text;
    QString t = text.trimmed();
    // A zero is put before a leading point because roundUpString does not round without one: "-.5"
    // and "- .5" both become "-0.5".
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    else if (t.startsWith(QLatin1String("-.")) || t.startsWith(QLatin1String("+.")))
        t.insert(1, QLatin1Char('0'));
    else if (t.startsWith(QLatin1String("- .")) || t.startsWith(QLatin1String("+ .")))
        t = t.left(1) + QLatin1String("0.") + t.mid(3);
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (QRegExp(QStringLiteral("^[-0-9][0-9.]")).indexIn(t) != 0 || QRegExp(QStringLiteral("^-[0.]+$")).exactMatch(t))
        return text;
    const QString sign = t.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString();
    // Perl semantics: the blanks after the number belong to \\s*, not to
    // the trailing text.
    static const QRegularExpression partsPattern(QStringLiteral("^\\-?([\\d\\.]+)\\s*(\\(\\d+\\))?(.*)$"));
    const QRegularExpressionMatch parts = partsPattern.match(t);
    if (!parts.hasMatch())
        return text;
    QString number = parts.captured(1);
    QString uncertainty = parts.captured(2);
    const QString trailing = parts.captured(3);
    const int point = number.indexOf(QLatin1Char('.'));
    if (point <= 0)
        return text;
    const int decimals = number.size() - point - 1;
    // The uncertainty counts units of the last decimal and is turned into a plain number here, so
    // it can be rounded like the value: 12.345(67) gives 0.067 and 1.5(12) gives 1.2.
    if (!uncertainty.isEmpty()) {
        const QString digits = uncertainty.mid(1, uncertainty.size() - 2);
        const int length = digits.size();
        uncertainty = decimals < length
                          ? digits.left(length - decimals) + QLatin1Char('.') + digits.right(decimals)
                          : QLatin1String("0.") + QString(decimals - length, QLatin1Char('0')) + digits;
    }
    const QRegExp zeros(QStringLiteral("^[0\\.]+$"));
    QString uncertaintyText;
    // Drops one decimal at a time until the uncertainty is at most 19 units. 12.345(67) with three
    // places fails at 67 units, then becomes 12.35 and 0.07, shown as 12.35(7).
    for (int k = places;; --k) {
        if (k < 0) {
            // An uncertainty of 20 or more units even without decimals: no
            // rounding could show it, and it must not be dropped.
            return text;
        }
        const QString rounded = roundUpString(number, k);
        if (uncertainty.isEmpty()) {
            if (zeros.exactMatch(rounded) && !zeros.exactMatch(number))
                return text; // a small value is never shown as zero
            number = rounded;
            break;
        }
        number = rounded;
        uncertainty = roundUpString(uncertainty, k);
        // An uncertainty that rounds to zero is shown as one unit: 1.2341(1) to two places gives
        // 1.23(1).
        QString c = zeros.exactMatch(uncertainty) ? QStringLiteral("1") : uncertainty;
        c.remove(QRegExp(QStringLiteral("^[0\\.]+")));
        c.remove(QLatin1Char('.'));
        c = c.trimmed();
        bool isNumber = false;
        const qlonglong units = c.toLongLong(&isNumber);
        if (isNumber && units <= 19) {
            uncertaintyText = QLatin1Char('(') + c + QLatin1Char(')');
            break;
        }
    }
    return sign + number + uncertaintyText + trailing;
}
