#include "preprint/mmtablecells.h"

#include "common/cifstringf.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

namespace
{

// How the journal shows a value that is not known beside others that are.
const QString unknownMark = QStringLiteral("&#8212;");

QRegularExpression spanning(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

const QRegularExpression &markerComment()
{
    static const QRegularExpression expression = spanning(QStringLiteral("\\s*<!--\\s*KJZ.*?-->"));
    return expression;
}

const QRegularExpression &authorNote()
{
    static const QRegularExpression expression = spanning(QStringLiteral("#KJZ:\\s+(.*?)//#"));
    return expression;
}

// The text a reader sees in a cell: no tags or comments, character
// references as their characters, no-break spaces as blanks.
QString visibleText(QString html)
{
    static const QRegularExpression comment = spanning(QStringLiteral("<!--.*?-->"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression reference(QStringLiteral("&#([0-9]+);"));
    static const QRegularExpression named(QStringLiteral("&[A-Za-z][A-Za-z0-9]*;"));
    html.remove(comment);
    html.remove(tag);
    QString text;
    int last = 0;
    QRegularExpressionMatchIterator references = reference.globalMatch(html);
    while (references.hasNext()) {
        const QRegularExpressionMatch match = references.next();
        text += html.midRef(last, match.capturedStart() - last);
        const uint code = match.capturedRef(1).toUInt();
        text += QString::fromUcs4(&code, 1);
        last = match.capturedEnd();
    }
    text += html.midRef(last);
    text.replace(named, QStringLiteral(" "));
    text.replace(QChar(0xA0), QLatin1Char(' '));
    return text.simplified();
}

// A cell holds a value when what it shows is neither a null form nor made
// of marks and separators alone.
bool holdsValue(const QString &html)
{
    const QString text = visibleText(html);
    if (cifStringF::nullvalue(text))
        return false;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return true;
    }
    return false;
}

// The text of an author note as the author's copies show it.
QString shownNote(const QString &text)
{
    return QStringLiteral("<span style=\"text-decoration:underline;\"><b>") + text + QStringLiteral("</b></span>");
}

bool readsAsZero(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value == 0;
}

// A value cell as the reader sees it; empty when it holds no value.
QString readerCell(QString html)
{
    static const QRegularExpression bracketedNote = spanning(QStringLiteral("\\(#KJZ:\\s+(.*?)//#\\)"));
    static const QRegularExpression noteWithBlank = spanning(QStringLiteral("\\s*#KJZ:\\s+(.*?)//#"));
    static const QRegularExpression lonelyQuestionMark(QStringLiteral("(^|[\\s(>])\\?(?=$|[\\s)<])"));
    html.remove(markerComment());
    // An outer-shell value flagged for the author is the entry's value.
    html.replace(bracketedNote, QStringLiteral("(\\1)"));
    QStringList notes;
    QRegularExpressionMatchIterator found = noteWithBlank.globalMatch(html);
    while (found.hasNext())
        notes << found.next().captured(1);
    const QString stated = QString(html).remove(noteWithBlank);
    if (!holdsValue(stated)) {
        // A number counted from the model stands where the entry states
        // none, as a note still: as a plain number it would read as the
        // entry's.
        if (notes.isEmpty() || readsAsZero(visibleText(notes.first())))
            return QString();
        html = shownNote(notes.first());
    } else {
        // Beside a number the entry states, the model's other number is the
        // author's to settle: alone, the entry's would read as settled.
        html = mmTableCells::authorNotesShown(html);
    }
    html = mmTableCells::unpadded(html);
    html.replace(QLatin1String("NOT FOUND"), unknownMark);
    html.replace(lonelyQuestionMark, QStringLiteral("\\1") + unknownMark);
    return html;
}

// The marker comments of a text, each with the white space before it.
QString markerComments(const QString &html)
{
    QString comments;
    QRegularExpressionMatchIterator found = markerComment().globalMatch(html);
    while (found.hasNext())
        comments += found.next().captured(0);
    return comments;
}

// A value cell as the article holds it: as the reader sees it, but with
// its author notes and marker comments where and as the builder wrote them.
QString articleCell(const QString &html)
{
    static const QRegularExpression kept =
        spanning(QStringLiteral("\\s*<!--\\s*KJZ.*?-->|#KJZ:\\s+.*?//#"));
    static const QRegularExpression lonelyQuestionMark(QStringLiteral("(^|[\\s(>])\\?(?=$|[\\s)<])"));
    QStringList held;
    QString text;
    int last = 0;
    QRegularExpressionMatchIterator found = kept.globalMatch(html);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        text += html.midRef(last, match.capturedStart() - last) + QChar(0xFFFC);
        held << match.captured(0);
        last = match.capturedEnd();
    }
    text += html.midRef(last);
    const bool noted = html.contains(authorNote());
    if (!noted && !holdsValue(QString(text).remove(QChar(0xFFFC))))
        return unknownMark + markerComments(html);
    text = mmTableCells::unpadded(text);
    text.replace(QLatin1String("NOT FOUND"), unknownMark);
    text.replace(lonelyQuestionMark, QStringLiteral("\\1") + unknownMark);
    QString out;
    int next = 0;
    for (const QChar c : qAsConst(text))
        out += c == QChar(0xFFFC) ? held.at(next++) : QString(c);
    return out;
}

struct Cell {
    QString attributes;
    QString html;
    QString written; // as the builder wrote it
};

struct Row {
    int start = 0;
    int length = 0;
    QString attributes;
    QVector<Cell> cells;
    bool hasValue = false;
    bool kept = false;
};

// A row under a heading row: its label begins with a no-break space.
bool subRow(const Row &row)
{
    if (row.cells.isEmpty())
        return false;
    QString label = row.cells.first().html;
    label.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return label.startsWith(QLatin1String("&nbsp;")) || label.startsWith(QLatin1String("&#160;")) ||
           label.startsWith(QChar(0xA0));
}

QVector<Row> parsedRows(const QString &text)
{
    static const QRegularExpression rowExpression = spanning(QStringLiteral("<tr([^>]*)>(.*?)</tr>"));
    static const QRegularExpression cellExpression = spanning(QStringLiteral("<td([^>]*)>(.*?)</td>"));
    QVector<Row> rows;
    QRegularExpressionMatchIterator found = rowExpression.globalMatch(text);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        Row row;
        row.start = match.capturedStart();
        row.length = match.capturedLength();
        row.attributes = match.captured(1);
        QRegularExpressionMatchIterator cells = cellExpression.globalMatch(match.captured(2));
        while (cells.hasNext()) {
            const QRegularExpressionMatch cell = cells.next();
            row.cells.append({cell.captured(1), cell.captured(2), cell.captured(2)});
        }
        rows.append(row);
    }
    return rows;
}

QString rowText(const Row &row)
{
    QString text = QStringLiteral("<tr") + row.attributes + QLatin1Char('>');
    for (const Cell &cell : row.cells)
        text += QStringLiteral("<td") + cell.attributes + QLatin1Char('>') + cell.html + QStringLiteral("</td>");
    return text + QStringLiteral("</tr>");
}

} // namespace

QString mmTableCells::forReaders(const QString &rows, Kept kept)
{
    QString text = rows;
    QVector<Row> parsed = parsedRows(text);
    // Value rows: a label and cells, at least one of which holds a value.
    bool anyValueRow = false;
    for (Row &row : parsed) {
        if (row.cells.isEmpty())
            continue;
        if (kept == Kept::Nothing)
            row.cells.first().html.remove(markerComment());
        for (int k = 1; k < row.cells.size(); ++k) {
            row.cells[k].html = readerCell(row.cells.at(k).html);
            row.hasValue = row.hasValue || !row.cells.at(k).html.isEmpty();
        }
        if (!row.hasValue)
            continue;
        for (int k = 1; k < row.cells.size(); ++k) {
            Cell &cell = row.cells[k];
            if (cell.html.isEmpty())
                cell.html = unknownMark;
            if (kept == Kept::Comments)
                cell.html += markerComments(cell.written);
            else if (kept == Kept::NotesAndComments)
                cell.html = articleCell(cell.written);
        }
        // A row of column heads (a blank label) stays with the rows it heads.
        row.kept = holdsValue(row.cells.first().html);
        anyValueRow = anyValueRow || row.kept;
    }
    if (!anyValueRow)
        return QString();
    // Heading rows stay over at least one row that stays: a one-cell
    // heading heads the rows up to the next one, a heading with empty cells
    // the rows whose labels are indented under it.
    for (int i = 0; i < parsed.size(); ++i) {
        Row &row = parsed[i];
        if (row.hasValue) {
            row.kept = true;
            continue;
        }
        const bool single = row.cells.size() <= 1;
        for (int j = i + 1; j < parsed.size() && !row.kept; ++j) {
            const Row &below = parsed.at(j);
            const bool headed = single ? below.cells.size() > 1 : !subRow(row) && subRow(below);
            if (!headed)
                break;
            row.kept = below.hasValue;
        }
    }
    for (int i = parsed.size() - 1; i >= 0; --i) {
        const Row &row = parsed.at(i);
        const QString left = kept == Kept::Nothing ? QString() : markerComments(text.mid(row.start, row.length));
        text.replace(row.start, row.length, row.kept ? rowText(row) : left);
    }
    if (kept == Kept::Nothing)
        text.remove(markerComment());
    return text;
}

QString mmTableCells::unpadded(const QString &html)
{
    static const QRegularExpression number(QStringLiteral("(?<![\\w.])([0-9]+)\\.([0-9]{5,})(?![\\w.])"));
    QString text;
    int last = 0;
    QRegularExpressionMatchIterator found = number.globalMatch(html);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        QString decimals = match.captured(2);
        while (decimals.size() > 1 && decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += html.midRef(last, match.capturedStart() - last);
        text += match.captured(1) + QLatin1Char('.') + decimals;
        last = match.capturedEnd();
    }
    return text + html.midRef(last);
}

QString mmTableCells::authorNotesShown(const QString &html)
{
    return QString(html).replace(authorNote(), shownNote(QStringLiteral("\\1")));
}
