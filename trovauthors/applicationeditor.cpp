// Filling the author editor page with the paper's authors, addresses,
// journal choice and funders.

#include "trovauthors/application.h"

#include "common/fileread.h"
#include "common/textescape.h"
#include "trovauthors/authorlistxml.h"
#include "trovauthors/textfiles.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovauthorswidget.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegExp>
#include <QRegularExpression>
#include <QUrl>
#include <QWebView>

namespace {

using authorListXml::Content;
using authorListXml::contents;
using authorListXml::elements;
using authorListXml::field;
using authorListXml::take;

// A value from the author list (XML text, with character references) as the
// inside of a double-quoted script string: references read, then escaped
// so that no quote, line break or "</script>" can end the string or the
// page's script, and every character beyond ASCII written as \uXXXX.
QString scriptValue(const QString &value)
{
    const QString escaped = textEscape::scriptString(authorListXml::valueText(value));
    QString ascii;
    for (const QChar c : escaped) {
        if (c.unicode() < 0x7F)
            ascii += c;
        else
            ascii += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return ascii;
}

QString funderList(const QString &authorText)
{
    QStringList funders;
    for (const QString &group : contents(authorText, QStringLiteral("fundergroup"))) {
        QStringList grants;
        for (const QString &grant : contents(group, QStringLiteral("fundergrant"), Content::Any, true))
            grants.append(QStringLiteral("{\"id\":\"") + scriptValue(grant) +
                          QStringLiteral("\", \"type\":\"award\", \"recipients\":[]}"));
        if (grants.isEmpty()) {
            for (const QString &grantGroup : contents(group, QStringLiteral("fundergrantgroup"), Content::Any, true)) {
                if (grantGroup.isEmpty())
                    continue;
                QString type = field(grantGroup, QStringLiteral("fundergranttype"));
                if (type.isEmpty())
                    type = QStringLiteral("award");
                QStringList recipients;
                for (const QString &recipient :
                     contents(grantGroup, QStringLiteral("fundergrantrecipient"), Content::Any, true)) {
                    if (!recipient.isEmpty())
                        recipients.append(scriptValue(recipient));
                }
                grants.append(QStringLiteral("{\"id\":\"") + scriptValue(field(grantGroup, QStringLiteral("fundergrantid"))) +
                              QStringLiteral("\", \"type\":\"") + scriptValue(type) +
                              QStringLiteral("\", \"recipients\":[\"") + recipients.join(QStringLiteral("\",\"")) +
                              QStringLiteral("\"]}"));
            }
        }
        funders.append(QStringLiteral("{\"name\":\"") + scriptValue(field(group, QStringLiteral("fundername"))) +
                       QStringLiteral("\", \"id\":\"") + scriptValue(field(group, QStringLiteral("funderid"))) +
                       QStringLiteral("\", \"subname\":\"") + scriptValue(field(group, QStringLiteral("fundersubname"))) +
                       QStringLiteral("\", \"subid\":\"") + scriptValue(field(group, QStringLiteral("fundersubid"))) +
                       QStringLiteral("\", \"grants\":[") + grants.join(QLatin1Char(',')) + QStringLiteral("]}"));
    }
    return QLatin1Char('[') + funders.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// An article-markup author group in the author list's element names.
QString fromMarkup(QString text)
{
    text.replace(QRegExp(QStringLiteral("<au\\s+vexa[^>]+>")), QStringLiteral("<author>"));
    text.replace(QLatin1String("<au>"), QLatin1String("<author>")).replace(QLatin1String("</au>"), QLatin1String("</author>"));
    text.replace(QLatin1String("<fnm>"), QLatin1String("<forename>")).replace(QLatin1String("</fnm>"), QLatin1String("</forename>"));
    text.replace(QLatin1String("<snm>"), QLatin1String("<surname>")).replace(QLatin1String("</snm>"), QLatin1String("</surname>"));
    text.replace(QRegExp(QStringLiteral("<orf\\s+id=\"([^\"]+)\">")), QStringLiteral("<addrid>\\1</addrid></author>"));
    text.replace(QRegExp(QStringLiteral("</author>[^<]*<addrid>")), QStringLiteral("<addrid>"));
    text.remove(QLatin1String("<cny>")).remove(QLatin1String("</cny>"));
    text.replace(QRegExp(QStringLiteral("<oid\\s+id=\"([^\"]+)\">")), QStringLiteral("<id>\\1</id><full>"));
    text.replace(QLatin1String("<aff>"), QLatin1String("<address>")).replace(QLatin1String("</aff>"), QLatin1String("</full></address>"));
    return text;
}

// What the filled page has in place of the template's inputs and
// declarations. Every place is found in the template alone, before any value
// is written: a value that reads like a place (an author's note "var
// fundrefdata = [];") stays a value. Each text is put in literally.
class pageFills
{
public:
    void add(const QString &pattern, const QString &text) { fills.append({QRegularExpression(pattern), text}); }
    // Sets the page's declaration "var name = "...";" to a script string's inside.
    void declare(const char *name, const QString &scriptText)
    {
        add(QStringLiteral("var\\s+") + QLatin1String(name) + QStringLiteral("\\s*=\\s*\"[^\"]*\";"),
            QStringLiteral("var ") + QLatin1String(name) + QStringLiteral(" = \"") + scriptText +
                QStringLiteral("\";"));
    }

    QString filled(const QString &page) const
    {
        QMap<int, QPair<int, QString>> at; // start: length, text
        for (const auto &fill : fills) {
            for (auto it = fill.first.globalMatch(page); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                at.insert(match.capturedStart(), {match.capturedLength(), fill.second});
            }
        }
        QString result;
        int from = 0;
        for (auto it = at.constBegin(); it != at.constEnd(); ++it) {
            if (it.key() < from)
                continue;
            result += page.midRef(from, it.key() - from) + it.value().second;
            from = it.key() + it.value().first;
        }
        return result + page.midRef(from);
    }

private:
    QList<QPair<QRegularExpression, QString>> fills;
};

// A value of the list as a cell of the editor's rows, which are the value of
// a hidden input: its text in attribute form, a double quote as "&#x22;" as
// the page reads it. A named reference that the list's reading leaves alone
// ("&ouml;", "&nbsp;") stays as written, for the page to read as the
// character it names. A tab would end the cell early and shift every value
// after it into the wrong box: it becomes a blank, and that is said.
// An empty value is "?".
QString cellText(const QString &value, const char *list, int number, const QString &column, QStringList *notes)
{
    if (value.isEmpty())
        return QStringLiteral("?");
    static const QRegularExpression named(QStringLiteral("&[A-Za-z][A-Za-z0-9]*;"));
    bool tab = false;
    const auto attribute = [&tab](const QString &part) {
        QString text = authorListXml::valueText(part);
        if (text.contains(QLatin1Char('\t'))) {
            text.replace(QLatin1Char('\t'), QLatin1Char(' '));
            tab = true;
        }
        return textEscape::htmlAttribute(text);
    };
    QString cell;
    int from = 0;
    for (auto it = named.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString reference = match.captured();
        if (authorListXml::valueText(reference) != reference)
            continue;
        cell += attribute(value.mid(from, match.capturedStart() - from));
        // The page would read this one as a tab.
        if (reference == QLatin1String("&Tab;")) {
            cell += QLatin1Char(' ');
            tab = true;
        } else {
            cell += reference;
        }
        from = match.capturedEnd();
    }
    cell += attribute(value.mid(from));
    if (tab)
        notes->append(QStringLiteral("%1 %2, %3: a tab became a blank.")
                          .arg(QLatin1String(list))
                          .arg(number)
                          .arg(column));
    return cell.replace(QLatin1String("&quot;"), QLatin1String("&#x22;"));
}

// The e-mail, telephone and fax of the authors of the submission record, by
// forename and surname, as the submission system writes each author: the
// first entry of each name, and where it begins, as a search of the record
// for that author finds it.
struct submissionContact {
    int at = 0;
    QString email, phone, fax;
};

QHash<QPair<QString, QString>, submissionContact> submissionContacts(const QString &authors)
{
    static const QRegularExpression tail(
        QStringLiteral("<suffix></suffix><addrid>\\d+</addrid><email>([^<]+)</email><corrauthor>([^<]*)</corrauthor>"
                       "<contactauthor>([^<]*)</contactauthor><phone>([^<]*)</phone><fax>([^<]*)</fax>"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QString forenameStart = QStringLiteral("<forename>"), forenameEnd = QStringLiteral("</forename>");
    const QString surnameStart = QStringLiteral("<surname>"), surnameEnd = QStringLiteral("</surname>");
    QHash<QPair<QString, QString>, submissionContact> contacts;
    // The end tags found last: a later start tag that lies before one has
    // the same end tag, so no stretch of the record is searched twice.
    int forenameClose = -1, surnameClose = -1;
    for (int at = authors.indexOf(forenameStart); at >= 0; at = authors.indexOf(forenameStart, at + 1)) {
        const int forename = at + forenameStart.size();
        if (forenameClose < forename && (forenameClose = authors.indexOf(forenameEnd, forename)) < 0)
            break;
        const int surname = forenameClose + forenameEnd.size() + surnameStart.size();
        if (authors.midRef(surname - surnameStart.size(), surnameStart.size()) != surnameStart)
            continue;
        if (surnameClose < surname && (surnameClose = authors.indexOf(surnameEnd, surname)) < 0)
            break;
        const QPair<QString, QString> name(authors.mid(forename, forenameClose - forename),
                                           authors.mid(surname, surnameClose - surname));
        if (contacts.contains(name))
            continue;
        const QRegularExpressionMatch match = tail.match(authors, surnameClose + surnameEnd.size(),
                                                         QRegularExpression::NormalMatch,
                                                         QRegularExpression::AnchoredMatchOption);
        if (match.hasMatch())
            contacts.insert(name, {at, match.captured(1), match.captured(4), match.captured(5)});
    }
    return contacts;
}

// An author's values in the order of the editor's columns.
const QStringList authorCells = {
    QStringLiteral("forename"), QStringLiteral("surname"), QStringLiteral("suffix"),     QStringLiteral("prefix"),
    QStringLiteral("phone"),    QStringLiteral("fax"),     QStringLiteral("email"),      QStringLiteral("note"),
    QStringLiteral("corrauthor"), QStringLiteral("contactauthor"), QStringLiteral("vexaid"), QStringLiteral("orcid")};
enum authorCell { forename, surname, suffix, prefix, phone, fax, email, note, corrauthor };
const QStringList addressCells = {
    QStringLiteral("department"), QStringLiteral("organization"), QStringLiteral("street"), QStringLiteral("city"),
    QStringLiteral("province"),   QStringLiteral("code"),         QStringLiteral("country"), QStringLiteral("full")};

QString hiddenInput(const QString &name, const QStringList &columns, const QString &rows)
{
    return QStringLiteral("<input type=\"hidden\" name=\"") + name + QStringLiteral("\" id=\"") + name +
           QStringLiteral("\" value=\"") + QString::number(columns.size()) + QLatin1Char('\t') +
           columns.join(QLatin1Char('\t')) + rows + QStringLiteral("\" />");
}

} // namespace

void Application::loadTrovAuthors(const QString &authors, const QString &addresses, const QString &markupAuthorGroup,
                                  const QString &page)
{
    if (!page.isEmpty())
        webpage = page;
    const QString folder = resourceFolder + QStringLiteral("/trovauthors/");
    bool ok = false;
    QString pageText = textFiles::read(folder + webpage, &ok);
    if (!ok)
        return;
    // The page is filled from a document somebody else may have made: it
    // opens no connection, whatever script got into it (its window loads
    // nothing but the helper's own files either, but a socket does not ask
    // the window). The policy stands at the head's start, before any
    // script, also in a template of an older copy of the pages.
    const int head = pageText.indexOf(QLatin1String("<head"));
    const int headEnd = head < 0 ? -1 : pageText.indexOf(QLatin1Char('>'), head);
    if (headEnd >= 0)
        pageText.insert(headEnd + 1,
                        QLatin1String("<meta http-equiv=\"Content-Security-Policy\" content=\"connect-src 'none'\">"));

    // What the editor could not show as the document's list has it.
    QStringList notes;
    QString authorText = authors;
    QString addressText = addresses;
    QString journal, category, journalField;
    if (addresses.isEmpty())
        authorListXml::takeWrappers(authors, &authorText, &addressText);
    QString refused;
    const QString exchange = readExchangeFile(&refused, &notes);
    if (refused.isEmpty()) {
        authorListXml::takeWrappers(exchange, &authorText, &addressText);
        take(exchange, QStringLiteral("jnlname"), &journal);
        take(exchange, QStringLiteral("jnlcategory"), &category);
        take(exchange, QStringLiteral("jnlfield"), &journalField);
    } else {
        notes.prepend(exchangeFileUnread(refused));
    }
    notes = startNotes + notes;
    startNotes.clear();
    const QString funders = funderList(authorText);
    take(authors, QStringLiteral("jnlname"), &journal);
    take(authors, QStringLiteral("jnlcategory"), &category);
    take(authors, QStringLiteral("jnlfield"), &journalField);

    // The submission system's author list, beside the document the converter
    // was last given.
    QString submissionAuthors, submissionAddresses;
    if (!submissionFolder.isEmpty()) {
        const QString record = submissionFolder + QStringLiteral("/.submission_info");
        const QString info = textFiles::read(record, submissionFolder, fileRead::recordLimit, &refused, &notes);
        // None is the rule; one that is there but no file to read is said.
        if (!refused.isEmpty() && (QFileInfo::exists(record) || QFileInfo(record).isSymLink()))
            notes.append(QStringLiteral("The submission record %1 was not read: %2.").arg(record, refused));
        const int split = info.indexOf(QLatin1String("<addresses>"));
        if (split > 0) {
            submissionAuthors = info.left(split);
            submissionAddresses = info.mid(split);
        }
    }
    bool defaults = false;
    if (authorText.isEmpty()) {
        authorText = submissionAuthors;
        submissionAuthors.clear();
        if (!markupAuthorGroup.isEmpty()) {
            const QString converted = fromMarkup(markupAuthorGroup);
            const int split = converted.indexOf(QLatin1String("<address>"));
            if (split > 0) {
                authorText = converted.left(split);
                addressText = converted.mid(split);
            }
        }
        defaults = true;
    }
    if (addressText.isEmpty()) {
        addressText = submissionAddresses;
        submissionAddresses.clear();
    }

    QHash<QString, QString> addressById;
    int addressNumber = 0;
    for (const QString &address : elements(addressText, QStringLiteral("address"))) {
        ++addressNumber;
        QString row = QStringLiteral("\t?");
        for (const QString &name : addressCells)
            row += QLatin1Char('\t') + cellText(field(address, name), "Address", addressNumber, name, &notes);
        const QString id = field(address, QStringLiteral("id"));
        if (!id.isEmpty())
            addressById.insert(id, row);
    }

    pageFills fills;
    if (!authorText.isEmpty()) {
        const auto known = submissionAuthors.isEmpty() ? QHash<QPair<QString, QString>, submissionContact>()
                                                       : submissionContacts(submissionAuthors);
        QString authorRows, addressRows;
        int number = 0;
        int addressCount = 0;
        for (const QString &author : elements(authorText, QStringLiteral("author"))) {
            ++number;
            QStringList value;
            for (const QString &name : authorCells)
                value.append(field(author, name));
            const auto contact = known.constFind({value.at(forename), value.at(surname)});
            if (contact != known.constEnd() && contact->at > 0) {
                for (auto [cell, text] : {std::pair<int, QString>{email, contact->email},
                                          {phone, contact->phone},
                                          {fax, contact->fax}}) {
                    if (value.at(cell).isEmpty())
                        value[cell] = text;
                }
            }
            if (defaults)
                value[corrauthor].clear();
            authorRows += QLatin1Char('\t') + QString::number(number);
            for (int cell = 0; cell < authorCells.size(); ++cell)
                authorRows +=
                    QLatin1Char('\t') + cellText(value.at(cell), "Author", number, authorCells.at(cell), &notes);
            for (const QString &id : contents(author, QStringLiteral("addrid"), Content::NonEmpty, true)) {
                if (!addressById.contains(id))
                    continue;
                addressRows += addressById.value(id) + QLatin1Char('\t') + QString::number(number);
                ++addressCount;
            }
        }
        const QString authorColumn = QStringLiteral("_vexa_publ_author.");
        QStringList authorColumns;
        for (const char *name : {"id", "forename", "surname", "name_suffix", "name_prefix", "phone", "fax", "email",
                                 "note", "contact_author", "contact_author_primary", "vexaid", "orcid"})
            authorColumns.append(authorColumn + QLatin1String(name));
        fills.add(QStringLiteral("<input [^>]+name=\"_vexa_publ_author.id\"[^>]+>"),
                  hiddenInput(QStringLiteral("_vexa_publ_author.id"), authorColumns, authorRows));
        if (addressCount > 0) {
            const QString addressColumn = QStringLiteral("_vexa_publ_author_address.");
            QStringList addressColumns;
            for (const char *name : {"id", "department", "organization", "street", "city", "province", "code",
                                     "country", "full", "author_id"})
                addressColumns.append(addressColumn + QLatin1String(name));
            fills.add(QStringLiteral("<input [^>]+name=\"_vexa_publ_author_address.id\"[^>]+>"),
                      hiddenInput(QStringLiteral("_vexa_publ_author_address.id"), addressColumns, addressRows));
        }
    }

    for (auto [name, value] : {std::pair<const char *, QString>{"currentjnl", journal},
                               {"currentcat", category},
                               {"currentfield", journalField}}) {
        if (!value.isEmpty())
            fills.declare(name, scriptValue(value));
    }
    // What the page's own controls need: the document its article is made
    // of, the sites of the two searches (left empty when not set up), and
    // what the editor changed of the document's list.
    const QString documentPath =
        documentFolder.isEmpty() ? documentName : documentFolder + QLatin1Char('/') + documentName;
    for (auto [name, value] :
         {std::pair<const char *, QString>{"documentpath", documentPath},
          {"orcidsearchsite", trovAuthorsSettings::searchSite(trovAuthorsSettings::orcidSearchHost)},
          {"pelmsearchsite", trovAuthorsSettings::searchSite(trovAuthorsSettings::pelmSearchHost)},
          {"listnote", notes.join(QLatin1Char(' '))}}) {
        if (!value.isEmpty())
            fills.declare(name, textEscape::scriptString(value));
    }
    fills.add(QStringLiteral("var\\s+fundrefdata\\s*=\\s*\\[\\];"),
              QStringLiteral("var fundrefdata = ") + funders + QLatin1Char(';'));

    const QString filled = folder + QStringLiteral("tmp") + webpage;
    // A page not written now would show the authors of an earlier one.
    if (!writeUserFile(filled, fills.filled(pageText)))
        return;
    if (authorsWindow)
        authorsWindow->view->load(QUrl(QStringLiteral("file:///") + filled));
}
