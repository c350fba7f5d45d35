// The article's author group from the author editor's lists.

#include "trovauthors/trovhtmldoc.h"

#include "common/textescape.h"
#include "trovauthors/authorlistxml.h"
#include "trovauthors/trovauthorssettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegExp>
#include <QTextStream>
#include <QUrl>

using authorListXml::all;
using authorListXml::field;

namespace {

// The affiliation letter of an address id: "0" is "a", "1" is "b".
QString letterOf(const QString &id)
{
    bool ok = false;
    const int number = id.toInt(&ok);
    return QString(QChar(97 + (ok ? number : 0)));
}

} // namespace

trovHtmlDoc::trovHtmlDoc(QObject *parent) : QObject(parent) {}

void trovHtmlDoc::clear()
{
    authorMarkup.clear();
    verifiedVexaids.clear();
    verifiedOrcids.clear();
}

void trovHtmlDoc::loadCountryCodes()
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/country.map"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QString simple = line.simplified();
        if (simple.size() < 4)
            continue;
        countryCodes.insert(simple.mid(3).trimmed(), simple.left(2));
    }
}

void trovHtmlDoc::sendCheck(const QString &path, const QString &idKey, const QString &id, const QString &nameKey,
                            const QString &surname, bool member)
{
    const QString host = trovAuthorsSettings::store()
                             .value(QLatin1String(trovAuthorsSettings::identifierCheckHost),
                                    QLatin1String(trovAuthorsSettings::identifierCheckHostDefault))
                             .toString();
    const QUrl url(host + path + QLatin1Char('?') + idKey + QLatin1Char('=') + textEscape::urlQueryValue(id) +
                   QLatin1Char('&') + nameKey + QLatin1Char('=') + textEscape::urlQueryValue(surname));
    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this,
            member ? &trovHtmlDoc::pelmRequestFinished : &trovHtmlDoc::orcidRequestFinished);
    manager->get(QNetworkRequest(url));
}

QString trovHtmlDoc::setAuthors(const QString &authors, const QString &addresses)
{
    if (countryCodes.isEmpty())
        loadCountryCodes();

    QString affiliations;
    for (const QString &address : all(addresses, QStringLiteral("(<address>.*</address>)"))) {
        const QString id = field(address, QStringLiteral("id"));
        if (id.isEmpty())
            continue;
        const QString full = field(address, QStringLiteral("full"));
        QString text;
        if (full.isEmpty()) {
            auto part = [&address](const char *name) {
                return field(address, QLatin1String(name)).remove(QRegExp(QStringLiteral(",$")));
            };
            const struct {
                const char *name;
                const char *open;
                const char *close;
            } parts[] = {{"department", "<department>", "</department>, "},
                         {"organization", "<organisation>", "</organisation>, "},
                         {"street", "<street>", "</street>, "},
                         {"city", "<cty>", "</cty>, "},
                         {"province", "<county>", "</county> "},
                         {"code", "<postcode>", "</postcode>, "}};
            for (const auto &p : parts) {
                const QString value = part(p.name);
                if (!value.isEmpty())
                    text += QLatin1String(p.open) + value + QLatin1String(p.close);
            }
            const QString country = part("country");
            if (!country.isEmpty())
                text += QStringLiteral("<cny cny-code=\"") + countryCodes.value(country) + QStringLiteral("\">") +
                        country + QStringLiteral("</cny>");
        } else {
            text = full;
            QRegExp last(QStringLiteral(",([^,]+)$"));
            const int at = last.indexIn(full);
            if (at > 0) {
                QString country = last.cap(1).trimmed();
                if (country == QLatin1String("China"))
                    country = QStringLiteral("People's Republic of China");
                const QString code = countryCodes.value(country);
                if (!code.isEmpty())
                    text = full.left(at) + QStringLiteral(", <cny cny-code=\"") + code + QStringLiteral("\">") + country +
                           QStringLiteral("</cny>");
            }
        }
        text.replace(QRegExp(QStringLiteral(",\\s*,")), QStringLiteral(", "));
        affiliations += QStringLiteral("<aff><oid id=\"") + letterOf(id) + QStringLiteral("\">") + text +
                        QStringLiteral("</aff>");
    }

    QString blocks;
    QStringList surnames;
    for (const QString &author : all(authors, QStringLiteral("(<author>.*</author>)"))) {
        const QString forename = field(author, QStringLiteral("forename"));
        const QString surname = field(author, QStringLiteral("surname"));
        const QString suffix = field(author, QStringLiteral("suffix"));
        const QString email = field(author, QStringLiteral("email"));
        const QString phone = field(author, QStringLiteral("phone"));
        const QString fax = field(author, QStringLiteral("fax"));
        const QString vexaid = field(author, QStringLiteral("vexaid"));
        const QString orcid = field(author, QStringLiteral("orcid"));
        const QString note = field(author, QStringLiteral("note"));
        surnames.append(surname);
        QString initials = forename + QLatin1Char(' ');
        initials.replace(QRegExp(QStringLiteral("([A-Z])[^\\s]+\\s")), QStringLiteral("\\1."));

        QString block = QStringLiteral("<au");
        if (!vexaid.isEmpty()) {
            block += QStringLiteral(" vexaid=\"") + vexaid + QLatin1Char('"');
            sendCheck(QStringLiteral("/kestrow/application/services/pelm/verifyvexaid.php"), QStringLiteral("pelm"),
                      vexaid, QStringLiteral("pelmn"), surname, true);
        }
        if (!orcid.isEmpty()) {
            block += QStringLiteral(" orcid=\"") + orcid + QLatin1Char('"');
            sendCheck(QStringLiteral("/kestrow/application/services/pelm/verifyorcid.php"), QStringLiteral("orcid"),
                      orcid, QStringLiteral("snm"), surname, false);
        }
        block += QStringLiteral("><fnm inits=\"") + initials + QStringLiteral("\">") + forename +
                 QStringLiteral("</fnm><snm index=\"") + surname + QStringLiteral(", ") + initials + QStringLiteral("\">") +
                 surname + QStringLiteral("</snm>");
        if (!suffix.isEmpty())
            block += QStringLiteral("<jr>") + suffix + QStringLiteral("</jr>");
        block += QStringLiteral("</au>");
        for (const QString &id : all(author, QStringLiteral("<addrid>(.+)</addrid>"), true))
            block += QStringLiteral("<orf id=\"") + letterOf(id) + QStringLiteral("\">");

        QString contact = phone.isEmpty() ? QString() : QStringLiteral("phone=\"") + phone + QLatin1Char('"');
        if (!fax.isEmpty())
            contact += QStringLiteral(" fax=\"") + fax + QLatin1Char('"');
        contact = contact.trimmed() + QLatin1Char(' ');
        const bool corresponding = field(author, QStringLiteral("corrauthor")).toLower() == QLatin1String("y");
        const bool isContact = field(author, QStringLiteral("contactauthor")).toLower() == QLatin1String("y");
        if (corresponding || isContact || !email.isEmpty())
            block += QStringLiteral("<cor ") + contact + QStringLiteral("email=\"") + email +
                     QStringLiteral("\" contact=\"") + QLatin1String(isContact ? "yes" : "no") +
                     QStringLiteral("\" correspondence=\"") + QLatin1String(corresponding ? "yes" : "no") +
                     QStringLiteral("\"></cor>");
        if (!note.isEmpty())
            block += QStringLiteral("<au-note>") + note + QStringLiteral("</au-note>");
        blocks += block;
    }

    QString result = QStringLiteral("<aug>") + blocks + affiliations + QStringLiteral("</aug>");
    if (fileItMode != 1) {
        QString shortGroup;
        if (surnames.size() == 1)
            shortGroup = surnames.at(0);
        else if (surnames.size() == 2)
            shortGroup = surnames.at(0) + QStringLiteral(" and ") + surnames.at(1);
        else if (surnames.size() > 2)
            shortGroup = surnames.at(0) + QStringLiteral(" <i>et al.</i>");
        result += QStringLiteral("<shortaug>") + shortGroup.remove(QLatin1Char('*')) + QStringLiteral("</shortaug>");
    }
    authorMarkup = result;
    return result;
}

void trovHtmlDoc::pelmRequestFinished(QNetworkReply *reply)
{
    QRegExp found(QStringLiteral("Vexa(\\d+)OK"));
    verifiedVexaids.append(found.indexIn(QString::fromUtf8(reply->readAll())) >= 0 ? found.cap(1)
                                                                                  : QStringLiteral("INVALID"));
    reply->deleteLater();
}

void trovHtmlDoc::orcidRequestFinished(QNetworkReply *reply)
{
    QRegExp found(QStringLiteral("([\\d\\-]+)OK"));
    verifiedOrcids.append(found.indexIn(QString::fromUtf8(reply->readAll())) >= 0 ? found.cap(1)
                                                                                 : QStringLiteral("INVALID"));
    reply->deleteLater();
}
