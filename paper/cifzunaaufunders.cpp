#include "paper/cifzunaau.h"

#include "common/textescape.h"
#include "services/cifeditsettings.h"
#include "paper/authortext.h"
#include "reader/cifencoding.h"

#include <QFile>
#include <QRegExp>
#include <QTextDocumentFragment>

namespace
{

// The class of a span, found with its quotes so that "fundref-grant" is not
// taken for one of the longer names that begin with it.
QString spanClass(const QString &attributes, const QStringList &classes)
{
    for (const QString &name : classes)
        if (attributes.contains(QLatin1Char('"') + name + QLatin1Char('"')))
            return name;
    return QString();
}

// A text of the funding HTML (an id, a span's content) as an attribute
// value of the markup: its references read, its tags dropped, and escaped
// so that no quote of it can end the attribute.
QString attributeValue(const QString &html)
{
    return textEscape::xmlAttribute(QTextDocumentFragment::fromHtml(html).toPlainText().trimmed());
}

// The state of the scan of one funding text.
class FunderScan
{
public:
    explicit FunderScan(const QString &text) : text(text) {}

    void run();
    QStringList groups;
    QString statement;

private:
    QString content(int from, int to) const;
    QString raw(int from, int to) const;
    int readGroup(int position, int length);
    void writeFunder();

    const QString &text;
    QRegExp opening{QStringLiteral("<span\\s([^>]+)>"), Qt::CaseInsensitive};
    QRegExp closing{QStringLiteral("</span\\s*>"), Qt::CaseInsensitive};
    QString name, nameId, subname, subnameId;
    QStringList awards;
    int funders = 0;
};

QString FunderScan::raw(int from, int to) const
{
    return text.mid(from, to - from);
}

QString FunderScan::content(int from, int to) const
{
    QString inner = raw(from, to);
    inner.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return inner.trimmed();
}

void FunderScan::run()
{
    const QStringList classes = {QStringLiteral("funder"), QStringLiteral("fundref-name"),
                                 QStringLiteral("fundref-subname"), QStringLiteral("fundref-grant"),
                                 QStringLiteral("fundref-grant-group")};
    QRegExp dataId(QStringLiteral("data-id=\"([^\"]+)\""), Qt::CaseInsensitive);
    int position = opening.indexIn(text, 0);
    while (position >= 0) {
        const QString attributes = opening.cap(1);
        const int length = opening.matchedLength();
        const QString kind = spanClass(attributes, classes);
        int next = position + length;
        if (kind == QLatin1String("funder")) {
            if (funders > 0)
                writeFunder();
            ++funders;
            name.clear();
            nameId.clear();
            subname.clear();
            subnameId.clear();
            awards.clear();
            next = position + 6;
        } else if (kind == QLatin1String("fundref-name") || kind == QLatin1String("fundref-subname")) {
            const bool main = kind == QLatin1String("fundref-name");
            if (dataId.indexIn(attributes) >= 0)
                (main ? nameId : subnameId) = dataId.cap(1);
            const int end = closing.indexIn(text, position);
            if (end >= 0)
                (main ? name : subname) = content(position + length, end);
        } else if (kind == QLatin1String("fundref-grant")) {
            const int end = closing.indexIn(text, position);
            const QString number = end >= 0 ? content(position + length, end) : QString();
            if (!number.isEmpty())
                awards << QStringLiteral("<award-group award-type=\"grant\" ><award-number>") + number +
                              QStringLiteral("</award-number></award-group>");
        } else if (kind == QLatin1String("fundref-grant-group")) {
            next = readGroup(position, length);
        }
        position = opening.indexIn(text, next);
    }
    if (funders > 0)
        writeFunder();
}

// Walks the spans inside a grant group by depth; returns where the main
// scan goes on.
int FunderScan::readGroup(int position, int length)
{
    const int firstClose = closing.indexIn(text, position);
    const int firstOpen = opening.indexIn(text, position + length);
    if (firstOpen < 0 || (firstClose >= 0 && firstClose < firstOpen))
        return position + length;
    const QStringList inner = {QStringLiteral("fundref-grant-id"), QStringLiteral("fundref-grant-type"),
                               QStringLiteral("fundref-grant-recipient")};
    QString number;
    QString type;
    QStringList recipients;
    int depth = 1;
    int at = position + length;
    while (true) {
        const int open = opening.indexIn(text, at);
        const QString attributes = opening.cap(1);
        const int openLength = opening.matchedLength();
        const int close = closing.indexIn(text, at);
        if (close < 0)
            return at;
        if (open >= 0 && open < close) {
            const QString kind = spanClass(attributes, inner);
            const QString value = content(open + openLength, close);
            if (kind == inner.at(0))
                number = value;
            else if (kind == inner.at(1))
                type = attributeValue(raw(open + openLength, close));
            else if (kind == inner.at(2))
                recipients << value;
            at = open + openLength;
            ++depth;
            continue;
        }
        at = close + closing.matchedLength();
        if (--depth == 0)
            break;
    }
    awards << QStringLiteral("<award-group award-type=\"") + (type.isEmpty() ? QStringLiteral("award") : type) +
                  QStringLiteral("\" ><award-number>") + number + QStringLiteral("</award-number><award-recipient>") +
                  recipients.join(QLatin1String("</award-recipient><award-recipient>")) +
                  QStringLiteral("</award-recipient></award-group>");
    return at;
}

void FunderScan::writeFunder()
{
    const QString id = subnameId.isEmpty() ? nameId : subnameId;
    const QString fullName = subname.isEmpty() ? name : name + QLatin1String(", ") + subname;
    QString group = QStringLiteral("<fundgroup><funder-name");
    if (!id.isEmpty())
        group += QStringLiteral(" id=\"") +
                 textEscape::xmlAttribute(cifeditSettings::doiresolver() + QStringLiteral("10.13039/")) +
                 attributeValue(id) + QStringLiteral("\" ");
    groups << group + QLatin1Char('>') + fullName + QStringLiteral("</funder-name>") + awards.join(QString()) +
                  QStringLiteral("</fundgroup>");
    if (!statement.isEmpty())
        statement += QLatin1String("; ");
    statement += fullName;
    if (!awards.isEmpty())
        statement += QStringLiteral(" (award No") + (awards.size() > 1 ? QStringLiteral("s") : QString()) +
                     QStringLiteral(". ") + awards.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace

QString cifZunaAu::getFundersSgml(const QString &cifPath, QString *statementOut)
{
    QString funding = fundingHtml;
    if (funding.isEmpty() && !cifPath.isEmpty()) {
        QFile file(authorText::submissionFolder(cifPath) + QLatin1String("/.submission_info_funders"));
        if (file.open(QIODevice::ReadOnly))
            funding = CifEncoding::decode(file.readAll());
    }
    statementOut->clear();
    if (funding.isEmpty())
        return QString();

    FunderScan scan(funding);
    scan.run();
    const QString prefix = QStringLiteral("Funding for this research was provided by: ");
    QString plain = funding;
    plain.remove(QRegExp(QStringLiteral("</?span\\b[^>]*>")));
    plain.remove(QRegExp(QStringLiteral("</?div\\b[^>]*>")));
    plain.remove(QRegExp(QStringLiteral("</?p\\b[^>]*>")));
    QString block = QStringLiteral("<fundref>") + scan.groups.join(QString()) + QStringLiteral("<funding-statement>") +
                    (prefix + plain).trimmed() + QStringLiteral("</funding-statement></fundref>");
    block.remove(QStringLiteral("<award-recipient></award-recipient>"));
    *statementOut = prefix + htmtosgmlEnts(scan.statement) + QLatin1Char('.');
    return htmtosgmlEnts(block);
}
