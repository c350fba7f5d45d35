/*
 * Builds the HTML block of a paper's authors, affiliations, correspondence e-mail and notes, and
 * leaves the author records in paperAuthors. Modes 3 and 4 take them from a flat loop list: the
 * column count, that many data names, then the values row by row. getAuthors sorts each cell into
 * a record through fieldOf, completes the records, and then joins the names with their markers.
 * Other modes ignore the list, get the records from getAuthorsVexa and leave the printing to
 * printAuthors; mode 2 only fills paperAuthors.
 */
#include "paper/cifzunaau.h"

#include "paper/authortext.h"

namespace
{

enum class Field { none, name, address, footnote, email, forename, surname, suffix, contact };

// The comparison is exact, so a name in another letter case gives Field::none, and its column is
// passed over. The forename, surname, suffix and contact items are known only with a point after
// the category.
Field fieldOf(const QString &dataName)
{
    static const QList<QPair<QString, Field>> names = {
        {QStringLiteral("_publ_author_name"), Field::name},
        {QStringLiteral("_publ_author.name"), Field::name},
        {QStringLiteral("_publ_author_address"), Field::address},
        {QStringLiteral("_publ_author.address"), Field::address},
        {QStringLiteral("_publ_author_footnote"), Field::footnote},
        {QStringLiteral("_publ_author.footnote"), Field::footnote},
        {QStringLiteral("_publ_author_email"), Field::email},
        {QStringLiteral("_publ_author.email"), Field::email},
        {QStringLiteral("_publ_author.vexa_name_forename"), Field::forename},
        {QStringLiteral("_publ_author.vexa_name_surname"), Field::surname},
        {QStringLiteral("_publ_author.vexa_name_suffix"), Field::suffix},
        {QStringLiteral("_publ_author.vexa_contact_author"), Field::contact}};
    for (const auto &entry : names)
        if (entry.first == dataName)
            return entry.second;
    return Field::none;
}

} // namespace

QString cifZunaAu::getAuthors(const QStringList &loopList, const int &mode)
{
    if (mode != 3 && mode != 4) {
        QStringList affiliations;
        QStringList notes;
        const QList<Cifauthor> authors = getAuthorsVexa(&affiliations, &notes, 0, QString());
        if (authors.isEmpty())
            return QString();
        paperAuthors = authors;
        return mode == 2 ? QString() : printAuthors(authors, affiliations, notes, 10);
    }

    // Cleared before the count is checked, so a list without authors leaves no records of an
    // earlier call behind.
    paperAuthors.clear();
    // A list that does not start with a positive column count (the
    // "NOT FOUND" of a failed look-up) holds no authors.
    bool counted = false;
    const int columns = loopList.value(0).toInt(&counted);
    if (!counted || columns < 1)
        return QString();
    QList<Field> fields;
    for (int c = 1; c <= columns; ++c)
        fields << fieldOf(loopList.value(c).trimmed());

    QStringList addresses;
    QStringList notes;
    int nameCount = 0;
    Cifauthor author;
    for (int i = columns + 1; i < loopList.size(); ++i) {
        // With 2 columns the list holds the count at 0, the names at 1 and 2, and values from 3
        // on: i = 3, 4, 5 give columns 0, 1, 0.
        const int column = (i - columns - 1) % columns;
        const QString value = loopList.at(i).trimmed();
        const bool null = cifStringF::nullvalue(value);
        switch (fields.at(column)) {
        case Field::name:
            author.name = value;
            // Empty names count too, because the separators below compare this with a record's
            // position and not with the number of names printed.
            ++nameCount;
            break;
        case Field::address:
            // A null address gets no number: a letter for it would have no
            // entry in the affiliation list, and every later letter would
            // then name the wrong address.
            author.addressText = value;
            if (!null) {
                if (!addresses.contains(value))
                    addresses << value;
                // Equal addresses share one number, counted from 1: for addresses X, Y, X the
                // three authors get 1, 2 and 1.
                author.addressIndex = addresses.indexOf(value) + 1;
            }
            break;
        case Field::footnote:
            author.note = value;
            if (value != QLatin1String(".") && value != QLatin1String("?")) {
                if (!notes.contains(value))
                    notes << value;
                author.noteIndex = notes.indexOf(value) + 1;
            }
            break;
        case Field::email:
            if (!null)
                author.email = value;
            break;
        case Field::forename:
            if (!null)
                author.forename = value;
            break;
        case Field::surname:
            if (!null)
                author.surname = value;
            break;
        case Field::suffix:
            if (!null)
                author.suffix = value;
            break;
        case Field::contact:
            if (!null)
                author.contactFlag = value;
            break;
        case Field::none:
            break;
        }
        // The last column closes the record. Starting a fresh one keeps a null cell of the next
        // row from inheriting this author's value. A row cut short at the end of the list is not
        // appended.
        if (column == columns - 1) {
            paperAuthors.append(author);
            author = Cifauthor();
        }
    }

    // The columns can come in any order, so a record is complete only at the end of its row. Both
    // passes work on paperAuthors in place, and the line below is built from the result.
    for (Cifauthor &record : paperAuthors)
        authorNameForms(&record, mode);
    for (Cifauthor &record : paperAuthors)
        authorSearchLink(&record);

    QString line;
    QStringList correspondence;
    if (nameCount == 1) {
        const Cifauthor &sole = paperAuthors.value(0);
        line = sole.name;
        if (line.isEmpty())
            return QString();
        // For a sole author the footnote, not the contact flag, brings the e-mail into the
        // correspondence.
        if (sole.noteIndex >= 1) {
            line += QStringLiteral("<b><sup>%1</sup></b>").arg(sole.noteIndex);
            correspondence << sole.email;
        }
    } else {
        // A single address needs no letters, and affiliationParagraph prints it without one too.
        // Otherwise number 1 becomes "a", whose character code is 96 + 1.
        const bool markers = addresses.size() != 1;
        for (int p = 1; p <= paperAuthors.size(); ++p) {
            const Cifauthor &record = paperAuthors.at(p - 1);
            if (record.name.isEmpty())
                continue;
            // The tests on nameCount give "A, B and C" for three authors.
            if (p == nameCount)
                line += QLatin1String(" and ");
            line += record.name;
            if (p < nameCount - 1)
                line += QLatin1Char(',');
            // An author without an address number has no letter to show.
            if (markers && record.addressIndex >= 1)
                line += QStringLiteral("<span class=\"affmarker\"><b><sup>") + QChar(96 + record.addressIndex) +
                        QStringLiteral("</sup></b></span>");
            if (record.contactFlag.toLower() == QLatin1String("y")) {
                line += QLatin1Char('*');
                correspondence << record.email;
            }
            if (record.noteIndex > 0)
                line += QStringLiteral("<b><sup>%1</sup></b>").arg(record.noteIndex);
            if (p < nameCount - 1)
                line += QLatin1Char(' ');
        }
    }
    if (line.isEmpty())
        return QString();

    const QString division = QStringLiteral("<div class=\"trovauthors\"><h3>") + authorText::footnoteMarkers(line) +
                             QStringLiteral("</h3></div><!-- endtrovauthorsdiv -->\n");
    // Mode 3 gives the same block without the e-mail paragraph.
    const QString email = mode == 4 ? authorText::emailParagraph(correspondence) : QString();
    return division + affiliationParagraph(addresses) + email + notesParagraph(notes);
}
