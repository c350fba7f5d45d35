#include "refs/cifrefs.h"

#include <QRegExp>

// EndNote citation records behind a reference list: the title and journal
// they name, and their journal details, for post-date parsing to fall back on.

namespace
{

// Every special character becomes optional, "?" excepted: a record then
// finds its title in a reference that drops stops, brackets or hyphens.
QString recordEscaped(QString text)
{
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("?"), QLatin1String("\\?"));
    for (const char *special : {".", "^", "(", ")", "[", "]", "{", "}", "*", "+", "-", "|"})
        text.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special) + QLatin1String("?"));
    return text;
}

// The trimmed first group of the first match, or "".
QString elementValue(const QString &record, const char *pattern)
{
    QRegExp element(QLatin1String(pattern), Qt::CaseInsensitive);
    element.setMinimal(true);
    return element.indexIn(record) != -1 ? element.cap(1).trimmed() : QString();
}

// Any run of white space matches any run of white space.
QRegExp recordPattern(const QString &escaped)
{
    QString text = escaped.trimmed();
    if (text.isEmpty())
        return QRegExp();
    text.replace(QRegExp(QStringLiteral("\\s+")), QStringLiteral("\\s+"));
    return QRegExp(text, Qt::CaseInsensitive);
}

} // namespace

void cifRefs::processExtraRefData(const QStringList &records)
{
    for (const QString &original : records) {
        QString record = original;
        record.replace(QLatin1String("&lt;"), QLatin1String("<"));
        record.replace(QLatin1String("&gt;"), QLatin1String(">"));
        record.remove(QLatin1String("<br />"));
        record.replace(QRegExp(QStringLiteral("^.*<EndNote>")), QStringLiteral("<EndNote>"));
        record.replace(QRegExp(QStringLiteral("</EndNote>.*$")), QStringLiteral("</EndNote>"));

        QString journal = elementValue(record, "<periodical>\\s*<full-title>([^<]+)</full-title>");
        if (journal.isEmpty())
            journal = elementValue(record, "<alt-periodical>\\s*<full-title>([^<]+)</full-title>");
        if (journal.isEmpty()) {
            extraTitleREs.append(QRegExp());
            extraJournalREs.append(QRegExp());
            extraJournalDetails.append(QString());
            continue;
        }
        QString alternatives = recordEscaped(journal);
        const QString volume = elementValue(record, "<volume>([^<]+)</volume>");
        const QString pages = elementValue(record, "<pages>([^<]+)</pages>");
        const QString title = recordEscaped(elementValue(record, "<title>([^<]+)</title>"));
        for (const char *further : {"<secondary-title>([^<]+)</secondary-title>", "<abbr-1>([^<]+)</abbr-1>"}) {
            const QString other = recordEscaped(elementValue(record, further));
            if (!other.isEmpty())
                alternatives += QLatin1Char('|') + other;
        }

        QString details = QLatin1String("<i>") + journal + QLatin1String("</i>");
        if (!volume.isEmpty())
            details += QLatin1String(" <b>") + volume + QLatin1String("</b>");
        if (!pages.isEmpty())
            details += (volume.isEmpty() ? QLatin1String(" pp. ") : QLatin1String(", ")) + pages + QLatin1Char('.');
        if (details.endsWith(QLatin1String("</i>")))
            details.clear();

        extraTitleREs.append(recordPattern(title));
        extraJournalREs.append(recordPattern(QLatin1Char('(') + alternatives + QLatin1Char(')')));
        extraJournalDetails.append(details);
    }
}
