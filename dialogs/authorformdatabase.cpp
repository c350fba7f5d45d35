// The author editor's side of the author database: reading "myauthors.txt"
// into the four choice lists, writing the lists back, the entries of the
// directory search page, and the finished authors for the paper wizard.
#include "dialogs/authorform.h"

#include "common/filewrite.h"
#include "common/textfold.h"
#include "common/cifencoding.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"

#include <QFile>
#include <QRegExp>

#include <algorithm>

namespace
{

// Moves author records between the database file, the four parallel choice lists and authorList.
// getMyAuthors parses the file, drops exact repeats, sorts, and adds the user's own entry and the
// authors being edited; saveAuthors walks the same lists by index and writes them to the path
// remembered from that load. One index means one record in all four lists, so a change to one list
// needs the same change in the others. The directory-search slots work on authorList and
// currentIndex instead, and getAuthors copies authorList out in CIF form.
const QStringList prompts = {QStringLiteral("Select name from database..."),
                             QStringLiteral("Select address from database..."),
                             QStringLiteral("Select footnote from database..."),
                             QStringLiteral("Select email from database...")};

// The records of the file in file order, and its other non-empty lines.
QList<authorRecord> readDatabase(const QString &path, QStringList *otherLines)
{
    // A file that cannot be opened gives an empty list, just as an empty file does, and the caller
    // is not told which it was.
    QList<authorRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QStringList lines = CifEncoding::decode(file.readAll()).split(QLatin1Char('\n'));
    authorRecord current;
    bool started = false;
    for (const QString &raw : lines) {
        // Blanks are collapsed before "###" becomes a line break; the other way round,
        // simplified() would turn those breaks into spaces. It also strips the end of the line, so
        // a tag without a value arrives as "N:" and matches no three-character tag.
        QString line = raw.simplified();
        line.replace(QLatin1String("###"), QLatin1String("\n"));
        const QString tag = line.left(3);
        const QString rest = line.mid(3);
        if (tag == QLatin1String("N: ")) {
            // A record is complete only when the next name line arrives, so the last one has to be
            // appended after the loop.
            if (!current.name.isEmpty())
                records.append(current);
            current = authorRecord();
            current.name = rest;
            started = true;
        } else if (started && tag == QLatin1String("A: ")) {
            current.address = rest;
        } else if (started && tag == QLatin1String("F: ")) {
            current.footnote = rest;
        } else if (started && tag == QLatin1String("E: ")) {
            current.email = rest;
        } else if (!line.isEmpty() && line != QLatin1String("N:") && line != QLatin1String("A:") &&
                   line != QLatin1String("F:") && line != QLatin1String("E:")) {
            otherLines->append(raw.trimmed());
        }
    }
    if (!current.name.isEmpty())
        records.append(current);
    return records;
}

// Compares the text as the file holds it, before shownText: the same name with another address is
// a different record.
bool sameRecord(const authorRecord &a, const authorRecord &b)
{
    return a.name == b.name && a.address == b.address && a.footnote == b.footnote && a.email == b.email;
}

} // namespace

void authorForm::getMyAuthors(const QString &databaseFile)
{
    // Emptying the lists and the kept lines first lets the database be loaded again without
    // doubling them, since everything below appends.
    for (QStringList *list : {&nameList, &addressList, &footnoteList, &emailList})
        list->clear();
    databaseComments.clear();
    databasePath = databaseFile;
    const QString surname = cifeditSettings::usersname();
    const QString ownName =
        surname.isEmpty() ? QString() : surname + QLatin1String(", ") + cifeditSettings::userfname();
    const QString ownAddress = cifeditSettings::useraddr();

    // Sorted by name; records of one name all stay, in file order, since
    // two authors may share a name (only a repeated identical record goes).
    QList<authorRecord> records;
    for (const authorRecord &record : readDatabase(databaseFile, &databaseComments)) {
        if (std::none_of(records.cbegin(), records.cend(),
                         [&record](const authorRecord &kept) { return sameRecord(kept, record); }))
            records.append(record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const authorRecord &a, const authorRecord &b) { return a.name < b.name; });
    // Shown as characters like the CIF's authors, so that a record the
    // database holds with codes matches its author and is written back
    // with codes, never with its backslashes doubled.
    for (const authorRecord &record : qAsConst(records)) {
        // shownText also remembers the file's form in cifForms where it differs, which is how
        // cifText can later return it unchanged.
        nameList.append(shownText(record.name));
        addressList.append(shownText(record.address));
        footnoteList.append(shownText(record.footnote));
        emailList.append(shownText(record.email));
    }

    if (!ownName.isEmpty()) {
        bool known = false;
        // Name and address must both match: if the settings hold a new address, the user gets a
        // second entry beside the old one.
        for (int i = 0; i < nameList.size() && !known; ++i)
            known = nameList.at(i) == ownName && addressList.at(i) == ownAddress;
        if (!known) {
            nameList.append(ownName);
            addressList.append(ownAddress);
            footnoteList.append(QStringLiteral("."));
            emailList.append(QStringLiteral("."));
        }
    }
    // authorList has to be filled before this call for its authors to be among the choices.
    for (const Cifauthor &author : qAsConst(authorList))
        addAuthorToLists(author);
    // The prompts go in last and shift every record by one: in modes 0 and 1 record 0 sits at
    // index 1, in mode 2 at index 0.
    if (mode != 2) {
        nameList.prepend(prompts.at(0));
        addressList.prepend(prompts.at(1));
        footnoteList.prepend(prompts.at(2));
        emailList.prepend(prompts.at(3));
    }
}

bool authorForm::saveAuthors()
{
    // An index past the end of a shorter list counts as a missing value and is written ".". Line
    // breaks become "###" because the reader takes one line per value: "Street 1\nTown" is written
    // as "Street 1###Town".
    const auto fileValue = [](const QStringList &list, int i) {
        QString value = list.value(i);
        if (i >= list.size() || value.isEmpty())
            value = QStringLiteral(".");
        return value.replace(QLatin1Char('\n'), QLatin1String("###"));
    };
    QString text;
    for (const QString &line : qAsConst(databaseComments))
        text += line + QLatin1Char('\n');
    int written = 0;
    for (int i = 0; i < nameList.size(); ++i) {
        const QString &name = nameList.at(i);
        // The prompt row is recognised by its name alone; skipping that index leaves out the
        // prompts of the other three lists too.
        if (name.isEmpty() || name == QLatin1String("# List of names from database #") || name == prompts.at(0))
            continue;
        text += QStringLiteral("N: ") + fileValue(nameList, i) + QStringLiteral("\nA: ") + fileValue(addressList, i) +
                QStringLiteral("\nF: ") + fileValue(footnoteList, i) + QStringLiteral("\nE: ") +
                fileValue(emailList, i) + QLatin1Char('\n');
        ++written;
    }
    if (written == 0) {
        const QString surname = cifeditSettings::usersname();
        const QString ownName =
            surname.isEmpty() ? QString() : surname + QLatin1String(", ") + cifeditSettings::userfname();
        text += QStringLiteral("N: ") + ownName + QStringLiteral("\nA: .\nF: .\nE: .\n");
    }
    // A failed write leaves the database as it was.
    const QString error = fileWrite::wholeText(databasePath, text);
    if (error.isEmpty())
        return true;
    prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(databasePath, error));
    return false;
}

// Reads authorList, not the edit fields, so the record on screen must have been stored first. A
// surname of blanks counts as none.
QList<Cifauthor> authorForm::getAuthors()
{
    QList<Cifauthor> finished;
    for (const Cifauthor &author : qAsConst(authorList)) {
        if (!author.surname.trimmed().isEmpty())
            finished.append(cifAuthor(author));
    }
    if (finished.isEmpty())
        finished.append(Cifauthor());
    return finished;
}

void authorForm::addAuthorRecord(const QString &forenames, const QString &surname, const QString &email,
                                 const QString &address)
{
    // The shown record is stored while currentIndex still points at it; if that is refused, the
    // directory entry is not added and nothing moves.
    if (!storeOrSayWhy(currentIndex))
        return;
    Cifauthor entry;
    entry.forename = forenames;
    entry.surname = surname;
    entry.email = email;
    entry.addressText = address;
    // With three authors and currentIndex 1, the entry goes in at 2, the former third author moves
    // to 3, and currentIndex becomes 2.
    authorList.insert(qMin(currentIndex + 1, authorList.size()), entry);
    ++currentIndex;
    loadAuthor(currentIndex);
}

// Unlike addAuthorRecord, this does not store the fields first: the whole current record gives way
// to the entry, and its note is not carried over.
void authorForm::replaceAuthorRecord(const QString &forenames, const QString &surname, const QString &email,
                                     const QString &address)
{
    Cifauthor entry;
    entry.forename = forenames;
    entry.surname = surname;
    entry.email = email;
    entry.addressText = address;
    // An index outside the list appends instead; with an empty list and currentIndex 0, the new
    // entry lands at 0, where loadAuthor then looks for it.
    if (currentIndex >= 0 && currentIndex < authorList.size())
        authorList[currentIndex] = entry;
    else
        authorList.append(entry);
    loadAuthor(currentIndex);
}

// loopValue folds its text fields through this as well, so another folding here also changes the
// loop text handed back.
QString authorForm::spliteighty(const QString &text)
{
    return textFold::wrapEighty(text);
}
