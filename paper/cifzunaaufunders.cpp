#include "paper/cifzunaau.h"

#include "common/textescape.h"
#include "services/cifeditsettings.h"
#include "paper/authortext.h"
#include "paper/fundingspans.h"

#include <QRegExp>
#include <QTextDocumentFragment>

namespace
{

// A span's text as the article markup takes it.
QString markupText(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return inner.trimmed();
}

// A text of the funding HTML (an id, a span's content) as an attribute
// value of the markup: its references read, its tags dropped, and escaped
// so that no quote of it can end the attribute.
QString attributeValue(const QString &html)
{
    return textEscape::xmlAttribute(QTextDocumentFragment::fromHtml(html).toPlainText().trimmed());
}

// The funder groups of the article and the one-sentence statement.
void writeFunders(const QList<fundingFunder> &funders, QStringList *groups, QString *statement)
{
    for (const fundingFunder &funder : funders) {
        QStringList awards;
        for (const fundingGrant &grant : funder.grants) {
            const QString number = markupText(grant.number);
            if (!grant.grouped) {
                if (!number.isEmpty())
                    awards << QStringLiteral("<award-group award-type=\"grant\" ><award-number>") + number +
                                  QStringLiteral("</award-number></award-group>");
                continue;
            }
            const QString type = attributeValue(grant.type);
            QStringList recipients;
            for (const QString &recipient : grant.recipients)
                recipients << markupText(recipient);
            awards << QStringLiteral("<award-group award-type=\"") + (type.isEmpty() ? QStringLiteral("award") : type) +
                          QStringLiteral("\" ><award-number>") + number +
                          QStringLiteral("</award-number><award-recipient>") +
                          recipients.join(QLatin1String("</award-recipient><award-recipient>")) +
                          QStringLiteral("</award-recipient></award-group>");
        }
        const QString name = markupText(funder.name);
        const QString subname = markupText(funder.subname);
        const QString id = funder.subnameId.isEmpty() ? funder.nameId : funder.subnameId;
        const QString fullName = subname.isEmpty() ? name : name + QLatin1String(", ") + subname;
        QString group = QStringLiteral("<fundgroup><funder-name");
        if (!id.isEmpty())
            group += QStringLiteral(" id=\"") +
                     textEscape::xmlAttribute(cifeditSettings::doiresolver() + QStringLiteral("10.13039/")) +
                     attributeValue(id) + QStringLiteral("\" ");
        *groups << group + QLatin1Char('>') + fullName + QStringLiteral("</funder-name>") + awards.join(QString()) +
                       QStringLiteral("</fundgroup>");
        if (!statement->isEmpty())
            *statement += QLatin1String("; ");
        *statement += fullName;
        if (!awards.isEmpty())
            *statement += QStringLiteral(" (award No") + (awards.size() > 1 ? QStringLiteral("s") : QString()) +
                          QStringLiteral(". ") + awards.join(QLatin1String(", ")) + QLatin1Char(')');
    }
}

} // namespace

QString cifZunaAu::getFundersSgml(const QString &cifPath, QString *statementOut)
{
    QString funding = fundingHtml;
    if (funding.isEmpty() && !cifPath.isEmpty())
        funding = authorText::submissionRecord(cifPath, QStringLiteral(".submission_info_funders"));
    statementOut->clear();
    if (funding.isEmpty())
        return QString();

    int funderSpans = 0;
    QList<fundingFunder> funders = readFundingSpans(funding, &funderSpans);
    // What stands before the first funder span belongs to no funder.
    if (funderSpans == 0)
        funders.clear();
    QStringList groups;
    QString statement;
    writeFunders(funders, &groups, &statement);
    const QString prefix = QStringLiteral("Funding for this research was provided by: ");
    QString plain = funding;
    plain.remove(QRegExp(QStringLiteral("</?span\\b[^>]*>")));
    plain.remove(QRegExp(QStringLiteral("</?div\\b[^>]*>")));
    plain.remove(QRegExp(QStringLiteral("</?p\\b[^>]*>")));
    // The article's funding statement holds text alone: the markup of
    // running text that the pages show (bold, italics, sub- and
    // superscripts, line breaks) keeps its text there, without its tags.
    plain.replace(QRegExp(QStringLiteral("<br(?:\\s[^>]*)?/?>"), Qt::CaseInsensitive), QStringLiteral(" "));
    plain.remove(QRegExp(QStringLiteral("</?(?:b|i|sub|sup)(?:\\s[^>]*)?/?>"), Qt::CaseInsensitive));
    // Any other markup of the CIF's HTML is the characters written, as the
    // pages show it.
    plain.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    plain.replace(QLatin1String("]]>"), QLatin1String("]]&gt;"));
    QString block = QStringLiteral("<fundref>") + groups.join(QString()) + QStringLiteral("<funding-statement>") +
                    (prefix + plain).trimmed() + QStringLiteral("</funding-statement></fundref>");
    block.remove(QStringLiteral("<award-recipient></award-recipient>"));
    *statementOut = prefix + htmtosgmlEnts(statement) + QLatin1Char('.');
    return htmtosgmlEnts(block);
}
