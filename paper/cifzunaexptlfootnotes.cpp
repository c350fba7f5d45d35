#include "paper/cifzunaexptl.h"

#include <QRegExp>

namespace
{

QRegExp footnotePattern()
{
    // "." also crosses line ends, so a note may run over several lines; the
    // minimal match ends each note at its own closing marker.
    QRegExp pattern(QStringLiteral("<!-- footnote -->(.+)<!-- /footnote -->"));
    pattern.setMinimal(true);
    return pattern;
}

QString marker(int number)
{
    return QStringLiteral("<!-- fnid -->") + QString::number(number) + QStringLiteral("<!-- /fnid -->");
}

QString entry(int number, const QString &note)
{
    return marker(number) + QLatin1Char(' ') + note + QStringLiteral("<br /><br />");
}

} // namespace

bool cifZunaExptl::extractFootnotesFromString(QString *table, QString *footnotes, int *counter)
{
    QRegExp pattern = footnotePattern();
    QString text = *table;
    QString notes = *footnotes;
    int number = *counter;
    int at = 0;
    bool found = false;
    while ((at = pattern.indexIn(text, at)) >= 0) {
        ++number;
        const QString note = pattern.cap(1);
        const QString numbered = marker(number);
        text.replace(at, pattern.matchedLength(), numbered);
        notes += entry(number, note);
        at += numbered.size();
        found = true;
    }
    if (!found)
        return false;
    *counter = number;
    *footnotes = notes;
    *table = text;
    return true;
}

bool cifZunaExptl::extractFootnotes(QList<CifDataItem> *cells, QString *footnotes, int *counter)
{
    QRegExp pattern = footnotePattern();
    QString notes = *footnotes;
    int number = *counter;
    bool found = false;
    for (CifDataItem &cell : *cells) {
        const int at = pattern.indexIn(cell.html);
        if (at < 0)
            continue;
        ++number;
        notes += entry(number, pattern.cap(1));
        cell.html.replace(at, pattern.matchedLength(), marker(number));
        found = true;
    }
    if (!found)
        return false;
    *counter = number;
    *footnotes = notes;
    return true;
}

void cifZunaExptl::insertFootnoteSymbols(QString *text, FootnoteForm form)
{
    // Dagger, double dagger and section sign in turn, each further round of
    // three written once more; no symbol is defined past twelve notes.
    const QStringList html{QStringLiteral("&#8224;"), QStringLiteral("&#8225;"), QStringLiteral("&#167;")};
    const QStringList sgml{QStringLiteral("&dagger;"), QStringLiteral("&Dagger;"), QStringLiteral("&sect;")};
    const QStringList &symbols = form == HtmlFootnotes ? html : sgml;
    for (int number = 1; number <= 12; ++number)
        text->replace(marker(number), symbols.at((number - 1) % 3).repeated((number - 1) / 3 + 1));
}
