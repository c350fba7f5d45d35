// Filling the author editor page with the paper's authors, addresses,
// journal choice and funders.

#include "trovauthors/application.h"

#include "common/textescape.h"
#include "trovauthors/authorlistxml.h"
#include "trovauthors/textfiles.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovauthorswidget.h"

#include <QHash>
#include <QRegExp>
#include <QUrl>
#include <QWebView>

namespace {

using authorListXml::all;
using authorListXml::field;
using authorListXml::take;

// A value from the author list (XML text, with character references) as the
// inside of a double-quoted script string: references decoded, then escaped
// so that no quote, line break or "</script>" can end the string or the
// page's script, and every character beyond ASCII written as \uXXXX.
QString scriptValue(QString text)
{
    QRegExp reference(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    for (int pos = 0; (pos = reference.indexIn(text, pos)) >= 0;) {
        const QString number = reference.cap(1);
        bool ok = false;
        const uint code = number.startsWith(QLatin1Char('x')) ? number.mid(1).toUInt(&ok, 16) : number.toUInt(&ok);
        const QString character = ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : QString();
        if (character.isEmpty()) {
            pos += reference.matchedLength();
            continue;
        }
        text.replace(pos, reference.matchedLength(), character);
        pos += character.size();
    }
    text.replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QString escaped = textEscape::scriptString(text);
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
    for (const QString &group : all(authorText, QStringLiteral("<fundergroup>(.*)</fundergroup>"))) {
        QStringList grants;
        for (const QString &grant : all(group, QStringLiteral("<fundergrant>(.*)</fundergrant>"), true))
            grants.append(QStringLiteral("{\"id\":\"") + scriptValue(grant) +
                          QStringLiteral("\", \"type\":\"award\", \"recipients\":[]}"));
        if (grants.isEmpty()) {
            for (const QString &grantGroup :
                 all(group, QStringLiteral("<fundergrantgroup>(.*)</fundergrantgroup>"), true)) {
                if (grantGroup.isEmpty())
                    continue;
                QString type = field(grantGroup, QStringLiteral("fundergranttype"));
                if (type.isEmpty())
                    type = QStringLiteral("award");
                QStringList recipients;
                for (const QString &recipient :
                     all(grantGroup, QStringLiteral("<fundergrantrecipient>(.*)</fundergrantrecipient>"), true)) {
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

// Replaces every match by a literal text: values from the author list may
// hold a backslash before a digit, which a pattern replacement would read as
// a back-reference.
void replaceAll(QString *text, QRegExp rx, const QString &literal)
{
    for (int pos = 0; (pos = rx.indexIn(*text, pos)) >= 0; pos += literal.size())
        text->replace(pos, rx.matchedLength(), literal);
}

// Sets the page's declaration "var name = "...";" to a script string's inside.
void declare(QString *page, const char *name, const QString &scriptText)
{
    replaceAll(page, QRegExp(QStringLiteral("var\\s+") + QLatin1String(name) + QStringLiteral("\\s*=\\s*\"[^\"]*\";")),
               QStringLiteral("var ") + QLatin1String(name) + QStringLiteral(" = \"") + scriptText +
                   QStringLiteral("\";"));
}

QString hiddenInput(const QString &name, const QStringList &columns, const QString &rows)
{
    return QStringLiteral("<input type=\"hidden\" name=\"") + name + QStringLiteral("\" id=\"") + name +
           QStringLiteral("\" value=\"") + QString::number(columns.size()) + QLatin1Char('\t') +
           columns.join(QLatin1Char('\t')) + rows + QStringLiteral("\" />");
}

QString orMark(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("?") : value;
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

    QString authorText = authors;
    QString addressText = addresses;
    QString journal, category, journalField;
    if (addresses.isEmpty())
        authorListXml::takeWrappers(authors, &authorText, &addressText);
    const QString exchange = textFiles::read(exchangeFilePath(), &ok);
    if (ok) {
        authorListXml::takeWrappers(exchange, &authorText, &addressText);
        take(exchange, QStringLiteral("<jnlname>(.*)</jnlname>"), &journal);
        take(exchange, QStringLiteral("<jnlcategory>(.*)</jnlcategory>"), &category);
        take(exchange, QStringLiteral("<jnlfield>(.*)</jnlfield>"), &journalField);
    }
    const QString funders = funderList(authorText);
    take(authors, QStringLiteral("<jnlname>(.*)</jnlname>"), &journal);
    take(authors, QStringLiteral("<jnlcategory>(.*)</jnlcategory>"), &category);
    take(authors, QStringLiteral("<jnlfield>(.*)</jnlfield>"), &journalField);

    // The submission system's author list, beside the document the converter
    // was last given.
    QString submissionAuthors, submissionAddresses;
    if (!submissionFolder.isEmpty()) {
        const QString info = textFiles::read(submissionFolder + QStringLiteral("/.submission_info"));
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
    for (const QString &address : all(addressText, QStringLiteral("(<address>.*</address>)"))) {
        QString row = QStringLiteral("\t?");
        for (const char *name : {"department", "organization", "street", "city", "province", "code", "country", "full"})
            row += QLatin1Char('\t') + orMark(field(address, QLatin1String(name)));
        const QString id = field(address, QStringLiteral("id"));
        if (!id.isEmpty())
            addressById.insert(id, row);
    }

    if (!authorText.isEmpty()) {
        QString authorRows, addressRows;
        int number = 0;
        int addressCount = 0;
        for (const QString &author : all(authorText, QStringLiteral("(<author>.*</author>)"))) {
            ++number;
            QHash<QString, QString> value;
            for (const char *name : {"prefix", "forename", "surname", "suffix", "email", "corrauthor", "contactauthor",
                                     "phone", "fax", "vexaid", "orcid", "note"})
                value.insert(QLatin1String(name), field(author, QLatin1String(name)));
            if (!submissionAuthors.isEmpty()) {
                QRegExp known(QStringLiteral("<forename>") + QRegExp::escape(value.value(QStringLiteral("forename"))) +
                              QStringLiteral("</forename><surname>") + QRegExp::escape(value.value(QStringLiteral("surname"))) +
                              QStringLiteral("</surname><suffix></suffix><addrid>\\d+</addrid><email>([^<]+)</email>"
                                             "<corrauthor>([^<]*)</corrauthor><contactauthor>([^<]*)</contactauthor>"
                                             "<phone>([^<]*)</phone><fax>([^<]*)</fax>"));
                if (known.indexIn(submissionAuthors) > 0) {
                    for (auto [name, group] : {std::pair<const char *, int>{"email", 1}, {"phone", 4}, {"fax", 5}}) {
                        if (value.value(QLatin1String(name)).isEmpty())
                            value.insert(QLatin1String(name), known.cap(group));
                    }
                }
            }
            if (defaults)
                value.insert(QStringLiteral("corrauthor"), QString());
            authorRows += QLatin1Char('\t') + QString::number(number);
            for (const char *name : {"forename", "surname", "suffix", "prefix", "phone", "fax", "email", "note",
                                     "corrauthor", "contactauthor", "vexaid", "orcid"})
                authorRows += QLatin1Char('\t') + orMark(value.value(QLatin1String(name)));
            for (const QString &id : all(author, QStringLiteral("<addrid>(.+)</addrid>"), true)) {
                if (!addressById.contains(id))
                    continue;
                addressRows += addressById.value(id) + QLatin1Char('\t') + QString::number(number);
                ++addressCount;
            }
        }
        authorRows.replace(QLatin1Char('"'), QLatin1String("&#x22;"));
        addressRows.replace(QLatin1Char('"'), QLatin1String("&#x22;"));
        const QString authorColumn = QStringLiteral("_vexa_publ_author.");
        QStringList authorColumns;
        for (const char *name : {"id", "forename", "surname", "name_suffix", "name_prefix", "phone", "fax", "email",
                                 "note", "contact_author", "contact_author_primary", "vexaid", "orcid"})
            authorColumns.append(authorColumn + QLatin1String(name));
        replaceAll(&pageText, QRegExp(QStringLiteral("<input [^>]+name=\"_vexa_publ_author.id\"[^>]+>")),
                   hiddenInput(QStringLiteral("_vexa_publ_author.id"), authorColumns, authorRows));
        if (addressCount > 0) {
            const QString addressColumn = QStringLiteral("_vexa_publ_author_address.");
            QStringList addressColumns;
            for (const char *name : {"id", "department", "organization", "street", "city", "province", "code",
                                     "country", "full", "author_id"})
                addressColumns.append(addressColumn + QLatin1String(name));
            replaceAll(&pageText, QRegExp(QStringLiteral("<input [^>]+name=\"_vexa_publ_author_address.id\"[^>]+>")),
                       hiddenInput(QStringLiteral("_vexa_publ_author_address.id"), addressColumns, addressRows));
        }
    }

    for (auto [name, value] : {std::pair<const char *, QString>{"currentjnl", journal},
                               {"currentcat", category},
                               {"currentfield", journalField}}) {
        if (!value.isEmpty())
            declare(&pageText, name, scriptValue(value));
    }
    // What the page's own controls need: the document its article is made
    // of, and the sites of the two searches (left empty when not set up).
    const QString documentPath =
        documentFolder.isEmpty() ? documentName : documentFolder + QLatin1Char('/') + documentName;
    for (auto [name, value] :
         {std::pair<const char *, QString>{"documentpath", documentPath},
          {"orcidsearchsite", trovAuthorsSettings::searchSite(trovAuthorsSettings::orcidSearchHost)},
          {"pelmsearchsite", trovAuthorsSettings::searchSite(trovAuthorsSettings::pelmSearchHost)}}) {
        if (!value.isEmpty())
            declare(&pageText, name, textEscape::scriptString(value));
    }
    const QString fundersDeclaration = QStringLiteral("var fundrefdata = ") + funders + QLatin1Char(';');
    replaceAll(&pageText, QRegExp(QStringLiteral("var\\s+fundrefdata\\s*=\\s*\\[\\];")), fundersDeclaration);

    const QString filled = folder + QStringLiteral("tmp") + webpage;
    // A page not written now would show the authors of an earlier one.
    if (!writeUserFile(filled, pageText))
        return;
    if (authorsWindow)
        authorsWindow->view->load(QUrl(QStringLiteral("file:///") + filled));
}
