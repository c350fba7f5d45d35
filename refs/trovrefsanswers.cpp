#include "refs/trovrefs.h"

#include "refs/httprefs.h"

#include <QRegExp>

// The answers of the online reference search: each answer's candidate
// references, the one that is the author's reference, and the result block
// of the online verification.

namespace
{

const char tagPart[] = "#((ATL:|PMID|CDOI)[^#]+)#(.*)";

QString withoutTagPart(QString line)
{
    return line.remove(QRegExp(QLatin1String(tagPart)));
}

QString numbered(int n)
{
    return QStringLiteral("bbr") + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

void trovRefs::markReference(const QString &id, const QString &title)
{
    for (CifReference &reference : references) {
        if (reference.id != id)
            continue;
        const QString anchor =
            QLatin1String("<a href=\"javascript:void()\" class=\"reflistquery\" title=\"") + title + QLatin1String("\">");
        if (reference.queryText.contains(QLatin1String("</a>")))
            reference.queryText.prepend(anchor + QLatin1String("</a>"));
        else
            reference.queryText = anchor + reference.queryText + QLatin1String("</a>");
        return;
    }
}

void trovRefs::httpRefBatchSearchDone(const QString &status)
{
    // Only the checker's own client answers its runs.
    if (sender() != nullptr && sender() != httpRefs)
        return;
    onlineReport.clear();
    const bool mainWindow = options.contains(QStringLiteral("-kestrow"));
    if (status.left(5) == QLatin1String("ERROR")) {
        lastLookup = Lookup::Unreached;
        onlineReport =
            QStringLiteral("<p><b>Network access error - unable to verify references using online databases</b></p>");
        checkCitations();
        return;
    }
    lastLookup = Lookup::Answered;
    const QList<CifReference> answered = httpRefs ? httpRefs->getDownloadResults() : QList<CifReference>();
    if (answered.isEmpty()) {
        checkCitations();
        return;
    }
    static const QRegExp onlineIndex(QStringLiteral("^(xp|p)"));
    static const QRegExp countLine(QStringLiteral("\\s*[1-9]+\\s*\\n"));
    static const QRegExp numberLine(QStringLiteral("^\\s*[1-9]"));
    QString resultText;
    bool rewritten = false;
    for (const CifReference &asked : answered) {
        const QString noteNumber = QString::number(queryList.size());
        CifReference working = asked;
        const QString answer = working.queryPath.trimmed();
        const bool generalIndex = onlineIndex.indexIn(working.id) != -1;
        if (answer.isEmpty()) {
            if (!generalIndex)
                resultText += QLatin1String("<p><b>No result</b> for ") + working.text +
                              QLatin1String("<br />(searched using volume and page)</p>");
            markReference(working.id, QStringLiteral("Not found in online journal indexes"));
            continue;
        }
        QList<CifReference> candidates;
        bool pubmedTag = false;
        bool doiTag = false;
        if (QRegExp(countLine).indexIn(answer) == 0) {
            pubmedTag = QRegExp(QStringLiteral("#(PMID[^#]+)#")).indexIn(answer) > 0;
            doiTag = QRegExp(QStringLiteral("#(CDOI[^#]+)#")).indexIn(answer) > 0;
            QString text = answer;
            text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
            text = unicodeToCif(text, mainWindow ? 1 : 0);
            QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!lines.isEmpty())
                lines.removeFirst();
            for (const QString &line : lines) {
                if (numberLine.indexIn(line) != -1)
                    continue;
                // The line as written in the messages; its parts as the
                // references hold their text.
                CifReference candidate = parseRef(withoutTagPart(serviceText(line)));
                candidate.text = line;
                candidates.append(candidate);
            }
        }
        if (candidates.isEmpty()) {
            if (generalIndex)
                continue;
            resultText += QLatin1String("<p><b>No result</b> for ") + working.text +
                          QLatin1String("</p><p>(searched using volume and pages)</p>");
            markReference(working.id, QStringLiteral("Not found in Vexa journal indexes (searched using volume and page)"));
            continue;
        }

        QString message;
        QString rejected;
        QList<CifReference> accepted;
        bool exact = true;
        const QString noteName = QLatin1String("<p name=\"Q") + noteNumber + QLatin1String("\">");
        for (CifReference candidate : candidates) {
            QString mode = working.id.startsWith(QLatin1Char('x')) || mainWindow || authorHelperRules
                               ? QStringLiteral("VFUZZY")
                               : QStringLiteral("FUZZY");
            if (!compareRefAuthors(&working, &candidate, &mode)) {
                rejected += QLatin1String("<p>") + candidate.text + QLatin1String("</p>");
                queryList.append(noteName + QLatin1String("<b>Search result (vol+page):</b><br /> ") + candidate.text +
                                 QLatin1String("</p>"));
                continue;
            }
            exact = !mode.contains(QLatin1Char('%')) &&
                    (authorHelperRules || !mode.contains(QLatin1String("Matched on")));
            bool accept = false;
            if (working.year.left(4) == candidate.year.left(4)) {
                if (working.year != candidate.year) {
                    // The author's letter after the year stays.
                    const int at = candidate.text.indexOf(QLatin1Char('(') + candidate.year + QLatin1Char(')'));
                    if (at > 0) {
                        const QString line = candidate.text.left(at) + QLatin1Char('(') + working.year +
                                             candidate.text.mid(at + 5);
                        candidate = parseRef(withoutTagPart(serviceText(line)));
                        candidate.text = line;
                    }
                }
                accept = true;
            } else {
                queryList.append(noteName + QLatin1String("<b>Authors OK but year different:</b><br />  ") +
                                 candidate.text + QLatin1String("</p>"));
                message += QLatin1String("<p>Results for ") + working.text + QLatin1String(":</p>\n") +
                           QLatin1String("<p><b>Authors OK but year different:</b><br />  ") + candidate.text +
                           QLatin1String("</p>");
                accept = mode.startsWith(QLatin1String("FUZZY"));
            }
            if (!accept)
                continue;
            const QString id = working.id;
            const QString sourceId = working.sourceId;
            QRegExp tags(QLatin1String(tagPart) + QLatin1Char('$'));
            const QString tagText = tags.indexIn(candidate.text) != -1 ? tags.cap(0) : QString();
            working = candidate;
            working.id = id;
            working.sourceId = sourceId;
            working.text = candidate.markedText + QLatin1Char(' ') + tagText;
            working.markedText = working.text;
            working.queryText = working.text;
            accepted.append(working);
        }

        if (accepted.isEmpty()) {
            message += QLatin1String("<p><b>Conflicting results</b> for ") + working.text +
                       QLatin1String(" (searched using volume and page):</p>") + rejected;
            markReference(working.id, QLatin1String("(Q") + noteNumber + QLatin1String(") Not found in Vexa journal indexes"));
        } else if (accepted.size() > 1) {
            message += QLatin1String("<p><b>More than one match found</b> for ") + working.text +
                       QLatin1String(" - please check.</p>");
        } else if (!references.isEmpty()) {
            for (CifReference &reference : references) {
                // Only the reference that was asked about: a list that a
                // later run replaced may hold another under the same id.
                if (reference.id != working.id || reference.originalText != asked.originalText)
                    continue;
                if (pubmedTag || doiTag)
                    updateFromOnlineIndex(&reference, &working, exact, pubmedTag && doiTag);
                else
                    updateFromJournalIndex(&reference, &working, exact);
                rewritten = true;
                break;
            }
        }
        resultText += message;
    }

    if (!resultText.isEmpty()) {
        const bool wide = options.contains(QStringLiteral("-pubmed")) || options.contains(QStringLiteral("-crossref"));
        resultText.prepend(wide ? QStringLiteral("<p><b>Results of online verification of references</b></p>")
                                : QStringLiteral("<p><b>Results of online verification of references to Vexa "
                                                 "journals</b></p>"));
        reflogmsg(resultText, 1);
    }
    onlineReport = resultText;

    if (rewritten && options.contains(QStringLiteral("-sort")))
        sortReferences(&references);
    int n = 0;
    for (CifReference &reference : references) {
        reference.id = reference.year == QLatin1String("9999") ? QStringLiteral("bbr000") : numbered(++n);
        if (reference.originalText.isEmpty())
            reference.originalText = reference.text;
        if (reference.correctedText.isEmpty())
            reference.correctedText = QString(reference.queryText)
                                          .remove(QRegExp(QStringLiteral("<a[^>]*>")))
                                          .remove(QRegExp(QStringLiteral("</a[^>]*>")));
        int count = 0;
        reference.differencesHtml = getDifferencesHtml(reference.originalText, reference.correctedText, &count, true)
                                        .remove(QRegExp(QStringLiteral("<span[^>]*>")))
                                        .remove(QRegExp(QStringLiteral("</span[^>]*>")));
    }
    checkCitations();
}
