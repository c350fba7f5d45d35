// The preprint update after a key typed inside one row of a bond, contact,
// angle or torsion loop. Building the whole geometry table again costs the
// whole loop, tens of thousands of rows in a large structure; a changed value
// or label changes one cell, so the one table row that holds it is made and
// written in place. Whatever a row's edit may change beyond its own cell
// (whether it shows, the numbering of the symmetry operations, the number of
// rows, markup) goes through the full build instead.
#include "app/cifedit.h"

#include "app/cifupdate.h"
#include "app/geometryrows.h"
#include "app/geometryslices.h"
#include "core/ciftextlines.h"
#include "dialogs/ciftextedit.h"
#include "paper/geomkind.h"

#include <QTextBlock>
#include <QTextDocument>

namespace
{

// The pair of empty cells that fills the right column of a table of an odd
// number of entries, as the table builder writes it.
const QString filler = QStringLiteral("<td> </td><td> </td>");

const GeomKind *const geometryKinds[] = {&GeomKind::bond(), &GeomKind::contact(), &GeomKind::angle(),
                                         &GeomKind::torsion()};

// The lines of a loop whose "loop_" line is at loopStart: the "loop_" line
// and one line for each data name (*header), the walk from the first row's
// line on, and whether rows lines after it end the loop (only blank lines,
// then a data name, a "loop_" or "data_" line or the end). False for a loop
// written otherwise.
//
// The pane's lines are read the way the text core's lookups read them, over
// its copy of the text: a loop of tens of thousands of rows is read without
// a search of the document for each line.
bool loopLines(cifCore &core, QTextDocument *cif, int loopStart, int rows, QStringList *header, cifTextLines *firstRow)
{
    if (loopStart < 0 || loopStart >= cif->characterCount())
        return false;
    cifTextLines line = cif == core.cifDocument ? core.textLines(loopStart) : cifTextLines(cif, loopStart);
    if (line.atEnd() || line.text().trimmed().compare(QLatin1String("loop_"), Qt::CaseInsensitive) != 0)
        return false;
    header->clear();
    *header << line.text().toString();
    for (line.next(); !line.atEnd() && line.text().trimmed().startsWith(QLatin1Char('_')); line.next()) {
        const QStringRef name = line.text().trimmed();
        if (name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('\t')))
            return false;
        *header << line.text().toString();
    }
    *firstRow = line;
    if (header->size() < 2 || line.atEnd())
        return false;
    cifTextLines after = line;
    for (int row = 0; row < rows && !after.atEnd(); ++row)
        after.next();
    while (!after.atEnd() && after.text().trimmed().isEmpty())
        after.next();
    if (after.atEnd())
        return true;
    const QStringRef next = after.text().trimmed();
    return next.startsWith(QLatin1Char('_')) || next.startsWith(QLatin1String("loop_"), Qt::CaseInsensitive) ||
           next.startsWith(QLatin1String("data_"), Qt::CaseInsensitive);
}

} // namespace

void cifedit::rememberGeometryRows(const Cifblock &block, const QString &cellMode)
{
    geometryRows::held &held = geometryLoopRows->reset(block.name, cellMode);
    const bool supplementary = cellMode == QLatin1String("sup");
    if (!supplementary && !cellMode.isEmpty())
        return geometryLoopRows->drop(block.name);
    QTextDocument *cif = textEdit->document();
    int runs = 0;
    for (const GeomKind *kind : geometryKinds) {
        // A modulated loop lays out every table after it otherwise.
        if (geomLoopModulated(*kind, block.name))
            return geometryLoopRows->drop(block.name);
        QList<QStringList> rows;
        if (!geomLoopRows(*kind, block.name, false, &rows)) {
            // A loop the table leaves out, it leaves out only while absent.
            if (findDataname(block.name, kind->valueName) >= 0)
                return geometryLoopRows->drop(block.name);
            continue;
        }
        geometryRows::loop loop;
        loop.kind = kind;
        // Most rows give every atom the same code ("." or none): a code like
        // the one before is not looked up again.
        bool looked = false;
        QString lastCode;
        QString lastOperation;
        for (int index = 0; index < rows.size(); ++index) {
            const QStringList &row = rows.at(index);
            const bool shown = !kind->labelMissing(row) && (supplementary || geomRowFlagged(*kind, row));
            loop.entries.append(shown ? loop.rowOfEntry.size() : -1);
            if (shown)
                loop.rowOfEntry.append(index);
            for (int atom = 0; atom < kind->atoms; ++atom) {
                const QString code = kind->rowCode(row, atom, false);
                if (!looked || code != lastCode) {
                    auto operation = held.operations.constFind(code);
                    if (operation == held.operations.constEnd())
                        operation = held.operations.insert(code, rowOperation(code, false));
                    looked = true;
                    lastCode = code;
                    lastOperation = *operation;
                }
                if (shown && !lastOperation.isEmpty())
                    operationNumber(&held.codes, lastOperation);
            }
        }
        const int tableRows = (loop.rowOfEntry.size() + 1) / 2;
        if (tableRows > geometrySlices::splitAbove)
            loop.run = runs++;

        // The rows must stand one a line right below the loop's names, each
        // line reading as the reader read the row; else the block is left to
        // the full build.
        cifTextLines line(nullptr);
        if (!loopLines(*this, cif, findDataname(block.name, kind->valueName), rows.size(), &loop.header, &line))
            return geometryLoopRows->drop(block.name);
        loop.values = loop.header.size() - 1;
        QStringList names;
        for (int index = 1; index < loop.header.size(); ++index)
            names << loop.header.at(index).trimmed().toLower();
        for (const QString &field : kind->columns(false))
            loop.fieldValue << names.indexOf(field.toLower());
        loop.firstLine = cif->findBlock(line.position()).blockNumber();
        QVector<QStringRef> values;
        loop.lineStarts.reserve(rows.size() + 1);
        for (int index = 0; index < rows.size(); ++index, line.next()) {
            if (line.atEnd() || !geometryRows::plainValues(line.text(), &values) || values.size() != loop.values)
                return geometryLoopRows->drop(block.name);
            const QStringList &row = rows.at(index);
            for (int field = 0; field < loop.fieldValue.size(); ++field) {
                const int value = loop.fieldValue.at(field);
                if (value < 0 ? !row.at(field).isEmpty() : row.at(field) != values.at(value))
                    return geometryLoopRows->drop(block.name);
            }
            loop.appendLine(line.text());
        }
        loop.lineText.squeeze();
        held.loops.append(loop);
    }
}

bool cifedit::recheckGeometryRows(const Cifblock &block, int editedLine)
{
    bool clean = false;
    const QTextBlock edited = textEdit->document()->findBlockByNumber(editedLine);
    geometryRows::held *held =
        geometryLoopRows->heldFor(block.name, modeCPlus ? QStringLiteral("sup") : QString(), edited, &clean);
    if (!held)
        return false;
    QTextDocument *cif = textEdit->document();
    // The operations the codes stand for.
    loadBlockOperations(block);
    for (auto code = held->operations.cbegin(); code != held->operations.cend(); ++code) {
        if (rowOperation(code.key(), false) != code.value())
            return false;
    }
    QList<int> firstLines;
    for (const GeomKind *kind : geometryKinds) {
        if (geomLoopModulated(*kind, block.name))
            return false;
        const geometryRows::loop *loop = nullptr;
        for (const geometryRows::loop &each : qAsConst(held->loops)) {
            if (each.kind == kind)
                loop = &each;
        }
        const int loopStart = findDataname(block.name, kind->valueName);
        if (!loop) {
            if (loopStart >= 0)
                return false;
            continue;
        }
        QStringList header;
        cifTextLines line(nullptr);
        if (!loopLines(*this, cif, loopStart, loop->lineCount(), &header, &line) || header != loop->header)
            return false;
        firstLines << cif->findBlock(line.position()).blockNumber();
        // Every row's line as it was, but the one being edited. No row's
        // line is empty, so the rows may not run past the last line.
        for (int index = 0; index < loop->lineCount(); ++index, line.next()) {
            if (line.atEnd() || (line.position() != edited.position() && !loop->lineIs(index, line.text())))
                return false;
        }
    }
    for (int index = 0; index < held->loops.size(); ++index)
        held->loops[index].firstLine = firstLines.at(index);
    return true;
}

bool cifedit::updateGeometryRow(cifUpdate &update)
{
    if (update.structureRecord < 0)
        return false;
    const Cifblock &block = datablocks.at(update.structureRecord);
    const QString mode = modeCPlus ? QStringLiteral("sup") : QString();
    const QTextBlock line = update.working.block();
    bool clean = false;
    geometryRows::held *held = geometryLoopRows->heldFor(block.name, mode, line, &clean);
    if (!held || !isPreprintFrame(block.bondFrame) || (!clean && !recheckGeometryRows(block, line.blockNumber())))
        return false;
    geometryRows::loop *loop = nullptr;
    for (geometryRows::loop &each : held->loops) {
        if (line.blockNumber() >= each.firstLine && line.blockNumber() < each.firstLine + each.lineCount())
            loop = &each;
    }
    if (!loop)
        return false;
    const int index = line.blockNumber() - loop->firstLine;
    const QString text = line.text();
    QStringList values;
    QStringList wasValues;
    if (!geometryRows::plainValues(text, &values) || values.size() != loop->values ||
        !geometryRows::plainValues(loop->line(index), &wasValues))
        return false;
    const GeomKind &kind = *loop->kind;
    const QStringList row = loop->row(values);
    const QStringList was = loop->row(wasValues);
    // Whether the row shows, and the operations it numbers, stay as they were.
    if (kind.labelMissing(row) != kind.labelMissing(was) || geomRowFlagged(kind, row) != geomRowFlagged(kind, was))
        return false;
    for (int atom = 0; atom < kind.atoms; ++atom) {
        if (kind.rowCode(row, atom, false) != kind.rowCode(was, atom, false))
            return false;
    }

    const int entry = loop->entries.at(index);
    if (entry >= 0 && row != was) {
        // The entries stand in two columns, the first half down the left.
        const int count = loop->rowOfEntry.size();
        const int half = (count + 1) / 2;
        const int tableRow = entry < half ? entry : entry - half;
        bool known = true;
        const auto cell = [&](int at, const QStringList &edited) {
            if (at >= count)
                return filler;
            const int rowIndex = loop->rowOfEntry.at(at);
            QStringList fields = edited;
            if (rowIndex != index) {
                QStringList other;
                known = known && geometryRows::plainValues(loop->line(rowIndex), &other);
                if (!known)
                    return QString();
                fields = loop->row(other);
            }
            QStringList operations;
            for (int atom = 0; atom < kind.atoms; ++atom) {
                const QString operation = held->operations.value(kind.rowCode(fields, atom, false));
                known = known && (operation.isEmpty() || held->codes.contains(operation));
                operations << operation;
            }
            QStringList codes = held->codes;
            return geomPlainCell(kind, fields, geomAtomsPart(kind, fields, operations, &codes, false, nullptr),
                                 geomRowFlagged(kind, fields), mode);
        };
        const auto tableRowHtml = [&](const QStringList &edited, bool *converted) {
            const QString raw = QStringLiteral("<tr>") + cell(tableRow, edited) + cell(half + tableRow, edited) +
                                QStringLiteral("</tr>");
            // As the whole table is converted and its links styled.
            return styleLinks(cifToHtmStr(raw, QString(), converted), true, false);
        };
        // The conversion of a row leaves the markup state of the whole
        // preprint as it was.
        const bool suspended = updatesSuspended;
        const bool mismatched = mismatchedMarkup;
        bool wasConverted = true;
        bool converted = true;
        const QString wasHtml = tableRowHtml(was, &wasConverted);
        const QString html = tableRowHtml(row, &converted);
        updatesSuspended = suspended;
        mismatchedMarkup = mismatched;
        if (!known || !wasConverted || !converted || loop->run < 0 ||
            !geometryTables->replaceRow(block.bondFrame, loop->run, tableRow, wasHtml, html))
            return false;
    }
    loop->rewriteLine(index, text);
    geometryLoopRows->settled(block.name, clean);
    return true;
}
