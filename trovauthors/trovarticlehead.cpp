/*
 * Builds the text that opens an article or a chapter. Journal and category codes are looked up in
 * paragraph text; articleHead writes the start tag from the values given and adds the journal's
 * information file, with the issue worked out by comingIssue, while chapterHead fills the empty
 * attributes of a template. Document values pass through attributeValue before they enter an
 * attribute. A data file that cannot be read is no error: its part is left out.
 */
#include "trovauthors/trovarticlehead.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace trovArticleHead
{

namespace
{

// The contained text has to be lower case, because codeOf searches a lower-cased paragraph.
struct CodeRow {
    const char *contained;
    const char *code;
};

const CodeRow journalRows[] = {
    {"synchrotron", "s"}, {"applied ", "j"}, {"section a", "a"}, {"section b", "b"},
    {"section c", "c"},   {"section d", "d"}, {"section f", "f"}, {"vexaj", "m"},
};

const CodeRow categoryRows[] = {
    {"research papers", "fa"},
    {"short communications", "sc"},
    {"lead articles", "la"},
    {"feature articles", "fe"},
    {"letters to the editor", "le"},
    {"addenda and errata", "ad"},
    {"scientific comment", "cs"},
    {"essays", "sa"},
    {"crystallization communications", "xc"},
    {"structural communications", "st"},
    {"laboratory communications", "lc"},
    {"computer programs", "cp"},
    {"beamlines", "bl"},
};

template <size_t N> QString codeOf(const QString &paragraph, const CodeRow (&rows)[N])
{
    const QString text = paragraph.toLower();
    // The first matching row wins, so the order of a table matters: a paragraph with both "applied
    // " and "section a" gives "j".
    for (const CodeRow &row : rows) {
        if (text.contains(QLatin1String(row.contained)))
            return QLatin1String(row.code);
    }
    // Without a match the result is the lower-cased paragraph itself, not an empty string, so
    // users of a code must be ready for free text.
    return text;
}

QString readTrimmed(const QString &path)
{
    QFile file(path);
    // An unreadable file and a blank one look the same to the caller.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QTextStream(&file).readAll().trimmed();
}

} // namespace

// An attribute value as the document gives it may hold quotes or markup;
// character references keep the start tag whole. The converter's later
// steps leave references up to ">" as they are.
QString attributeValue(const QString &value)
{
    QString escaped = value;
    // The "&" must go first, or those of the references written below would be escaped again. The
    // value a"b&c becomes a&#34;b&#38;c.
    escaped.replace(QLatin1Char('&'), QLatin1String("&#38;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&#34;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&#60;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&#62;"));
    return escaped;
}

namespace
{

QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + attributeValue(value) + QLatin1Char('"');
}

} // namespace

QString journalCode(const QString &paragraph)
{
    return codeOf(paragraph, journalRows);
}

QString categoryCode(const QString &paragraph)
{
    return codeOf(paragraph, categoryRows);
}

QString editedBy(const QString &dataFolder, const QString &paperCode)
{
    QFile file(dataFolder + QLatin1String("/editedby.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The prefix is the paper's own text: it enters the pattern as literal
    // text, so a code holding pattern characters matches only itself.
    const QRegularExpression line(QRegularExpression::escape(paperCode.left(2)) +
                                      QLatin1String("\\s+(<edited\\-by[^>]*>.*?</edited\\-by>)"),
                                  QRegularExpression::CaseInsensitiveOption);
    QTextStream stream(&file);
    // An entry has to stand whole on one line, and the first that fits is returned. For the paper
    // code "ab1234" that is a line with "ab", in either case, blanks and the element.
    while (!stream.atEnd()) {
        const QRegularExpressionMatch match = line.match(stream.readLine());
        if (match.hasMatch())
            return match.captured(1);
    }
    return QString();
}

Issue comingIssue(const QString &journalCode, const QDate &today)
{
    const int month = today.month();
    bool nextYear = false;
    int number = 0;
    // Six issues a year: January gives 2, February and March 3, April and May 4, June and July 5,
    // August and September 6. October and November give issue 1 of the next year, December issue
    // 2.
    if (journalCode == QLatin1String("a") || journalCode == QLatin1String("s") || journalCode == QLatin1String("m")) {
        if (month == 1)
            number = 2;
        else if (month <= 9)
            number = month / 2 + 2;
        else {
            nextYear = true;
            number = month == 12 ? 2 : 1;
        }
    } else if (journalCode == QLatin1String("b") || journalCode == QLatin1String("j")) {
        // Also six issues, but paired differently: January and February give 2, March and April 3,
        // and so on to 6 for September and October. November and December give issue 1 of the next
        // year.
        if (month == 1)
            number = 2;
        else if (month <= 10)
            number = month % 2 ? month / 2 + 2 : month / 2 + 1;
        else {
            nextYear = true;
            number = 1;
        }
    } else if (month < 12) {
        // Any other code, free text included, counts as monthly: the next month's number, with
        // December moving to issue 1 of the next year.
        number = month + 1;
    } else {
        nextYear = true;
        number = 1;
    }
    // The year before volume 1. For "j" in November 2014 the volume is 2014 - 1967 + 1 = 48, with
    // the year 2015 and issue 1.
    int base = 1944;
    if (journalCode == QLatin1String("j"))
        base = 1967;
    else if (journalCode == QLatin1String("m"))
        base = 2013;
    else if (journalCode == QLatin1String("s"))
        base = 1993;
    Issue issue;
    issue.number = number;
    issue.year = today.year() + (nextYear ? 1 : 0);
    issue.volume = today.year() - base + (nextYear ? 1 : 0);
    return issue;
}

QString articleHead(const QString &dataFolder, const ArticleValues &values, const QDate &today)
{
    // Status 0 alone means open access; it decides both the crt and the access attribute.
    const bool openAccess = values.copyrightStatus == 0;
    QString head = QLatin1String("<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\"><vexa-art");
    head += attribute("pii", values.doiSuffix);
    head += attribute("jid", values.journalId.toLower());
    head += attribute("aid", values.paperCode.toLower());
    // Left out altogether when empty, unlike the other attributes, which are written even without
    // a value.
    if (!values.subjectArea.isEmpty())
        head += attribute("docsubarea", values.subjectArea);
    head += attribute("docsubty", values.categoryText.toLower());
    head += attribute("crt", QLatin1String(openAccess ? "cc2uk" : "Vexa"));
    head += attribute("access", QLatin1String(openAccess ? "oa" : "pay"));
    head += QLatin1String(" language=\"0\" stylehints=\"numberedsections\">");
    head += QLatin1String("<?show \"^authorcopyrightquerytype\"") + QString::number(values.copyrightStatus) +
            QLatin1Char('>');

    // An unmatched journal name serves as its own code, and a "/" in it would point the file name
    // below to another folder. Such an article gets no journal information.
    if (values.journalCode.contains(QLatin1Char('/')))
        return head;
    QString info = readTrimmed(dataFolder + QLatin1String("/jnlinfo_") + values.journalCode + QLatin1String(".txt"));
    if (info.isEmpty())
        return head;
    const Issue issue = comingIssue(values.journalCode, today);
    // The inserted DOI is searched by the replacements below as well, but its quotes are escaped,
    // so their quoted patterns cannot match inside it.
    info.replace(QLatin1String("<jnlinfo "),
                 QLatin1String("<jnlinfo doi=\"") + attributeValue(values.doiText) + QLatin1String("\" "));
    // Only an issue of exactly "1" in the file is replaced, whereas any four-digit year and any
    // volume number are.
    info.replace(QLatin1String("issue=\"1\""), QStringLiteral("issue=\"%1\"").arg(issue.number));
    info.replace(QRegularExpression(QLatin1String("yr=\"\\d\\d\\d\\d\"")), QStringLiteral("yr=\"%1\"").arg(issue.year));
    info.replace(QRegularExpression(QLatin1String("volume=\"\\d+\"")), QStringLiteral("volume=\"%1\"").arg(issue.volume));
    return head + info;
}

QString chapterHead(const QString &dataFolder, const QString &baseName)
{
    // Picks the template by the first letter, "a" to "h"; an empty name or another first character
    // uses "f".
    QString letter = baseName.left(1).toLower();
    if (letter.isEmpty() || letter.at(0) < QLatin1Char('a') || letter.at(0) > QLatin1Char('h'))
        letter = QLatin1String("f");
    const QString volumeId = baseName.left(2);
    // Drops the third and fourth characters and a closing "o" with digits: "abch07o12" first gives
    // "abpart07o12", then "abpart07". The volume is "ab".
    QString partId = volumeId + QLatin1String("part") + baseName.mid(4);
    partId.remove(QRegularExpression(QLatin1String("o\\d+$")));
    QString head = readTrimmed(dataFolder + QLatin1String("/itinfo_") + letter + QLatin1String(".txt"));
    // Only empty attributes are filled, so one that already has a value in the template keeps it.
    // If the template could not be read, the result stays empty.
    head.replace(QLatin1String("chid=\"\""), QLatin1String("chid=\"") + attributeValue(baseName) + QLatin1Char('"'));
    head.replace(QLatin1String("partid=\"\""), QLatin1String("partid=\"") + attributeValue(partId) + QLatin1Char('"'));
    head.replace(QLatin1String("volid=\"\""), QLatin1String("volid=\"") + attributeValue(volumeId) + QLatin1Char('"'));
    return head;
}

} // namespace trovArticleHead
