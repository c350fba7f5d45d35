// The look-ups of the dictionary text. Each scans the lines of the text
// again with the CIF rules the dictionary is written in; only block headers
// are found through an index. The attribute asked for is lower-cased but
// dictionary lines are compared as written, while block and frame names
// compare ignoring letter case.

#include "dialogs/dicform.h"

#include <QFile>
#include <QRegExp>
#include <QTextStream>

namespace
{

// Exactly five characters are compared, so the keyword must be five long, as data_, save_ and
// loop_ are. The line has to be trimmed by the caller, since a leading blank would shift the
// comparison.
bool startsWithKeyword(const QStringRef &line, const char *keyword)
{
    return line.size() >= 5 && line.left(5).compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool startsWithKeyword(const QString &line, const char *keyword)
{
    return startsWithKeyword(QStringRef(&line), keyword);
}

bool matchesAtStart(const QRegExp &expression, const QString &text)
{
    return expression.indexIn(text) == 0;
}

// The text up to the next blank, and what follows it with the blank removed.
QString takeWord(QString *rest)
{
    // Only the blank character separates words here, so callers pass simplified text, in which
    // tabs and runs of blanks have become single blanks.
    const int blank = rest->indexOf(QLatin1Char(' '));
    const QString word = blank < 0 ? *rest : rest->left(blank);
    *rest = blank < 0 ? QString() : rest->mid(blank).trimmed();
    return word;
}

// The end of a quoted value that opens at open: the next same quote that is
// followed by a blank or a tab or ends the text; -1 when there is none.
int closingQuote(const QString &text, int open)
{
    // In 'a dog's life' the quote before the s is followed by a letter and belongs to the value;
    // the last one ends the text and closes it.
    const QChar quote = text.at(open);
    for (int i = open + 1; i < text.length(); ++i) {
        if (text.at(i) != quote)
            continue;
        if (i + 1 == text.length() || text.at(i + 1) == QLatin1Char(' ') || text.at(i + 1) == QLatin1Char('\t'))
            return i;
    }
    return -1;
}

} // namespace

int dicForm::findDatablockDic(const QString &token) const
{
    textNeeded();
    // The index is keyed by case-folded headers, so the asked header is folded the same way. A
    // header it does not hold gives -1.
    return headerPositions.value(token.toCaseFolded(), -1);
}

// Looks for the block that defines a name by trying ever shorter headers. The result is the
// position of the first header found, or -1, and the token receives that header as it was tried,
// not as the dictionary spells it. It stays empty when nothing is found.
int dicForm::tryDatanames(const QString &dataName, QString *token) const
{
    textNeeded();
    if (token)
        token->clear();
    QString name = dataName.startsWith(QLatin1Char('_')) ? dataName.mid(1) : dataName;
    // The added underscore is what the first cut removes, so the first round tries the whole name
    // and later rounds lose one part each.
    name += QLatin1Char('_');
    const auto found = [&](const QString &candidate) {
        const int position = findDatablockDic(candidate);
        if (position >= 0 && token)
            *token = candidate;
        return position;
    };

    if (ddlVersion == 1) {
        QString candidate = QStringLiteral("data_") + name;
        const QString category = QStringLiteral("_[") + dicShortName + QLatin1Char(']');
        const QStringList wholeNameSuffixes{QString(), QStringLiteral("_"), QStringLiteral("_[]"), category};
        const QStringList cutNameSuffixes{QStringLiteral("_"), QString(), QStringLiteral("_[]"), category};
        // For _cell_length_a the first round tries data_cell_length_a and its suffixed forms, the
        // second data_cell_length_ and then data_cell_length. The loop has no end condition of its
        // own: it leaves on a hit, or when only "data" is left and no underscore remains to cut
        // at.
        for (bool wholeName = true;; wholeName = false) {
            const int cut = candidate.lastIndexOf(QLatin1Char('_'));
            if (cut < 0)
                return -1;
            candidate.truncate(cut);
            // Once the name is cut, a block of the shorter name defines
            // another item (_chemical_melting_point for
            // _chemical_melting_point_gt), while the group block that ends
            // in "_" lists the name itself: the group block comes first.
            for (const QString &suffix : wholeName ? wholeNameSuffixes : cutNameSuffixes) {
                const int position = found(candidate + suffix);
                if (position >= 0)
                    return position;
            }
        }
    }

    const QRegExp separator(QStringLiteral("[_\\.]"));
    // Item headers with the doubled underscore are tried down to their shortest form before the
    // single one. For _atom_site.id the first pass looks for save__atom_site.id and then shorter
    // names, the second reaches the category frame save_atom_site.
    for (const char *prefix : {"save__", "save_"}) {
        QString candidate = QLatin1String(prefix) + name;
        for (;;) {
            const int cut = candidate.lastIndexOf(separator);
            // Once only "save" is left there is no separator and the search gives -1, which ends
            // this prefix.
            if (cut <= 2)
                break;
            candidate.truncate(cut);
            for (const QString &suffix : {QString(), QStringLiteral("_")}) {
                const int position = found(candidate + suffix);
                if (position >= 0)
                    return position;
            }
        }
    }
    return -1;
}

// Scans from the line below the header to the next block or frame header and returns where the
// attribute stands. For an attribute in a loop header this is the position of the loop_ line, from
// which findDatavalueDic can read the whole loop.
int dicForm::findDatanameDic(int blockPosition, const QString &dataName, const QString &attribute) const
{
    textNeeded();
    Q_UNUSED(dataName)
    const int header = lineAt(blockPosition);
    if (header < 0)
        return -1;
    const QString wanted = attribute.toLower();
    const QRegExp nameWithValue(QStringLiteral("_[A-Za-z]+[_\\.][A-Za-z1-9_%\\[\\]\\.]+\\s+[^#\\s]"));
    const QRegExp nameStart(QStringLiteral("_[A-Za-z]+[_\\.][A-Za-z1-9]"));
    bool inLoop = false;
    int loopPosition = -1;
    for (int line = header + 1; isLine(line); ++line) {
        QStringRef text = lineRef(line).trimmed();
        if (startsWithKeyword(text, "loop_")) {
            loopPosition = linePosition(line);
            inLoop = true;
            // The first name may follow on the loop_ line itself, so the rest of that line goes
            // through the tests below.
            text = text.mid(5).trimmed();
        }
        // The bare save_ line that closes a DDL2 frame ends the search as well, so an attribute of
        // the following frame is not taken for one of this frame.
        if (startsWithKeyword(text, "data_") || startsWithKeyword(text, "save_"))
            return -1;
        // The attribute must end here or be followed by a blank or a tab; otherwise _type would
        // match the line of _type_conditions.
        if (text.startsWith(wanted) &&
            (text.length() == wanted.length() || text.at(wanted.length()) == QLatin1Char(' ') ||
             text.at(wanted.length()) == QLatin1Char('\t')))
            return inLoop ? loopPosition : linePosition(line);
        if (inLoop) {
            // A loop header lasts while bare names follow. A name with a value on its line, or a
            // row of values, ends it, and a later attribute is then reported by its own line.
            // Blank lines and comments leave the state alone.
            const bool emptyOrComment = text.isEmpty() || text.startsWith(QLatin1Char('#'));
            const QString whole = text.toString();
            if (matchesAtStart(nameWithValue, whole) || (!matchesAtStart(nameStart, whole) && !emptyOrComment))
                inLoop = false;
        }
    }
    return -1;
}

// Reads the value that belongs to an attribute line found by findDatanameDic. Position -1 gives
// the marker, while an attribute without a value gives an empty string. For a loop the parsed list
// is also left in lastLoopList, where getDatavalueDic picks it up.
QString dicForm::findDatavalueDic(const QString &dataName, const QString &attribute, int position)
{
    textNeeded();
    if (position == -1 || lineStarts.isEmpty())
        return QStringLiteral("NOT FOUND");
    const QString wanted = attribute.toLower();
    int lineNumber = lineAt(position);
    if (lineNumber < 0)
        return QString();
    if (lineText(lineNumber).trimmed().startsWith(QLatin1String("loop_"))) {
        lastLoopList = findDatavalueLoopDic(dataName, position);
        return listToTable(lastLoopList, 0);
    }
    // The value may stand behind the name or on a later line. Only on the first line is the name
    // cut off; blank lines and comments in between are skipped.
    for (bool first = true; isLine(lineNumber); ++lineNumber, first = false) {
        const QString raw = lineText(lineNumber);
        QString line = raw.trimmed();
        if (first)
            line = line.mid(wanted.length()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QChar lead = line.at(0);
        if (lead == QLatin1Char(';')) {
            // A text field: from behind its opening ";" to the next line that
            // opens with ";"; a field never closed runs to the end.
            QString value = raw.mid(raw.indexOf(QLatin1Char(';')) + 1);
            for (++lineNumber; isLine(lineNumber); ++lineNumber) {
                const QString next = lineText(lineNumber);
                // Only a semicolon in the first column closes the field; an indented one is part
                // of the text.
                if (next.startsWith(QLatin1Char(';')))
                    break;
                value += QLatin1Char('\n') + next;
            }
            return value.trimmed();
        }
        if (lead == QLatin1Char('\'') || lead == QLatin1Char('"')) {
            const int open = raw.indexOf(lead);
            const int close = closingQuote(raw, open);
            // Without a closing quote the rest of the line is taken.
            return (close < 0 ? raw.mid(open + 1) : raw.mid(open + 1, close - open - 1)).trimmed();
        }
        // The next data name came before any value, so the attribute has none.
        if (lead == QLatin1Char('_'))
            return QString();
        int start = 0;
        if (first) {
            // In "_type   char" the name is found at 0 and has 5 characters, so the scan starts at
            // 6, skips the blanks to 8 and ends at 12, which gives "char".
            const int at = raw.indexOf(wanted);
            start = at < 0 ? 0 : at + wanted.length() + 1;
        }
        while (start < raw.length() && raw.at(start).isSpace())
            ++start;
        int end = start;
        while (end < raw.length() && !raw.at(end).isSpace())
            ++end;
        return raw.mid(start, end - start).trimmed();
    }
    return QString();
}

// Copies the lines of one loop unchanged, from its loop_ line to the line before the next name or
// keyword, for findDatavalueLoopFromStringDic to split. The scan has two phases, since a line
// opening with a name belongs to the loop in its header but ends it once the values have begun.
QString dicForm::findPureLoopTextDic(int position) const
{
    textNeeded();
    if (position <= 0 || lineStarts.isEmpty())
        return QStringLiteral("NOT FOUND");
    const QRegExp nameStart(QStringLiteral("_[A-Za-z]+[\\._A-Za-z1-9]"));
    const int first = lineAt(position);
    // The bare line break is parsed to a list holding only "0", a loop without names or values.
    if (first < 0)
        return QStringLiteral("\n");
    QString text = lineText(first) + QLatin1Char('\n');
    bool headerPhase = true;
    bool inTextField = false;
    for (int lineNumber = first + 1; isLine(lineNumber); ++lineNumber) {
        const QString raw = lineText(lineNumber);
        const QString line = raw.simplified();
        if (headerPhase) {
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')) && !matchesAtStart(nameStart, line)) {
                headerPhase = false;
                if (line.startsWith(QLatin1Char(';')))
                    inTextField = true;
            }
        } else if (line.startsWith(QLatin1Char(';'))) {
            // Lines that begin with a semicolon open and close text fields in turn, so the flag
            // must be switched at each of them.
            inTextField = !inTextField;
            // The closing line belongs to the field too.
            text += raw + QLatin1Char('\n');
            continue;
        } else if (!inTextField && (line.startsWith(QLatin1Char('_')) || startsWithKeyword(line, "data_") ||
                                    startsWithKeyword(line, "loop_") || startsWithKeyword(line, "save_"))) {
            // Within a text field such a line is only text, which is why the field state is asked
            // before the loop is ended.
            break;
        }
        text += raw + QLatin1Char('\n');
    }
    return text;
}

// Turns the text of a loop into a flat list: the number of names, the names, then the values row
// by row. Two names with the row "yes 'is so'" give "2", the two names, "yes" and "is so". Values
// without a name in front of them give the single entry "SYNTAX ERROR".
QStringList dicForm::findDatavalueLoopFromStringDic(const QString &loopText) const
{
    const QStringList lines = loopText.split(QLatin1Char('\n'));
    const QRegExp nameStart(QStringLiteral("_[A-Za-z][A-Za-z][\\._A-Za-z1-9]+"));
    QStringList names;
    QStringList values;
    int line = 0;
    bool valuesStarted = false;
    // A ";" inside a line is a plain character when the values began below
    // the loop_ line right behind a data name.
    bool midLineFieldOpens = true;

    QString rest = lines.value(0).simplified().mid(5).trimmed();
    while (!rest.isEmpty()) {
        if (rest.startsWith(QLatin1Char('#'))) {
            rest.clear();
            break;
        }
        if (!matchesAtStart(nameStart, rest)) {
            if (names.isEmpty())
                return {QStringLiteral("SYNTAX ERROR")};
            valuesStarted = true;
            break;
        }
        names.append(takeWord(&rest));
    }
    if (!valuesStarted && lines.size() >= 2) {
        for (line = 1; line < lines.size() && !valuesStarted; ++line) {
            rest = lines.at(line).simplified();
            bool nameOnLine = false;
            while (!rest.isEmpty()) {
                if (rest.startsWith(QLatin1Char('#'))) {
                    rest.clear();
                    break;
                }
                if (!matchesAtStart(nameStart, rest)) {
                    valuesStarted = true;
                    midLineFieldOpens = !nameOnLine;
                    break;
                }
                names.append(takeWord(&rest));
                nameOnLine = true;
            }
        }
        --line; // back to the line the values began on
    }

    // True when the values began on a fresh line. Behind a data name the rest is shorter than its
    // line, and the loop_ line itself never counts.
    bool atLineStart = line > 0 && rest == lines.value(line).simplified();
    while (valuesStarted) {
        rest = rest.simplified();
        if (rest.isEmpty()) {
            if (++line >= lines.size())
                break;
            rest = lines.at(line);
            atLineStart = true;
            continue;
        }
        const QChar lead = rest.at(0);
        if (lead == QLatin1Char(';') && (atLineStart || midLineFieldOpens)) {
            QString field = rest.mid(1).simplified();
            bool closed = false;
            // The field runs to the next line with a semicolon in the first column. Line breaks
            // are kept, but the blanks within each line are simplified, so indentation is lost.
            for (++line; line < lines.size(); ++line) {
                const QString raw = lines.at(line);
                if (raw.startsWith(QLatin1Char(';'))) {
                    closed = true;
                    static const QRegExp moreValues(QStringLiteral(";\\s+[^#]"));
                    // More values may follow the closing semicolon: "; yes no" leaves " yes no" to
                    // be read on. When a comment or nothing follows, the rest of the line is
                    // dropped.
                    rest = matchesAtStart(moreValues, raw) ? raw.mid(1) : QString();
                    atLineStart = false;
                    break;
                }
                field += QLatin1Char('\n') + raw.simplified();
            }
            if (!closed)
                break; // an unclosed field is dropped
            values.append(field);
            continue;
        }
        if (lead == QLatin1Char('\'') || lead == QLatin1Char('"')) {
            const int close = closingQuote(rest, 0);
            if (close < 0) {
                values.append(QString());
                rest = rest.mid(1);
            } else {
                values.append(rest.mid(1, close - 1));
                rest = rest.mid(close + 1);
            }
            atLineStart = false;
            continue;
        }
        // A comment is seen only where a value could begin. Within a word, as in "a#b", the
        // character stays part of the value.
        if (lead == QLatin1Char('#')) {
            rest.clear();
            continue;
        }
        if (lead == QLatin1Char('_') || startsWithKeyword(rest, "data_") || startsWithKeyword(rest, "loop_"))
            break;
        values.append(takeWord(&rest));
        atLineStart = false;
    }
    if (!values.isEmpty() && names.isEmpty())
        return {QStringLiteral("SYNTAX ERROR")};
    // The leading count lets a reader find any value: with 2 names, row 1 and column 0, both
    // counted from 0, lie at index 1 + 2 + 2 = 5.
    return QStringList{QString::number(names.size())} + names + values;
}

QStringList dicForm::findDatavalueLoopDic(const QString &dataName, int position) const
{
    textNeeded();
    Q_UNUSED(dataName)
    const QString text = findPureLoopTextDic(position);
    if (text == QLatin1String("NOT FOUND"))
        return {QStringLiteral("NOT FOUND")};
    return findDatavalueLoopFromStringDic(text);
}

// Finds the attribute in the block and reads it in one step. Mode 1 turns a looped value into its
// entries joined by a comma and a tab; other modes keep the table. The loop itself goes along in
// loopList for callers that need its other columns.
CifDataItem dicForm::getDatavalueDic(const int &blockPosition, const QString &dataName, const QString &attribute,
                                     const int &mode)
{
    // Cleared first, so that a missing or unlooped attribute does not leave the loop of an earlier
    // call behind.
    lastLoopList.clear();
    CifDataItem item;
    item.blockName = dataName;
    const int position = findDatanameDic(blockPosition, dataName.toLower(), attribute.toLower());
    if (position == -1) {
        item.dataname = dataName;
        item.value = QStringLiteral("NOT FOUND");
        return item;
    }
    item.looped = startsWithKeyword(lineText(lineAt(position)).trimmed(), "loop_");
    item.dataname = attribute;
    item.value = ciftohtmMin(findDatavalueDic(dataName.toLower(), attribute.toLower(), position).trimmed());
    if (item.looped) {
        item.loopList = lastLoopList;
        if (mode == 1)
            item.value = joinedDataFromList(lastLoopList, attribute.toLower(), QStringLiteral(",\t"));
    }
    return item;
}

QStringList dicForm::getCatKeys(const QString &name)
{
    textNeeded();
    // An item name is reduced to its category at the dot: _atom_site.id gives _atom_site. A name
    // without a dot is taken as the category itself.
    QString category = name.toLower();
    const int dot = category.indexOf(QLatin1Char('.'));
    if (dot > 0)
        category.truncate(dot);
    if (categoryRecords.isEmpty()) {
        // The first category record of each name, as the name is compared:
        // in lower case, a "save" prefix dropped.
        for (int k = 0; k < blockIndex.size(); ++k) {
            const dicDataItemBlock &record = blockIndex.at(k);
            if (record.blockKind != QLatin1String("cat"))
                continue;
            QString frame = record.blockName.toLower();
            // Only four characters go, so "save_atom_site" becomes "_atom_site" with the
            // underscore that the asked name also carries.
            if (frame.startsWith(QLatin1String("save")))
                frame = frame.mid(4);
            if (!categoryRecords.contains(frame))
                categoryRecords.insert(frame, k);
        }
    }
    const auto found = categoryRecords.constFind(category);
    if (found != categoryRecords.constEnd()) {
        const dicDataItemBlock &record = blockIndex.at(found.value());
        // The keys are read from the category's own frame, not from the item's; the name only
        // labels the result.
        const CifDataItem keys = getDatavalueDic(record.blockPosition, name, QStringLiteral("_category_key.name"), 1);
        if (keys.value == QLatin1String("NOT FOUND"))
            return {};
        QStringList parts = keys.value.split(QLatin1Char(','));
        for (QString &part : parts)
            part = part.trimmed();
        return parts;
    }
    return {};
}

// Collects frame names by prefix, in lower case and in the order of the block index. With
// "_atom_site." the frame save__atom_site.id gives "_atom_site.id". A name equal to the prefix is
// left out.
QStringList dicForm::getDatanamesInCategory(const QString &category) const
{
    textNeeded();
    const QString prefix = category.toLower();
    QStringList names;
    for (const dicDataItemBlock &record : blockIndex) {
        const QString lower = record.blockName.toLower();
        if (!lower.startsWith(QLatin1String("save_")))
            continue;
        const QString name = lower.mid(5);
        if (name.length() > prefix.length() && name.startsWith(prefix))
            names.append(name);
    }
    return names;
}

QString dicForm::getKestrowInfo(const QString &dataName) const
{
    QString notes;
    for (const QString &entry : infoEntries) {
        // The note must begin with the name in the same letter case. Each note that does gets its
        // own paragraph, and none gives an empty string.
        if (entry.contains(dataName, Qt::CaseInsensitive) && entry.startsWith(dataName))
            notes += QStringLiteral("<p>") + entry + QStringLiteral("</p>");
    }
    return notes;
}

// The name is lower-cased and each separator or control character becomes a percent code:
// _refine_ls_shift/su_max gives _refine_ls_shift%2Fsu_max.txt. The folder is put in front as it
// is, so it must already end with its separator.
QString dicForm::extraValuesPath(const QString &folder, const QString &dataName)
{
    // Data names may hold "/" (_refine_ls_shift/su_max): written as they
    // stand, they would name a file in another folder, or none at all.
    QString fileName;
    for (const QChar c : dataName.toLower()) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            fileName += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            fileName += c;
    }
    // One call fills both places, so a percent code in the inserted text is not taken for a place
    // marker.
    return QStringLiteral("%1%2.txt").arg(folder, fileName);
}

// A file that does not exist or cannot be opened gives an empty list, the same as an empty file.
// Blank lines are kept as entries.
QStringList dicForm::getDicExtraData(const QString &folder, const QString &dataName) const
{
    QFile file(extraValuesPath(folder, dataName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines.append(stream.readLine());
    return lines;
}
