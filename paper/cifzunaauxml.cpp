#include "paper/cifzunaau.h"

#include "services/cifeditsettings.h"
#include "paper/authortext.h"

#include <QRegExp>

namespace
{

// Text for XML content: the conversion writes numeric references, which
// stay; a bare ampersand and angle brackets are escaped.
QString xmlText(QString text)
{
    text.replace(QRegExp(QStringLiteral("&(?!#\\d+;|#x[0-9A-Fa-f]+;|[A-Za-z][A-Za-z0-9]*;)")), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// Name parts keep the tags the conversion writes (italics in a name); only
// a bare ampersand is escaped.
QString xmlNamePart(QString text)
{
    return text.replace(QRegExp(QStringLiteral("&(?!#\\d+;|#x[0-9A-Fa-f]+;|[A-Za-z][A-Za-z0-9]*;)")),
                        QStringLiteral("&amp;"));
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
        xml += element(QStringLiteral("email"), xmlText(email)) +
               QStringLiteral("<contactauthor></contactauthor><phone></phone><fax></fax>") +
               element(QStringLiteral("corrauthor"),
                       author.contactFlag.toLower() == QLatin1String("y") ? QStringLiteral("y") : QStringLiteral("n")) +
               element(QStringLiteral("note"),
                       author.noteIndex >= 1 ? xmlText(ciftohtmEnts(author.note, appDir, &ok)) : QString()) +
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
                cifStringF::nullvalue(fields.at(f)) ? QString() : xmlText(ciftohtmEnts(fields.at(f), appDir, &ok));
            xml += element(QLatin1String(names[f]), value);
        }
        xml += QStringLiteral("</address>");
    }
    return xml + QStringLiteral("</vexa:addresses>");
}
