/*
 * Reads the authors and their addresses from the CIF's author and address loops, or from loops
 * made in memory when the CIF gives no author id. getAuthorsVexa and getAuthorsWord both go
 * through readAuthorLoops, which joins the loops on the author id and gives equal notes and equal
 * affiliations one shared number. Those numbers are 1-based positions in the lists handed back, so
 * the lists must keep their order. Country codes missing from an address are looked up by name in
 * the country lists, loaded on first use.
 */
#include "paper/cifzunaau.h"

#include "common/cifloop.h"
#include "paper/authortext.h"

namespace
{

// readAuthorLoops takes the values by position, 0 for the id up to 6 for the note, so a name put
// in or moved here shifts what row.at() reads.
const QStringList authorNames = {
    QStringLiteral("_vexa_publ_author.id"),      QStringLiteral("_vexa_publ_author.forename"),
    QStringLiteral("_vexa_publ_author.surname"), QStringLiteral("_vexa_publ_author.name_suffix"),
    QStringLiteral("_vexa_publ_author.email"),   QStringLiteral("_vexa_publ_author.contact_author"),
    QStringLiteral("_vexa_publ_author.note"),    QStringLiteral("_vexa_publ_author.contact_author_primary"),
    QStringLiteral("_vexa_publ_author.vexaid")};

// Position counts here too: 1 to 7 make the printed affiliation, 8 is the country code and 9 the
// full address. The first name is also the one the loop is looked up by.
const QStringList addressNames = {
    QStringLiteral("_vexa_publ_author_address.author_id"),    QStringLiteral("_vexa_publ_author_address.department"),
    QStringLiteral("_vexa_publ_author_address.organization"), QStringLiteral("_vexa_publ_author_address.street"),
    QStringLiteral("_vexa_publ_author_address.city"),         QStringLiteral("_vexa_publ_author_address.province"),
    QStringLiteral("_vexa_publ_author_address.code"),         QStringLiteral("_vexa_publ_author_address.country"),
    QStringLiteral("_vexa_publ_author_address.country_code"), QStringLiteral("_vexa_publ_author_address.full")};

// 1-based position of text in list, appended when new.
int numberIn(QStringList *list, const QString &text)
{
    // The match is exact, so notes that differ in case or blanks get separate numbers.
    const int found = list->indexOf(text);
    if (found >= 0)
        return found + 1;
    list->append(text);
    return list->size();
}

// The loops made in memory keep "?" and "." as values; the reader takes
// them as the empty texts that the CIF's own loops give with "nodots".
QStringList withoutDots(QStringList row)
{
    for (QString &value : row)
        if (value == QLatin1String("?") || value == QLatin1String("."))
            value.clear();
    return row;
}

QString affiliationLine(const QStringList &row)
{
    QString line;
    for (int column = 1; column <= 7; ++column)
        if (!cifStringF::nullvalue(row.at(column)))
            line += row.at(column) + QLatin1String(", ");
    // A value that ends in a comma would leave two: "Chemistry," and "Oslo" give "Chemistry,,
    // Oslo, ", which becomes "Chemistry, Oslo," once trimmed and loses its last comma below.
    line = cifStringF::findreplace(line, QStringLiteral(",,"), QStringLiteral(","));
    line = cifStringF::findreplace(line, QStringLiteral(", ,"), QStringLiteral(",")).trimmed();
    if (line.endsWith(QLatin1Char(',')))
        line.chop(1);
    return line;
}

} // namespace

QList<Cifauthor> cifZunaAu::getAuthorsVexa(QStringList *affiliationsOut, QStringList *notesOut, int mode,
                                           const QString &cifPath)
{
    Q_UNUSED(mode);
    return readAuthorLoops(affiliationsOut, notesOut, cifPath, nullptr);
}

QList<Cifauthor> cifZunaAu::getAuthorsWord(QStringList *affiliationsOut, QStringList *notesOut, int mode,
                                           QList<Cifaddress> *affiliationRecordsOut)
{
    Q_UNUSED(mode);
    QList<Cifaddress> records;
    // The empty path turns off the search for missing e-mails. The records run parallel to the
    // affiliations, so number n belongs to record n - 1; with no authors the caller's record list
    // stays as it was.
    const QList<Cifauthor> authors = readAuthorLoops(affiliationsOut, notesOut, QString(), &records);
    if (affiliationRecordsOut && !authors.isEmpty())
        *affiliationRecordsOut = records;
    return authors;
}

QString cifZunaAu::countryCodeOf(const QString &country, const QString &fullAddress)
{
    if (countryNames.isEmpty())
        getCountries();
    // A position in countryNames is also the position of the code in countryCodes, and the name
    // must match exactly. The full address serves only the blank test and the log message.
    const int found = countryNames.indexOf(country);
    if (found >= 0)
        return countryCodes.at(found);
    // An author without any address has no country to look for: the
    // message would name an empty address.
    if (country.trimmed().isEmpty() && fullAddress.trimmed().isEmpty())
        return QString();
    logmsg(QStringLiteral("Unable to identify country in address: \n") + fullAddress, 1);
    return QString();
}

QList<Cifauthor> cifZunaAu::readAuthorLoops(QStringList *affiliationsOut, QStringList *notesOut, const QString &cifPath,
                                            QList<Cifaddress> *affiliationRecordsOut)
{
    const QString nodots = QStringLiteral("nodots");
    CifLoop authorLoop;
    CifLoop addressLoop;
    const CifDataItem idItem = getCifData(QStringLiteral("BRELK"), authorNames.first(), QString(), QString(), 1, 1, 1);
    if (cifStringF::nullvalue(idItem.value)) {
        // The second source is tried only when the first reports failure. When both fail, the
        // return comes before the two output lists are set, so they keep what the caller had in
        // them.
        if (!createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop) &&
            !createVexaAuLoopsFromMMData(&authorLoop, &addressLoop))
            return QList<Cifauthor>();
    } else {
        authorLoop = CifLoop(idItem, nodots);
        const CifDataItem addressItem =
            getCifData(QStringLiteral("BRELK"), addressNames.first(), QString(), QString(), 1, 1, 1);
        if (cifStringF::nullvalue(addressItem.value)) {
            QStringList none = QStringList{QStringLiteral("10")} + addressNames;
            for (int i = 0; i < addressNames.size(); ++i)
                none << QStringLiteral("?");
            addressLoop.setLoop(none, nodots);
        } else {
            addressLoop = CifLoop(addressItem, nodots);
        }
    }

    QList<Cifauthor> authors;
    QStringList affiliations;
    QStringList notes;
    for (const QStringList &loopRow : authorLoop.getRows(authorNames, QStringList(), 0)) {
        const QStringList row = withoutDots(loopRow);
        Cifauthor author;
        author.forename = row.at(1);
        author.surname = row.at(2);
        author.suffix = cifStringF::nullvalue(row.at(3)) ? QString() : row.at(3);
        author.email = row.at(4);
        if (cifStringF::nullvalue(author.email) && !cifPath.isEmpty())
            author.email = findEmail(author.surname, author.forename, cifPath);
        author.contactFlag = row.at(5);
        if (!cifStringF::nullvalue(row.at(6))) {
            author.note = row.at(6);
            author.noteIndex = numberIn(&notes, author.note);
        }
        for (const QStringList &addressRow : addressLoop.getRows(addressNames, QStringList{row.at(0)}, 0)) {
            QStringList address = withoutDots(addressRow);
            // The code has to be filled in before the record is built from it; a failed look-up
            // leaves it empty.
            if (cifStringF::nullvalue(address.at(8)))
                address[8] = countryCodeOf(address.at(7), address.at(9));
            const Cifaddress record{address.at(0), address.at(1), address.at(2), address.at(3), address.at(4),
                                    address.at(5), address.at(6), address.at(7), address.at(8)};
            author.addressRecords.append(record);
            const QString line = affiliationLine(address);
            author.affiliations.append(line);
            author.addressText += address.at(9) + QLatin1String("\n\n");
            // Affiliations are told apart by their printed line alone. If two authors give the
            // same line, both get its number and the record of the first is kept, even when the
            // second has another country code.
            const int known = affiliations.indexOf(line);
            if (known >= 0) {
                author.affiliationIndexes.append(known + 1);
            } else if (!cifStringF::nullvalue(line)) {
                affiliations.append(line);
                author.affiliationIndexes.append(affiliations.size());
                if (affiliationRecordsOut)
                    affiliationRecordsOut->append(record);
            }
        }
        authors.append(author);
    }

    for (Cifauthor &author : authors) {
        // The full name is put together before moveParticles changes the parts, so it keeps the
        // CIF's order; the initials are taken from the forename after the move.
        author.name = author.forename + QLatin1Char(' ') + author.surname;
        if (!cifStringF::nullvalue(author.suffix))
            author.name += QLatin1Char(' ') + author.suffix;
        author.name = author.name.trimmed();
        authorText::moveParticles(&author.surname, &author.forename);
        author.initials = authorText::initials(author.forename, true);
    }
    *affiliationsOut = affiliations;
    *notesOut = notes;
    return authors;
}
