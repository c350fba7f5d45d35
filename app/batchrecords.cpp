/*
 * Builds the texts of a batch run by joining strings, with no file access and no state kept
 * between calls. For a production run the calls form a chain: startProduction opens the article
 * and author records as Perl scripts, more lines are appended to them, and the two finishing
 * functions add the lines that store the data. The article record is an open hash until
 * finishedArticleRecord closes it. The user record is read by pattern search, not by an XML
 * parser, so a missing element simply leaves its field empty.
 */
#include "app/batchrecords.h"

#include "common/articleentities.h"
#include "common/textescape.h"

#include <QRegExp>
#include <QStringList>

namespace
{

// The first match's capture, or the value unchanged when there is none.
void capture(const QString &text, const QString &pattern, QString *field)
{
    QRegExp expression(pattern);
    // The shortest match ends the capture at the first closing tag; a greedy one would run on to
    // the last, as the dot of QRegExp also matches line breaks.
    expression.setMinimal(true);
    if (expression.indexIn(text) >= 0)
        *field = expression.cap(1);
}

} // namespace

QString batchRecords::previewPage(const QString &body, const QString &stylesheetAddress)
{
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en-US\" xml:lang=\"en-US\"><head>"
                          "<title>pellora preview</title><link rel=\"stylesheet\" type=\"text/css\" href=\"") +
           stylesheetAddress + QStringLiteral("\" /></head><body>") + body + QStringLiteral("</body></html>");
}

// Values are taken as they stand, with entities not decoded. Except for the title, an opening tag
// may carry attributes and the element needs at least one character of content.
batchRecords::userRecord batchRecords::readUserRecord(const QString &xml)
{
    userRecord user;
    capture(xml, QStringLiteral("<title>(.*)</title>"), &user.title);
    capture(xml, QStringLiteral("<firstname[^>]*>(.+)</firstname>"), &user.firstName);
    capture(xml, QStringLiteral("<initials[^>]*>(.+)</initials>"), &user.initials);
    capture(xml, QStringLiteral("<surname[^>]*>(.+)</surname>"), &user.surname);
    capture(xml, QStringLiteral("<dynasty[^>]*>(.+)</dynasty>"), &user.dynasty);
    capture(xml, QStringLiteral("<email[^>]*>(.+)</email>"), &user.email);
    capture(xml, QStringLiteral("<vexaid[^>]*>(.+)</vexaid>"), &user.memberId);
    QString address;
    capture(xml, QStringLiteral("<address[^>]*>(.+)</address>"), &address);
    QString postal;
    // The parts are sought only inside the address element, and this list, not the XML, sets their
    // order.
    for (const char *part : {"department", "organization", "street", "city", "state", "postcode", "country"}) {
        QString value;
        const QString name = QLatin1String(part);
        capture(address, QLatin1Char('<') + name + QStringLiteral("[^>]*>(.+)</") + name + QLatin1Char('>'), &value);
        if (!value.isEmpty())
            postal += value + QStringLiteral(", ");
    }
    // Trimming comes first, because the blank after the last comma would keep the pattern from
    // matching: "1 Elm Rd, Leeds, " becomes "1 Elm Rd, Leeds," and then "1 Elm Rd, Leeds".
    user.postalAddress = postal.trimmed().remove(QRegExp(QStringLiteral(",+$")));
    return user;
}

batchRecords::production batchRecords::startProduction(const QString &folder, const QString &journal,
                                                       const QString &userRecordXml)
{
    production run;
    // "/data/submit/12/" gives 5 and counts; "/submit/12/" gives 0 and, like the -1 of no match,
    // does not. The run then returns with its other fields empty.
    run.submission = folder.indexOf(QLatin1String("/submit/")) > 0;
    if (!run.submission)
        return run;
    run.folder = folder;
    run.journal = journal;
    run.articleRecord = QStringLiteral("#!/usr/bin/perl\nuse Storable;\n%article = (\n");
    run.authorRecord = QStringLiteral("#!/usr/bin/perl\nuse Storable;\n");
    run.user = readUserRecord(userRecordXml);
    return run;
}

QString batchRecords::besideSubmission(const QString &folder, const QString &name)
{
    // The name runs straight into what follows: "/data/submit/12/" with "report_" gives
    // "/data/report_12/". A folder without "/submit/" comes back unchanged.
    return QString(folder).replace(QLatin1String("/submit/"), QLatin1Char('/') + name);
}

QString batchRecords::finishedArticleRecord(const QString &record, const QString &journalCode, const QString &folder)
{
    // The record must end where a new key can follow, after the opening bracket or a comma. The
    // folder needs its final slash, since the file name is joined to it directly.
    return record + QStringLiteral("'jnl' => '") + textEscape::perlString(journalCode) +
           QStringLiteral("',\n'lang' => 'en'\n);\nstore(\\%article, '") +
           textEscape::perlString(folder + QStringLiteral("article_details")) + QStringLiteral("');\n");
}

QString batchRecords::finishedAuthorRecord(QString record, const QString &memberId, const QString &folder)
{
    // The entry must match character for character, spacing included; a record without it gets no
    // member id.
    record.replace(QLatin1String("'pelloraUserId' => ''"),
                   QStringLiteral("'pelloraUserId' => '") + textEscape::perlString(memberId) + QLatin1Char('\''));
    return record + QStringLiteral("store(\\%author, '") +
           textEscape::perlString(folder + QStringLiteral("author_details")) + QStringLiteral("');\n");
}

QString batchRecords::reportPage(const QString &mainReport, const QString &authorReport)
{
    QString page;
    if (!mainReport.isEmpty())
        page = QStringLiteral("<div name=\"mainreport\">") + mainReport + QStringLiteral("</div>");
    if (!authorReport.isEmpty())
        page += QStringLiteral("<div name=\"authorreport\">") + authorReport + QStringLiteral("</div>");
    return page;
}

QString batchRecords::articleSkeleton(const skeletonPieces &pieces)
{
    const QString head =
        QStringLiteral("<!DOCTYPE VEXA-ART PUBLIC \"Vexa//DTD Vexa article dtd V1.1//EN\">"
                       "<vexa-art jid=\"f000000\" aid=\"xx0000\" access=\"pay\" docsubty=\"fa\" crt=\"Vexa\" "
                       "language=\"0\"><jnlinfo name=\"Zuna Crystallographica Section F\" yr=\"2009\" issue=\"1\" "
                       "volume=\"41\" abbrtitle=\"Zuna Cryst. F\" coden=\"") +
        textEscape::xmlAttribute(pieces.coden) + QStringLiteral("\" editor=\"") +
        textEscape::xmlAttribute(pieces.editor) + QStringLiteral("\" issn=\"") + textEscape::xmlAttribute(pieces.issn) +
        QStringLiteral("\" fpage=\"0\" lpage=\"0\"><fm>");
    // Placed by position: the pieces are markup that may hold backslashes,
    // which a regular-expression replacement would read as references.
    QString body = pieces.body;
    // Only a closing tag at the very end of the body counts, and white space after it is replaced
    // too: "<sec>A</sec>" matches at 6, so the paragraphs go in after the A and the tag is written
    // again.
    QRegExp lastSection(QStringLiteral("</sec>\\s*$"));
    const int at = lastSection.indexIn(body);
    if (at >= 0)
        body.replace(at, lastSection.matchedLength(),
                     QStringLiteral("<p>") + pieces.tables + QStringLiteral("</p><p>") + pieces.figures +
                         QStringLiteral("</p></sec>"));
    // Converted last, over the joined text, so that the pieces and the attribute values are all
    // covered.
    return articleEntities::asciiMarkup(head + pieces.front + QStringLiteral("</fm><bdy>") + body +
                                        QStringLiteral("</bdy><bm>") + pieces.back + QStringLiteral("</bm></vexa-art>"));
}
