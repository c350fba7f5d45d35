// The loop header reader: the keyword, the data names, then the values, and
// the alias, deletion, request and set-aside rules applied to the whole loop.

#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifscan.h"

#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <utility>

using namespace ZCifScan;

namespace {

bool isReflectionIndex(const QString &name)
{
    for (int at = name.indexOf(QLatin1String("_refln_index_")); at >= 0;
         at = name.indexOf(QLatin1String("_refln_index_"), at + 1)) {
        const int letter = at + 13;
        if (letter < name.size()
            && (name.at(letter) == QLatin1Char('h') || name.at(letter) == QLatin1Char('k')
                || name.at(letter) == QLatin1Char('l')))
            return true;
    }
    return false;
}

zCifListForm listForm(const QStringList &names, const QStringList &values)
{
    zCifListForm list = zCifListForm::withNames(names);
    for (const QString &value : values)
        list.appendValue(value);
    list.squeeze();
    return list;
}

} // namespace

QStringList zCifParser::getLoop(QTextStream *stream, QString *line, int *next, int *lineNo,
                                QList<zCifReport> *reports, const int &mode, const QString &blockName)
{
    QString text;
    numberGivenLine(*lineNo);
    const zCifListForm list = readLoop(stream, *line, 0, &text, next, lineNo, reports, mode, blockName, nullptr);
    *line = text;
    return list;
}

zCifListForm zCifParser::readLoop(QTextStream *stream, const QString &source, int start, QString *text, int *next,
                                 int *lineNo, QList<zCifReport> *reports, int mode, const QString &blockName,
                                 RestOfLine *rest)
{
    const int entryLine = *lineNo;
    const int entryFileLine = fileLine();
    int localLine = entryLine;
    QString current = source;
    const int keywordAt = current.indexOf(QLatin1String("loop_"), start, Qt::CaseInsensitive);
    const int keyword = keywordAt - start; // in the loop text
    QString loopText = current.mid(start, keyword + 5);
    int at = keywordAt + 5; // the remainder is current from here on
    bool needLine = at >= current.size();
    if (needLine)
        loopText += QLatin1Char('\n');

    QStringList names;
    QList<int> nameOffsets;
    QString currentName;
    bool reflectionLoop = false;
    int cont = -1;
    zCifListForm form; // the loop's list form
    bool valuesRead = false;
    bool stored = false; // a loop is to be stored in the block

    for (;;) {
        if (needLine) {
            current = nextLine(stream);
            if (current.isNull()) {
                report(reports, entryFileLine, localLine, "ERROR", currentName, blockName,
                       QStringLiteral("End of file reached while looking for loop data"));
                cont = -1;
                break;
            }
            at = 0;
            needLine = false;
        }
        const int first = firstNonSpace(current, at);
        if (hasKeywordAt(current, first, "data_") || hasKeywordAt(current, first, "save_")
            || hasKeywordAt(current, first, "loop_")) {
            cont = loopText.size();
            if (rest)
                *rest = RestOfLine{current, at};
            else
                loopText += current.midRef(at);
            localLine += loopText.count(QLatin1Char('\n'));
            report(reports, fileLine(), localLine, "ERROR", currentName, blockName,
                   hasKeywordAt(current, first, "loop_")
                       ? QStringLiteral("Unexpected loop_ keyword within loop header")
                       : QStringLiteral("Unexpected data block tag within loop header"));
            break;
        }
        if (first < current.size() && current.at(first) == QLatin1Char('_')) {
            const int end = nextSpace(current, first);
            nameOffsets.append(loopText.size() + first - at);
            currentName = current.mid(first, end - first).toLower();
            names.append(currentName);
            if (isReflectionIndex(currentName))
                reflectionLoop = true;
            if (end < current.size()) {
                loopText += current.midRef(at, end - at);
                at = end;
            } else {
                loopText += current.midRef(at);
                loopText += QLatin1Char('\n');
                needLine = true;
            }
            continue;
        }
        if (first >= current.size() || current.at(first) == QLatin1Char('#')) {
            loopText += current.midRef(at);
            loopText += QLatin1Char('\n');
            needLine = true;
            continue;
        }
        localLine += loopText.count(QLatin1Char('\n'));
        int end = -1;
        QString valuesText;
        form = readLoopValues(names, stream, current, at, &valuesText, &end, &localLine, reports, mode, blockName,
                              rest);
        current.clear();
        cont = end >= 0 ? end + loopText.size() : -1;
        // The values text may be most of a large file: put the short header
        // in front of it rather than copying it.
        valuesText.prepend(loopText);
        loopText = std::move(valuesText);
        stored = true;
        if (reflectionLoop && form.size() - 1 - names.size() > names.size() && blockBeingRead())
            blockBeingRead()->reflections = true;
        valuesRead = true;
        break;
    }

    if (tagging && mode > 0) {
        QString marked;
        marked.reserve(loopText.size() + names.size() + 1);
        marked += loopText.midRef(0, keyword);
        marked += ZCIF::tag_loop;
        int copied = keyword;
        for (const int offset : qAsConst(nameOffsets)) {
            marked += loopText.midRef(copied, offset - copied);
            marked += ZCIF::tag_loop_dn;
            copied = offset;
        }
        marked += loopText.midRef(copied);
        loopText = marked;
        if (cont >= 0)
            cont += 1 + nameOffsets.size();
    }

    // The rules below act on a whole loop; a header that broke off has none.
    bool deleted = false;
    auto replaceLoopText = [&](const QString &newText) {
        const QString tail = cont >= 0 ? loopText.mid(cont) : QString();
        loopText = newText;
        cont = loopText.size();
        loopText += tail;
    };
    // The values become strings only for a loop that the alias or deletion
    // rules change.
    const auto anyName = [&names](const std::function<bool(const QString &)> &test) {
        return std::any_of(names.cbegin(), names.cend(), test);
    };
    if (valuesRead && mode > 1 && anyName([this](const QString &name) { return aliases.contains(name); })) {
        // Only a loop in which a column took a new name is written anew.
        QStringList aliasNames = names;
        QStringList aliasValues = form.mid(1 + names.size());
        QString changes;
        const QString rebuilt = processLoopAliases(&aliasNames, &aliasValues, &changes);
        if (!changes.isEmpty()) {
            names = aliasNames;
            form = listForm(names, aliasValues);
            replaceLoopText(rebuilt);
            report(reports, entryFileLine, entryLine, "REPLACED", currentName, blockName, changes);
        }
    }
    if (valuesRead && mode > 0 && anyName([this](const QString &name) { return matchesDeletion(name); })) {
        QString changes;
        QStringList values = form.mid(1 + names.size());
        const QString rebuilt = processLoopDeletions(&names, &values, &changes);
        if (!changes.isEmpty()) {
            replaceLoopText(rebuilt);
            report(reports, entryFileLine, entryLine, "REMOVED", currentName, blockName, changes);
            // A loop that lost columns stays in the text, rebuilt from the
            // columns kept, but is done with: it is neither stored as a loop
            // of the block nor handed to the request and set-aside rules.
            stored = false;
            deleted = true;
        }
    }
    if (valuesRead && mode > 0 && !requestList.isEmpty() && !deleted) {
        bool requested = false;
        for (const QString &name : qAsConst(names))
            requested = requested || matchesRequest(name);
        if (!requested) {
            loopText = cont >= 0 ? loopText.mid(cont) : QString();
            cont = 0;
            report(reports, entryFileLine, entryLine, "REMOVED", currentName, blockName,
                   QStringLiteral("removed loop"));
            stored = false;
            deleted = true;
        }
    }
    if (valuesRead && mode > 0 && !cacheList.isEmpty() && !deleted && !names.isEmpty()) {
        bool cached = false;
        for (const QString &name : qAsConst(names))
            cached = cached || cacheList.contains(name, Qt::CaseInsensitive);
        if (cached) {
            const QString id = QUuid::createUuid().toString();
            const QString first = names.first();
            const QString protectedName = QStringLiteral("_kestrow_protected") + first;
            // The placeholder line ends in a line end, which the loop's text
            // takes back when it is restored: a loop rebuilt by the alias
            // rule has none of its own, and would otherwise run into the
            // line after it.
            QString setAside = cont >= 0 ? loopText.left(cont) : loopText;
            if (!setAside.endsWith(QLatin1Char('\n')))
                setAside += QLatin1Char('\n');
            cachedItems.append(zCifCachedItem{first, setAside, id, protectedName, true});
            const QString rest = cont >= 0 ? loopText.mid(cont) : QString();
            if (tagging)
                loopText = ZCIF::tag_dn + protectedName + QLatin1Char(' ') + ZCIF::tag_dv + id + ZCIF::tag_dv_end
                           + QLatin1Char('\n');
            else
                loopText = protectedName + QLatin1Char(' ') + id + QLatin1Char('\n');
            cont = loopText.size();
            loopText += rest;
            stored = false;
        }
    }

    // The line end after the loop's last line belongs, while a rest is
    // handed back, after that rest.
    if (loopText.endsWith(QLatin1Char('\n')) && !(rest && rest->at >= 0))
        loopText.chop(1);
    *next = cont;
    *lineNo += loopText.count(QLatin1Char('\n'));
    *text = loopText;
    if (!stored)
        return zCifListForm();
    return form;
}
