#include "paper/cifzunaau.h"

#include "common/textescape.h"
#include "services/cifeditsettings.h"
#include "paper/authortext.h"

#include <QRegExp>
#include <QXmlStreamReader>

namespace
{

// Numeric references and the five entities XML knows stay; any other
// ampersand (a named reference XML would not know among them) is escaped.
QString ampersandsEscaped(QString html)
{
    return html.replace(QRegExp(QStringLiteral("&(?!#\\d+;|#x[0-9A-Fa-f]+;|(amp|lt|gt|quot|apos);)")),
                        QStringLiteral("&amp;"));
}

// The HTML that the conversion wrote as XML content that shows the same
// text: references as ampersandsEscaped keeps them, every angle bracket
// escaped, so markup arrives as text.
QString xmlContent(const QString &converted)
{
    QString html = ampersandsEscaped(converted);
    html.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    html.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return html;
}

// True when the fragment is well-formed XML content whose only markup is
// elements of the italic, bold, superscript, subscript and symbol-font kinds.
bool formattingOnly(const QString &fragment)
{
    static const QStringList allowed = {"i", "b", "sup", "sub", "span"};
    QXmlStreamReader reader(QStringLiteral("<part>") + fragment + QStringLiteral("</part>"));
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth++ > 0 && !allowed.contains(reader.name().toString()))
                return false;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break;
        }
    }
    return !reader.hasError();
}

// A name part keeps the formatting tags of its conversion (italics in a
// name) as elements; any other markup, or markup that would leave the list
// not well-formed, arrives as text like the note's.
QString xmlNamePart(const QString &html)
{
    const QString kept = ampersandsEscaped(html);
    return formattingOnly(kept) ? kept : xmlContent(html);
}

QString element(const QString &name, const QString &content)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, content);
}

} // namespace

QString cifZunaAu::printAuthorsXml(const QList<Cifauthor> &authors, const QList<Cifaddress> &addressList,
                                   const int &mode)
{
    Q_UNUSED(mode);
    bool ok = true;
    const QString base = cifeditSettings::xmlnamespace();
    QString xml = QStringLiteral("<vexa:authors xmlns:vexa=\"") + base + QStringLiteral("/trovauthors\">");
    for (const Cifauthor &author : authors) {
        const QString forename = authorText::namePart(author.forename);
        const QString suffix = authorText::namePart(author.suffix);
        const QString surname = authorText::namePart(author.surname, false);
        xml += QStringLiteral("<author><prefix></prefix>") +
               element(QStringLiteral("forename"), xmlNamePart(ciftohtmEnts(forename, appDir, &ok))) +
               element(QStringLiteral("surname"), xmlNamePart(ciftohtmEnts(surname, appDir, &ok))) +
               element(QStringLiteral("suffix"), xmlNamePart(ciftohtmEnts(suffix, appDir, &ok)));
        if (author.affiliationIndexes.isEmpty())
            xml += QStringLiteral("<addrid></addrid>");
        for (int index : author.affiliationIndexes)
            xml += element(QStringLiteral("addrid"), QString::number(index));
        QString email = author.email;
        email.replace(QLatin1Char(' '), QLatin1Char('_'));
        email = cifStringF::findreplace(email, QStringLiteral(",_"), QStringLiteral(", "));
        xml += element(QStringLiteral("email"), textEscape::xmlText(email)) +
               QStringLiteral("<contactauthor></contactauthor><phone></phone><fax></fax>") +
               element(QStringLiteral("corrauthor"),
                       author.contactFlag.toLower() == QLatin1String("y") ? QStringLiteral("y") : QStringLiteral("n")) +
               element(QStringLiteral("note"),
                       author.noteIndex >= 1 ? xmlContent(ciftohtmEnts(author.note, appDir, &ok)) : QString()) +
               QStringLiteral("</author>");
    }
    xml += QStringLiteral("</vexa:authors><vexa:addresses xmlns:vexa=\"") + base + QStringLiteral("/trovaddresses\">");
    for (int i = 0; i < addressList.size(); ++i) {
        const Cifaddress &address = addressList.at(i);
        const QStringList fields = {address.department, address.organization, address.street, address.city,
                                    address.province,   address.code,         address.country};
        static const char *const names[] = {"department", "organization", "street", "city",
                                            "province",   "code",         "country"};
        xml += QStringLiteral("<address>") + element(QStringLiteral("id"), QString::number(i + 1));
        for (int f = 0; f < fields.size(); ++f) {
            const QString value =
                cifStringF::nullvalue(fields.at(f)) ? QString() : xmlContent(ciftohtmEnts(fields.at(f), appDir, &ok));
            xml += element(QLatin1String(names[f]), value);
        }
        xml += QStringLiteral("</address>");
    }
    return xml + QStringLiteral("</vexa:addresses>");
}
