/*
 * Turns the plain author and contact-author items of the CIF into two structured loops, one with a
 * row per author and one with a row per address. createVexaAuLoopsFromCoreData reads the author
 * rows, collects the contacts, and then for each author splits the address cell, finds the
 * countries, splits the name and looks for a matching contact. The author's row number, counted
 * from 1, ties an address row to its author. The loops are set only at the end, so a return of
 * false leaves them as they were.
 */
#include "paper/cifzunaau.h"

#include "common/cifloop.h"
#include "paper/authortext.h"

#include <QRegExp>

namespace
{

// The order is that of the cells appended per address: id, author number, the seven slots of
// addressSlots, country code and full text, 11 in all. A name added here needs a cell there and a
// new count.
const QStringList structuredAddressNames = {
    QStringLiteral("_vexa_publ_author_address.id"),         QStringLiteral("_vexa_publ_author_address.author_id"),
    QStringLiteral("_vexa_publ_author_address.department"), QStringLiteral("_vexa_publ_author_address.organization"),
    QStringLiteral("_vexa_publ_author_address.street"),     QStringLiteral("_vexa_publ_author_address.city"),
    QStringLiteral("_vexa_publ_author_address.province"),   QStringLiteral("_vexa_publ_author_address.code"),
    QStringLiteral("_vexa_publ_author_address.country"),    QStringLiteral("_vexa_publ_author_address.country_code"),
    QStringLiteral("_vexa_publ_author_address.full")};

// The contact names and e-mails of the contact-author items, and the
// e-mail that an author gets when no contact names it.
struct Contacts {
    QStringList names;
    QStringList emails;
    QString defaultEmail = QStringLiteral("?");
};

QString joinedEmails(const QString &value)
{
    // Several addresses keep their ", "; any other blank would split one.
    QString email = value.trimmed();
    // "a, b c" becomes "a,_b_c", and the next step gives the comma its blank back: "a, b_c".
    email.replace(QLatin1Char(' '), QLatin1Char('_'));
    email = cifStringF::findreplace(email, QStringLiteral(",_"), QStringLiteral(", "));
    return email.trimmed();
}

// One line per slot: department to province, more lines joined into the
// postal code slot, the last line as the country.
QStringList addressSlots(const QString &address)
{
    QStringList parts;
    for (int i = 0; i < 7; ++i)
        parts << QString();
    // Three lines "Chemistry", "University", "France" go to slots 0, 1 and 6. A single line is not
    // taken for a country but goes to slot 0. Slots without a line stay empty, so the caller gets
    // seven cells in every case.
    const QStringList lines = address.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() == 1) {
        parts[0] = lines.first();
    } else if (lines.size() > 1) {
        parts[6] = lines.last();
        for (int i = 0; i < lines.size() - 1; ++i) {
            if (i < 5)
                parts[i] = lines.at(i);
            else
                parts[5] += QLatin1String(", ") + lines.at(i);
        }
    }
    return parts;
}

} // namespace

bool cifZunaAu::createVexaAuLoopsFromCoreData(CifLoop *authorLoop, CifLoop *addressLoop)
{
    const QString anyBlock = QStringLiteral("BRELK");
    const CifDataItem nameItem = getCifData(anyBlock, QStringLiteral("_publ_author_name"),
                                            QStringLiteral("_publ_author.name"), QString(), 1, 1, 1);
    if (cifStringF::nullvalue(nameItem.value))
        return false;
    // The same items in the DDLm form, with a point after the category.
    const QString separator =
        nameItem.dataname.compare(QLatin1String("_publ_author.name"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".")
                                                                                                : QStringLiteral("_");
    // The further items are asked for in the form in which the name item was found.
    const auto author = [&separator](const char *attribute) {
        return QStringLiteral("_publ_author") + separator + QLatin1String(attribute);
    };
    const auto contact = [&separator](const char *attribute) {
        return QStringLiteral("_publ_contact_author") + separator + QLatin1String(attribute);
    };
    // The rows are read by position below: 0 is the name, 1 the address, 2 the footnote, 3 the
    // e-mail.
    QList<QStringList> rows =
        CifLoop(nameItem, QStringLiteral("nodots"))
            .getRows({author("name"), author("address"), author("footnote"), author("email")}, QStringList(), 0);
    authorText::dropTemplateRows(&rows);
    if (rows.isEmpty())
        return false;

    Contacts contacts;
    const CifDataItem contactItem = getCifData(anyBlock, contact("name"),
                                               separator == QLatin1String("_") ? QStringLiteral("_publ_contact_author")
                                                                               : QString(),
                                               QString(), 1, 0, 1);
    if (contactItem.looped) {
        QList<QStringList> contactRows = createCifLoop(contactItem.blockName, {contact("name"), contact("email")},
                                                       QString(), 0, QStringList())
                                             .getRows({contact("name"), contact("email")}, QStringList(), 0);
        QStringList unclaimed;
        for (const QStringList &row : contactRows)
            if (cifStringF::nullvalue(row.at(0)) && !cifStringF::nullvalue(row.at(1)))
                unclaimed << row.at(1);
        // An e-mail from a row without a name goes to the next name that lacks one, in row order:
        // ("A", "?") and ("?", "m") give "A" the e-mail "m".
        for (QStringList &row : contactRows)
            if (!unclaimed.isEmpty() && !cifStringF::nullvalue(row.at(0)) && cifStringF::nullvalue(row.at(1)))
                row[1] = unclaimed.takeFirst();
        for (const QStringList &row : contactRows) {
            contacts.names << row.at(0).trimmed();
            contacts.emails << row.at(1).trimmed();
        }
    } else {
        contacts.names << contactItem.value;
        contacts.emails << joinedEmails(
            getCifData(anyBlock, contact("email"), QString(), QString(), 1, 0, 1).value);
    }
    // Chosen before any author is matched, because matching empties the entries.
    for (const QString &email : qAsConst(contacts.emails))
        if (!cifStringF::nullvalue(email)) {
            contacts.defaultEmail = email;
            break;
        }

    QStringList authorList = QStringList{QStringLiteral("12")} + authorText::structuredAuthorNames();
    QStringList addressList = QStringList{QStringLiteral("11")} + structuredAddressNames;
    bool someContactMatched = false;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const QString number = QString::number(i + 1);

        // Addresses, each ending in its country on a line of its own.
        if (countryNames.isEmpty())
            getCountries();
        // An unknown address ("?") is none.
        QStringList addresses = cifStringF::nullvalue(row.at(1))
                                    ? QStringList()
                                    : row.at(1).split(QRegExp(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts);
        QStringList codes;
        for (int a = 0; a < addresses.size(); ++a) {
            QString address = addresses.at(a).trimmed();
            const QString probe = QString(address).replace(QLatin1Char('\n'), QLatin1Char(','));
            int country = -1;
            QRegExp finder;
            // The country has to stand in the last part of the address: other text may follow it,
            // but no comma or line break. The first name in countryNames that fits wins, and
            // finder keeps its pattern for the replacement below.
            for (int k = 0; k < countryNames.size() && country < 0; ++k) {
                finder = QRegExp(QStringLiteral("(\\b)") + countryNames.at(k) + QStringLiteral("(\\b[^,\\n]*)$"));
                if (finder.indexIn(probe) >= 0)
                    country = k;
            }
            // One part without a known country, or an empty country list, makes the whole cell a
            // single address with an empty code. It is read afresh from the row, since earlier
            // parts may already have been rewritten.
            if (country < 0) {
                addresses = QStringList{row.at(1).trimmed()};
                codes = QStringList{QString()};
                break;
            }
            // Moves the country to a last line of its own, where addressSlots expects it: "Lyon,
            // France" becomes "Lyon, " and "France". A country that already had its own line
            // leaves an empty one behind, which the next step takes out.
            address.replace(finder, QStringLiteral("\\1\\2\n") + countryNames.at(country));
            address.replace(QRegExp(QStringLiteral("\\n\\s*\\n")), QStringLiteral("\n"));
            address.replace(QRegExp(QStringLiteral("\\n\\n+")), QStringLiteral("\n"));
            addresses[a] = address;
            codes << countryCodes.at(country);
        }
        for (int a = 0; a < addresses.size(); ++a) {
            if (addresses.at(a).isEmpty())
                continue;
            addressList << QStringLiteral("?") << number << addressSlots(addresses.at(a)) << codes.value(a)
                        << addresses.at(a);
        }

        QString surname;
        QString forename;
        authorText::splitName(row.at(0), &surname, &forename);

        // Contact authors and their e-mail.
        QString email = contacts.defaultEmail;
        bool contact = false;
        // An empty surname would match the first contact whatever its name, because contains()
        // finds an empty string in any text.
        if (!cifStringF::nullvalue(surname)) {
            for (int c = 0; c < contacts.names.size(); ++c) {
                if (!contacts.names.at(c).contains(surname))
                    continue;
                // The contact's own e-mail comes first, then that of the author's row, and last
                // the default.
                if (!cifStringF::nullvalue(contacts.emails.at(c)))
                    email = contacts.emails.at(c).trimmed();
                else if (!cifStringF::nullvalue(row.at(3)))
                    email = row.at(3).trimmed();
                // Emptied so that a second author with the same surname cannot claim the same
                // contact.
                contacts.names[c].clear();
                contacts.emails[c].clear();
                contact = true;
                someContactMatched = true;
                break;
            }
        }
        // If no contact fits any author, the last author becomes the contact, with the default
        // e-mail.
        if (i == rows.size() - 1 && !someContactMatched)
            contact = true;
        const QString question = QStringLiteral("?");
        // Each author adds 12 cells, as the count at the head of the list says. An author who is
        // no contact keeps the row's own e-mail unchanged.
        authorList << number << forename << surname << question << question << question << question
                   << (contact ? email : row.at(3)) << row.at(2) << (contact ? QStringLiteral("y") : question)
                   << question << question;
    }
    authorLoop->setLoop(authorList, QString());
    addressLoop->setLoop(addressList, QString());
    return true;
}
