// The whole-CIF dictionary check: a walk over the pane's text that hands
// every item and loop to its check and reports what lies between them.
#include "core/cifcore.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QRegExp>
#include <QTextBlock>
#include <QTextDocument>

namespace
{

QString positionLink(int position, const QString &label)
{
    return QStringLiteral("<a href=\"") + QString::number(position) + QStringLiteral("\">") + label +
           QStringLiteral("</a>");
}

// An answer "end position[ messages]" of the item and loop checks.
int answerPosition(const QString &answer, QString *messages)
{
    const int blank = answer.indexOf(QLatin1Char(' '));
    *messages = blank < 0 ? QString() : answer.mid(blank + 1).trimmed();
    return (blank < 0 ? answer : answer.left(blank)).toInt();
}

// A line that begins with a data name: an underscore and at least one
// character that is not white space ("_[local]_cod_database_code" too).
bool startsWithDataName(const QString &line)
{
    return line.size() > 1 && line.at(0) == QLatin1Char('_') && !line.at(1).isSpace();
}

} // namespace

void cifCore::parseCif()
{
    logmsg(QStringLiteral("Starting Kestrow checking..."), 2);
    windowWork::letEventsRun();

    static const QRegExp fieldSeparator(QStringLiteral("\\s+"));
    QString messages;
    QString blockName;
    int previous = -1;
    int counter = 0;
    int threshold = 100;
    bool unexpectedReported = false;
    lastCheckFindings.clear();
    keepingFindings = true;
    // A message of the walk's own, kept as a finding too.
    const auto note = [&messages, this](const QString &message, int position, const QString &dataName) {
        messages += message;
        lastCheckFindings.append({position, dataName, message});
    };
    QTextBlock line = cifDocument ? cifDocument->begin() : QTextBlock();
    while (line.isValid()) {
        ++counter;
        const QString text = line.text().trimmed();
        const int examined = line.position();
        int position = examined;
        if (position <= previous) {
            note(QStringLiteral("<p>Bailing out - unknown error (") +
                     positionLink(position, QStringLiteral("go to last item")) + QStringLiteral(") (") +
                     positionLink(previous, QString::number(previous)) + QStringLiteral(")</p>"),
                 position, QString());
            break;
        }
        if (counter > threshold) {
            // The window stays drawn during a long check; the log is left
            // for findings.
            windowWork::letEventsRun();
            threshold += 150;
        }
        const QString head = text.left(5).toLower();
        const bool comment = text.isEmpty() || text.startsWith(QLatin1Char('#'));
        if (head == QLatin1String("data_")) {
            const QStringList fields = text.split(fieldSeparator);
            blockName = fields.at(0).mid(5);
            if (fields.size() > 1 && !fields.at(1).startsWith(QLatin1Char('#')))
                note(QStringLiteral("<p>Invalid string following ") + fields.at(0).toHtmlEscaped() +
                         QStringLiteral(" (") + positionLink(position, QStringLiteral("go to item")) +
                         QStringLiteral(")</p>"),
                     position, QString());
        } else if (blockName.isEmpty()) {
            if (!comment)
                note(QStringLiteral("<p>Non-comment text found outside datablock  (") +
                         positionLink(position, QStringLiteral("go to item")) + QStringLiteral(")</p>"),
                     position, QString());
        } else if (comment) {
            // passed over
        } else if (head == QLatin1String("loop_")) {
            QString found;
            const int end = answerPosition(fetchAndCheckLoop(blockName, position), &found);
            if (!found.isEmpty()) {
                messages += found + QStringLiteral("<p> (") + positionLink(position, QStringLiteral("go to loop")) +
                            QStringLiteral(")</p>");
                markErrorLine(line, 0);
                lastCheckFindings.append({position, line.next().text().trimmed().section(fieldSeparator, 0, 0), found});
            }
            if (end >= 1)
                position = end;
            line = cifDocument->findBlock(position);
        } else if (startsWithDataName(text)) {
            const QString dataName = text.split(fieldSeparator).at(0);
            QString found;
            const int end = answerPosition(checkCifDataItem(blockName, dataName), &found);
            if (!found.isEmpty()) {
                messages += found + QStringLiteral(" <p>(") + positionLink(position, QStringLiteral("go to item")) +
                            QStringLiteral(")</p>");
                // The line shows the finding too, as the lookups' own checks do.
                markErrorLine(line, 0);
                lastCheckFindings.append({position, dataName, found});
            }
            if (end > 0) {
                // Its own paragraph, so that the log shows it on a line of its own.
                if (end < position)
                    note(QStringLiteral("<p>Duplicate dataname ") + positionLink(position, QStringLiteral("here?")) +
                             QStringLiteral(" (") + positionLink(end, QStringLiteral("go to previous item")) +
                             QStringLiteral(")</p>"),
                         position, dataName);
                else
                    position = end;
            }
            line = cifDocument->findBlock(position);
        } else if (!unexpectedReported) {
            note(QStringLiteral("<p>Unexpected string found ") + positionLink(position, QStringLiteral("here")) +
                     QStringLiteral(" (this message will not be repeated)</p>"),
                 position, QString());
            unexpectedReported = true;
        }
        previous = examined;
        line = line.next();
    }
    logmsg(messages, 2);

    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.structure)
            checkSpaceGroupSymbols(block);
    }
    keepingFindings = false;
    logmsg(QStringLiteral("Finished Kestrow checking"), 2);
    logmsg(QStringLiteral(" "), 2);
    logmsg(QStringLiteral("For full crystallographic checking, visit ") + validationAddress.toHtmlEscaped() +
               QStringLiteral(", <br>or select <b>Online Auditrix</b> from the <b>Tools</b> menu."),
           2);
    logmsg(QStringLiteral(" "), 2);
}

// One finding's HTML messages as plain lines, each with the data name it
// speaks of (the first data name in it, else the item's).
QList<QPair<QString, QString>> cifCore::findingLines(const CheckFinding &finding)
{
    static const QRegExp paragraph(QStringLiteral("</?p>"));
    static const QRegExp tag(QStringLiteral("<[^>]*>"));
    // A data name stands on its own, not inside a word ("data_x").
    static const QRegExp dataName(QStringLiteral("(^|[^A-Za-z0-9_])(_[A-Za-z0-9_.\\[\\]/%\\-]+)"));
    QList<QPair<QString, QString>> lines;
    for (QString part : finding.messages.split(paragraph)) {
        part.replace(QLatin1String("<br>"), QLatin1String(" "));
        part.remove(tag);
        part.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        part.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        part = part.simplified();
        if (part.isEmpty())
            continue;
        QRegExp name(dataName);
        lines.append({name.indexIn(part) >= 0 ? name.cap(2) : finding.dataName, part});
    }
    return lines;
}
