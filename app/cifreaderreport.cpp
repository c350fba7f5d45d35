#include "app/cifreaderreport.h"

#include "convert/ciftohtm.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <limits>
#include <memory>
#include <vector>

namespace
{

// Where the report is written: measure first counts the characters that the
// report will have, so that the text is made once at its size and the
// findings are written straight into it, with no copy of tens of MB while it
// grows. A report of tens of MB is written in pieces, side by side, each
// into its own part of the text's room: a piece counts what comes before
// it, and writes only what falls into its part.
class reportSink
{
public:
    // Appends to text; counts alone when text is null.
    explicit reportSink(QString *text) : text(text) {}
    // Writes the report's characters from from to until into room, which
    // holds the whole report.
    reportSink(QChar *room, qint64 from, qint64 until) : text(nullptr), room(room), from(from), until(until) {}

    void append(const QChar *characters, int length)
    {
        if (text)
            text->append(characters, length);
        else
            place(characters, length);
    }
    void append(QLatin1String characters)
    {
        if (text)
            text->append(characters);
        else
            place(characters.data(), characters.size());
    }
    void append(const QString &characters) { append(characters.constData(), characters.size()); }
    void append(QChar c) { append(&c, 1); }
    qint64 size() const { return text ? text->size() : counted; }

private:
    // Counts the characters, and writes those of them that fall into the
    // piece.
    template <typename Character>
    void place(const Character *characters, int length)
    {
        if (room && counted + length > from && counted < until) {
            const qint64 first = qMax(counted, from);
            const qint64 last = qMin(counted + length, until);
            for (qint64 at = first; at < last; ++at)
                room[at] = character(characters[at - counted]);
        }
        counted += length;
    }

    static QChar character(QChar c) { return c; }
    static QChar character(char c) { return QLatin1Char(c); }

    QString *text; // null while counting or writing a piece
    qint64 counted = 0;
    QChar *room = nullptr; // the piece's text, while writing one
    qint64 from = 0;
    qint64 until = 0;
};

// Appends text as the report shows it: a lone ampersand and every "<" are
// escaped, so that a finding's own text is shown as text, while the links
// ("<a href=", "</a>", also when written "&lt;a href=" or "&lt;/a>") and
// character references ("&#" and two digits, "&amp", "&lt;", "&gt;") that
// the lines carry survive; line ends become line break tags. One pass over
// the text: replacements that lengthen a text of megabytes in place would
// move all of it after each one.
void appendShown(reportSink *out, const QString &text)
{
    const auto followedBy = [&text](int at, const char *what) {
        return text.midRef(at + 1).startsWith(QLatin1String(what));
    };
    int plain = 0; // start of the characters not yet appended that stay as they are
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != QLatin1Char('&') && c != QLatin1Char('<') && c != QLatin1Char('\n'))
            continue;
        out->append(text.constData() + plain, at - plain);
        plain = at + 1;
        if (c == QLatin1Char('&')) {
            if (followedBy(at, "lt;a href=") || followedBy(at, "lt;/a>")) {
                out->append(QLatin1Char('<'));
                at += 3;
                plain = at + 1;
            } else if (followedBy(at, "amp") || followedBy(at, "lt;") || followedBy(at, "gt;") ||
                       (at + 3 < text.size() && text.at(at + 1) == QLatin1Char('#') && text.at(at + 2).isDigit() &&
                        text.at(at + 3).isDigit())) {
                out->append(c);
            } else {
                out->append(QLatin1String("&amp;"));
            }
        } else if (c == QLatin1Char('<')) {
            if (followedBy(at, "a href=") || followedBy(at, "/a>"))
                out->append(c);
            else
                out->append(QLatin1String("&lt;"));
        } else {
            out->append(QLatin1String("<br />"));
        }
    }
    out->append(text.constData() + plain, text.size() - plain);
}

// What the findings written last share with the next: a report may hold a
// finding for every value of a loop, most of them of one item and with one
// text, which are then written as they were for the finding before, with no
// walk over the text nor any look-up.
struct lastFinding {
    QHash<QString, QString> links; // the item links, by block and data name
    QString message;               // the text of the finding written last
    QString shownMessage;          // that text as the report shows it
    bool hasMessage = false;
    QString blockName; // the item of the finding written last, and its link
    QString dataName;
    QString link;
    bool hasItem = false;
};

// The link of a finding to its data item or block as the report shows it;
// one per item of the report, kept in last->links.
const QString &itemLink(const zCifReport &report, lastFinding *last)
{
    static const QString none;
    if (report.dataName.isEmpty() || report.blockName.isEmpty())
        return none;
    if (last->hasItem && report.dataName == last->dataName && report.blockName == last->blockName)
        return last->link;
    last->hasItem = true;
    last->blockName = report.blockName;
    last->dataName = report.dataName;
    QHash<QString, QString> *links = &last->links;
    const QString key = report.blockName + QLatin1Char('\n') + report.dataName;
    const auto known = links->constFind(key);
    if (known != links->constEnd())
        return last->link = known.value();
    const QChar quote = QLatin1Char('"');
    QString link;
    if (report.dataName == report.blockName) {
        const QString block = cifToHtm::datablockIdToHtm(report.blockName);
        link = QLatin1String(" (<a href=") + quote + QLatin1String("block ") + block + quote + QLatin1Char('>') +
               block + QLatin1String("</a>)");
    } else {
        const QString item = cifToHtm::datablockIdToHtm(report.blockName.mid(5) + QLatin1Char(' ') + report.dataName);
        link = QLatin1String(" (<a href=") + quote + QLatin1String("item ") + item + quote + QLatin1Char('>') + item +
               QLatin1String("</a>)");
    }
    QString shown;
    reportSink sink(&shown);
    appendShown(&sink, link);
    links->insert(key, shown);
    return last->link = shown;
}

// The digits of a number that is not negative, written straight into the
// report, with no text made for them.
void appendNumber(reportSink *out, int number)
{
    const int most = 10; // of an int
    QChar digits[most];
    int first = most;
    for (int rest = number; first == most || rest > 0; rest /= 10)
        digits[--first] = QLatin1Char(char('0' + rest % 10));
    out->append(digits + first, most - first);
}

// One finding: its text, its links and the line break tag that ends it. The
// links and the line end are shown as they are: the finding's text ends
// before them, so that the escaping of the text cannot reach into them.
void appendFinding(reportSink *out, const zCifReport &report, lastFinding *last)
{
    if (!last->hasMessage || report.message != last->message) {
        last->message = report.message;
        last->hasMessage = true;
        last->shownMessage.resize(0); // its room kept for the next
        reportSink shown(&last->shownMessage);
        appendShown(&shown, report.message);
    }
    out->append(last->shownMessage);
    out->append(itemLink(report, last));
    if (report.line >= 0) {
        // The line as the pane shows it, as the syntax checker's lines in
        // the log are, and the file's line beside it where that differs.
        const int paneLine = report.textLine >= 0 ? report.textLine : report.line;
        out->append(QLatin1String(" (<a href=\"line "));
        appendNumber(out, paneLine);
        out->append(QLatin1String("\">line "));
        appendNumber(out, paneLine);
        out->append(QLatin1String("</a>"));
        if (report.line != paneLine) {
            out->append(QLatin1String(" [file line "));
            appendNumber(out, report.line);
            out->append(QLatin1String("]"));
        }
        out->append(QLatin1String(")"));
    }
    out->append(QLatin1String("<br />"));
}

struct section {
    const char *level;
    const char *heading; // markup, not escaped
};
const section sections[] = {{"ERROR", "<b>Errors</b>:"},
                            {"WARNING", "<b>Warnings</b> (issues that may require attention):"},
                            {"REPLACED", "<b>Auto-corrections</b> (minor errors that have been fixed - to disable "
                                         "autocorrection see Preferences...):"}};
const int sectionCount = int(sizeof(sections) / sizeof(sections[0]));

// A report of this many characters and more is written in pieces, at most
// so many.
const qint64 parallelFrom = 1 << 20;
const int mostPieces = 4;
// The characters a report keeps free after its text, for the lines the
// log holds before it (those of the preprint's build, a few thousand).
const qint64 roomForTheLog = 1 << 16;

// The report into out; *errorsAt and *errorsEnd receive where the errors
// section lies in it (equal when there is none), and the result is whether
// any section was written.
bool writeReport(reportSink *out, const QList<zCifReport> &reports, const QVector<char> &sectionOf,
                 lastFinding *last, qint64 *errorsAt, qint64 *errorsEnd)
{
    // The reader's own check: its syntax errors as well as its dictionary
    // findings, framed as the syntax checker's report.
    out->append(QLatin1String("<p><b>LEXVETF output</b><br />"));
    *errorsAt = *errorsEnd = 0;
    bool shown = false;
    for (int k = 0; k < sectionCount; ++k) {
        const qint64 start = out->size();
        for (int at = 0; at < reports.size(); ++at) {
            if (sectionOf.at(at) != k)
                continue;
            if (out->size() == start) {
                out->append(QLatin1String(sections[k].heading));
                out->append(QLatin1String("<br />"));
            }
            appendFinding(out, reports.at(at), last);
        }
        if (out->size() == start)
            continue;
        out->append(QLatin1String("<br />"));
        shown = true;
        if (k == 0) {
            *errorsAt = start;
            *errorsEnd = out->size();
        }
    }
    if (!shown)
        out->append(QLatin1String("<b>No errors or warnings</b><br />"));
    out->append(QLatin1String("</p>\n"));
    return shown;
}

} // namespace

QString cifReaderReport::build(const QList<zCifReport> &reports, QString *errorsText, bool *show)
{
    // The section of each finding, or -1 for a level the report leaves out.
    QVector<char> sectionOf(reports.size(), char(-1));
    for (int at = 0; at < reports.size(); ++at) {
        for (int k = 0; k < sectionCount; ++k) {
            if (reports.at(at).level == QLatin1String(sections[k].level)) {
                sectionOf[at] = char(k);
                break;
            }
        }
    }
    // A CIF with a finding on every row of a long loop has a report of tens
    // of MB: it is measured first and then written once, finding by finding,
    // into one text of its size.
    lastFinding last;
    qint64 errorsAt = 0;
    qint64 errorsEnd = 0;
    reportSink measure(nullptr);
    *show = writeReport(&measure, reports, sectionOf, &last, &errorsAt, &errorsEnd);
    const qint64 size = measure.size();
    // With room for the log that goes in front of it when it is logged
    // (logStore::takeKeyedMessage), so that it is not copied for that.
    QString text;
    text.reserve(int(qMin<qint64>(size + roomForTheLog, std::numeric_limits<int>::max() / 2)));
    // Tens of MB are written in pieces side by side (the pages of new
    // memory that they fill are most of the time it takes); a short report
    // is written whole.
    const int pieces = size < parallelFrom ? 1 : qBound(1, QThread::idealThreadCount(), mostPieces);
    if (pieces == 1 || size > text.capacity()) {
        reportSink write(&text);
        writeReport(&write, reports, sectionOf, &last, &errorsAt, &errorsEnd);
    } else {
        text.resize(int(size)); // room that the pieces fill
        QChar *room = text.data();
        const auto writePiece = [&reports, &sectionOf, room, size, pieces](int piece) {
            lastFinding own;
            qint64 at = 0;
            qint64 end = 0;
            reportSink write(room, size * piece / pieces, size * (piece + 1) / pieces);
            writeReport(&write, reports, sectionOf, &own, &at, &end);
        };
        std::vector<std::unique_ptr<QThread>> writers;
        for (int piece = 1; piece < pieces; ++piece) {
            writers.emplace_back(QThread::create(writePiece, piece));
            writers.back()->start();
        }
        writePiece(0);
        for (const std::unique_ptr<QThread> &writer : writers)
            writer->wait();
    }
    if (errorsEnd > errorsAt)
        *errorsText = text.mid(int(errorsAt), int(errorsEnd - errorsAt));
    else
        errorsText->clear();
    return text;
}

QString cifReaderReport::errorsLine(const QList<zCifReport> &reports)
{
    int errors = 0;
    const zCifReport *first = nullptr;
    for (const zCifReport &report : reports) {
        if (report.level != QLatin1String("ERROR"))
            continue;
        ++errors;
        if (!first || (report.line >= 0 && (first->line < 0 || report.line < first->line)))
            first = &report;
    }
    if (!first)
        return QString();
    QString line = QString::number(errors) + (errors == 1 ? QLatin1String(" error") : QLatin1String(" errors"));
    if (first->line >= 0)
        line += QLatin1String("; line ") + QString::number(first->line);
    // A finding may quote a value of several lines: the line stays one.
    QString message = first->message;
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    message.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line + QLatin1String(": ") + message;
}

void cifReaderReport::tellCif2FormsOnce(QList<zCifReport> *reports, bool ddlmNames)
{
    const QLatin1String bracket("Values starting with [ should be delimited");
    for (int at = 0; at < reports->size(); ++at) {
        const zCifReport &report = reports->at(at);
        if (report.level == QLatin1String("ERROR") && report.message.startsWith(bracket)) {
            const QString hint = QStringLiteral("A value that begins with [ is a CIF 2.0 list only in a file whose "
                                                "first line is #\\#CIF_2.0: if this CIF is a CIF 2.0 file, make "
                                                "that line its first.");
            reports->insert(at + 1, zCifReport{report.line, QStringLiteral("ERROR"), QString(), QString(), hint,
                                               report.textLine});
            break;
        }
    }
    if (!ddlmNames)
        return;
    const auto unknownDdlmName = [](const zCifReport &report) {
        return report.level == QLatin1String("WARNING") && report.dataName.contains(QLatin1Char('.')) &&
               report.message.endsWith(QLatin1String(" not in loaded dictionaries"));
    };
    int first = -1;
    int count = 0;
    QStringList names;
    QSet<QString> named;
    for (int at = 0; at < reports->size(); ++at) {
        const zCifReport &report = reports->at(at);
        if (!unknownDdlmName(report))
            continue;
        ++count;
        if (first < 0)
            first = at;
        if (!named.contains(report.dataName.toLower())) {
            named.insert(report.dataName.toLower());
            names.append(report.dataName);
        }
    }
    if (names.size() < 2)
        return;
    const int shown = 5;
    QString list = QStringList(names.mid(0, shown)).join(QStringLiteral(", "));
    if (names.size() > shown)
        list += QStringLiteral(" and %1 more").arg(names.size() - shown);
    QList<zCifReport> kept;
    kept.reserve(reports->size() - count + 1);
    for (int at = 0; at < reports->size(); ++at) {
        if (at == first)
            kept.append(zCifReport{reports->at(at).line, QStringLiteral("WARNING"), QString(), QString(),
                                   QStringLiteral("%1 DDLm data names of CIF 2.0 are not in the loaded dictionaries, "
                                                  "which define the CIF 1 core names: %2")
                                       .arg(names.size())
                                       .arg(list),
                                   reports->at(at).textLine});
        else if (!unknownDdlmName(reports->at(at)))
            kept.append(reports->at(at));
    }
    reports->swap(kept);
}
