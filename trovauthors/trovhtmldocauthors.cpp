// The article's author group from the author editor's lists.

#include "trovauthors/trovhtmldoc.h"

#include "common/cifloop.h"
#include "common/textescape.h"
#include "trovauthors/authorlistxml.h"
#include "trovauthors/trovarticletables.h"
#include "trovauthors/trovauthorssettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegExp>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QUrl>

using authorListXml::field;

namespace {

// The affiliation letter of an address id: "0" is "a", "1" is "b".
QString letterOf(const QString &id)
{
    // Text that is not a number counts as 0 and so yields "a" too; "25" yields "z".
    bool ok = false;
    const int number = id.toInt(&ok);
    return QString(QChar(97 + (ok ? number : 0)));
}

// A value of the list (article text already: its entity references stand)
// as an attribute value in double quotes, which its own quote must not end.
QString attribute(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// The reply's property that names the identifier it answers for.
const char checkedIdentifier[] = "trovIdentifier";

// A reply that did not come from the service (no connection, no such host,
// a time-out) or that the service refused with an error status says
// nothing of the identifier.
void noteAnswer(QHash<QString, trovHtmlDoc::CheckState> *checks, QNetworkReply *reply, QStringList *verified,
                const QRegExp &confirmation)
{
    // sendCheck stored the identifier on the reply, so answers are matched to their identifiers in
    // whatever order they arrive.
    const QString key = reply->property(checkedIdentifier).toString();
    if (reply->error() != QNetworkReply::NoError) {
        // The same identifier can be checked more than once; a later failure must not undo an
        // answer already received.
        if (checks->value(key) != trovHtmlDoc::CheckState::Answered)
            checks->insert(key, trovHtmlDoc::CheckState::Unreached);
    } else {
        checks->insert(key, trovHtmlDoc::CheckState::Answered);
        // QRegExp keeps the captures of its last match in the object itself, so matching on a copy
        // leaves the caller's shared pattern unchanged.
        QRegExp found = confirmation;
        // What is stored is the identifier as the service's reply spells it, not the key. A reply
        // without the confirmation still counts as answered, and its identifier is then missing
        // from the list, which is how withoutRefusedIdentifiers recognises a refusal.
        verified->append(found.indexIn(QString::fromUtf8(reply->readAll())) >= 0 ? found.cap(1)
                                                                                : QStringLiteral("INVALID"));
    }
    // This runs inside the manager's finished signal, where the reply must not be deleted
    // directly; the event loop does it afterwards.
    reply->deleteLater();
}

} // namespace

// Fills the map from country name to two-letter code. If the file cannot be opened the map stays
// empty, and as the callers test for an empty map, the next author group tries again.
void trovHtmlDoc::loadCountryCodes()
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/country.map"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    // Without a codec set, the stream would decode by the system's locale, and names with accented
    // letters would not match the addresses.
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QString simple = line.simplified();
        // The shortest usable line is a two-letter code, a blank and one letter of name. "FR
        // France" is stored as "France" with the value "FR"; a name that occurs again takes the
        // later code.
        if (simple.size() < 4)
            continue;
        countryCodes.insert(simple.mid(3).trimmed(), simple.left(2));
    }
}

// Starts one request and returns without waiting; the answer arrives later in the slot for the
// identifier's kind. Until then the identifier is recorded as Waiting, which keeps it in the
// article.
void trovHtmlDoc::sendCheck(const QString &path, const QString &idKey, const QString &id, const QString &nameKey,
                            const QString &surname, bool member)
{
    // Host and path are joined as they stand: the setting has to bring the scheme, and the path
    // its leading slash.
    const QString host = trovAuthorsSettings::store()
                             .value(QLatin1String(trovAuthorsSettings::identifierCheckHost),
                                    QLatin1String(trovAuthorsSettings::identifierCheckHostDefault))
                             .toString();
    const QUrl url(host + path + QLatin1Char('?') + idKey + QLatin1Char('=') + textEscape::urlQueryValue(id) +
                   QLatin1Char('&') + nameKey + QLatin1Char('=') + textEscape::urlQueryValue(surname));
    // Each check has its own manager, owned by the document. The slot is chosen when connecting,
    // so the reply only needs to carry the identifier and not its kind.
    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this,
            member ? &trovHtmlDoc::pelmRequestFinished : &trovHtmlDoc::orcidRequestFinished);
    // The identifier as the article's attribute holds it: the answer is
    // for that one.
    const QString key = attribute(id);
    QHash<QString, CheckState> &checks = member ? vexaidChecks : orcidChecks;
    // An identifier not seen before defaults to Waiting and is entered; one already answered keeps
    // that state while it is asked about again.
    if (checks.value(key, CheckState::Waiting) != CheckState::Answered)
        checks.insert(key, CheckState::Waiting);
    // The property can be set after get returns, because finished is delivered through the event
    // loop and not from within the call.
    manager->get(QNetworkRequest(url))->setProperty(checkedIdentifier, key);
}

// Turns the addresses into affiliations first, then the authors into blocks. The two are tied
// together by letters alone: an address's id and an author's address ids both go through letterOf,
// so no table of addresses is needed.
QString trovHtmlDoc::setAuthors(const QString &authors, const QString &addresses)
{
    if (countryCodes.isEmpty())
        loadCountryCodes();

    QString affiliations;
    for (const QString &address : authorListXml::elements(addresses, QStringLiteral("address"))) {
        const QString id = field(address, QStringLiteral("id"));
        // No author could refer to an address without an id, so it gets no affiliation.
        if (id.isEmpty())
            continue;
        const QString full = field(address, QStringLiteral("full"));
        QString text;
        // An address given as one text wins over its separate parts. The parts lose a trailing
        // comma because structuredAddress puts its own separator after each.
        if (full.isEmpty()) {
            text = structuredAddress([&address](const char *name) {
                return field(address, QLatin1String(name)).remove(QRegExp(QStringLiteral(",$")));
            });
        } else {
            text = full;
            // Takes the piece after the last comma as the country, provided something stands
            // before that comma. "Institute, Lyon, France" becomes "Institute, Lyon, " followed by
            // a cny element around "France" with the map's code. If the map does not know the
            // name, the text stays as entered.
            QRegExp last(QStringLiteral(",([^,]+)$"));
            const int at = last.indexIn(full);
            if (at > 0) {
                QString country = last.cap(1).trimmed();
                // The long name serves both for the lookup and, when a code is found, as the text
                // written.
                if (country == QLatin1String("China"))
                    country = QStringLiteral("People's Republic of China");
                const QString code = countryCodes.value(country);
                if (!code.isEmpty())
                    text = full.left(at) + QStringLiteral(", <cny cny-code=\"") + code + QStringLiteral("\">") + country +
                           QStringLiteral("</cny>");
            }
        }
        // Closes the gap of an empty piece: "Lyon,,France" becomes "Lyon, France".
        text.replace(QRegExp(QStringLiteral(",\\s*,")), QStringLiteral(", "));
        affiliations += QStringLiteral("<aff><oid id=\"") + letterOf(id) + QStringLiteral("\">") + text +
                        QStringLiteral("</aff>");
    }

    QString blocks;
    QStringList surnames;
    for (const QString &author : authorListXml::elements(authors, QStringLiteral("author"))) {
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
        // The pattern needs a blank after each word, so one is added for the last. "John Peter"
        // becomes "J.P." and "Jean-Paul" becomes "J."; a word that is a lone capital does not
        // match and stays.
        QString initials = forename + QLatin1Char(' ');
        initials.replace(QRegExp(QStringLiteral("([A-Z])[^\\s]+\\s")), QStringLiteral("\\1."));
        QStringList letters;
        for (const QString &id :
             authorListXml::contents(author, QStringLiteral("addrid"), authorListXml::Content::NonEmpty, true))
            letters.append(letterOf(id));
        // The values fill AuthorValues by position. All its members are strings, so a changed
        // order here or in the struct would still compile and put values into the wrong elements.
        blocks += authorBlock({forename, surname, suffix, email, phone, fax, vexaid, orcid, note,
                               field(author, QStringLiteral("corrauthor")),
                               field(author, QStringLiteral("contactauthor"))},
                              initials, letters);
    }

    QString result = QStringLiteral("<aug>") + blocks + affiliations + QStringLiteral("</aug>");
    if (fileItMode != 1)
        result += shortGroup(surnames, QStringLiteral(" <i>et al.</i>"));
    // getSgml reads the author group from this member, so it has to be set before the article is
    // assembled.
    authorMarkup = result;
    return result;
}

// Asks part for each piece by name and skips empty ones together with their separator. The
// province is followed by a blank only, so that it reads on into the postcode. Without a country
// the text ends in the last piece's separator. Being const, it cannot load the country codes:
// callers do that first.
QString trovHtmlDoc::structuredAddress(const std::function<QString(const char *)> &part) const
{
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
    QString text;
    for (const auto &p : parts) {
        const QString value = part(p.name);
        if (!value.isEmpty())
            text += QLatin1String(p.open) + value + QLatin1String(p.close);
    }
    const QString country = part("country");
    // A country the map does not know is still marked up, with an empty code.
    if (!country.isEmpty())
        text += QStringLiteral("<cny cny-code=\"") + countryCodes.value(country) + QStringLiteral("\">") + country +
                QStringLiteral("</cny>");
    return text;
}

// The au element holds the identifiers and the name; the affiliation references, the contact data
// and the note follow it as siblings. Building a block has a side effect: every call sends the
// checks again, also when it comes from getAuthorsCif.
QString trovHtmlDoc::authorBlock(const AuthorValues &a, const QString &initials, const QStringList &letters)
{
    QString block = QStringLiteral("<au");
    // The member id has to stay the first attribute: withoutRefusedIdentifiers looks for it
    // directly after the element's name. The ORCID may stand after other attributes.
    if (!a.vexaid.isEmpty()) {
        block += QStringLiteral(" vexaid=\"") + attribute(a.vexaid) + QLatin1Char('"');
        sendCheck(QStringLiteral("/kestrow/application/services/pelm/verifyvexaid.php"), QStringLiteral("pelm"),
                  a.vexaid, QStringLiteral("pelmn"), a.surname.trimmed(), true);
    }
    if (!a.orcid.isEmpty()) {
        block += QStringLiteral(" orcid=\"") + attribute(a.orcid) + QLatin1Char('"');
        sendCheck(QStringLiteral("/kestrow/application/services/pelm/verifyorcid.php"), QStringLiteral("orcid"),
                  a.orcid, QStringLiteral("snm"), a.surname.trimmed(), false);
    }
    // Names go in unchanged as element content, while attribute values have their double quotes
    // replaced. The index value has the form "Smith, J.P.".
    block += QStringLiteral("><fnm inits=\"") + attribute(initials) + QStringLiteral("\">") + a.forename +
             QStringLiteral("</fnm><snm index=\"") + attribute(a.surname + QStringLiteral(", ") + initials) +
             QStringLiteral("\">") + a.surname + QStringLiteral("</snm>");
    if (!a.suffix.isEmpty())
        block += QStringLiteral("<jr>") + a.suffix + QStringLiteral("</jr>");
    block += QStringLiteral("</au>");
    for (const QString &letter : letters)
        block += QStringLiteral("<orf id=\"") + letter + QStringLiteral("\">");

    QString contact =
        a.phone.isEmpty() ? QString() : QStringLiteral("phone=\"") + attribute(a.phone) + QLatin1Char('"');
    if (!a.fax.isEmpty())
        contact += QStringLiteral(" fax=\"") + attribute(a.fax) + QLatin1Char('"');
    // Trimming removes the blank in front of the fax when there is no phone; the blank added back
    // separates the last attribute from the email that follows.
    contact = contact.trimmed() + QLatin1Char(' ');
    // Only "y" in either case counts as yes; an empty value or any other word counts as no.
    const bool corresponding = a.corrauthor.toLower() == QLatin1String("y");
    const bool isContact = a.contactauthor.toLower() == QLatin1String("y");
    // Either flag or an email is enough for the element, whose email may then be empty. A phone or
    // fax number alone does not produce one.
    if (corresponding || isContact || !a.email.isEmpty())
        block += QStringLiteral("<cor ") + contact + QStringLiteral("email=\"") + attribute(a.email) +
                 QStringLiteral("\" contact=\"") + QLatin1String(isContact ? "yes" : "no") +
                 QStringLiteral("\" correspondence=\"") + QLatin1String(corresponding ? "yes" : "no") +
                 QStringLiteral("\"></cor>");
    if (!a.note.isEmpty())
        block += QStringLiteral("<au-note>") + a.note + QStringLiteral("</au-note>");
    return block;
}

// One surname stands alone, two are joined by "and", and from three on the first is followed by
// etAl. No surnames give an empty element. The caller supplies etAl because the two author sources
// mark up its italics differently.
QString trovHtmlDoc::shortGroup(const QStringList &surnames, const QString &etAl)
{
    QString text;
    if (surnames.size() == 1)
        text = surnames.at(0);
    else if (surnames.size() == 2)
        text = surnames.at(0) + QStringLiteral(" and ") + surnames.at(1);
    else if (surnames.size() > 2)
        text = surnames.at(0) + etAl;
    // Asterisks are dropped from the short form only; the author blocks keep theirs.
    return QStringLiteral("<shortaug>") + text.remove(QLatin1Char('*')) + QStringLiteral("</shortaug>");
}

// Here the addresses come as one row for each author and address, so letters are given by text and
// not by id: rows with the same finished text share one affiliation. If authors 1 and 2 both have
// the address X and author 2 also has Y, X is "a", Y is "b", and author 2 gets both letters.
QString trovHtmlDoc::getAuthorsCif(const QStringList &authorLoop, const QStringList &addressLoop)
{
    if (countryCodes.isEmpty())
        loadCountryCodes();
    // A CIF without the loop hands over an empty list: no rows.
    const CifLoop authors = authorLoop.isEmpty() ? CifLoop() : CifLoop(authorLoop, QStringLiteral("nodots"));
    const CifLoop addresses = addressLoop.isEmpty() ? CifLoop() : CifLoop(addressLoop, QStringLiteral("nodots"));
    const QString a = QStringLiteral("_vexa_publ_author_address.");
    // The order of the columns matters: the author id is column 0, and columns 1 to 7 follow the
    // order of partNames below.
    const QList<QStringList> addressRows = addresses.getRows(
        {a + "author_id", a + "department", a + "organization", a + "street", a + "city", a + "province", a + "code",
         a + "country"},
        {}, 0);
    const char *partNames[] = {"department", "organization", "street", "city", "province", "code", "country"};
    QStringList texts;
    QList<QPair<QString, QString>> rowLetters; // author id, letter
    for (const QStringList &row : addressRows) {
        // A row without an author id could be linked to nobody, so it adds no affiliation.
        if (row.at(0).isEmpty())
            continue;
        QString text = structuredAddress([&](const char *name) {
            for (int i = 0; i < 7; ++i) {
                if (qstrcmp(partNames[i], name) == 0)
                    return i == 6 ? row.at(7) : QString(row.at(i + 1)).remove(QRegExp(QStringLiteral(",\\s*$")));
            }
            return QString();
        });
        // The stray commas go before the comparison below, so that addresses differing only in
        // them count as one. The second step also removes the separator left at the end when there
        // is no country.
        text.replace(QRegExp(QStringLiteral(",\\s*,")), QStringLiteral(", "));
        text.remove(QRegExp(QStringLiteral(",\\s*$")));
        text.replace(QRegExp(QStringLiteral("^\\s*,")), QStringLiteral(" "));
        // The position in texts decides the letter, so the list may only grow at its end: the
        // affiliations written later take their letters from the same positions.
        int index = texts.indexOf(text);
        if (index < 0) {
            index = texts.size();
            texts.append(text);
        }
        rowLetters.append({row.at(0), QString(QChar(97 + index))});
    }

    const QString p = QStringLiteral("_vexa_publ_author.");
    QString blocks;
    QStringList surnames;
    for (const QStringList &row :
         authors.getRows({p + "id", p + "forename", p + "surname", p + "name_suffix", p + "email", p + "contact_author",
                          p + "contact_author_primary", p + "phone", p + "fax", p + "note", p + "vexaid", p + "orcid"},
                         {}, 0)) {
        QString initials = row.at(1) + QLatin1Char(' ');
        // As in setAuthors, but the added blank is cut off again, so a lone "J" stays "J".
        initials = initials.replace(QRegExp(QStringLiteral("([A-Z])[^\\s]+\\s")), QStringLiteral("\\1.")).trimmed();
        QStringList letters;
        for (const auto &link : rowLetters) {
            // An author without an id gets no letters.
            if (!row.at(0).isEmpty() && link.first == row.at(0))
                letters.append(link.second);
        }
        surnames.append(row.at(2));
        // The order is that of AuthorValues, not of the columns: the note is column 9,
        // contact_author (5) sets the correspondence flag and contact_author_primary (6) the
        // contact flag.
        blocks += authorBlock({row.at(1), row.at(2), row.at(3), row.at(4), row.at(7), row.at(8), row.at(10), row.at(11),
                               row.at(9), row.at(5), row.at(6)},
                              initials, letters);
    }
    QString affiliations;
    for (int i = 0; i < texts.size(); ++i)
        affiliations += QStringLiteral("<aff><oid id=\"") + QChar(97 + i) + QStringLiteral("\">") + texts.at(i) +
                        QStringLiteral("</aff>");
    return QStringLiteral("<aug>") + blocks + affiliations + QStringLiteral("</aug>") +
           shortGroup(surnames, QStringLiteral(" <it>et al.</it>"));
}

// Builds the group once, so the identifiers are sent once, and keeps it where getSgml reads it.
QString trovHtmlDoc::setAuthorsCif(const QStringList &authorLoop, const QStringList &addressLoop)
{
    authorMarkup = getAuthorsCif(authorLoop, addressLoop);
    return authorMarkup;
}

void trovHtmlDoc::pelmRequestFinished(QNetworkReply *reply)
{
    // Only the digits are captured: "Vexa123OK" confirms "123", which is then compared with the
    // attribute's value in the article.
    static const QRegExp found(QStringLiteral("Vexa(\\d+)OK"));
    noteAnswer(&vexaidChecks, reply, &verifiedVexaids, found);
}

void trovHtmlDoc::orcidRequestFinished(QNetworkReply *reply)
{
    // The digits and hyphens directly before "OK" are taken as the confirmed identifier.
    static const QRegExp found(QStringLiteral("([\\d\\-]+)OK"));
    noteAnswer(&orcidChecks, reply, &verifiedOrcids, found);
}

// Decides first which identifiers stay, then reports on those found in the article, and last has
// the others dropped. With 11 confirmed, 22 answered but not confirmed and 33 still waiting, 11
// and 33 stay and 22 goes. The pointer removed must be valid; unchecked may be null.
QString trovHtmlDoc::withoutRefusedIdentifiers(const QString &article, bool member, QStringList *removed,
                                               QStringList *unchecked) const
{
    const QHash<QString, CheckState> &checks = member ? vexaidChecks : orcidChecks;
    // This is a copy: the identifiers added below because no answer came must not enter the lists
    // of confirmed ones.
    QStringList kept = member ? verifiedVexaids : verifiedOrcids;
    for (auto it = checks.cbegin(); it != checks.cend(); ++it) {
        if (it.value() != CheckState::Answered)
            kept.append(it.key());
    }
    // Within this function the name hides the helper attribute() above. The value pattern can stop
    // at the first double quote because that helper wrote quotes inside a value as references.
    const QString attribute = member ? QStringLiteral("<au\\s+vexaid") : QStringLiteral("\\s+orcid");
    const QString kind = member ? QStringLiteral("member directory id") : QStringLiteral("ORCID iD");
    const QRegularExpression value(attribute + QStringLiteral("=\"([^\"]+)\""));
    // An identifier that occurs several times in the article is reported once.
    QSet<QString> said;
    for (auto it = value.globalMatch(article); it.hasNext();) {
        const QString id = it.next().captured(1);
        if (said.contains(id))
            continue;
        said.insert(id);
        // An identifier with no recorded check stays only if it is among the confirmed ones; the
        // default Answered then keeps it from being reported as unchecked.
        const CheckState state = checks.value(id, CheckState::Answered);
        if (!kept.contains(id))
            removed->append(
                QStringLiteral("The %1 %2 was not confirmed by the identifier service: it is taken out of the article.")
                    .arg(kind, id));
        else if (state == CheckState::Unreached && unchecked)
            unchecked->append(QStringLiteral("The %1 %2 was not checked: the identifier service could not be "
                                             "reached, or gave no answer. It stays in the article.")
                                  .arg(kind, id));
        else if (state == CheckState::Waiting && unchecked)
            unchecked->append(QStringLiteral("The %1 %2 was not checked: the identifier service has not answered "
                                             "yet. It stays in the article.")
                                  .arg(kind, id));
    }
    // The removal gets the same list that the messages were based on, so what is reported and what
    // is taken out agree.
    return member ? trovArticleNotes::dropUnconfirmedMemberIds(article, kept)
                  : trovArticleNotes::dropUnconfirmed(article, attribute, QString(), kept);
}
